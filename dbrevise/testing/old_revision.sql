-- A Quorvane database of the revision before the current one, as an earlier installation
-- left it: the columns that the revision adds are missing, note_tail.note is narrower, and
-- audit_trail has its old layout without akey; sys_def asks for a full audit. dbrevise's tests
-- and the sample distribution's upgrade path start from this.

create table sys_def ( site_name char ( 30 ) , audit_trail smallint );
insert into sys_def values ( "Main office" , 2 );

create table users_def ( user_seq integer , login char ( 8 ) , status char ( 1 ) ,
  home_app char ( 12 ) );
create unique index users_def_seq on users_def ( user_seq );
insert into users_def values ( 1 , "admin" , "A" , "notes" );
insert into users_def values ( 2 , "clerk" , "I" , "mail" );

create table app_def ( app_name char ( 12 ) , app_title char ( 40 ) , load_cmd char ( 50 ) ,
  post_load_cmd char ( 50 ) , ncols smallint , nrows smallint );
create unique index app_def_name on app_def ( app_name );
insert into app_def values ( "notes" , "Notes" , "notes.exe" , "notepost.exe" , 12 , 40 );
insert into app_def values ( "mail" , "Mail" , "mail.exe" , "" , 8 , 20 );

create table note_tail ( note_seq integer , line_no smallint , note char ( 255 ) );
create index note_tail_seq on note_tail ( note_seq , line_no );
insert into note_tail values ( 1 , 1 , "First line of a note" );

create table print_def ( printer char ( 20 ) , port char ( 4 ) , init_codes char ( 40 ) );
insert into print_def values ( "Office printer" , "LPT1" , "" );

create table user_app ( user_seq integer , app_name char ( 12 ) );
create index user_app_user on user_app ( user_seq );
insert into user_app values ( 1 , "notes" );
insert into user_app values ( 2 , "mail" );

create table audit_trail ( user_id integer , adate date , atime char ( 8 ) ,
  trans char ( 15 ) , app char ( 12 ) );
insert into audit_trail values ( 1 , "03/07/95" , "09:15am" , "ENTERAPP" , "NOTES" );
