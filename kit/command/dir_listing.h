#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The pattern DIR lists for the name part of what it is given: everything for none, NAME.* for
// a name without an extension, and *.EXT for an extension without a name (".TXT"), as DOS
// fills an empty name with "?".
std::string listing_pattern(std::string_view name);

// A date and time as DIR shows them (local time of the file's modification).
struct ListingTime {
  int year = 1980;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;  // 0 to 23
  int minute = 0;
};

// One line of a DIR listing: "COMMAND  COM        54,645 05-31-94   6:22a".
std::string format_listing_line(std::string_view name, bool directory, std::uint32_t size,
                                const ListingTime& time);

// "12,345": a number with thousands separated by commas.
std::string format_count(std::uint64_t number);

// The head of a listing: the volume line and "Directory of ...".
std::string format_listing_head(char drive, const std::optional<std::string>& label,
                                std::string_view directory);
// The volume line that VOL and DIR show.
std::string format_volume_line(char drive, const std::optional<std::string>& label);

// The foot: the number of files and their bytes, then the free bytes of the drive.
std::string format_listing_foot(std::uint64_t file_count, std::uint64_t byte_count,
                                std::int64_t free_bytes);

}  // namespace shell
