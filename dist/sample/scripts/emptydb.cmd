; Quorvane with an empty database, first disk: as for the sample database, but the second
; disk brings the programs and a database without rows.
M %D%QV
C %S%PKUNZIP.EXE %D%QV\PKUNZIP.EXE
M %D%QV\BIN
M %D%QV\APPS
M %D%INFORMIX
M %D%INFORMIX\BIN
C %S%DVN.DAT %D%QV\DVN.DAT
C %S%VERS.DAT %D%QV\VERS.DAT
L QVDISK2 %S%EMPTY.CMD
