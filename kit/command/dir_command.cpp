// DIR: the files and directories of a directory, as a listing with its head and foot, wide
// (/W) or bare (/B).

#include <algorithm>
#include <ctime>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/files.h"
#include "dos/path.h"
#include "dos/search.h"
#include "kit/command/command_arguments.h"
#include "kit/command/command_line.h"
#include "kit/command/dir_listing.h"
#include "kit/command/internal_commands.h"
#include "kit/command/interpreter.h"
#include "kit/command/messages.h"

namespace shell {
namespace {

enum class ListingStyle { full, wide, bare };

constexpr int wide_columns = 5;
constexpr std::size_t wide_cell = 16;

ListingTime listing_time(std::time_t modified) {
  std::tm local{};
  localtime_r(&modified, &local);
  return ListingTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min};
}

ListingStyle style_of(const Words& words) {
  const auto has = [&](std::string_view wanted) {
    return std::find(words.switches.begin(), words.switches.end(), wanted) != words.switches.end();
  };
  return has("/B") ? ListingStyle::bare : has("/W") ? ListingStyle::wide : ListingStyle::full;
}

// What DIR lists: the directory that GIVEN names (the current one when it is empty) and the
// pattern of names in it.
struct ListingPlace {
  std::string directory;
  std::string pattern = "*.*";
};

ListingPlace place_of(const dos::Machine& machine, const std::string& given) {
  ListingPlace place;
  if (given.empty()) return place;
  if (!dos::has_wildcards(given) && is_directory(machine, given)) {
    place.directory = given;
    return place;
  }
  const dos::DirectoryAndName parts = dos::split_last_name(given);
  place.directory = parts.directory;
  place.pattern = listing_pattern(parts.name);
  return place;
}

// The directory as the listing's head names it: in full, with its drive.
dos::Result<std::string> shown_directory(const dos::Machine& machine,
                                         const std::string& directory) {
  if (directory.empty()) return dos::full_dos_path(machine, ".");
  if (is_drive_only(directory)) return dos::full_dos_path(machine, directory + ".");
  return dos::full_dos_path(machine, directory);
}

struct ListingTotals {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
};

// Writes one line per entry, or for /W the names five to a line; counts the files.
ListingTotals write_entries(Interpreter& interpreter,
                            const std::vector<dos::DirectoryEntry>& entries, ListingStyle style) {
  ListingTotals totals;
  std::string wide_line;
  int columns = 0;
  for (const dos::DirectoryEntry& entry : entries) {
    const bool is_dir = (entry.attributes & dos::attribute::directory) != 0;
    if (!is_dir) {
      ++totals.files;
      totals.bytes += entry.size;
    }
    switch (style) {
      case ListingStyle::bare:
        interpreter.say(entry.name);
        break;
      case ListingStyle::wide: {
        std::string cell = is_dir ? "[" + entry.name + "]" : entry.name;
        cell.resize(std::max(cell.size(), wide_cell), ' ');
        wide_line += cell;
        if (++columns == wide_columns) {
          interpreter.say(trim_blanks(wide_line));
          wide_line.clear();
          columns = 0;
        }
        break;
      }
      case ListingStyle::full:
        interpreter.say(
            format_listing_line(entry.name, is_dir, entry.size, listing_time(entry.modified)));
        break;
    }
  }
  if (!wide_line.empty()) interpreter.say(trim_blanks(wide_line));
  return totals;
}

}  // namespace

int directory_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  if (!switches_allowed(interpreter, words, {"/W", "/B", "/P"})) return failed;
  if (words.names.size() > 1) {
    interpreter.say(message::too_many_parameters);
    return failed;
  }
  const ListingStyle style = style_of(words);
  const dos::Machine& machine = interpreter.machine();
  const std::string given = words.names.empty() ? std::string() : words.names.front();
  const char drive = drive_of(machine, given);
  if (machine.drive(drive) == nullptr || !machine.disk_root(drive)) {
    interpreter.say(error_message(
        machine.drive(drive) ? dos::error::drive_not_ready : dos::error::invalid_drive, drive));
    return failed;
  }
  const ListingPlace place = place_of(machine, given);
  const dos::Result<std::string> shown = shown_directory(machine, place.directory);
  if (!shown) {
    interpreter.say(error_message(shown.error(), drive));
    return failed;
  }
  const dos::Result<std::vector<dos::DirectoryEntry>> found = dos::find_files(
      machine, dos::join_dos_path(*shown, place.pattern), dos::attribute::directory);
  if (style != ListingStyle::bare) {
    interpreter.say("");
    interpreter.output().write(format_listing_head(drive, machine.volume_label(drive), *shown));
  }
  if (!found) {
    interpreter.say(found.error() == dos::error::path_not_found ? message::path_not_found
                                                                : message::file_not_found);
    return failed;
  }
  const ListingTotals totals = write_entries(interpreter, *found, style);
  if (style != ListingStyle::bare) {
    interpreter.output().write(format_listing_foot(
        totals.files, totals.bytes, dos::free_space(machine, drive - 'A' + 1).value_or(0)));
  }
  return done;
}

}  // namespace shell
