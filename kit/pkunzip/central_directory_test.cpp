// Finding the archive in its file and checking its entries' headers, on a small public archive
// with bytes put around it as DOS-era downloads and self-extractors did.

#include "kit/pkunzip/central_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace unzip {
namespace {

std::vector<std::byte> bytes_of(std::string_view text) {
  const auto* begin = reinterpret_cast<const std::byte*>(text.data());
  return std::vector<std::byte>(begin, begin + text.size());
}

std::vector<std::byte> fixture() {
  std::ifstream input(std::filesystem::path(ZIP_TESTDATA) / "HWREDUCE.ZIP", std::ios::binary);
  return bytes_of(
      std::string((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>()));
}

std::variant<ArchiveBounds, ArchiveFault> locate(const std::vector<std::byte>& file) {
  const std::size_t tail = std::min(file.size(), archive_tail_bytes);
  return locate_archive(std::span(file).last(tail), file.size());
}

struct BoundsCase {
  const char* what;
  std::size_t before;  // bytes put before the archive, its offsets left as they were
  std::string after;   // bytes put after it
};

class CentralDirectoryLocateArchive : public testing::TestWithParam<BoundsCase> {};

TEST_P(CentralDirectoryLocateArchive, FindsTheArchiveInsideTheFile) {
  const std::vector<std::byte> archive = fixture();
  std::vector<std::byte> file(GetParam().before, std::byte{'M'});
  file.insert(file.end(), archive.begin(), archive.end());
  const std::vector<std::byte> after = bytes_of(GetParam().after);
  file.insert(file.end(), after.begin(), after.end());

  const auto located = locate(file);
  ASSERT_TRUE(std::holds_alternative<ArchiveBounds>(located)) << GetParam().what;
  const auto& bounds = std::get<ArchiveBounds>(located);
  EXPECT_EQ(bounds.start, GetParam().before) << GetParam().what;
  EXPECT_EQ(bounds.end, GetParam().before + archive.size()) << GetParam().what;
  const auto entries = read_central_directory(
      std::span(file).subspan(bounds.start + bounds.directory_offset, bounds.directory_size));
  ASSERT_TRUE(std::holds_alternative<std::vector<CentralEntry>>(entries)) << GetParam().what;
  for (const CentralEntry& entry : std::get<std::vector<CentralEntry>>(entries)) {
    EXPECT_TRUE(std::holds_alternative<std::uint64_t>(
        check_local_header(entry, std::span(file).subspan(bounds.start + entry.header_offset),
                           bounds.directory_offset)))
        << GetParam().what << ": " << entry.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CentralDirectoryLocateArchive,
    testing::Values(BoundsCase{"the archive alone", 0, ""},
                    // A download padded with Ctrl-Z to its 128-byte block.
                    BoundsCase{"padding", 0, std::string(93, '\x1a')},
                    BoundsCase{"bytes of zeros after it", 0, std::string(4000, '\0')},
                    // A self-extractor's program in front, the archive's offsets its own.
                    BoundsCase{"a program before it", 15000, ""},
                    BoundsCase{"a program before and padding after", 512,
                               std::string(127, '\x1a')}));

TEST(CentralDirectoryLocateArchive, TellsNoArchiveFromADamagedOne) {
  const auto none = locate(bytes_of("this is no archive, only text"));
  ASSERT_TRUE(std::holds_alternative<ArchiveFault>(none));
  EXPECT_EQ(std::get<ArchiveFault>(none).kind, ArchiveFault::Kind::not_an_archive);

  // The end record puts the central directory further in than the file holds it.
  std::vector<std::byte> archive = fixture();
  archive[archive.size() - 22 + 16] = std::byte{0xFF};
  archive[archive.size() - 22 + 17] = std::byte{0xFF};
  const auto damaged = locate(archive);
  ASSERT_TRUE(std::holds_alternative<ArchiveFault>(damaged));
  EXPECT_EQ(std::get<ArchiveFault>(damaged).kind, ArchiveFault::Kind::damaged);
}

TEST(CentralDirectoryCheckLocalHeader, SaysWhatDoesNotMatch) {
  const std::vector<std::byte> archive = fixture();
  const ArchiveBounds bounds = std::get<ArchiveBounds>(locate(archive));
  const auto entries = std::get<std::vector<CentralEntry>>(read_central_directory(
      std::span(archive).subspan(bounds.directory_offset, bounds.directory_size)));
  const CentralEntry entry = entries.at(1);
  const auto header = std::span(archive).subspan(entry.header_offset);

  struct Case {
    const char* what;
    CentralEntry entry;
    std::uint64_t data_limit;
    const char* fault;
  };
  CentralEntry other_name = entry;
  other_name.name.back() ^= 1;
  CentralEntry other_method = entry;
  other_method.method = 8;
  CentralEntry elsewhere = entry;
  elsewhere.header_offset += 1;
  for (const Case& fault : {
           Case{"another name", other_name, bounds.directory_offset, "names another file"},
           Case{"another method", other_method, bounds.directory_offset,
                "another compression method"},
           Case{"data past the directory", entry, entry.header_offset + 40,
                "runs into the central"},
       }) {
    const auto checked = check_local_header(fault.entry, header, fault.data_limit);
    ASSERT_TRUE(std::holds_alternative<std::string>(checked)) << fault.what;
    EXPECT_NE(std::get<std::string>(checked).find(fault.fault), std::string::npos) << fault.what;
  }
  const auto moved = check_local_header(elsewhere, header.subspan(1), bounds.directory_offset);
  ASSERT_TRUE(std::holds_alternative<std::string>(moved));
  EXPECT_EQ(std::get<std::string>(moved), "no local header where the central directory puts it");
}

TEST(CentralDirectoryRead, RefusesADirectoryThatEndsInsideAnEntry) {
  const std::vector<std::byte> archive = fixture();
  const ArchiveBounds bounds = std::get<ArchiveBounds>(locate(archive));
  const auto directory = std::span(archive).subspan(bounds.directory_offset, bounds.directory_size);
  EXPECT_TRUE(std::holds_alternative<ArchiveFault>(
      read_central_directory(directory.first(directory.size() - 3))));
  EXPECT_TRUE(std::holds_alternative<ArchiveFault>(read_central_directory(directory.subspan(2))));
}

}  // namespace
}  // namespace unzip
