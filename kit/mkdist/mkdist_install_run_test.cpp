// A distribution that mkdist builds and passes installs with the built install program, and
// one that it reports stops the installer where it says.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace mkdist {
namespace {

namespace fs = std::filesystem;
using dos::test_support::built_program;
using dos::test_support::ProgramRun;

constexpr std::string_view description = R"(title "Quorvane "
detail "Built edition"
customer "Acme Holdings"
version "V4.2"
disk QVDISK1
  text INSTALL.CMD install.txt
  text EMPTYDB.CMD install.txt
  text UPGRADE.CMD install.txt
  program PKUNZIP.EXE pkunzip
  program WARMBOOT.EXE warmboot
  program TBLSCAN.DVN tblscan.dvn
  archive PROGRAMS.DVN
    folder programs
    program PSTARTSQ.EXE pstartsq
  end
disk QVDISK2
  text DISK2.CMD disk2.txt
  archive SAMPLE.DVN
    text SAMPLE.DBS sample.txt
  end
)";

// A machine whose drive A holds the disks that mkdist builds from a description written here.
class BuiltMachine {
 public:
  BuiltMachine() {
    machine_.write_file("source/dist.txt", std::string(description));
    machine_.write_file("source/install.txt",
                        "M %D%QV\nC %S%PKUNZIP.EXE %D%QV\\PKUNZIP.EXE\nM %D%QV\\BIN\n"
                        "C %S%WARMBOOT.EXE %D%QV\\BIN\\WARMBOOT.EXE\n"
                        "U %S%PROGRAMS.DVN %D%QV -o -d\nL QVDISK2 %S%DISK2.CMD\n");
    machine_.write_file("source/disk2.txt", "U %S%SAMPLE.DVN %D%QV -o\nQ\n");
    machine_.write_file("source/sample.txt", "the sample\n");
    machine_.write_file("source/programs/QVMAIN.OVL", "the programs");
    machine_.write_file("source/programs/APPS/MENU.APP", "the menu");
    fs::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
    machine_.write_file("c/AUTOEXEC.BAT", "@ECHO OFF\r\nPATH C:\\DOS\r\n");
    machine_.write_file("c/CONFIG.SYS", "FILES=20\r\n");
    fs::remove_all(machine_.path("disks"));  // mkdist makes them, and replaces only its own
  }

  ProgramRun mkdist(const std::vector<std::string>& arguments) const {
    return dos::test_support::run_host_program(built_program("mkdist"), arguments);
  }
  ProgramRun build() const {
    return mkdist(
        {"build", machine_.path("source/dist.txt").string(), machine_.path("disks").string()});
  }
  ProgramRun check() const { return mkdist({"check", machine_.path("disks").string()}); }

  ProgramRun install(const std::string& keys) const {
    return dos::test_support::run_on_machine(built_program("install"), "", machine_.directory(),
                                             {{"DOS_KEYS", keys},
                                              {"DOS_TRANSCRIPT", machine_.path("run.txt").string()},
                                              {"COMSPEC", "C:\\COMMAND.COM"},
                                              {"DBPATH", std::nullopt},
                                              {"INFORMIXDIR", std::nullopt},
                                              {"DBCOLOR", std::nullopt}});
  }

  const dos::test_support::TemporaryMachine& files() const { return machine_; }

 private:
  dos::test_support::TemporaryMachine machine_{
      "[drives]\na = disks/disk1 disks/disk2\nc = c\n"
      "[machine]\nbase_memory_kb = 640\nextended_memory_kb = 1024\n"};
};

// Drives A to C, the sample database, the second disk, the boot files modified, the floppy
// out and the reboot.
const std::string fresh_installation =
    "acys{swap A}{Enter}{Enter}{Enter}{Enter}m{Enter}{eject A}{Enter}";

TEST(MkdistInstallRunBuiltDistributionInstall, ACheckedDistributionInstallsOverBothDisks) {
  const BuiltMachine machine;
  const ProgramRun built = machine.build();
  ASSERT_EQ(built.status(), 0) << built.standard_error;
  const ProgramRun checked = machine.check();
  ASSERT_EQ(checked.status(), 0) << checked.standard_output;

  const ProgramRun installed = machine.install(fresh_installation);
  ASSERT_EQ(installed.status(), 0) << installed.standard_error;
  const std::string transcript = machine.files().read_file("run.txt");
  // The title and version come from the scrambled DVN.DAT and from VERS.DAT.
  EXPECT_NE(transcript.find("Quorvane Copyright"), std::string::npos);
  EXPECT_NE(transcript.find("V4.2"), std::string::npos);
  EXPECT_EQ(machine.files().read_file("c/QV/QVMAIN.OVL"), "the programs");
  EXPECT_EQ(machine.files().read_file("c/QV/APPS/MENU.APP"), "the menu");
  EXPECT_EQ(machine.files().read_file("c/QV/SAMPLE.DBS"), "the sample\r\n");
  EXPECT_NE(machine.files().read_file("c/AUTOEXEC.BAT").find("C:\\QV\\BIN"), std::string::npos);
  EXPECT_EQ(machine.files().machine().state().restarts, 1u);  // warmboot ran: still runnable
}

// Each first script below is what the check reports, and the installer stops where it says.
TEST(MkdistInstallRunBuiltDistributionInstall, WhatTheCheckReportsStopsTheInstaller) {
  struct Case {
    std::string install_script;
    std::string reported;  // by the check
    std::string shown;     // by the installer
  };
  const std::vector<Case> cases = {
      {"M %D%QV\nU %S%PROGRAMS.DVN %D%QV -o\nC %S%PKUNZIP.EXE %D%QV\\PKUNZIP.EXE\n"
       "L QVDISK2 %S%DISK2.CMD\n",
       "disk1 (QVDISK1) INSTALL.CMD line 2 (command 2): Uncompress runs",
       "Unable to perform command /cC:\\qv\\pkunzip"},
      {"M %D%QV\nC %S%README.TXT %D%QV\\README.TXT\nQ\n",
       "disk1 (QVDISK1) INSTALL.CMD line 2 (command 2): copies A:\\README.TXT, which is not on "
       "disk1",
       "Copy Failed... INSTALL Halting"},
      {"M %D%QV\nC %S%PKUNZIP.EXE %D%QV\\PKUNZIP.EXE\n",
       "disk1 (QVDISK1) INSTALL.CMD line 2 (command 2): the script runs out without Quit or Load",
       "Error in Line 2"},
  };
  for (const Case& test : cases) {
    const BuiltMachine machine;
    machine.files().write_file("source/install.txt", test.install_script);
    ASSERT_EQ(machine.build().status(), 0);
    const ProgramRun checked = machine.check();
    EXPECT_EQ(checked.status(), 1);
    EXPECT_NE(checked.standard_output.find(test.reported), std::string::npos)
        << checked.standard_output;

    const ProgramRun installed = machine.install("acys{Enter}");
    EXPECT_EQ(installed.status(), 1) << installed.standard_error;  // the installation failed
    const std::string transcript = machine.files().read_file("run.txt");
    EXPECT_NE(transcript.find(test.shown), std::string::npos) << test.install_script;
    EXPECT_FALSE(machine.files().exists("c/QV/QVMAIN.OVL"));
  }
}

}  // namespace
}  // namespace mkdist
