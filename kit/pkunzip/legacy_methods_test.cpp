// The DOS-era decoders on small public archives packed by the archivers of that time: each
// entry decodes to its size and CRC-32, and damaged data is reported, never read beyond.

#include "kit/pkunzip/legacy_methods.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "kit/pkunzip/central_directory.h"
#include "kit/pkunzip/explode.h"
#include "kit/pkunzip/unreduce.h"
#include "kit/pkunzip/unshrink.h"

namespace unzip {
namespace {

std::vector<std::byte> read_bytes(const std::filesystem::path& file) {
  std::ifstream input(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  const auto* begin = reinterpret_cast<const std::byte*>(text.data());
  return std::vector<std::byte>(begin, begin + text.size());
}

// An entry of a fixture with its data as stored.
struct StoredEntry {
  CentralEntry entry;
  std::vector<std::byte> data;
};

std::vector<StoredEntry> stored_entries(const std::string& fixture) {
  const std::vector<std::byte> archive = read_bytes(std::filesystem::path(ZIP_TESTDATA) / fixture);
  const auto bounds = std::get<ArchiveBounds>(locate_archive(archive, archive.size()));
  const auto central = std::get<std::vector<CentralEntry>>(read_central_directory(
      std::span(archive).subspan(bounds.directory_offset, bounds.directory_size)));
  std::vector<StoredEntry> entries;
  for (const CentralEntry& entry : central) {
    const std::uint64_t start = std::get<std::uint64_t>(check_local_header(
        entry, std::span(archive).subspan(entry.header_offset), bounds.directory_offset));
    const auto first = archive.begin() + static_cast<std::ptrdiff_t>(start);
    entries.push_back({entry, std::vector<std::byte>(first, first + static_cast<std::ptrdiff_t>(
                                                                        entry.compressed_size))});
  }
  return entries;
}

Decoded decode(const CentralEntry& entry, std::span<const std::byte> data) {
  return decode_legacy(entry.method, entry.flags, data, static_cast<std::size_t>(entry.size));
}

std::uint32_t crc_of(const std::vector<std::byte>& bytes) {
  return static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size()));
}

class LegacyMethodsFixture : public testing::TestWithParam<const char*> {};

TEST_P(LegacyMethodsFixture, EveryEntryDecodesToItsSizeAndCrc) {
  int decoded_count = 0;
  for (const StoredEntry& stored : stored_entries(GetParam())) {
    if (stored.entry.method == 0) continue;
    const Decoded decoded = decode(stored.entry, stored.data);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::byte>>(decoded))
        << stored.entry.name << ": " << std::get<DecodeFailure>(decoded).reason;
    const auto& bytes = std::get<std::vector<std::byte>>(decoded);
    EXPECT_EQ(bytes.size(), stored.entry.size) << stored.entry.name;
    EXPECT_EQ(crc_of(bytes), stored.entry.crc) << stored.entry.name;
    ++decoded_count;
  }
  EXPECT_GT(decoded_count, 0);
}

TEST_P(LegacyMethodsFixture, DamagedDataIsReportedOrFailsItsCrc) {
  for (const StoredEntry& stored : stored_entries(GetParam())) {
    if (stored.entry.method == 0) continue;
    // Cut short: the decoder must say so rather than make bytes from nothing.
    const Decoded cut = decode(stored.entry, std::span(stored.data).first(stored.data.size() / 2));
    EXPECT_TRUE(std::holds_alternative<DecodeFailure>(cut)) << stored.entry.name;
    // Changed bytes: decoded or not, never the entry's bytes. (The last byte may hold only
    // padding after the last code.)
    for (std::size_t at : {std::size_t{1}, stored.data.size() / 3, stored.data.size() / 2}) {
      std::vector<std::byte> changed = stored.data;
      changed[at] ^= std::byte{0x5A};
      const Decoded decoded = decode(stored.entry, changed);
      if (const auto* bytes = std::get_if<std::vector<std::byte>>(&decoded)) {
        EXPECT_TRUE(bytes->size() == stored.entry.size) << stored.entry.name;
        EXPECT_NE(crc_of(*bytes), stored.entry.crc) << stored.entry.name << " at " << at;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LegacyMethodsFixture,
                         testing::Values("example-s.zip", "HWSHRINK.ZIP", "example-r.zip",
                                         "HWREDUCE.ZIP", "example-i.zip", "HWIMPODE.ZIP",
                                         "test_read_format_zip_implode.zip"));

TEST(LegacyMethodsTest, NoDataGivesAFailureForEveryMethod) {
  const std::vector<std::byte> none;
  EXPECT_TRUE(std::holds_alternative<DecodeFailure>(unshrink(none, 10)));
  EXPECT_TRUE(std::holds_alternative<DecodeFailure>(unreduce(none, 10, 4)));
  EXPECT_TRUE(std::holds_alternative<DecodeFailure>(
      explode(none, 10, ImplodeWindow::kilobytes_8, ImplodeLiterals::coded)));
  // An empty entry needs no data at all.
  EXPECT_TRUE(std::holds_alternative<std::vector<std::byte>>(unshrink(none, 0)));
  EXPECT_TRUE(std::holds_alternative<DecodeFailure>(unreduce(none, 0, 5)));
  EXPECT_TRUE(std::holds_alternative<DecodeFailure>(decode_legacy(8, 0, none, 0)));
}

}  // namespace
}  // namespace unzip
