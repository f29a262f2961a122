#include "kit/command/dos_names.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(DosNamesAllFilesPattern, AsksOnlyForStarWithoutOrWithStarExtension) {
  for (const char* name : {"*", "*.*", "*."}) EXPECT_TRUE(is_all_files_pattern(name)) << name;
  for (const char* name : {"*.BAT", "TBLSCAN*.*", "?.*", "A"}) {
    EXPECT_FALSE(is_all_files_pattern(name)) << name;
  }
}

struct WildcardNameCase {
  const char* pattern;
  const char* name;
  const char* result;
};

class DosNamesWildcardName : public testing::TestWithParam<WildcardNameCase> {};

TEST_P(DosNamesWildcardName, GivesTheTargetName) {
  EXPECT_EQ(apply_wildcard_name(GetParam().pattern, GetParam().name), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Names, DosNamesWildcardName,
                         testing::Values(WildcardNameCase{"*.BAK", "A.TXT", "A.BAK"},
                                         WildcardNameCase{"*.*", "A.TXT", "A.TXT"},
                                         WildcardNameCase{"NEW.*", "OLD.DAT", "NEW.DAT"},
                                         WildcardNameCase{"X?Y.*", "ABC.D", "XBY.D"},
                                         WildcardNameCase{"*", "README", "README"},
                                         WildcardNameCase{"*.", "A.TXT", "A"},
                                         WildcardNameCase{"PLAIN.TXT", "A.B", "PLAIN.TXT"}));

TEST(DosNamesProgramCandidates, LooksInTheCurrentDirectoryThenAlongPath) {
  EXPECT_EQ(program_candidates("tblscan", "C:\\DOS; ;C:\\QV\\BIN\\"),
            (std::vector<std::string>{"tblscan", "C:\\DOS\\tblscan", "C:\\QV\\BIN\\tblscan"}));
  EXPECT_EQ(program_candidates("go.bat", ""), (std::vector<std::string>{"go.bat"}));
  // A drive or a directory in the name: only that place.
  EXPECT_EQ(program_candidates("C:\\qv\\bin\\warmboot", "C:\\DOS"),
            (std::vector<std::string>{"C:\\qv\\bin\\warmboot"}));
  EXPECT_EQ(program_candidates("A:pkunzip", "C:\\DOS"), (std::vector<std::string>{"A:pkunzip"}));
  // Only .COM, .EXE and .BAT files run.
  EXPECT_TRUE(program_candidates("readme.txt", "C:\\DOS").empty());
  EXPECT_EQ(program_candidates("x.ExE", "").size(), 1u);
}

}  // namespace
}  // namespace shell
