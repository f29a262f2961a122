-- The Quorvane database of the current revision: the tables and indexes of an installation,
-- without rows. The empty database is this alone; the sample database adds sample_rows.sql.

create table sys_def ( site_name char ( 30 ) , audit_trail smallint );

create table users_def ( user_seq integer , login char ( 8 ) , fullname char ( 30 ) ,
  status char ( 1 ) , home_app char ( 12 ) );
create unique index users_def_seq on users_def ( user_seq );

create table app_def ( app_name char ( 12 ) , app_title char ( 40 ) , load_cmd char ( 50 ) ,
  pre_load char ( 50 ) , post_load_cmd char ( 50 ) , avg_compression decimal ( 4 , 2 ) ,
  app_writes integer , ncols smallint , nrows smallint );
create unique index app_def_name on app_def ( app_name );

create table note_tail ( note_seq integer , line_no smallint , note char ( 512 ) ,
  suppress char ( 1 ) );
create index note_tail_seq on note_tail ( note_seq , line_no );

create table print_def ( printer char ( 20 ) , port char ( 4 ) , init_codes char ( 40 ) ,
  printlines smallint );

create table user_app ( user_seq integer , app_name char ( 12 ) , app_seq smallint ,
  attribs char ( 15 ) );
create index user_app_user on user_app ( user_seq );

create table audit_trail ( user_id integer , adate date , atime char ( 8 ) ,
  trans char ( 15 ) , app char ( 12 ) , akey char ( 25 ) );
