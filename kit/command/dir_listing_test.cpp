#include "kit/command/dir_listing.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(DirListingTest, FormatsLinesInFixedColumns) {
  EXPECT_EQ(format_listing_line("COMMAND.COM", false, 54645, {1994, 5, 31, 6, 22}),
            "COMMAND  COM        54,645 05-31-94  6:22a");
  EXPECT_EQ(format_listing_line("QV", true, 0, {2024, 12, 21, 23, 38}),
            "QV           <DIR>         12-21-24 11:38p");
  EXPECT_EQ(format_listing_line("README", false, 0, {2000, 1, 2, 0, 5}),
            "README                   0 01-02-00 12:05a");
}

TEST(DirListingTest, SeparatesThousands) {
  EXPECT_EQ(format_count(0), "0");
  EXPECT_EQ(format_count(999), "999");
  EXPECT_EQ(format_count(1000), "1,000");
  EXPECT_EQ(format_count(1234567), "1,234,567");
}

TEST(DirListingTest, NamesTheVolume) {
  EXPECT_EQ(format_volume_line('A', std::string("QV DISK 1")), " Volume in drive A is QV DISK 1");
  EXPECT_EQ(format_volume_line('C', std::nullopt), " Volume in drive C has no label");
}

TEST(DirListingTest, HeadNamesVolumeAndDirectoryThenLeavesABlankLine) {
  EXPECT_EQ(format_listing_head('C', std::nullopt, "C:\\QV"),
            " Volume in drive C has no label\r\n Directory of C:\\QV\r\n\r\n");
  EXPECT_EQ(format_listing_head('A', std::string("QVDISK1"), "A:\\"),
            " Volume in drive A is QVDISK1\r\n Directory of A:\\\r\n\r\n");
}

// The counts stand right-aligned in their columns, wider numbers pushing to the left; a free
// space that cannot be told shows as 0.
TEST(DirListingTest, FootCountsFilesBytesAndFreeSpace) {
  EXPECT_EQ(format_listing_foot(0, 0, 0),
            "        0 file(s)              0 bytes\r\n"
            "                               0 bytes free\r\n");
  EXPECT_EQ(format_listing_foot(3, 54645, 1457664),
            "        3 file(s)         54,645 bytes\r\n"
            "                       1,457,664 bytes free\r\n");
  EXPECT_EQ(format_listing_foot(1234567890, 123456789012345, -1),
            "1234567890 file(s) 123,456,789,012,345 bytes\r\n"
            "                               0 bytes free\r\n");
}

TEST(DirListingTest, FillsAnEmptyNameOrExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "*.*"},      {"QV", "QV.*"}, {".TXT", "*.TXT"}, {"*.BAT", "*.BAT"},
      {"A?.C", "A?.C"}, {"..", ".."},   {".", "."},        {"NAME.", "NAME."},
  };
  for (const auto& [name, pattern] : cases) EXPECT_EQ(listing_pattern(name), pattern) << name;
}

}  // namespace
}  // namespace shell
