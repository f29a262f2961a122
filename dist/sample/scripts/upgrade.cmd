; Upgrade of an earlier installation, first disk: the new archive tool over the old one. The
; data stays; the second disk brings the new programs and the database to the current revision.
; The new version mark waits beside the old one until the database has been revised, so that an
; upgrade that stops on the way never reads as current.
C %S%PKUNZIP.EXE %D%QV\PKUNZIP.EXE
C %S%DVN.DAT %D%QV\DVN.DAT
C %S%VERS.DAT %D%QV\VERS.NEW
L QVDISK2 %S%UPGRADE2.CMD
