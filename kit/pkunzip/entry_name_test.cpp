#include "kit/pkunzip/entry_name.h"

#include <gtest/gtest.h>

namespace unzip {
namespace {

struct SafeCase {
  const char* name;
  std::vector<std::string> directories;
  const char* file;
  bool is_directory;
};

class EntryNameSafeEntry : public testing::TestWithParam<SafeCase> {};

TEST_P(EntryNameSafeEntry, PlacesTheEntryBelowTheTarget) {
  const CheckedEntry checked = check_entry_name(GetParam().name, false);
  ASSERT_EQ(checked.refusal, Refusal::none);
  EXPECT_EQ(checked.path->directories, GetParam().directories);
  EXPECT_EQ(checked.path->file, GetParam().file);
  EXPECT_EQ(checked.path->is_directory, GetParam().is_directory);
}

INSTANTIATE_TEST_SUITE_P(
    Names, EntryNameSafeEntry,
    testing::Values(SafeCase{"tblscanb.bat", {}, "tblscanb.bat", false},
                    SafeCase{"data/qv/users.dbs", {"data", "qv"}, "users.dbs", false},
                    SafeCase{"data\\x.dat", {"data"}, "x.dat", false},
                    SafeCase{"data/", {"data"}, "", true},
                    SafeCase{"./a//b.txt", {"a"}, "b.txt", false},
                    // Beyond the 8.3 cut a character does not count: this is ABCDEFGH.TXT.
                    SafeCase{"abcdefgh[1].txt", {}, "abcdefgh[1].txt", false},
                    // A second dot beyond the cut does not count either: this is BACKUP.TAR.
                    SafeCase{"backup.tar.gz", {}, "backup.tar.gz", false}));

struct RefusedCase {
  const char* name;
  bool is_link;
  Refusal refusal;
};

class EntryNameRefusedEntry : public testing::TestWithParam<RefusedCase> {};

TEST_P(EntryNameRefusedEntry, RefusesNamesThatLeaveTheTarget) {
  const CheckedEntry checked = check_entry_name(GetParam().name, GetParam().is_link);
  EXPECT_EQ(checked.refusal, GetParam().refusal);
  EXPECT_FALSE(checked.path.has_value());
}

INSTANTIATE_TEST_SUITE_P(Names, EntryNameRefusedEntry,
                         testing::Values(RefusedCase{"../evil.bat", false, Refusal::parent},
                                         RefusedCase{"data/../../evil.bat", false, Refusal::parent},
                                         RefusedCase{"data\\..\\..\\evil.bat", false,
                                                     Refusal::parent},
                                         RefusedCase{"/etc/passwd", false, Refusal::absolute},
                                         RefusedCase{"\\AUTOEXEC.BAT", false, Refusal::absolute},
                                         RefusedCase{"C:AUTOEXEC.BAT", false, Refusal::drive},
                                         RefusedCase{"C:\\AUTOEXEC.BAT", false, Refusal::drive},
                                         RefusedCase{"link.dat", true, Refusal::link},
                                         RefusedCase{"", false, Refusal::empty},
                                         RefusedCase{"./", false, Refusal::empty}));

struct RenamedCase {
  const char* name;
  const char* dos_path;  // where it is written below the target
};

class EntryNameRenamedEntry : public testing::TestWithParam<RenamedCase> {};

// A name that DOS cannot hold is no reason to refuse the archive: it is written under a DOS name.
TEST_P(EntryNameRenamedEntry, MakesADosNameOfIt) {
  const CheckedEntry checked = check_entry_name(GetParam().name, false);
  ASSERT_EQ(checked.refusal, Refusal::none) << GetParam().name;
  EXPECT_TRUE(checked.path->directory_renamed || checked.path->file_renamed) << GetParam().name;
  EXPECT_EQ(relative_dos_path(*checked.path), GetParam().dos_path) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, EntryNameRenamedEntry,
    testing::Values(RenamedCase{"proj/.gitignore", "PROJ\\_GITIGNO"},
                    RenamedCase{".label", "_LABEL"}, RenamedCase{"a/.state", "A\\_STATE"},
                    RenamedCase{"..hidden.txt", "__HIDDEN.TXT"},
                    RenamedCase{"what?.txt", "WHAT_.TXT"}, RenamedCase{"a|b", "A_B"},
                    RenamedCase{"ab[1].txt", "AB_1_.TXT"}, RenamedCase{"a.b.c", "A.B_C"},
                    RenamedCase{"tab\there", "TAB_HERE"}, RenamedCase{"a+b,c=d.txt", "A_B_C_D.TXT"},
                    // A device is no file: writing CON or NUL.TXT would reach the device.
                    RenamedCase{"con", "_CON"}, RenamedCase{"NUL.TXT", "_NUL.TXT"},
                    RenamedCase{"data/Con.dat", "DATA\\_CON.DAT"},
                    RenamedCase{"nul/a.txt", "_NUL\\A.TXT"},
                    RenamedCase{"nul.txt.bak", "_NUL.TXT"}));

TEST(EntryNameTest, TellsARenamedDirectoryFromARenamedFile) {
  const CheckedEntry directory = check_entry_name(".git/config", false);
  EXPECT_TRUE(directory.path->directory_renamed);
  EXPECT_FALSE(directory.path->file_renamed);
  const CheckedEntry file = check_entry_name("src/.gitignore", false);
  EXPECT_FALSE(file.path->directory_renamed);
  EXPECT_TRUE(file.path->file_renamed);
}

TEST(EntryNameTest, ADosNameIsNotReportedAsRenamed) {
  for (const char* name :
       {"readme.txt", "data/qv/users.dbs", "backup.tar.gz", "longfilename.text"}) {
    const CheckedEntry checked = check_entry_name(name, false);
    ASSERT_TRUE(checked.path.has_value()) << name;
    EXPECT_FALSE(checked.path->directory_renamed || checked.path->file_renamed) << name;
  }
}

TEST(EntryNameMatches, MatchesFileNamesOrWholePaths) {
  EXPECT_TRUE(entry_matches("*.bat", "sub/TBLSCANB.BAT"));
  EXPECT_TRUE(entry_matches("TBLSCAN*.*", "tblscan.exe"));
  EXPECT_FALSE(entry_matches("*.bat", "tblscan.exe"));
  EXPECT_TRUE(entry_matches("SUB\\*.BAT", "sub/go.bat"));
  EXPECT_FALSE(entry_matches("SUB\\*.BAT", "other/go.bat"));
  EXPECT_FALSE(entry_matches("SUB\\*.BAT", "go.bat"));
}

}  // namespace
}  // namespace unzip
