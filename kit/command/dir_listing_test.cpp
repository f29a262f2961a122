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

}  // namespace
}  // namespace shell
