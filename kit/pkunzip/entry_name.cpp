#include "kit/pkunzip/entry_name.h"

#include <algorithm>

#include "dos/dos_names.h"
#include "dos/search.h"

namespace unzip {
namespace {

bool is_separator(char character) {
  return character == '/' || character == '\\';
}

CheckedEntry refused(Refusal refusal) {
  return CheckedEntry{std::nullopt, refusal};
}

// The names of a path, empty ones left out.
std::vector<std::string_view> path_names(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  for (std::size_t index = 0; index <= path.size(); ++index) {
    if (index == path.size() || is_separator(path[index])) {
      if (index > start) names.push_back(path.substr(start, index - start));
      start = index + 1;
    }
  }
  return names;
}

}  // namespace

CheckedEntry check_entry_name(std::string_view name, bool is_link) {
  if (is_link) return refused(Refusal::link);
  if (name.empty()) return refused(Refusal::empty);
  if (is_separator(name.front())) return refused(Refusal::absolute);
  if (name.find(':') != std::string_view::npos) return refused(Refusal::drive);
  EntryPath path;
  path.is_directory = is_separator(name.back());
  std::vector<std::string> names;
  std::vector<bool> made_names;  // for each name, whether it was made a DOS name
  std::string current;
  for (std::size_t index = 0; index <= name.size(); ++index) {
    if (index < name.size() && !is_separator(name[index])) {
      current += name[index];
      continue;
    }
    if (current.empty() || current == ".") {
      current.clear();
      continue;
    }
    if (current == "..") return refused(Refusal::parent);
    // Judged as the machine judges it when the file is written: after the 8.3 cut, so that
    // what the cut drops does not count. A wildcard is no part of a file's name, and a device
    // name is no file: writing "NUL.TXT" or "CON" would reach the device.
    const std::optional<std::string> kept = dos::kept_name(current);
    const bool made =
        !kept || dos::has_wildcards(*kept) || dos::device_named(*kept) != dos::Device::none;
    if (made) current = dos_name_for(current);
    made_names.push_back(made);
    names.push_back(std::move(current));
    current.clear();
  }
  if (names.empty()) return refused(Refusal::empty);
  if (!path.is_directory) {
    path.file = std::move(names.back());
    names.pop_back();
    path.file_renamed = made_names.back();
    made_names.pop_back();
  }
  path.directories = std::move(names);
  path.directory_renamed =
      std::find(made_names.begin(), made_names.end(), true) != made_names.end();
  return CheckedEntry{std::move(path), Refusal::none};
}

std::string dos_name_for(std::string_view name) {
  std::string made(name);
  for (std::size_t index = 0; index < made.size() && made[index] == '.'; ++index) made[index] = '_';
  while (!made.empty() && made.back() == '.') made.pop_back();
  const std::size_t dot = made.find('.');
  for (std::size_t index = 0; index < made.size(); ++index) {
    const std::string character(1, made[index]);
    const bool refused = character == "."
                             ? index != dot
                             : !dos::kept_name(character) || dos::has_wildcards(character);
    if (refused) made[index] = '_';
  }
  made = dos::upper_case(dos::eight_dot_three(made));
  if (dos::device_named(made) != dos::Device::none) {
    made = dos::upper_case(dos::eight_dot_three("_" + made));
  }
  return made.empty() ? "_" : made;
}

std::string relative_dos_path(const EntryPath& path) {
  std::string text;
  for (const std::string& directory : path.directories) {
    text = dos::join_dos_path(text, dos::upper_case(directory));
  }
  return path.is_directory ? text : dos::join_dos_path(text, dos::upper_case(path.file));
}

bool entry_matches(std::string_view wanted_name, std::string_view entry_name) {
  const std::vector<std::string_view> wanted = path_names(wanted_name);
  const std::vector<std::string_view> names = path_names(entry_name);
  if (wanted.empty() || names.empty()) return false;
  if (wanted.size() == 1) return dos::wildcard_match(wanted.front(), names.back());
  if (wanted.size() != names.size()) return false;
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (!dos::wildcard_match(wanted[index], names[index])) return false;
  }
  return true;
}

std::string_view refusal_text(Refusal refusal) {
  switch (refusal) {
    case Refusal::none:
      return "";
    case Refusal::absolute:
      return "begins at a root directory";
    case Refusal::drive:
      return "names a drive";
    case Refusal::parent:
      return "climbs out of the target directory";
    case Refusal::link:
      return "is a link";
    case Refusal::empty:
      return "has no name";
  }
  return "";
}

}  // namespace unzip
