#include "kit/mkdist/installed_drive.h"

#include <array>

#include "dos/dos_names.h"
#include "install/bootcfg/autoexec_rewrite.h"

namespace mkdist {

namespace {

std::string key_of(const std::vector<std::string>& names) {
  std::string key;
  for (const std::string& name : names) key += "\\" + dos::upper_case(name);
  return key;
}

std::vector<std::string> parent_of(std::vector<std::string> names) {
  if (!names.empty()) names.pop_back();
  return names;
}

std::vector<std::string> split_entry(std::string_view entry) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < entry.size()) {
    std::size_t end = entry.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = entry.size();
    if (end > start) names.push_back(dos::upper_case(entry.substr(start, end - start)));
    start = end + 1;
  }
  return names;
}

// The commands of the block that the command interpreter carries out itself.
constexpr std::array<std::string_view, 5> interpreter_commands = {"REM", "SET", "PROMPT", "CLS",
                                                                   "CD"};

}  // namespace

bool InstalledDrive::has_directory(const std::vector<std::string>& names) const {
  return directories_.contains(key_of(names));
}

bool InstalledDrive::make_directory(const std::vector<std::string>& names) {
  if (names.empty() || !has_directory(parent_of(names)) || has_file(names)) return false;
  directories_.insert(key_of(names));
  return true;
}

void InstalledDrive::add_file(const std::vector<std::string>& names) {
  files_.insert(key_of(names));
}

void InstalledDrive::remove_file(const std::vector<std::string>& names) {
  files_.erase(key_of(names));
}

bool InstalledDrive::has_file(const std::vector<std::string>& names) const {
  return files_.contains(key_of(names));
}

bool InstalledDrive::has_program(const std::vector<std::string>& names) const {
  if (names.empty()) return false;
  if (dos::has_extension(names.back())) return has_file(names);
  for (std::string_view extension : dos::runnable_extensions) {
    std::vector<std::string> named = names;
    named.back() += extension;
    if (has_file(named)) return true;
  }
  return false;
}

UnpackedNames unpacked_names(const std::vector<std::string>& entries, bool recreate) {
  UnpackedNames unpacked;
  for (const std::string& entry : entries) {
    std::vector<std::string> names = split_entry(entry);
    if (names.empty()) continue;
    const bool directory = entry.ends_with('/') || entry.ends_with('\\');
    if (!recreate) {
      if (!directory) unpacked.files.push_back({names.back()});
      continue;
    }
    const std::size_t directory_count = directory ? names.size() : names.size() - 1;
    for (std::size_t depth = 1; depth <= directory_count; ++depth) {
      unpacked.directories.emplace_back(names.begin(), names.begin() + depth);
    }
    if (!directory) unpacked.files.push_back(std::move(names));
  }
  return unpacked;
}

std::vector<std::string> configuration_block_programs() {
  std::vector<std::string> programs;
  for (const install::Text& line : install::configuration_block('C', false)) {
    const std::string text = dos::upper_case(line.view());
    const std::string word = text.substr(0, text.find(' '));
    if (word.empty() || word.ends_with(':')) continue;  // a change of drive
    bool own = false;
    for (std::string_view command : interpreter_commands) own = own || word == command;
    if (!own) programs.push_back(word);
  }
  return programs;
}

}  // namespace mkdist
