#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dbrevise {

// A statement of a revision step with the number that error_stop reports for it.
struct NumberedStatement {
  std::string_view text;
  int number = 0;
};

// One of the seven column steps: the catalogue test for one column, and what is shown and
// run when the column is missing or present.
struct ColumnStep {
  std::string_view table;
  std::string_view tested_column;
  int catalogue_number = 0;
  std::string_view adding_message;
  int adding_number = 0;
  std::vector<NumberedStatement> statements;
  std::string_view present_message;
  int present_number = 0;
};

const std::vector<ColumnStep>& column_steps();

// The catalogue test of a step: a row of systables and syscolumns for TABLE and COLUMN,
// written into the statement as text constants.
std::string catalogue_test(std::string_view table, std::string_view column);

// The audit_trail step.
namespace audit_trail_step {
inline constexpr int catalogue_number = 169;
inline constexpr std::string_view table_test =
    "select tabname from systables where systables.tabname = \"audit_trail\"";
inline constexpr int table_test_number = 171;
inline constexpr std::string_view drop = "drop table audit_trail";
inline constexpr int drop_number = 173;
inline constexpr std::string_view adding_message =
    "The audit_trail table is being added to the database.";
inline constexpr int adding_number = 175;
inline constexpr std::string_view create =
    "create table audit_trail ( user_id integer , adate date , atime char ( 8 ) , trans char ( "
    "15 ) , app char ( 12 ) , akey char ( 25 ) )";
inline constexpr int create_number = 184;
inline constexpr std::string_view present_message =
    "The audit_trail table is already in the database.";
inline constexpr int present_number = 186;
}  // namespace audit_trail_step

inline constexpr std::string_view opening_message = "Making changes to the Quorvane database.";
inline constexpr int opening_number = 65;
inline constexpr std::string_view blank_line = " ";
inline constexpr int blank_line_number = 69;

}  // namespace dbrevise
