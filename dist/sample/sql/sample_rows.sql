-- A few rows for the sample database: one site, three users and the applications they use.

insert into sys_def values ( "Sample site" , 1 );

insert into users_def values ( 1 , "admin" , "Site Administrator" , "A" , "notes" );
insert into users_def values ( 2 , "clerk" , "Front Desk" , "A" , "mail" );
insert into users_def values ( 3 , "guest" , "Visitor" , "I" , "notes" );

insert into app_def values ( "notes" , "Notes" , "notes.exe" , "" , "notepost.exe" , 1 , 0 ,
  12 , 40 );
insert into app_def values ( "mail" , "Mail" , "mail.exe" , "" , "" , 1 , 0 , 8 , 20 );
insert into app_def values ( "phonebk" , "Phone Book" , "phonebk.exe" , "phonebk.ldr" , "" ,
  1.25 , 2 , 6 , 60 );

insert into note_tail values ( 1 , 1 , "Welcome to the sample database." , "N" );
insert into note_tail values ( 1 , 2 , "Log in as admin to look around." , "N" );

insert into print_def values ( "Office printer" , "LPT1" , "" , 66 );

insert into user_app values ( 1 , "notes" , 1 , "" );
insert into user_app values ( 1 , "phonebk" , 2 , "" );
insert into user_app values ( 2 , "mail" , 1 , "" );
insert into user_app values ( 3 , "notes" , 1 , "R" );

insert into audit_trail values ( 1 , "01/15/1996" , "09:30am" , "ENTERAPP" , "notes" ,
  "Enter Program" );
