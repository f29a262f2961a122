#include "dos/dos_names.h"

#include <gtest/gtest.h>

namespace dos {
namespace {

TEST(DosNamesSplitLastName, CutsBeforeTheLastName) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
  };
  for (const Case& cut : {
           Case{"C:\\qv\\tblscan*.*", "C:\\qv\\", "tblscan*.*"},
           Case{"C:*.*", "C:", "*.*"},
           Case{"C:\\", "C:\\", ""},
           Case{"\\AUTOEXEC.BAT", "\\", "AUTOEXEC.BAT"},
           Case{"A", "", "A"},
           Case{"QV/BIN/WARMBOOT", "QV/BIN/", "WARMBOOT"},  // "/" separates as "\" does
           Case{"C:QV\\X.DAT", "C:QV\\", "X.DAT"},
       }) {
    const DirectoryAndName parts = split_last_name(cut.path);
    EXPECT_EQ(parts.directory, cut.directory) << cut.path;
    EXPECT_EQ(parts.name, cut.name) << cut.path;
    EXPECT_EQ(parts.directory + parts.name, cut.path) << cut.path;
  }
}

TEST(DosNamesJoinDosPath, PutsOneBackslashWhereNeeded) {
  EXPECT_EQ(join_dos_path("C:\\QV", "A"), "C:\\QV\\A");
  EXPECT_EQ(join_dos_path("C:\\QV\\", "A"), "C:\\QV\\A");
  EXPECT_EQ(join_dos_path("C:\\", "A"), "C:\\A");
  EXPECT_EQ(join_dos_path("C:", "A"), "C:A");
  EXPECT_EQ(join_dos_path("", "A"), "A");
}

TEST(DosNamesNameFields, CutsAtTheLastDot) {
  const NameFields data = name_fields("TBLSCAN.DAT");
  EXPECT_EQ(data.base, "TBLSCAN");
  EXPECT_EQ(data.extension, "DAT");
  EXPECT_TRUE(data.has_dot);
  const NameFields bare = name_fields("README");
  EXPECT_EQ(bare.base, "README");
  EXPECT_FALSE(bare.has_dot);
  const NameFields dot_only = name_fields("A.");
  EXPECT_EQ(dot_only.base, "A");
  EXPECT_EQ(dot_only.extension, "");
  EXPECT_TRUE(dot_only.has_dot);
  EXPECT_EQ(name_fields("A.B.C").base, "A.B");
}

TEST(DosNamesDeviceNamed, KnowsEachDeviceWithAnyExtensionInAnyCase) {
  struct Case {
    const char* name;
    Device device;
    const char* spelled;  // as DOS names it in its messages
  };
  for (const Case& name : {
           Case{"NUL", Device::nul, "NUL"}, Case{"con.txt", Device::con, "CON"},
           Case{"Prn", Device::printer, "PRN"}, Case{"lpt4.dat", Device::printer, "LPT4"},
           Case{"AUX.", Device::serial, "AUX"}, Case{"COM1.BAK", Device::serial, "COM1"},
           Case{"clock$", Device::clock, "CLOCK$"}, Case{"LPT5", Device::none, ""},
           Case{"COM", Device::none, ""}, Case{"PRNT.TXT", Device::none, ""},
           Case{"X.PRN", Device::none, ""},  // only the name before the dot counts
       }) {
    EXPECT_EQ(device_named(name.name), name.device) << name.name;
    EXPECT_EQ(device_name(name.name), name.spelled) << name.name;
  }
}

TEST(DosNamesKeptName, CutsToEightDotThreeAndThenJudgesWhatIsKept) {
  struct Case {
    const char* name;
    const char* kept;  // nullptr when the name is not allowed
  };
  for (const Case& name : {
           Case{"12345678AAAAABBBB.BAT", "12345678.BAT"},
           Case{"ABCDEFGH[1].TXT", "ABCDEFGH.TXT"},  // "[" lies beyond the cut
           Case{"A.TXT;1", "A.TXT"},
           Case{"BACKUP.TAR.GZ", "BACKUP.TAR"},
           Case{"LONGNAME.", "LONGNAME"},
           Case{"TBLSCANXX*.*", "TBLSCANX.*"},
           Case{"..", ".."},
           Case{"AB[1].TXT", nullptr},
           Case{"A.T|X", nullptr},
           Case{"A.B.C", nullptr},
           Case{".LABEL", nullptr},
           Case{"", nullptr},
       }) {
    const std::optional<std::string> kept = kept_name(name.name);
    if (name.kept == nullptr) {
      EXPECT_FALSE(kept.has_value()) << name.name;
    } else {
      EXPECT_EQ(kept, std::optional<std::string>(name.kept)) << name.name;
    }
  }
}

TEST(DosNamesRunnableExtensions, AreComExeBatInThatOrder) {
  EXPECT_EQ(runnable_extensions, (std::array<std::string_view, 3>{".COM", ".EXE", ".BAT"}));
  for (const char* runs : {"X.COM", "c:\\qv\\bin\\warmboot.exe", "go.Bat"}) {
    EXPECT_TRUE(has_runnable_extension(runs)) << runs;
  }
  for (const char* stays : {"README", "readme.txt", "A.", "C:\\QV.EXE\\TOOL", "X.COMX"}) {
    EXPECT_FALSE(has_runnable_extension(stays)) << stays;
  }
  EXPECT_TRUE(has_extension("C:\\QV\\A."));
  EXPECT_FALSE(has_extension("C:\\QV.X\\A"));
  EXPECT_TRUE(is_batch_name("C:\\QV\\tblscanb.bat"));
  EXPECT_FALSE(is_batch_name("C:\\BAT\\TOOL.EXE"));
}

}  // namespace
}  // namespace dos
