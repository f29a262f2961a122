#include "install/bootcfg/boot_text_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dos/testing/test_machine.h"
#include "install/host/dos_host.h"

namespace install {
namespace {

using dos::test_support::ScopedVariable;
using dos::test_support::TemporaryMachine;
using Lines = std::vector<std::string>;

// A headless host on a machine with a roomy drive C and a drive D of 100 bytes.
class BootTextFilesTest : public ::testing::Test {
 protected:
  BootTextFilesTest() : machine_("[drives]\nc = c\nd = d\n[capacity]\nd = 100\n") {
    DosHost::StartResult started = DosHost::start(machine_.machine(), "");
    EXPECT_TRUE(started.host) << started.error;
    host_ = std::move(started.host);
  }

  // The lines of FILE on C, read through a buffer of BUFFER_BYTES.
  Lines read_lines(std::string_view contents, std::size_t buffer_bytes) {
    machine_.write_file("c/FILE.TXT", contents);
    const OpenedFile file = host_->open_file("C:\\FILE.TXT", FileAccess::read);
    EXPECT_TRUE(file.ok());
    std::vector<std::byte> buffer(buffer_bytes);
    BootFileReader reader(*host_, file.handle, buffer);
    Lines lines;
    while (const std::optional<Text> line = reader.next_line()) lines.emplace_back(line->view());
    host_->close_file(file.handle);
    return lines;
  }

  ScopedVariable keys_{"DOS_KEYS", ""};
  ScopedVariable transcript_{"DOS_TRANSCRIPT", std::nullopt};
  TemporaryMachine machine_;
  std::unique_ptr<DosHost> host_;
};

struct ReadCase {
  std::string contents;
  Lines lines;
};

TEST_F(BootTextFilesTest, ReadsDosTextLinesThroughASmallBuffer) {
  const ReadCase cases[] = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\r\nB", {"A", "B"}},
      {"A\rB\r", {"A", "B"}},
      {"\r\n\r\n", {"", ""}},
      {"A\nB\r\n", {"A", "B"}},
      {"A\nB\nC", {"A", "B", "C"}},
      {"\n\nA\n", {"", "", "A"}},
      {"A\n\rB", {"A", "", "B"}},  // LF then CR: two line ends
      {"A\rB\nC\r\nD", {"A", "B", "C", "D"}},
      {"123456\n7", {"123456", "7"}},  // an LF at the end of a read of the buffer
      {std::string(300, 'x') + "\nY\n", {std::string(255, 'x'), "Y"}},
      {"A\r\nB\x1A"
       "C\r\n",
       {"A", "B"}},
      {"\x1A", {}},
      {"123456\r\n7", {"123456", "7"}},  // CR and LF in two reads of the buffer
      {std::string(300, 'x') + "\r\nY\r\n", {std::string(255, 'x'), "Y"}},
  };
  for (const ReadCase& test : cases) {
    EXPECT_EQ(read_lines(test.contents, 7), test.lines) << test.contents;
    EXPECT_EQ(read_lines(test.contents, 16384), test.lines) << test.contents;
  }
}

TEST_F(BootTextFilesTest, WritesLinesWithCrLfAndTheEndMarkThroughItsBuffer) {
  const OpenedFile file = host_->create_replacement("C:\\OUT.TXT");
  ASSERT_TRUE(file.ok());
  std::vector<std::byte> buffer(16);
  BootFileWriter writer(*host_, file.handle, buffer);
  for (const char* line : {"first line", "", "a line longer than the buffer itself"}) {
    writer.write_line(line);
  }
  writer.write_end_and_flush();
  EXPECT_FALSE(writer.failed());
  ASSERT_EQ(host_->commit_replacement(file.handle), 0);
  EXPECT_EQ(machine_.read_file("c/OUT.TXT"),
            "first line\r\n\r\na line longer than the buffer itself\r\n\x1A");
}

TEST_F(BootTextFilesTest, AFullDiskFailsTheWriterAndStopsIt) {
  const OpenedFile file = host_->create_replacement("D:\\OUT.TXT");
  ASSERT_TRUE(file.ok());
  std::vector<std::byte> buffer(64);
  BootFileWriter writer(*host_, file.handle, buffer);
  for (int line = 0; line < 20; ++line) writer.write_line("0123456789");  // 240 bytes
  EXPECT_TRUE(writer.failed());
  writer.write_end_and_flush();
  EXPECT_TRUE(writer.failed());
  host_->discard_replacement(file.handle);
  EXPECT_FALSE(machine_.exists("d/OUT.TXT"));
}

}  // namespace
}  // namespace install
