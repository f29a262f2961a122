ÅPROMPT $P$G
rem **** Start of Quorvane Configuration ****
rem 
set QV_D=D
rem 
set informixdir=%QV_D%:\informix
rem **** End of Quorvane Configuration ****
PATH D:\QV\BIN;D:\QV\APPS;D:\INFORMIX\BIN;C:\DOS
ECHO after the block
