; Upgrade of an earlier installation, first disk: the new archive tool over the old one. The
; data stays; the second disk brings the new programs and the database to the current revision.
C %S%PKUNZIP.EXE %D%QV\PKUNZIP.EXE
C %S%DVN.DAT %D%QV\DVN.DAT
C %S%VERS.DAT %D%QV\VERS.DAT
L QVDISK2 %S%UPGRADE2.CMD
