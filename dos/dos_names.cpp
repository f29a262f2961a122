#include "dos/dos_names.h"

#include <algorithm>

#include "dos/errors.h"

namespace dos {

namespace {

char upper_character(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                              : character;
}

bool is_separator(char character) {
  return character == '\\' || character == '/';
}

// Characters that no DOS name may hold (the separators are handled before).
bool is_forbidden(char character) {
  if (static_cast<unsigned char>(character) < 0x20) return true;
  switch (character) {
    case '"':
    case '+':
    case ',':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|':
      return true;
    default:
      return false;
  }
}

constexpr std::size_t base_length = 8;
constexpr std::size_t extension_length = 3;

// ".EXE" for "C:\QV\tool.exe", in upper case; empty without an extension.
std::string extension_of(std::string_view path) {
  const DirectoryAndName parts = split_last_name(path);  // FIELDS look into its name
  const NameFields fields = name_fields(parts.name);
  if (!fields.has_dot) return {};
  std::string extension = ".";
  extension += upper_case(fields.extension);
  return extension;
}

}  // namespace

std::optional<std::string> kept_name(std::string_view name) {
  if (name == "." || name == "..") return std::string(name);
  if (name.empty() || name.front() == '.') return std::nullopt;
  while (!name.empty() && name.back() == '.') name.remove_suffix(1);
  std::string kept = eight_dot_three(name);
  const std::size_t dot = kept.find('.');
  for (std::size_t index = 0; index < kept.size(); ++index) {
    // The first dot parts the name from its extension; a second one is no part of a name.
    if (is_forbidden(kept[index]) || (kept[index] == '.' && index != dot)) return std::nullopt;
  }
  return kept;
}

bool is_dos_name(std::string_view name) {
  if (name == "." || name == ".." || has_wildcards(name)) return false;
  const std::optional<std::string> kept = kept_name(name);
  return kept && same_name(*kept, name);
}

std::string eight_dot_three(std::string_view name) {
  const std::size_t dot = name.find('.');
  std::string cut(name.substr(0, std::min(dot, base_length)));
  if (dot != std::string_view::npos) {
    cut += '.';
    cut += name.substr(dot + 1, extension_length);
  }
  return cut;
}

std::string upper_case(std::string_view text) {
  std::string upper(text);
  for (char& character : upper) character = upper_character(character);
  return upper;
}

bool same_name(std::string_view first, std::string_view second) {
  if (first.size() != second.size()) return false;
  for (std::size_t index = 0; index < first.size(); ++index) {
    if (upper_character(first[index]) != upper_character(second[index])) return false;
  }
  return true;
}

namespace {

// The one list of DOS's device names.
struct DeviceName {
  std::string_view name;
  Device device;
};
constexpr std::array<DeviceName, 13> device_names = {{
    {"NUL", Device::nul},
    {"CON", Device::con},
    {"PRN", Device::printer},
    {"LPT1", Device::printer},
    {"LPT2", Device::printer},
    {"LPT3", Device::printer},
    {"LPT4", Device::printer},
    {"AUX", Device::serial},
    {"COM1", Device::serial},
    {"COM2", Device::serial},
    {"COM3", Device::serial},
    {"COM4", Device::serial},
    {"CLOCK$", Device::clock},
}};

const DeviceName* find_device(std::string_view name) {
  const std::string base = upper_case(name.substr(0, name.find('.')));
  for (const DeviceName& device : device_names) {
    if (device.name == base) return &device;
  }
  return nullptr;
}

}  // namespace

Device device_named(std::string_view name) {
  const DeviceName* device = find_device(name);
  return device != nullptr ? device->device : Device::none;
}

std::string_view device_name(std::string_view name) {
  const DeviceName* device = find_device(name);
  return device != nullptr ? device->name : std::string_view();
}

bool has_wildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

Result<PathParts> split_dos_path(std::string_view path) {
  PathParts parts;
  if (path.size() >= 2 && path[1] == ':') {
    const char letter = upper_character(path[0]);
    if (letter < 'A' || letter > 'Z') return Failure{error::invalid_drive};
    parts.drive = letter;
    path.remove_prefix(2);
  } else if (path.empty()) {
    return Failure{error::path_not_found};
  }
  parts.absolute = !path.empty() && is_separator(path.front());
  while (!path.empty()) {
    std::size_t end = 0;
    while (end < path.size() && !is_separator(path[end])) ++end;
    const std::string_view raw = path.substr(0, end);
    path.remove_prefix(end < path.size() ? end + 1 : end);
    if (raw.empty()) continue;  // "\\" and a trailing "\" add nothing
    std::optional<std::string> name = kept_name(raw);
    if (!name) return Failure{error::path_not_found};
    parts.names.push_back(std::move(*name));
  }
  return parts;
}

std::vector<std::string> fold_path(std::vector<std::string> start,
                                   const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (name == ".") continue;
    if (name == "..") {
      if (!start.empty()) start.pop_back();
      continue;
    }
    start.push_back(name);
  }
  return start;
}

std::size_t directory_part_length(std::span<const std::string> directories) {
  std::size_t length = directories.empty() ? 1 : 0;
  for (const std::string& directory : directories) length += 1 + directory.size();
  return length;
}

std::string dos_path_text(char drive, const std::vector<std::string>& names) {
  std::string text{upper_character(drive), ':'};
  if (names.empty()) return text + '\\';
  for (const std::string& name : names) text += '\\' + upper_case(name);
  return text;
}

DirectoryAndName split_last_name(std::string_view path) {
  std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string_view::npos && path.size() >= 2 && path[1] == ':') cut = 1;
  if (cut == std::string_view::npos) return {{}, std::string(path)};
  return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

std::string join_dos_path(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && !is_separator(path.back()) && path.back() != ':') path += '\\';
  path += name;
  return path;
}

NameFields name_fields(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}, false};
  return {name.substr(0, dot), name.substr(dot + 1), true};
}

bool has_extension(std::string_view path) {
  const DirectoryAndName parts = split_last_name(path);
  return name_fields(parts.name).has_dot;
}

bool has_runnable_extension(std::string_view path) {
  const std::string extension = extension_of(path);
  for (std::string_view runnable : runnable_extensions) {
    if (extension == runnable) return true;
  }
  return false;
}

bool is_batch_name(std::string_view path) {
  return extension_of(path) == ".BAT";
}

}  // namespace dos
