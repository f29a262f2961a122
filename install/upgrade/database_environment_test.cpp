#include "install/upgrade/database_environment.h"

#include <gtest/gtest.h>

#include "install/upgrade/application_check.h"

namespace install {
namespace {

TEST(DatabaseEnvironment, JudgeDatabaseEnvironmentEmptyThenFormThenDrive) {
  struct Case {
    const char* dbpath;
    const char* informixdir;
    char dest_drive;
    EnvironmentVerdict verdict;
  };
  const Case cases[] = {
      {"", "", 'C', EnvironmentVerdict::variables_missing},
      {"C:\\QV", "", 'C', EnvironmentVerdict::variables_missing},
      {"", "C:\\INFORMIX", 'C', EnvironmentVerdict::variables_missing},
      // An empty variable is reported as missing before the form of the other is looked at.
      {"\\qv", "", 'C', EnvironmentVerdict::variables_missing},
      {"c:\\qv", "C:\\INFORMIX", 'C', EnvironmentVerdict::fits},
      {"C:\\QV", "x", 'C', EnvironmentVerdict::fits},
      {"c:\\qv", "C:\\INFORMIX", 'D', EnvironmentVerdict::other_drive},
      // Only the first character is compared: a list, or another directory, passes.
      {"c:\\qv;c:\\other", "C:\\INFORMIX", 'C', EnvironmentVerdict::fits},
      {"C:\\DATA", "C:\\INFORMIX", 'C', EnvironmentVerdict::fits},
      {"C", "C:\\INFORMIX", 'C', EnvironmentVerdict::fits},
      {"\\qv", "C:\\INFORMIX", 'C', EnvironmentVerdict::unrecognizable},
      {"1:\\QV", "C:\\INFORMIX", 'C', EnvironmentVerdict::unrecognizable},
      {" C:\\QV", "C:\\INFORMIX", 'C', EnvironmentVerdict::unrecognizable},
      // A letter followed by \QV alone is the QV directory without its drive's colon.
      {"c\\qv", "C:\\INFORMIX", 'C', EnvironmentVerdict::unrecognizable},
      {"D\\QV", "C:\\INFORMIX", 'C', EnvironmentVerdict::unrecognizable},
      {"C\\QV\\", "C:\\INFORMIX", 'C', EnvironmentVerdict::fits},
      {"C:\\QV", "C:\\INFORMIX", 'c', EnvironmentVerdict::fits},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(judge_database_environment(each.dbpath, each.informixdir, each.dest_drive),
              each.verdict)
        << "DBPATH=" << each.dbpath << " INFORMIXDIR=" << each.informixdir << " drive "
        << each.dest_drive;
  }
}

TEST(DatabaseEnvironment, IsCheckPassedOnlyOkInAnyCaseWithBlanksAround) {
  struct Case {
    const char* first_line;
    bool passed;
  };
  for (const Case& each :
       {Case{"OK", true}, Case{"ok", true}, Case{"  ok  ", true}, Case{"Ok", true}, Case{"", false},
        Case{"NOT OK", false}, Case{"O K", false}, Case{"OK.", false}, Case{"\tOK", false},
        Case{"DATABASE QUORVANE NOT FOUND", false}}) {
    EXPECT_EQ(is_check_passed(each.first_line), each.passed) << '"' << each.first_line << '"';
  }
}

}  // namespace
}  // namespace install
