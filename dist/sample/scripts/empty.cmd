; Second disk of the installation with an empty database.
U %S%PROGRAMS.DVN %D%QV\BIN -o
U %S%EMPTY.DVN %D%QV -o
Q
