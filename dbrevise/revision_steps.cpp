#include "dbrevise/revision_steps.h"

namespace dbrevise {

const std::vector<ColumnStep>& column_steps() {
  static const std::vector<ColumnStep> steps{
      {"app_def",
       "pre_load",
       73,
       "The pre_load column is being added to the app_def table.",
       75,
       {{"alter table app_def add ( pre_load char ( 50 ) before post_load_cmd )", 76}},
       "The pre_load column is already in the app_def table.",
       78},
      {"app_def",
       "avg_compression",
       86,
       "The avg_compression column is being added to the app_def table.",
       88,
       {{"alter table app_def add ( avg_compression decimal ( 4 , 2 ) before ncols , app_writes "
         "integer before ncols )",
         90},
        {"update app_def set avg_compression = 1 , app_writes = 0", 91}},
       "The avg_compression column is already in the app_def table.",
       93},
      {"note_tail",
       "suppress",
       101,
       "The suppress column is being added to the note_tail table.",
       103,
       {{"alter table note_tail add ( suppress char ( 1 ) ) , modify ( note char ( 512 ) )", 106}},
       "The suppress column is already in the note_tail table.",
       108},
      // The messages of this step name sys_def, though the column goes into users_def.
      {"users_def",
       "fullname",
       116,
       "The fullname column is being added to the sys_def table.",
       118,
       {{"alter table users_def add ( fullname char ( 30 ) before status )", 119}},
       "The fullname column is already in the sys_def table.",
       121},
      {"print_def",
       "printlines",
       129,
       "The printlines column is being added to the print_def table.",
       131,
       {{"alter table print_def add ( printlines smallint )", 132}},
       "The printlines column is already in the print_def table.",
       134},
      {"user_app",
       "app_seq",
       142,
       "The app_seq column is being added to the user_app table.",
       144,
       {{"alter table user_app add ( app_seq smallint )", 145},
        {"update user_app set app_seq = 0", 146}},
       "The app_seq column is already in the user_app table.",
       148},
      {"user_app",
       "attribs",
       156,
       "The attribs column is being added to the user_app table.",
       158,
       {{"alter table user_app add ( attribs char ( 15 ) )", 159}},
       "The attribs column is already in the user_app table.",
       161},
  };
  return steps;
}

std::string catalogue_test(std::string_view table, std::string_view column) {
  return "select tabname , colname from systables , syscolumns where systables.tabname = \"" +
         std::string(table) +
         "\" and syscolumns.tabid = systables.tabid and syscolumns.colname = \"" +
         std::string(column) + "\"";
}

}  // namespace dbrevise
