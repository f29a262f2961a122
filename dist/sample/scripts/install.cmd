; Quorvane with the sample database, first disk: the directories, the archive tool and the
; programs; the second disk brings the database.
M %D%QV
C %S%PKUNZIP.EXE %D%QV\PKUNZIP.EXE
M %D%QV\BIN
M %D%QV\APPS
M %D%INFORMIX
M %D%INFORMIX\BIN
U %S%PROGRAMS.DVN %D%QV\BIN -o
C %S%DVN.DAT %D%QV\DVN.DAT
C %S%VERS.DAT %D%QV\VERS.DAT
L QVDISK2 %S%SAMPLE.CMD
