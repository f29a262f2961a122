#include "dos/small_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dos/console/key_script.h"
#include "dos/files.h"
#include "dos/machine.h"
#include "dos/testing/test_machine.h"

namespace dos {
namespace {

using test_support::TemporaryMachine;

// A file of SIZE bytes that begins with TEXT and takes no room past it (the rest is a hole).
void write_huge_file(const std::filesystem::path& file, std::string_view text,
                     std::uintmax_t size) {
  {
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fclose(stream);
  }
  std::filesystem::resize_file(file, size);
}

void make_fifo(const std::filesystem::path& file) {
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << file;
}

TEST(SmallFiles, ReadOnlyRegularFilesAndOnlyAsFarAsAsked) {
  TemporaryMachine temporary("");
  temporary.write_file("short.txt", "abc");
  temporary.write_file("ten.txt", "0123456789");
  make_fifo(temporary.path("fifo"));
  const struct {
    const char* file;
    std::size_t limit;
    Overlong overlong;
    int error;
    std::string text_or_message;
  } cases[] = {
      {"short.txt", 10, Overlong::refuse, 0, "abc"},
      {"ten.txt", 10, Overlong::refuse, 0, "0123456789"},  // exactly the limit is no overflow
      {"ten.txt", 9, Overlong::refuse, 13, "larger than 9 bytes"},
      {"ten.txt", 4, Overlong::cut, 0, "0123"},
      {"missing.txt", 10, Overlong::refuse, 2, "No such file or directory"},
      {"fifo", 10, Overlong::cut, 5, "not a regular file"},  // no writer: must not wait for one
      {".", 10, Overlong::cut, 5, "Is a directory"},
  };
  for (const auto& test : cases) {
    const Result<std::string> read =
        read_small_file(temporary.path(test.file), test.limit, test.overlong);
    EXPECT_EQ(read.error(), test.error) << test.file;
    EXPECT_EQ(read ? *read : read.message(), test.text_or_message) << test.file;
  }
}

// A FIFO or a 2 GB file in place of the machine's own files: no hang, no read of it all.
TEST(SmallFiles, TheMachineReadsNoFifoAndNoHugeFile) {
  TemporaryMachine temporary(TemporaryMachine::fixed_and_floppy);
  const Machine machine = temporary.machine();
  make_fifo(temporary.path("disks/one/.label"));
  EXPECT_FALSE(machine.volume_label('A'));
  write_huge_file(temporary.path("c/.label"), "HUGE LABEL WITHOUT A LINE END", 2'200'000'000);
  EXPECT_EQ(machine.volume_label('C'), "HUGE LABEL ");

  make_fifo(temporary.path(".state"));
  EXPECT_EQ(machine.current_drive(), 'C');
  // The next change writes a state file in the FIFO's place.
  ASSERT_TRUE(set_current_drive(machine, 'A'));
  EXPECT_EQ(machine.current_drive(), 'A');

  make_fifo(temporary.path("keys"));
  EXPECT_EQ(
      load_key_script("@" + temporary.path("keys").string()).message(),
      "cannot read the key script " + temporary.path("keys").string() + ": not a regular file");
  write_huge_file(temporary.path("many-keys"), "a", 2'200'000'000);
  EXPECT_EQ(load_key_script("@" + temporary.path("many-keys").string()).error(), 13);
}

TEST(SmallFiles, AMachineIniThatIsNoRegularFileOrHugeIsAClearError) {
  TemporaryMachine temporary("");
  const std::filesystem::path file = temporary.path("machine.ini");
  make_fifo(file);
  EXPECT_EQ(load_machine_settings(temporary.directory()).message(),
            file.string() + ": cannot be read: not a regular file");
  std::filesystem::remove(file);
  write_huge_file(file, "[drives]\nc = c\n", 2'200'000'000);
  EXPECT_EQ(load_machine_settings(temporary.directory()).message(),
            file.string() + ": cannot be read: larger than 1048576 bytes");
}

}  // namespace
}  // namespace dos
