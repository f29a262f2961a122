#include "kit/command/dir_listing.h"

#include <cstdio>

#include "dos/dos_names.h"

namespace shell {
namespace {

std::string pad_right(std::string_view text, std::size_t width) {
  std::string result(text);
  if (result.size() < width) result.append(width - result.size(), ' ');
  return result;
}

std::string pad_left(std::string_view text, std::size_t width) {
  std::string result;
  if (text.size() < width) result.assign(width - text.size(), ' ');
  result += text;
  return result;
}

}  // namespace

std::string listing_pattern(std::string_view name) {
  if (name.empty()) return "*.*";
  if (name.find('.') == std::string_view::npos) return std::string(name) + ".*";
  if (name.front() == '.' && name != "." && name != "..") return "*" + std::string(name);
  return std::string(name);
}

std::string format_count(std::uint64_t number) {
  std::string digits = std::to_string(number);
  std::string result;
  for (std::size_t index = 0; index < digits.size(); ++index) {
    if (index > 0 && (digits.size() - index) % 3 == 0) result += ',';
    result += digits[index];
  }
  return result;
}

std::string format_listing_line(std::string_view name, bool directory, std::uint32_t size,
                                const ListingTime& time) {
  // "." and ".." are shown whole, as names without an extension.
  const dos::NameFields fields =
      name.starts_with('.') ? dos::NameFields{name, {}, false} : dos::name_fields(name);
  const std::string_view base = fields.base;
  const std::string_view extension = fields.extension;
  const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%02d %2d:%02d%c", time.month % 100, time.day % 100,
                time.year % 100, hour12 % 100, time.minute % 100, time.hour < 12 ? 'a' : 'p');
  std::string line = pad_right(base, 8) + ' ' + pad_right(extension, 3) + ' ';
  line += directory ? pad_right("<DIR>", 13) : pad_left(format_count(size), 13);
  line += ' ';
  line += stamp;
  return line;
}

std::string format_volume_line(char drive, const std::optional<std::string>& label) {
  std::string line = " Volume in drive ";
  line += drive;
  return label ? line + " is " + *label : line + " has no label";
}

std::string format_listing_head(char drive, const std::optional<std::string>& label,
                                std::string_view directory) {
  return format_volume_line(drive, label) + "\r\n Directory of " + std::string(directory) +
         "\r\n\r\n";
}

std::string format_listing_foot(std::uint64_t file_count, std::uint64_t byte_count,
                                std::int64_t free_bytes) {
  std::string foot = pad_left(std::to_string(file_count), 9) + " file(s) " +
                     pad_left(format_count(byte_count), 14) + " bytes\r\n";
  const std::uint64_t free = free_bytes < 0 ? 0 : static_cast<std::uint64_t>(free_bytes);
  foot += pad_left(format_count(free), 32) + " bytes free\r\n";
  return foot;
}

}  // namespace shell
