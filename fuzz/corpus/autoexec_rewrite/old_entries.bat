path=c:\dos;c:\qv\bin;c:\qv\apps;c:\informix\bin
