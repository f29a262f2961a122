// DIR of the built interpreter on a temporary machine: the listing's head and foot, and what
// a name part without a name lists.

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

// Drive D holds 100,000 bytes, so that its free space is known (its label file takes 5).
class DirCommandTest : public testing::Test {
 protected:
  DirCommandTest() {
    std::filesystem::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
    std::filesystem::create_directories(machine_.path("d/SUB"));
    machine_.write_file("d/.label", "DATA\n");
    machine_.write_file("d/A.TXT", "alpha");
    machine_.write_file("d/B.TXT", std::string(1200, 'b'));
    machine_.write_file("d/C.DAT", "");
  }

  ProgramRun dir(std::string_view tail) {
    return run_on_machine(machine_.path("c/COMMAND.COM"), tail, machine_.directory());
  }

  TemporaryMachine machine_{"[drives]\nc = c\nd = d\n[capacity]\nd = 100000\n"};
};

TEST_F(DirCommandTest, AListingHasItsVolumeAndDirectoryAboveAndItsCountsBelow) {
  const ProgramRun run = dir("/cdir d:\\");
  EXPECT_EQ(run.status(), 0);
  const std::string head = "\r\n Volume in drive D is DATA\r\n Directory of D:\\\r\n\r\n";
  const std::string foot =
      "        3 file(s)          1,205 bytes\r\n"
      "                          98,790 bytes free\r\n";
  ASSERT_TRUE(run.standard_output.starts_with(head)) << run.standard_output;
  ASSERT_TRUE(run.standard_output.ends_with(foot)) << run.standard_output;
  // One line for each entry, the directory among them, between the two.
  const std::string body = run.standard_output.substr(
      head.size(), run.standard_output.size() - head.size() - foot.size());
  std::size_t lines = 0;
  for (std::size_t at = body.find("\r\n"); at != std::string::npos; at = body.find("\r\n", at + 2))
    ++lines;
  EXPECT_EQ(lines, 4u) << body;
  EXPECT_NE(body.find("SUB          <DIR>"), std::string::npos) << body;
  EXPECT_NE(body.find("B        TXT         1,200 "), std::string::npos) << body;
}

TEST_F(DirCommandTest, AnEmptyListingStillHasItsHeadAndSaysFileNotFound) {
  const ProgramRun run = dir("/cdir d:\\*.com");
  EXPECT_EQ(run.status(), 1);
  EXPECT_EQ(run.standard_output,
            "\r\n Volume in drive D is DATA\r\n Directory of D:\\\r\n\r\nFile not found\r\n");
}

TEST_F(DirCommandTest, AnExtensionWithoutANameListsEveryFileWithIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"/cdir /b d:.txt", "A.TXT\r\nB.TXT\r\n"},
      {"/cdir /b d:\\.dat", "C.DAT\r\n"},
      {"/cdir /b d:a", "A.TXT\r\n"},  // a name without an extension: any extension
      {"/cdir /b d:*.t?t", "A.TXT\r\nB.TXT\r\n"},
  };
  for (const auto& [tail, output] : cases) {
    const ProgramRun run = dir(tail);
    EXPECT_EQ(run.standard_output, output) << tail;
    EXPECT_EQ(run.status(), 0) << tail;
  }
  // Written against the command's name, on the current drive.
  ASSERT_EQ(dir("/cd:").status(), 0);
  EXPECT_EQ(dir("/cdir.txt /b").standard_output, "A.TXT\r\nB.TXT\r\n");
}

}  // namespace
