// The built archive tool on archives as the DOS-era archivers and downloads left them: the
// legacy methods, bytes around the archive, names DOS cannot hold, entries it cannot decode.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "kit/pkunzip/exit_codes.h"
#include "kit/pkunzip/testing/zip_test_writer.h"

namespace unzip {
namespace {

using dos::test_support::built_program;
using dos::test_support::ProgramRun;
using dos::test_support::read_host_file;
using dos::test_support::run_on_machine;
using dos::test_support::TemporaryMachine;
using test_support::write_test_zip;

class PkunzipArchiveTest : public testing::Test {
 protected:
  PkunzipArchiveTest() { std::filesystem::create_directories(machine_.path("c/QV")); }

  ProgramRun pkunzip(std::string_view tail) {
    return run_on_machine(built_program("pkunzip"), tail, machine_.directory());
  }

  // The bytes of an archive written by libzip with the ENTRIES' names and texts.
  std::string written_archive(const std::vector<test_support::TestEntry>& entries) {
    const std::filesystem::path file = machine_.path("made.zip");
    EXPECT_TRUE(write_test_zip(file, entries));
    std::string bytes = read_host_file(file);
    std::filesystem::remove(file);
    return bytes;
  }

  void put_archive(const std::string& bytes, std::string_view name = "TEST.ZIP") {
    machine_.write_file("disks/one/" + std::string(name), bytes);
  }

  TemporaryMachine machine_{"[drives]\na = disks/one\nc = c\n"};
};

std::string fixture(std::string_view name) {
  return read_host_file(std::filesystem::path(ZIP_TESTDATA) / name);
}

bool says(const ProgramRun& run, std::string_view text) {
  return run.standard_output.find(text) != std::string::npos;
}

// Sets a 16-bit field of the local and the central header of the entry named NAME.
void set_header_field(std::string& archive, std::string_view name, std::size_t local_offset,
                      std::size_t central_offset, std::uint16_t value) {
  const std::string bytes{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  for (const auto& [signature, offset, name_at] :
       {std::tuple{std::string("PK\x03\x04"), local_offset, std::size_t{30}},
        std::tuple{std::string("PK\x01\x02"), central_offset, std::size_t{46}}}) {
    for (std::size_t at = archive.find(signature); at != std::string::npos;
         at = archive.find(signature, at + 1)) {
      if (archive.compare(at + name_at, name.size(), name) == 0)
        archive.replace(at + offset, 2, bytes);
    }
  }
}

// The same three files packed with shrink, reduce and implode by the archivers of the time.
TEST_F(PkunzipArchiveTest, ExtractsTheLegacyMethodsWhole) {
  std::map<std::string, std::string> first_files;
  for (const char* name : {"HWSHRINK.ZIP", "HWREDUCE.ZIP", "HWIMPODE.ZIP"}) {
    put_archive(fixture(name), name);
    std::filesystem::remove_all(machine_.path("c/QV"));
    std::filesystem::create_directories(machine_.path("c/QV"));
    const ProgramRun run = pkunzip(std::string("A:\\") + name + " C:\\QV");
    ASSERT_EQ(run.status(), exit_code::success) << name << "\n" << run.standard_output;
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(machine_.path("c/QV"))) {
      files[entry.path().filename().string()] = read_host_file(entry.path());
    }
    EXPECT_EQ(files.size(), 3U) << name;
    if (first_files.empty()) first_files = files;
    EXPECT_EQ(files, first_files) << name;
    EXPECT_EQ(pkunzip(std::string("-t A:\\") + name).status(), exit_code::success) << name;
  }
  for (const char* name :
       {"example-s.zip", "example-r.zip", "example-i.zip", "test_read_format_zip_implode.zip"}) {
    put_archive(fixture(name), "ONE.ZIP");
    const ProgramRun run = pkunzip("-o -t A:\\ONE.ZIP");
    EXPECT_EQ(run.status(), exit_code::success) << name << "\n" << run.standard_output;
  }
}

TEST_F(PkunzipArchiveTest, BytesAroundTheArchiveDoNotMakeItDamaged) {
  const std::string archive =
      written_archive({{"a.txt", "alpha"}, {"b.txt", std::string(3000, 'b')}});
  struct Case {
    const char* what;
    std::string file;
  };
  for (const Case& file : {
           Case{"padded to its 128-byte block with Ctrl-Z",
                archive + std::string(128 - archive.size() % 128, '\x1a')},
           Case{"behind a self-extractor's program", std::string(9000, 'M') + archive},
           Case{"both", "MZ" + std::string(700, '\0') + archive + std::string(60, '\x1a')},
       }) {
    put_archive(file.file);
    const ProgramRun run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
    EXPECT_EQ(run.status(), exit_code::success) << file.what << "\n" << run.standard_output;
    EXPECT_EQ(machine_.read_file("c/QV/A.TXT"), "alpha") << file.what;
    EXPECT_EQ(machine_.read_file("c/QV/B.TXT"), std::string(3000, 'b')) << file.what;
  }
}

TEST_F(PkunzipArchiveTest, ADirectoryThatDoesNotMatchItsEntriesIsRefusedSayingWhich) {
  std::string archive = written_archive({{"a.txt", "alpha"}, {"b.txt", "beta"}});
  archive[archive.find("b.txt")] = 'c';  // the local header's name only
  put_archive(archive);
  const ProgramRun run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::damaged_archive) << run.standard_output;
  EXPECT_TRUE(says(run, "is damaged: entry b.txt: its local header names another file"))
      << run.standard_output;
  EXPECT_FALSE(machine_.exists("c/QV/A.TXT"));
}

TEST_F(PkunzipArchiveTest, NamesThatAreNoDosNamesAreMadeOne) {
  put_archive(written_archive({{"proj/.gitignore", "build/\n"},
                               {"proj/con.txt", "not the console"},
                               {"proj/readme.txt", "read me"}}));
  const ProgramRun run = pkunzip("-d A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::success) << run.standard_output;
  EXPECT_TRUE(says(run, "Renamed: proj/.gitignore as PROJ\\_GITIGNO\r\n")) << run.standard_output;
  EXPECT_TRUE(says(run, "Renamed: proj/con.txt as PROJ\\_CON.TXT\r\n")) << run.standard_output;
  EXPECT_FALSE(says(run, "Renamed: proj/readme.txt")) << run.standard_output;
  EXPECT_EQ(machine_.read_file("c/QV/PROJ/_GITIGNO"), "build/\n");
  EXPECT_EQ(machine_.read_file("c/QV/PROJ/_CON.TXT"), "not the console");
  EXPECT_EQ(machine_.read_file("c/QV/PROJ/README.TXT"), "read me");

  // Without its directories, only the file's own name counts.
  const ProgramRun flat = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(flat.status(), exit_code::success) << flat.standard_output;
  EXPECT_TRUE(says(flat, "Renamed: proj/.gitignore as _GITIGNO\r\n")) << flat.standard_output;
  EXPECT_EQ(machine_.read_file("c/QV/_GITIGNO"), "build/\n");
}

TEST_F(PkunzipArchiveTest, EntriesThatCannotBeDecodedAreSkippedSayingWhy) {
  // An encrypted entry's data begins with a 12-byte header: it is never shorter.
  std::string archive = written_archive({{"secret.txt", "0123456789abcdefghijklmnopqrstuvwxyz"},
                                         {"odd.dat", "odd"},
                                         {"plain.txt", "plain"}});
  set_header_field(archive, "secret.txt", 6, 8, 1);  // the encrypted flag
  set_header_field(archive, "odd.dat", 8, 10, 77);   // a method no archiver wrote
  put_archive(archive);
  for (const char* options : {"-o", "-o -t"}) {
    const ProgramRun run = pkunzip(std::string(options) + " A:\\TEST.ZIP C:\\QV");
    EXPECT_EQ(run.status(), exit_code::warning) << options << "\n" << run.standard_output;
    EXPECT_TRUE(says(run, "Skipped secret.txt: encrypted entries are not supported"))
        << run.standard_output;
    EXPECT_TRUE(says(run, "Skipped odd.dat: compression method 77 is not supported"))
        << run.standard_output;
  }
  EXPECT_EQ(machine_.read_file("c/QV/PLAIN.TXT"), "plain");
  EXPECT_FALSE(machine_.exists("c/QV/SECRET.TXT"));
  EXPECT_FALSE(machine_.exists("c/QV/ODD.DAT"));
}

// An entry too large to be inflated in one piece is streamed, and checked as the others are.
TEST_F(PkunzipArchiveTest, ALargeEntryIsStreamedAndChecked) {
  std::string large;
  for (int line = 0; large.size() < (25U << 20); ++line)
    large += "line " + std::to_string(line) + "\r\n";
  std::string archive = written_archive({{"large.dat", large}, {"small.txt", "small"}});
  put_archive(archive);
  ProgramRun run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  ASSERT_EQ(run.status(), exit_code::success) << run.standard_output;
  EXPECT_TRUE(machine_.read_file("c/QV/LARGE.DAT") == large);

  archive[archive.find("large.dat") + 9 + archive.size() / 4] ^= 0x20;
  put_archive(archive);
  run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::damaged_entry) << run.standard_output;
  EXPECT_TRUE(says(run, "Damaged entry large.dat")) << run.standard_output;
  EXPECT_TRUE(machine_.read_file("c/QV/LARGE.DAT") == large) << "the old file is kept";
}

TEST_F(PkunzipArchiveTest, DuplicateNamesAndAnEmptyArchiveAreSaid) {
  std::string archive = written_archive({{"a.txt", "first"}, {"b.txt", "second"}});
  for (std::size_t at = archive.find("b.txt"); at != std::string::npos;
       at = archive.find("b.txt")) {
    archive[at] = 'a';
  }
  put_archive(archive);
  ProgramRun run = pkunzip("A:\\TEST.ZIP C:\\QV");
  EXPECT_TRUE(says(run, "Warning: the archive holds a.txt 2 times")) << run.standard_output;
  // The second meets the first as an existing file does.
  EXPECT_EQ(run.status(), exit_code::warning) << run.standard_output;
  EXPECT_EQ(machine_.read_file("c/QV/A.TXT"), "first");

  put_archive(std::string("PK\x05\x06", 4) + std::string(18, '\0'), "EMPTY.ZIP");
  run = pkunzip("A:\\EMPTY.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::warning) << run.standard_output;
  EXPECT_TRUE(says(run, "Warning: the archive holds no files")) << run.standard_output;
}

}  // namespace
}  // namespace unzip
