@ECHO OFF
REM Check of the applications that a site added to the database quorvane. It runs with the
REM destination drive current, in whatever directory is current there, and leaves the result
REM in the first line of \QV\TBLSCAN.DAT: OK only when the database was read and holds no
REM application table of a site's own. A program that cannot start leaves ERRORLEVEL as it
REM was, so every branch that lets the upgrade pass needs a level that only a run can give.
\QV\TBLSCAND
IF ERRORLEVEL 3 GOTO FAILED
IF ERRORLEVEL 2 GOTO SCAN
IF ERRORLEVEL 1 GOTO NODB
GOTO FAILED
:SCAN
\QV\TBLSCAN
IF ERRORLEVEL 2 GOTO FAILED
IF ERRORLEVEL 1 GOTO FOUND
ECHO OK>\QV\TBLSCAN.DAT
GOTO END
:FOUND
ECHO SITE APPLICATIONS FOUND>\QV\TBLSCAN.DAT
GOTO END
:NODB
ECHO DATABASE QUORVANE NOT FOUND>\QV\TBLSCAN.DAT
GOTO END
:FAILED
ECHO APPLICATION CHECK FAILED>\QV\TBLSCAN.DAT
:END
