; Second disk of the installation with the sample database.
U %S%PROGRAMS.DVN %D%QV\BIN -o
U %S%SAMPLE.DVN %D%QV -o
Q
