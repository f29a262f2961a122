; Second disk of the installation with the sample database.
U %S%SAMPLE.DVN %D%QV -o
Q
