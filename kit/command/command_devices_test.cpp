// The printer, serial and clock devices, which have nothing attached, through the built
// interpreter: each refusal is said as DOS says it and fails the command, and no file of the
// device's name is ever made.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace {

using dos::test_support::built_program;
using dos::test_support::ProgramRun;
using dos::test_support::run_on_machine;
using dos::test_support::TemporaryMachine;

class CommandDevicesTest : public testing::Test {
 protected:
  CommandDevicesTest() {
    std::filesystem::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
    machine_.write_file("c/A.TXT", "alpha\r\n");
    std::filesystem::create_directories(machine_.path("c/QV"));
  }

  ProgramRun command(std::string_view tail) {
    return run_on_machine(machine_.path("c/COMMAND.COM"), tail, machine_.directory(),
                          {{"COMSPEC", "C:\\COMMAND.COM"}, {"PATH", std::nullopt}});
  }

  // The names on drive C besides what the fixture put there.
  std::vector<std::string> new_names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(machine_.path("c"))) {
      const std::string name = entry.path().filename().string();
      if (name != "COMMAND.COM" && name != "A.TXT" && name != "QV") names.push_back(name);
    }
    return names;
  }

  TemporaryMachine machine_;
};

TEST_F(CommandDevicesTest, ADeviceThatRefusesIsNamedAndTheCommandFails) {
  const std::pair<const char*, const char*> cases[] = {
      // Redirection: the message reaches the screen, not the device.
      {"/cecho > prn", "Write fault error writing device PRN\r\n"},
      {"/cecho hi > lpt1.txt", "Write fault error writing device LPT1\r\n"},
      {"/cecho hi >> qv\\Lpt4", "Write fault error writing device LPT4\r\n"},
      {"/cecho hi > aux:", "Write fault error writing device AUX\r\n"},
      {"/cdir > com3", "Write fault error writing device COM3\r\n"},
      {"/ctype a.txt > clock$", "Write fault error writing device CLOCK$\r\n"},
      {"/cpause < com2",
       "Press any key to continue . . .\r\nRead fault error reading device COM2\r\n"},
      // TYPE reads the device itself.
      {"/ctype clock$", "Read fault error reading device CLOCK$\r\n"},
      {"/ctype c:\\qv\\aux.dat", "Read fault error reading device AUX\r\n"},
      // COPY to and from a device, and files joined onto one.
      {"/ccopy a.txt aux", "Write fault error writing device AUX\r\n        0 file(s) copied\r\n"},
      {"/ccopy a.txt c:\\qv\\prn.txt",
       "Write fault error writing device PRN\r\n        0 file(s) copied\r\n"},
      {"/ccopy com1 b.txt", "Read fault error reading device COM1\r\n        0 file(s) copied\r\n"},
      {"/ccopy a.txt+a.txt lpt2",
       "a.txt\r\nWrite fault error writing device LPT2\r\n        0 file(s) copied\r\n"},
      {"/ccopy *.txt prn",
       "A.TXT\r\nWrite fault error writing device PRN\r\n        0 file(s) copied\r\n"},
  };
  for (const auto& [tail, said] : cases) {
    const ProgramRun run = command(tail);
    EXPECT_EQ(run.standard_output, said) << tail;
    EXPECT_EQ(run.status(), 1) << tail;
  }
  EXPECT_TRUE(new_names().empty()) << new_names().front();
}

// The devices that take output and give input as DOS's do still work, and a printer reads as
// empty.
TEST_F(CommandDevicesTest, NulConAndAPrintersEmptyInputDoNotFail) {
  const std::pair<const char*, const char*> cases[] = {
      {"/cecho hi > nul", ""},
      {"/ctype a.txt > con", "alpha\r\n"},
      {"/ccopy a.txt con", "alpha\r\n        1 file(s) copied\r\n"},
      {"/ctype prn", ""},
      {"/ccopy lpt1 nul", "        1 file(s) copied\r\n"},
  };
  for (const auto& [tail, said] : cases) {
    const ProgramRun run = command(tail);
    EXPECT_EQ(run.standard_output, said) << tail;
    EXPECT_EQ(run.status(), 0) << tail;
  }
  EXPECT_TRUE(new_names().empty()) << new_names().front();
}

}  // namespace
