; Second disk of the upgrade: dbrevise brings the installed database quorvane (found in the
; QV directory, made current here) to the current revision; only then does the new version
; mark replace the old one. A dbrevise that fails stops the installation before it.
U %S%PROGRAMS.DVN %D%QV\BIN -o
H %D%QV
E %D%QV\BIN\DBREVISE
C %D%QV\VERS.NEW %D%QV\VERS.DAT
D %D%QV\VERS.NEW
Q
