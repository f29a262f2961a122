#include "dos/open_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/errors.h"
#include "dos/files.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace dos {
namespace {

using test_support::TemporaryMachine;

// Opens C:\F.n files until one fails; the files stay open in FILES.
int open_until_refused(const Machine& machine, std::vector<File>& files, unsigned most = 100) {
  while (files.size() < most) {
    Result<File> file = create_file(machine, "C:\\F." + std::to_string(files.size()));
    if (!file) return file.error();
    files.push_back(std::move(*file));
  }
  return 0;
}

TEST(OpenFilesTest, FilesCountsTheFiveStandardHandles) {
  struct Case {
    unsigned files;
    std::size_t opened;
  };
  for (const Case& limit : {Case{8, 3}, Case{20, 15}, Case{45, 40}, Case{255, 250}}) {
    TemporaryMachine temporary;
    const Machine machine = temporary.machine();
    ASSERT_TRUE(record_files_setting(machine, limit.files));
    std::vector<File> files;
    EXPECT_EQ(open_until_refused(machine, files, 300), error::too_many_open_files);
    EXPECT_EQ(files.size(), limit.opened) << "FILES=" << limit.files;
    EXPECT_EQ(open_file_count(), limit.opened);
  }
  EXPECT_EQ(open_file_count(), 0U);
}

TEST(OpenFilesTest, HandlesComeBackWhenFilesCloseOrFailToOpen) {
  TemporaryMachine temporary;
  temporary.write_file("c/READ.ME", "x");
  ASSERT_TRUE(std::filesystem::create_directory(temporary.path("c/DIR")));
  const Machine machine = temporary.machine();
  ASSERT_TRUE(record_files_setting(machine, 8));
  std::vector<File> files;
  // Opens that fail take no handle: a missing file, a directory, a host refusal.
  EXPECT_EQ(open_file(machine, "C:\\MISSING", Access::read).error(), error::file_not_found);
  EXPECT_EQ(open_file(machine, "C:\\DIR", Access::read).error(), error::access_denied);
  ASSERT_EQ(open_until_refused(machine, files), error::too_many_open_files);
  ASSERT_EQ(files.size(), 3U);
  // A device takes a handle as a file does.
  EXPECT_EQ(open_file(machine, "NUL", Access::write).error(), error::too_many_open_files);
  ASSERT_TRUE(files[0].close());
  Result<File> device = open_file(machine, "NUL", Access::write);
  EXPECT_TRUE(device);
  EXPECT_EQ(open_file(machine, "C:\\READ.ME", Access::read).error(), error::too_many_open_files);
  files.erase(files.begin() + 1);  // a file dropped closes and gives its handle back
  EXPECT_TRUE(open_file(machine, "C:\\READ.ME", Access::read));
}

TEST(OpenFilesTest, NoLimitUntilABootRecordsOne) {
  TemporaryMachine temporary;
  std::vector<File> files;
  EXPECT_EQ(open_until_refused(temporary.machine(), files, 60), 0);
  EXPECT_EQ(temporary.machine().state().files, 0U);
}

TEST(OpenFilesTest, EveryProgramOnTheMachineKeepsToTheLimit) {
  for (const auto& [files, output] : {std::pair{8U, "opened 3 files, then DOS error 4\n"},
                                      std::pair{45U, "opened 40 files, then DOS error 4\n"}}) {
    TemporaryMachine temporary;
    ASSERT_TRUE(record_files_setting(temporary.machine(), files));
    const test_support::ProgramRun run = test_support::run_on_machine(
        test_support::built_program("open_files_probe"), "", temporary.directory());
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(run.standard_output, output);
  }
}

}  // namespace
}  // namespace dos
