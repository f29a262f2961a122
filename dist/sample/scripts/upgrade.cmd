; Upgrade of an earlier installation, first disk: the new archive tool and programs over the
; old ones. The data stays; the second disk brings the database to the current revision.
C %S%PKUNZIP.EXE %D%QV\PKUNZIP.EXE
U %S%PROGRAMS.DVN %D%QV\BIN -o
C %S%DVN.DAT %D%QV\DVN.DAT
C %S%VERS.DAT %D%QV\VERS.DAT
L QVDISK2 %S%UPGRADE2.CMD
