#include "dos/search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dos/files.h"
#include "dos/testing/test_machine.h"

namespace dos {
namespace {

using test_support::TemporaryMachine;

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

class SearchWildcards : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(SearchWildcards, MatchAsDosMatchesNames) {
  EXPECT_EQ(wildcard_match(GetParam().pattern, GetParam().name), GetParam().matches)
      << GetParam().pattern << " against " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SearchWildcards,
    ::testing::Values(WildcardCase{"*.*", "TBLSCAN.DAT", true}, WildcardCase{"*.*", "README", true},
                      WildcardCase{"TBLSCAN*.*", "TBLSCAN.DAT", true},
                      WildcardCase{"TBLSCAN*.*", "TBLSCANB.BAT", true},
                      WildcardCase{"TBLSCAN*.*", "TBLSCA.DAT", false},
                      WildcardCase{"tblscan*.*", "TblScan.Dvn", true},
                      WildcardCase{"*.BAT", "SETUP.BAT", true},
                      WildcardCase{"*.BAT", "SETUP.BAK", false}, WildcardCase{"*.", "README", true},
                      WildcardCase{"*.", "README.TXT", false},
                      // The field after a "*" is not looked at: "A*B" is "A*".
                      WildcardCase{"A*B.TXT", "AXYZ.TXT", true},
                      // A "?" also matches the end of its field.
                      WildcardCase{"A?.BAT", "AB.BAT", true}, WildcardCase{"A?.BAT", "A.BAT", true},
                      WildcardCase{"A?.BAT", "ABC.BAT", false}, WildcardCase{"?A", "A", false},
                      WildcardCase{"*.?", "FILE.C", true}, WildcardCase{"*.?", "FILE", true},
                      WildcardCase{"*.?", "FILE.CC", false},
                      // Without a dot the pattern has an empty extension, as on DOS.
                      WildcardCase{"*", "README", true}, WildcardCase{"*", "README.TXT", false},
                      WildcardCase{"VERS.DAT", "vers.dat", true},
                      WildcardCase{"VERS.DAT", "VERS.DA", false}));

std::vector<std::string> names_of(const Result<std::vector<DirectoryEntry>>& found) {
  std::vector<std::string> names;
  if (found) {
    for (const DirectoryEntry& entry : *found) names.push_back(entry.name);
  }
  return names;
}

// A machine with floppy A and fixed C, and a few files in C:\QV.
class SearchTest : public ::testing::Test {
 protected:
  SearchTest() {
    temporary_.write_file("c/qv/tblscan.dat", "1\r\n");
    temporary_.write_file("c/qv/TblScanB.Bat", "@echo off\r\n");
    temporary_.write_file("c/qv/vers.dat", "V3.1\r\n");
    temporary_.write_file("c/qv/.hidden", "");
    std::filesystem::create_directories(temporary_.path("c/qv/bin"));
  }

  TemporaryMachine temporary_{TemporaryMachine::fixed_and_floppy};
  Machine machine_ = temporary_.machine();
};

TEST_F(SearchTest, ListsMatchingFilesInUpperCase) {
  const auto found = find_files(machine_, "C:\\QV\\*.*", 0);
  EXPECT_EQ(names_of(found), (std::vector<std::string>{"TBLSCAN.DAT", "TBLSCANB.BAT", "VERS.DAT"}));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->front().attributes, attribute::archive);
  EXPECT_EQ(found->front().size, 3u);
  EXPECT_GT(found->front().modified, 0);
  EXPECT_EQ(names_of(find_files(machine_, "c:\\qv\\tblscan*.*", 0)),
            (std::vector<std::string>{"TBLSCAN.DAT", "TBLSCANB.BAT"}));
}

TEST_F(SearchTest, APatternIsCutToEightDotThreeAsEveryName) {
  EXPECT_EQ(names_of(find_files(machine_, "C:\\QV\\TBLSCANBATCH.BATCH", 0)),
            std::vector<std::string>{"TBLSCANB.BAT"});
  EXPECT_EQ(names_of(find_files(machine_, "C:\\QV\\VERSIONSX*.*", 0)), std::vector<std::string>{});
  EXPECT_EQ(names_of(find_files(machine_, "C:\\QV\\*.DATA", 0)),
            (std::vector<std::string>{"TBLSCAN.DAT", "VERS.DAT"}));
}

TEST_F(SearchTest, AHostNameThatNoDosPathReachesIsNoEntry) {
  temporary_.write_file("c/qv/longfilename.txt", "");
  temporary_.write_file("c/qv/vers.data", "");
  temporary_.write_file("c/qv/a+b.txt", "");
  temporary_.write_file("c/qv/two.dots.txt", "");
  temporary_.write_file("c/qv/trailing.", "");
  std::filesystem::create_directories(temporary_.path("c/qv/longdirectory"));
  EXPECT_EQ(names_of(find_files(machine_, "C:\\QV\\*.*", attribute::directory)),
            (std::vector<std::string>{"BIN", "TBLSCAN.DAT", "TBLSCANB.BAT", "VERS.DAT"}));
}

TEST_F(SearchTest, DirectoriesOnlyWhenAsked) {
  const auto found = find_files(machine_, "C:\\QV\\*.*", attribute::directory);
  EXPECT_EQ(names_of(found),
            (std::vector<std::string>{"BIN", "TBLSCAN.DAT", "TBLSCANB.BAT", "VERS.DAT"}));
  EXPECT_EQ(found->front().attributes, attribute::directory);
}

TEST_F(SearchTest, RelativePatternsSearchTheCurrentDirectory) {
  ASSERT_EQ(change_directory(machine_, "C:\\QV").error(), 0);
  EXPECT_EQ(names_of(find_files(machine_, "VERS.*", 0)), std::vector<std::string>{"VERS.DAT"});
  EXPECT_EQ(names_of(find_files(machine_, "C:V*.*", 0)), std::vector<std::string>{"VERS.DAT"});
  EXPECT_EQ(names_of(find_files(machine_, "..\\QV\\V*.*", 0)),
            std::vector<std::string>{"VERS.DAT"});
}

TEST_F(SearchTest, ShowsReadOnlyFiles) {
  ASSERT_EQ(chmod(temporary_.path("c/qv/vers.dat").c_str(), 0444), 0);
  const auto found = find_files(machine_, "C:\\QV\\VERS.DAT", 0);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->front().attributes, attribute::archive | attribute::read_only);
}

TEST_F(SearchTest, Errors) {
  EXPECT_EQ(find_files(machine_, "C:\\QV\\*.EXE", 0).error(), 18);
  EXPECT_EQ(find_files(machine_, "C:\\QV\\.HIDDEN", 0).error(), 18);
  EXPECT_EQ(find_files(machine_, "C:\\NOPE\\*.*", 0).error(), 3);
  EXPECT_EQ(find_files(machine_, "C:\\QV\\VERS.DAT\\*.*", 0).error(), 3);
  EXPECT_EQ(find_files(machine_, "Q:\\*.*", 0).error(), 15);
  machine_.eject_disk('A');
  EXPECT_EQ(find_files(machine_, "A:\\*.*", 0).error(), 152);
}

TEST_F(SearchTest, LinksOutOfTheDriveAreNotListed) {
  temporary_.write_file("outside.dat", "secret");
  std::filesystem::create_symlink(temporary_.path("outside.dat"), temporary_.path("c/qv/out.dat"));
  std::filesystem::create_symlink(temporary_.path("c/qv/vers.dat"), temporary_.path("c/qv/in.dat"));
  EXPECT_EQ(names_of(find_files(machine_, "C:\\QV\\*.DAT", 0)),
            (std::vector<std::string>{"IN.DAT", "TBLSCAN.DAT", "VERS.DAT"}));
}

TEST_F(SearchTest, AttributeEightAloneGivesTheVolumeLabel) {
  EXPECT_EQ(find_files(machine_, "A:\\*.*", attribute::volume_label).error(), 18);
  temporary_.write_file("disks/one/.label", "QV DISK 1\r\n");
  temporary_.write_file("disks/one/SETUP.DAT", "");
  const auto found = find_files(machine_, "A:\\*.*", attribute::volume_label);
  ASSERT_TRUE(found);
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ(found->front().name, "QV DISK 1");
  EXPECT_EQ(found->front().attributes, attribute::volume_label);
  // The label is no file: an ordinary search does not show it.
  EXPECT_EQ(names_of(find_files(machine_, "A:\\*.*", attribute::directory)),
            std::vector<std::string>{"SETUP.DAT"});
  machine_.eject_disk('A');
  EXPECT_EQ(find_files(machine_, "A:\\*.*", attribute::volume_label).error(), 152);
}

}  // namespace
}  // namespace dos
