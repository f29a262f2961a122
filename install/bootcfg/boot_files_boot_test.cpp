// The boot file editor's CONFIG.SYS edit proven by booting: a machine whose AUTOEXEC.BAT holds
// the installed configuration block runs out of environment space under the default
// environment size, and boots with every variable of the block once Modify has given the
// shell /E:1112.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "dos/testing/test_transcript.h"
#include "install/bootcfg/autoexec_rewrite.h"

namespace install {
namespace {

namespace fs = std::filesystem;

using dos::test_support::built_program;
using dos::test_support::ProgramEnvironment;
using dos::test_support::ProgramRun;
using dos::test_support::TemporaryMachine;
using dos::test_support::Transcript;

// An AUTOEXEC.BAT of a PC of the time, whose own variables leave the block too little room in
// 256 bytes, with the block installed for drive C.
std::string autoexec_with_block() {
  std::string contents =
      "@ECHO OFF\r\nPATH C:\\DOS;C:\\WINDOWS;C:\\UTIL;C:\\NC;C:\\BAT;C:\\MOUSE;C:\\SB16;"
      "C:\\PKWARE\r\nSET TEMP=C:\\WINDOWS\\TEMP\r\nSET BLASTER=A220 I5 D1 H5 P330 T6\r\n"
      "SET SOUND=C:\\SB16\r\nSET MOUSE=C:\\MOUSE\r\nSET LMOUSE=C:\\MOUSE\r\n";
  for (const Text& line : configuration_block('C', false)) {
    contents += std::string(line.view()) + "\r\n";
  }
  return contents;
}

// The variables that the block sets, as SET lists them.
const std::vector<std::string> block_variables = {"QV_D=C",        "INFORMIXDIR=C:\\informix",
                                                  "DBPATH=C:\\qv", "DBEDIT=C:\\qv\\bin\\pe",
                                                  "DBCOLOR=blue",  "DBDATE=MDY2/"};

class BootFilesBoot : public testing::Test {
 protected:
  BootFilesBoot() {
    fs::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
    machine_.write_file("c/CONFIG.SYS", "FILES=20\r\nSHELL=C:\\COMMAND.COM /P\r\n");
    machine_.write_file("c/AUTOEXEC.BAT", autoexec_with_block());
  }

  // Powers the machine on and lists the environment at the prompt it boots to.
  Transcript boot_and_list() {
    const fs::path transcript = machine_.path("boot.txt");
    const ProgramRun run = dos::test_support::power_on_machine(machine_.directory(),
                                                               "set{Enter}exit{Enter}", transcript);
    EXPECT_EQ(run.status(), 0) << run.standard_error;
    return dos::test_support::read_transcript_file(transcript);
  }

  // The boot file editor's Modify, as the installer runs it.
  void modify() {
    const ProgramRun run = dos::test_support::run_host_program(
        built_program("boot_files_probe"), {"C"},
        ProgramEnvironment::inherited({{"DOS_MACHINE", machine_.directory().string()},
                                       {"DOS_KEYS", "{Enter}{Enter}{Enter}m"},
                                       {"COMSPEC", "C:\\COMMAND.COM"}}));
    ASSERT_EQ(run.status(), 0) << run.standard_error;
  }

  static std::size_t block_variables_listed(const Transcript& transcript) {
    if (transcript.screens.empty()) return 0;
    std::size_t listed = 0;
    for (const std::string& variable : block_variables) {
      if (transcript.screens.back().shows(variable)) ++listed;
    }
    return listed;
  }

  TemporaryMachine machine_;
};

TEST_F(BootFilesBoot, TheBlockNeedsTheEnvironmentSizeThatModifyGivesTheShell) {
  const Transcript before = boot_and_list();
  ASSERT_FALSE(before.screens.empty());
  EXPECT_EQ(before.events_starting("@ run C:\\COMMAND.COM").front(), "@ run C:\\COMMAND.COM /P");
  EXPECT_LT(block_variables_listed(before), block_variables.size());
  EXPECT_TRUE(before.shows("Out of environment space"));

  modify();
  EXPECT_NE(machine_.read_file("c/CONFIG.SYS").find("SHELL=C:\\COMMAND.COM /P /E:1112\r\n"),
            std::string::npos);

  const Transcript after = boot_and_list();
  EXPECT_EQ(after.events_starting("@ run C:\\COMMAND.COM").front(),
            "@ run C:\\COMMAND.COM /P /E:1112");
  EXPECT_EQ(block_variables_listed(after), block_variables.size());
  EXPECT_FALSE(after.shows("Out of environment space"));
}

}  // namespace
}  // namespace install
