#include <ini.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/machine.h"
#include "dos/small_file.h"

namespace dos {

namespace {

// A machine.ini is a page of settings; a file far past that is not one.
constexpr std::size_t machine_ini_limit = 1024 * 1024;

constexpr unsigned kilobytes_per_megabyte = 1024;
constexpr unsigned largest_cmos_kb = 65535;
// The text modes whose screen memory the machine has (B800 and B000).
constexpr std::uint64_t colour_text_mode = 3;
constexpr std::uint64_t monochrome_text_mode = 7;

// What the parse of one machine.ini has gathered so far. The reader hands inih one line at a
// time and counts them, so that every message can name its line.
struct IniReading {
  std::string text;
  std::size_t position = 0;
  int line = 0;
  MachineSettings settings;
  std::vector<std::pair<int, std::string>> errors;
  // [capacity] may come before [drives]: letter to (line, bytes), joined to the drives at the end.
  std::map<char, std::pair<int, std::uint64_t>> capacities;
};

// An inih reader over the file's text; a line too long for inih is an error of its own.
char* read_line(char* buffer, int buffer_size, void* stream) {
  auto& reading = *static_cast<IniReading*>(stream);
  if (reading.position >= reading.text.size()) return nullptr;
  std::size_t end = reading.text.find('\n', reading.position);
  end = end == std::string::npos ? reading.text.size() : end + 1;
  std::string_view line(reading.text.data() + reading.position, end - reading.position);
  reading.position = end;
  ++reading.line;
  // Every line stands on its own: inih would take an indented line for the continuation of
  // the setting above it.
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  // inih would end the line at a NUL byte and take what comes before it for the whole value.
  if (line.find('\0') != std::string_view::npos) {
    reading.errors.emplace_back(reading.line, "a NUL byte in the line");
    line = {};
  }
  const auto room = static_cast<std::size_t>(buffer_size - 1);
  if (line.size() > room) {
    reading.errors.emplace_back(reading.line,
                                "line longer than " + std::to_string(room - 1) + " characters");
    line = line.substr(0, room);
  }
  line.copy(buffer, line.size());  // an emptied line has no data to copy from
  buffer[line.size()] = '\0';
  return buffer;
}

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& character : lower) {
    if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
  }
  return lower;
}

std::optional<std::uint64_t> parse_number(std::string_view text) {
  std::uint64_t number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, problem] = std::from_chars(text.data(), end, number);
  if (problem != std::errc() || stop != end || text.empty()) return std::nullopt;
  return number;
}

std::vector<std::string> split_blanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t", position);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(start, end - start));
    position = end;
  }
  return words;
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + std::string.
std::string not_a_drive_letter(std::string_view name) {
  std::string message = "'";
  message += name;
  message += "' is not a drive letter";
  return message;
}

// The drive letter that NAME stands for, upper case; 0 when it is none.
char drive_letter(std::string_view name) {
  if (name.size() != 1) return 0;
  const char letter = upper_case(name)[0];
  return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

std::filesystem::path host_directory(const std::filesystem::path& machine_directory,
                                     std::string_view text) {
  std::filesystem::path path = (machine_directory / std::string(text)).lexically_normal();
  if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
    path = path.parent_path();
  }
  return path;
}

std::optional<std::string> read_drive(IniReading& reading, std::string_view name,
                                      std::string_view value) {
  const char letter = drive_letter(name);
  if (letter == 0) return not_a_drive_letter(name);
  if (reading.settings.drives.contains(letter)) {
    return "drive " + std::string(1, letter) + " is given twice";
  }
  const std::vector<std::string> directories = split_blanks(value);
  if (directories.empty()) return "drive " + std::string(1, letter) + " names no directory";
  Drive drive;
  drive.letter = letter;
  drive.floppy = letter == 'A' || letter == 'B';
  if (!drive.floppy && directories.size() != 1) {
    return "drive " + std::string(1, letter) + " is a fixed disk and takes one directory";
  }
  for (const std::string& directory : directories) {
    // Quotes would be taken for part of the name: blanks separate disks, so no name has one.
    if (directory.find_first_of("\"'") != std::string::npos) {
      return "drive " + std::string(1, letter) + ": directory " + directory +
             " is written without quotes";
    }
    std::filesystem::path disk = host_directory(reading.settings.directory, directory);
    // A missing directory is a drive without a disk; a file there is a mistake.
    std::error_code failure;
    if (std::filesystem::exists(disk, failure) && !std::filesystem::is_directory(disk, failure)) {
      return "drive " + std::string(1, letter) + ": " + directory + " is a file, not a directory";
    }
    drive.disks.push_back(std::move(disk));
  }
  reading.settings.drives.emplace(letter, std::move(drive));
  return std::nullopt;
}

std::optional<std::string> read_machine(IniReading& reading, std::string_view name,
                                        std::string_view value) {
  const std::string key = lower_case(name);
  const std::optional<std::uint64_t> number = parse_number(value);
  if (key == "base_memory_kb" || key == "extended_memory_kb") {
    if (!number || *number > largest_cmos_kb) {
      return key + " must be a number of KB from 0 to 65535, not '" + std::string(value) + "'";
    }
    (key == "base_memory_kb" ? reading.settings.base_memory_kb
                             : reading.settings.extended_memory_kb) =
        static_cast<unsigned>(*number);
    return std::nullopt;
  }
  if (key == "video_mode") {
    if (!number || (*number != colour_text_mode && *number != monochrome_text_mode)) {
      return "video_mode must be 3 (colour) or 7 (monochrome), not '" + std::string(value) + "'";
    }
    reading.settings.video_mode = static_cast<int>(*number);
    return std::nullopt;
  }
  return "unknown setting '" + std::string(name) + "' in [machine]";
}

std::optional<std::string> read_capacity(IniReading& reading, std::string_view name,
                                         std::string_view value) {
  const char letter = drive_letter(name);
  if (letter == 0) return not_a_drive_letter(name);
  const std::optional<std::uint64_t> bytes = parse_number(value);
  if (!bytes)
    return "the capacity of drive " + std::string(1, letter) + " must be a number of bytes, not '" +
           std::string(value) + "'";
  if (!reading.capacities.emplace(letter, std::pair{reading.line, *bytes}).second) {
    return "the capacity of drive " + std::string(1, letter) + " is given twice";
  }
  return std::nullopt;
}

int handle_setting(void* user, const char* section, const char* name, const char* value) {
  auto& reading = *static_cast<IniReading*>(user);
  const std::string section_name = lower_case(section);
  std::optional<std::string> problem;
  if (section_name == "drives") {
    problem = read_drive(reading, name, value);
  } else if (section_name == "machine") {
    problem = read_machine(reading, name, value);
  } else if (section_name == "capacity") {
    problem = read_capacity(reading, name, value);
  } else if (section_name.empty()) {
    problem = "setting '" + std::string(name) + "' outside a section";
  } else {
    problem = "unknown section [" + std::string(section) + "]";
  }
  if (!problem) return 1;
  reading.errors.emplace_back(reading.line, *problem);
  return 0;
}

// A capacity belongs to a drive of [drives]; it never makes one.
void join_capacities(IniReading& reading) {
  for (const auto& [letter, entry] : reading.capacities) {
    const auto listed = reading.settings.drives.find(letter);
    if (listed == reading.settings.drives.end()) {
      reading.errors.emplace_back(
          entry.first, "unknown drive letter '" + lower_case(std::string(1, letter)) + "'");
      continue;
    }
    listed->second.capacity_bytes = entry.second;
  }
}

// Host memory above the first megabyte, as the BIOS counts extended memory.
unsigned host_extended_memory_kb() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return largest_cmos_kb;
  const std::uint64_t total_kb =
      static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size) / 1024;
  if (total_kb <= kilobytes_per_megabyte) return 0;
  return static_cast<unsigned>(
      std::min<std::uint64_t>(total_kb - kilobytes_per_megabyte, largest_cmos_kb));
}

}  // namespace

Result<MachineSettings> load_machine_settings(const std::filesystem::path& directory) {
  std::filesystem::path machine_directory = std::filesystem::absolute(directory).lexically_normal();
  if (!machine_directory.has_filename() && machine_directory != machine_directory.root_path()) {
    machine_directory = machine_directory.parent_path();
  }
  const std::filesystem::path file = machine_directory / "machine.ini";

  Result<std::string> contents = read_small_file(file, machine_ini_limit, Overlong::refuse);
  if (!contents) {
    std::error_code status_error;
    if (contents.error() == error::file_not_found && !std::filesystem::exists(file, status_error) &&
        !status_error) {
      MachineSettings settings;
      settings.directory = machine_directory;
      settings.extended_memory_kb = host_extended_memory_kb();
      return settings;
    }
    return Failure{error::invalid_data, file.string() + ": cannot be read: " + contents.message()};
  }
  return parse_machine_settings(std::move(contents).value(), machine_directory);
}

Result<MachineSettings> parse_machine_settings(std::string text,
                                               const std::filesystem::path& directory) {
  IniReading reading;
  reading.settings.directory = directory;
  reading.settings.extended_memory_kb = host_extended_memory_kb();
  const std::filesystem::path file = directory / "machine.ini";
  reading.text = std::move(text);

  const int syntax_line = ini_parse_stream(read_line, &reading, handle_setting, &reading);
  join_capacities(reading);

  if (syntax_line > 0) {
    const bool known = std::any_of(reading.errors.begin(), reading.errors.end(),
                                   [&](const auto& error) { return error.first == syntax_line; });
    if (!known) reading.errors.emplace_back(syntax_line, "syntax error");
  } else if (syntax_line < 0) {
    return Failure{error::invalid_data, file.string() + ": out of memory while reading"};
  }
  if (reading.errors.empty()) return reading.settings;
  const auto first = std::min_element(
      reading.errors.begin(), reading.errors.end(),
      [](const auto& left, const auto& right) { return left.first < right.first; });
  return Failure{error::invalid_data,
                 file.string() + ":" + std::to_string(first->first) + ": " + first->second};
}

}  // namespace dos
