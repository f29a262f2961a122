// The internal commands that work with directories: CD, MD, RD and DIR, all through the
// machine's DOS calls.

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
#include "kit/command/dos_names.h"
#include "kit/command/internal_commands.h"
#include "kit/command/interpreter.h"
#include "kit/command/messages.h"

namespace shell {
namespace {

ListingTime listing_time(std::time_t modified) {
  std::tm local{};
  localtime_r(&modified, &local);
  return ListingTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min};
}

}  // namespace

int change_directory_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  const dos::Machine& machine = interpreter.machine();
  if (words.names.empty()) {
    interpreter.say(dos::current_directory(machine, machine.current_drive()));
    return done;
  }
  if (!has_one_name(interpreter, words)) return failed;
  const std::string& path = words.names.front();
  const char drive = drive_of(machine, path);
  if (is_drive_only(path)) {
    if (machine.drive(drive) == nullptr || !machine.disk_root(drive)) {
      interpreter.say(error_message(
          machine.drive(drive) ? dos::error::drive_not_ready : dos::error::invalid_drive, drive));
      return failed;
    }
    interpreter.say(dos::current_directory(machine, drive));
    return done;
  }
  // CD changes the directory of the path's drive, never which drive is current.
  const char current = machine.current_drive();
  const dos::Status changed = dos::change_directory(machine, path);
  if (!changed) {
    interpreter.say(directory_error(changed.error(), drive, message::invalid_directory));
    return failed;
  }
  if (machine.current_drive() != current) {
    // The drive was current a moment ago, so putting it back cannot meet a missing drive.
    static_cast<void>(dos::set_current_drive(machine, current));
  }
  return done;
}

int make_directory_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  if (!has_one_name(interpreter, words)) return failed;
  const std::string& path = words.names.front();
  const dos::Status made = dos::make_directory(interpreter.machine(), path);
  if (made) return done;
  interpreter.say(directory_error(made.error(), drive_of(interpreter.machine(), path),
                                  message::unable_to_create_directory));
  return failed;
}

int remove_directory_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  if (!has_one_name(interpreter, words)) return failed;
  const std::string& path = words.names.front();
  const dos::Machine& machine = interpreter.machine();
  const int error = dos::remove_directory(machine, path).error();
  if (error == dos::error::none) return done;
  if (error == dos::error::current_directory) {
    dos::Result<std::string> full = dos::full_dos_path(machine, path);
    interpreter.say("Attempt to remove current directory - " + (full ? *full : path));
  } else {
    interpreter.say(
        directory_error(error, drive_of(machine, path), message::invalid_path_or_not_empty));
  }
  return failed;
}

int directory_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  if (!switches_allowed(interpreter, words, {"/W", "/B", "/P"})) return failed;
  if (words.names.size() > 1) {
    interpreter.say(message::too_many_parameters);
    return failed;
  }
  const bool bare =
      std::find(words.switches.begin(), words.switches.end(), "/B") != words.switches.end();
  const bool wide =
      std::find(words.switches.begin(), words.switches.end(), "/W") != words.switches.end();
  const dos::Machine& machine = interpreter.machine();
  const std::string given = words.names.empty() ? std::string() : words.names.front();
  const char drive = drive_of(machine, given);
  if (machine.drive(drive) == nullptr || !machine.disk_root(drive)) {
    interpreter.say(error_message(
        machine.drive(drive) ? dos::error::drive_not_ready : dos::error::invalid_drive, drive));
    return failed;
  }
  std::string directory;
  std::string pattern = "*.*";
  if (!given.empty() && !dos::has_wildcards(given) && is_directory(machine, given)) {
    directory = given;
  } else if (!given.empty()) {
    const dos::DirectoryAndName parts = dos::split_last_name(given);
    directory = parts.directory;
    if (!parts.name.empty()) {
      pattern = parts.name.find('.') == std::string::npos ? parts.name + ".*" : parts.name;
    }
  }
  dos::Result<std::string> shown =
      dos::full_dos_path(machine, directory.empty()          ? std::string(".")
                                  : is_drive_only(directory) ? directory + "."
                                                             : directory);
  if (!shown) {
    interpreter.say(error_message(shown.error(), drive));
    return failed;
  }
  dos::Result<std::vector<dos::DirectoryEntry>> found =
      dos::find_files(machine, dos::join_dos_path(*shown, pattern), dos::attribute::directory);
  if (!bare) {
    interpreter.say("");
    interpreter.output().write(format_listing_head(drive, machine.volume_label(drive), *shown));
  }
  if (!found) {
    interpreter.say(found.error() == dos::error::path_not_found ? message::path_not_found
                                                                : message::file_not_found);
    return failed;
  }
  std::uint64_t file_count = 0;
  std::uint64_t byte_count = 0;
  std::string wide_line;
  int wide_columns = 0;
  for (const dos::DirectoryEntry& entry : *found) {
    const bool is_dir = (entry.attributes & dos::attribute::directory) != 0;
    if (!is_dir) {
      ++file_count;
      byte_count += entry.size;
    }
    if (bare) {
      interpreter.say(entry.name);
    } else if (wide) {
      std::string cell = is_dir ? "[" + entry.name + "]" : entry.name;
      cell.resize(16, ' ');
      wide_line += cell;
      if (++wide_columns == 5) {
        interpreter.say(trim_blanks(wide_line));
        wide_line.clear();
        wide_columns = 0;
      }
    } else {
      interpreter.say(
          format_listing_line(entry.name, is_dir, entry.size, listing_time(entry.modified)));
    }
  }
  if (!wide_line.empty()) interpreter.say(trim_blanks(wide_line));
  if (!bare) {
    interpreter.output().write(format_listing_foot(
        file_count, byte_count, dos::free_space(machine, drive - 'A' + 1).value_or(0)));
  }
  return done;
}

}  // namespace shell
