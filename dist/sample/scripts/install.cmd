; Quorvane with the sample database, first disk: the directories and the archive tool; the
; second disk brings the programs and the database.
M %D%QV
C %S%PKUNZIP.EXE %D%QV\PKUNZIP.EXE
M %D%QV\BIN
M %D%QV\APPS
M %D%INFORMIX
M %D%INFORMIX\BIN
C %S%DVN.DAT %D%QV\DVN.DAT
C %S%VERS.DAT %D%QV\VERS.DAT
L QVDISK2 %S%SAMPLE.CMD
