; Second disk of the installation with an empty database.
U %S%EMPTY.DVN %D%QV -o
Q
