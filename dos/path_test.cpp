#include "dos/path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "dos/errors.h"
#include "dos/files.h"
#include "dos/testing/test_machine.h"

namespace dos {
namespace {

using test_support::TemporaryMachine;

// A machine with drives A (two disks) and C, C:\QV current.
class PathTest : public ::testing::Test {
 protected:
  PathTest() : machine_(temporary_.machine()) {
    std::filesystem::create_directories(temporary_.path("c/Qv/bin"));
    EXPECT_TRUE(machine_.update_state(
        [](MachineState& state) { state.current_directories['C'] = "\\QV"; }));
  }

  TemporaryMachine temporary_{TemporaryMachine::fixed_and_floppy};
  Machine machine_;
};

struct FullPathCase {
  const char* path;
  const char* full;  // or the error code as text
};

class PathFullDosPath : public PathTest, public ::testing::WithParamInterface<FullPathCase> {};

TEST_P(PathFullDosPath, FoldsThePathWithoutTheDisk) {
  const Result<std::string> full = full_dos_path(machine_, GetParam().path);
  EXPECT_EQ(full ? *full : std::to_string(full.error()), GetParam().full) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathFullDosPath,
    ::testing::Values(FullPathCase{"vers.dat", "C:\\QV\\VERS.DAT"},
                      FullPathCase{"..\\autoexec.bat", "C:\\AUTOEXEC.BAT"},
                      FullPathCase{"\\..\\..\\config.sys", "C:\\CONFIG.SYS"},
                      FullPathCase{"c:bin\\.\\x", "C:\\QV\\BIN\\X"},
                      FullPathCase{"/qv/bin/", "C:\\QV\\BIN"}, FullPathCase{"C:\\.", "C:\\"},
                      FullPathCase{"name.", "C:\\QV\\NAME"}, FullPathCase{"a:x", "A:\\X"},
                      FullPathCase{"q:\\x", "15"}, FullPathCase{"1:\\x", "15"},
                      FullPathCase{"", "3"}, FullPathCase{"C:\\a|b", "3"},
                      FullPathCase{"C:\\a:b", "3"}, FullPathCase{"C:\\.label", "3"},
                      FullPathCase{"C:\\...", "3"}));

// Each name is cut to 8.3 first; only what the cut keeps is judged.
INSTANTIATE_TEST_SUITE_P(
    EightDotThree, PathFullDosPath,
    ::testing::Values(FullPathCase{"12345678AAAAABBBB.BAT", "C:\\QV\\12345678.BAT"},
                      FullPathCase{"\\12345678AAAA.BATX", "C:\\12345678.BAT"},
                      FullPathCase{"\\LONGDIRECTORY\\LONGERFILENAME", "C:\\LONGDIRE\\LONGERFI"},
                      FullPathCase{"\\ABCDEFGH|IJ.TXT", "C:\\ABCDEFGH.TXT"},
                      FullPathCase{"\\A.TXT;1", "C:\\A.TXT"},
                      FullPathCase{"\\A.BCD.E", "C:\\A.BCD"},
                      FullPathCase{"\\TBLSCANXX*.*", "C:\\TBLSCANX.*"},
                      FullPathCase{"\\ABCDEFGHIJ.", "C:\\ABCDEFGH"},
                      FullPathCase{"\\AB|C.TXT", "3"}, FullPathCase{"\\A.T|X", "3"},
                      FullPathCase{"\\A.B.C", "3"}));

TEST_F(PathTest, ALongNameCreatesItsEightDotThreeFileAndFindsItAgain) {
  ASSERT_TRUE(create_file(machine_, "C:\\12345678AAAAABBBB.BAT"));
  EXPECT_TRUE(temporary_.exists("c/12345678.BAT"));
  EXPECT_FALSE(temporary_.exists("c/12345678AAAAABBBB.BAT"));
  const Result<ResolvedPath> found = resolve_path(machine_, "C:\\12345678.BATCH");
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->exists);
  EXPECT_EQ(found->dos, "C:\\12345678.BAT");
}

TEST_F(PathTest, FindsNamesWithoutRegardToCase) {
  temporary_.write_file("c/Qv/bin/Tool.Exe", "");
  const Result<ResolvedPath> resolved = resolve_path(machine_, "bin\\TOOL.exe");
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->dos, "C:\\QV\\BIN\\TOOL.EXE");
  EXPECT_EQ(resolved->host, std::filesystem::canonical(temporary_.path("c/Qv/bin/Tool.Exe")));
  EXPECT_TRUE(resolved->exists);
  EXPECT_EQ(resolved->device, Device::none);
}

TEST_F(PathTest, PrefersTheExactName) {
  temporary_.write_file("c/abc", "lower");
  temporary_.write_file("c/ABC", "upper");
  EXPECT_EQ(resolve_path(machine_, "C:\\abc")->host.filename(), "abc");
  EXPECT_EQ(resolve_path(machine_, "C:\\ABC")->host.filename(), "ABC");
}

TEST_F(PathTest, NewNamesAreUpperCaseAndMissingDirectoriesFail) {
  const Result<ResolvedPath> resolved = resolve_path(machine_, "c:\\qv\\new.txt");
  ASSERT_TRUE(resolved);
  EXPECT_FALSE(resolved->exists);
  EXPECT_EQ(resolved->host.filename(), "NEW.TXT");
  EXPECT_EQ(resolved->host.parent_path().filename(), "Qv");
  EXPECT_EQ(resolve_path(machine_, "C:\\NOPE\\NEW.TXT").error(), 3);
  temporary_.write_file("c/file", "");
  EXPECT_EQ(resolve_path(machine_, "C:\\FILE\\NEW.TXT").error(), 3);
}

TEST_F(PathTest, NeverLeavesTheDriveRoot) {
  const Result<ResolvedPath> resolved = resolve_path(machine_, "C:\\..\\..\\machine.ini");
  ASSERT_TRUE(resolved);
  EXPECT_FALSE(resolved->exists);
  EXPECT_EQ(resolved->host, std::filesystem::canonical(temporary_.path("c")) / "MACHINE.INI");
}

TEST_F(PathTest, RefusesALinkThatLeadsOutOfTheDrive) {
  temporary_.write_file("outside/secret.txt", "secret");
  std::filesystem::create_directory_symlink(temporary_.path("outside"), temporary_.path("c/out"));
  std::filesystem::create_symlink(temporary_.path("outside/secret.txt"),
                                  temporary_.path("c/secret.txt"));
  std::filesystem::create_directory_symlink(temporary_.path("c/Qv"), temporary_.path("c/qvlink"));
  EXPECT_EQ(resolve_path(machine_, "C:\\OUT\\SECRET.TXT").error(), 5);
  EXPECT_EQ(resolve_path(machine_, "C:\\OUT").error(), 5);
  EXPECT_EQ(resolve_path(machine_, "C:\\SECRET.TXT").error(), 5);
  EXPECT_EQ(open_file(machine_, "C:\\SECRET.TXT", Access::read).error(), 5);
  EXPECT_TRUE(resolve_path(machine_, "C:\\QVLINK\\BIN")->exists);  // a link inside is fine
  // A link reached through another link is judged where it stands, not where the path says.
  std::filesystem::create_directory_symlink("../..", temporary_.path("c/Qv/up"));
  EXPECT_EQ(resolve_path(machine_, "C:\\QVLINK\\UP\\MACHINE.INI").error(), 5);
  EXPECT_EQ(resolve_path(machine_, "C:\\QVLINK\\UP").error(), 5);
}

// "\D0\D1\..." of COUNT directories with names of two characters: 3 characters each.
std::string nested(int count) {
  std::string path;
  for (int level = 0; level < count; ++level) path += "\\D" + std::to_string(level % 10);
  return path;
}

// The host form of a DOS directory of drive C, relative to the machine: "c/D0/D1".
std::string on_host(std::string directory) {
  std::replace(directory.begin(), directory.end(), '\\', '/');
  return "c" + directory;
}

TEST_F(PathTest, TheDirectoryPartHoldsAtMostSixtyFourCharacters) {
  // 20 directories of 3 characters and one of 4 make 64; a file name of 12 more follows.
  const std::string deepest = nested(20) + "\\XYZ";
  ASSERT_EQ(deepest.size(), 64u);
  std::filesystem::create_directories(temporary_.path(on_host(deepest) + "/Y"));
  for (const auto& [path, error] : std::initializer_list<std::pair<std::string, int>>{
           {"C:" + deepest + "\\12345678.TXT", 0},
           {"C:" + deepest + "\\Y", 0},
           {"C:" + deepest + "\\Y\\A.TXT", 3},      // a directory part of 66
           {"C:" + deepest + "\\Y\\..\\A.TXT", 0},  // folded first
           {"C:" + deepest + "\\Y\\NONE\\A.TXT", 3},
           {"C:\\QV\\..\\" + deepest.substr(1) + "\\Y\\A.TXT", 3}}) {
    const Result<ResolvedPath> resolved = resolve_path(machine_, path);
    EXPECT_EQ(resolved.error(), error) << path;
  }
  // A relative path counts from the root of its drive.
  ASSERT_TRUE(change_directory(machine_, "C:" + deepest));
  EXPECT_TRUE(resolve_path(machine_, "12345678.TXT"));
  EXPECT_EQ(resolve_path(machine_, "Y\\A.TXT").error(), 3);
  EXPECT_EQ(create_file(machine_, "Y\\A.TXT").error(), 3);
  EXPECT_FALSE(temporary_.exists(on_host(deepest) + "/Y/A.TXT"));
  // A directory that would pass it is neither made nor made current.
  EXPECT_EQ(make_directory(machine_, "Z").error(), 3);
  EXPECT_FALSE(temporary_.exists(on_host(deepest) + "/Z"));
  EXPECT_EQ(change_directory(machine_, "Y").error(), 3);
  EXPECT_EQ(current_directory(machine_, 'C'), "C:" + deepest);
  ASSERT_TRUE(change_directory(machine_, ".."));
  EXPECT_TRUE(make_directory(machine_, "Z"));
  EXPECT_TRUE(temporary_.exists(on_host(nested(20)) + "/Z"));
}

TEST_F(PathTest, DevicesInAnyDirectoryWithAnyExtension) {
  for (const char* path : {"NUL", "c:\\qv\\nul.txt", "BIN\\Nul.Dat"}) {
    const Result<ResolvedPath> resolved = resolve_path(machine_, path);
    ASSERT_TRUE(resolved) << path;
    EXPECT_EQ(resolved->device, Device::nul) << path;
    EXPECT_EQ(resolved->host, "/dev/null");
  }
  const struct {
    const char* path;
    Device device;
  } named[] = {
      {"con", Device::con},         {"C:\\QV\\PRN.TXT", Device::printer},
      {"lpt1", Device::printer},    {"LPT4.DAT", Device::printer},
      {"Aux", Device::serial},      {"BIN\\com1.x", Device::serial},
      {"COM4", Device::serial},     {"CLOCK$", Device::clock},
      {"CONFIG.SYS", Device::none}, {"LPT5", Device::none},
      {"COM", Device::none},        {"PRNT.TXT", Device::none},
      {"CLOCK.SYS", Device::none},  {"AUXFILE", Device::none},
  };
  for (const auto& test : named) {
    const Result<ResolvedPath> resolved = resolve_path(machine_, test.path);
    ASSERT_TRUE(resolved) << test.path;
    EXPECT_EQ(resolved->device, test.device) << test.path;
  }
  // "IF EXIST DIR\NUL" tells whether a directory is there.
  EXPECT_EQ(resolve_path(machine_, "C:\\NOPE\\NUL").error(), 3);
}

TEST_F(PathTest, InvalidDrivesAndEmptyFloppyDrives) {
  EXPECT_EQ(resolve_path(machine_, "Q:\\X").error(), 15);
  EXPECT_TRUE(resolve_path(machine_, "A:\\X"));
  machine_.eject_disk('A');
  EXPECT_EQ(resolve_path(machine_, "A:\\X").error(), 152);
}

// A disk whose host directory goes away, or becomes a file, while the process has looked into
// it is not ready, whatever the path; never a missing path or a new file.
TEST_F(PathTest, ADiskWhoseDirectoryIsGoneIsNotReady) {
  temporary_.write_file("c/Qv/bin/tool.exe", "");
  ASSERT_TRUE(resolve_path(machine_, "C:\\QV\\BIN\\TOOL.EXE"));
  ASSERT_TRUE(resolve_path(machine_, "C:\\QV\\BIN\\NEW.EXE"));
  for (const bool becomes_file : {false, true}) {
    std::filesystem::remove_all(temporary_.path("c"));
    if (becomes_file) temporary_.write_file("c", "");
    for (const char* path : {"C:\\QV\\BIN\\TOOL.EXE", "C:\\QV\\BIN\\NEW.EXE", "C:\\QV\\NUL",
                             "C:\\NEW.TXT", "C:\\", "NEW.TXT"}) {
      const Result<ResolvedPath> resolved = resolve_path(machine_, path);
      EXPECT_EQ(resolved ? 0 : resolved.error(), error::drive_not_ready)
          << path << (becomes_file ? " (a file)" : "");
    }
  }
}

TEST_F(PathTest, AStateFileCannotLeadOutOfTheRootEither) {
  temporary_.write_file(".state", "[directories]\nC = \\..\\..\\..\\etc\n");
  EXPECT_EQ(current_directory(machine_, 'C'), "C:\\ETC");
  EXPECT_EQ(resolve_path(machine_, "PASSWD").error(), 3);
}

TEST_F(PathTest, CurrentDirectoryPerDrive) {
  EXPECT_EQ(current_directory(machine_, 'c'), "C:\\QV");
  EXPECT_EQ(current_directory(machine_, 'A'), "A:\\");
}

TEST(PathWithoutDrives, EveryDriveIsInvalid) {
  TemporaryMachine temporary("");
  const Machine machine = temporary.machine();
  EXPECT_EQ(resolve_path(machine, "FILE.TXT").error(), 15);
  EXPECT_EQ(full_dos_path(machine, "C:\\FILE.TXT").error(), 15);
}

}  // namespace
}  // namespace dos
