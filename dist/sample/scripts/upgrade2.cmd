; Second disk of the upgrade: dbrevise brings the installed database quorvane (found in the
; QV directory, made current here) to the current revision.
U %S%PROGRAMS.DVN %D%QV\BIN -o
H %D%QV
E %D%QV\BIN\DBREVISE
Q
