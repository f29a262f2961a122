#include "dos/search.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/host_tree.h"
#include "dos/path.h"
#include "dos/path_internal.h"

namespace dos {

namespace {

// A name's two fields as DOS keeps them: "TBLSCAN.DAT" is TBLSCAN and DAT.
std::pair<std::string_view, std::string_view> name_fields(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// One field against its pattern: "*" matches the rest of the field, "?" one character or the
// end of the field, anything else itself without regard to case.
bool field_matches(std::string_view pattern, std::string_view field) {
  std::size_t position = 0;
  for (char wanted : pattern) {
    if (wanted == '*') return true;
    if (wanted == '?') {
      if (position < field.size()) ++position;
      continue;
    }
    if (position >= field.size() || !same_name({&wanted, 1}, {&field[position], 1})) return false;
    ++position;
  }
  return position == field.size();
}

struct SearchScope {
  std::string directory;  // DOS path of the directory searched
  std::string pattern;    // the last name, wildcards and all
};

// "C:\QV\*.*" searches C:\QV for "*.*"; "C:*.*" and "*.*" the current directory.
SearchScope search_scope(std::string_view pattern) {
  const std::size_t separator = pattern.find_last_of("\\/");
  if (separator == std::string_view::npos) {
    const bool drive = pattern.size() >= 2 && pattern[1] == ':';
    return {drive ? std::string(pattern.substr(0, 2)) + "." : ".",
            std::string(pattern.substr(drive ? 2 : 0))};
  }
  std::string directory(pattern.substr(0, separator));
  if (directory.empty() || directory.back() == ':') directory += '\\';
  return {directory, std::string(pattern.substr(separator + 1))};
}

Result<std::vector<DirectoryEntry>> find_volume_label(const Machine& machine,
                                                      std::string_view directory) {
  Result<FoldedPath> folded = fold_dos_path(machine, directory);
  if (!folded) return Failure{folded.error()};
  Result<std::filesystem::path> root = canonical_disk_root(machine, folded->drive);
  if (!root) return Failure{root.error()};
  const std::optional<std::string> label = machine.volume_label(folded->drive);
  if (!label) return Failure{error::no_more_files};
  DirectoryEntry entry;
  entry.name = *label;
  entry.attributes = attribute::volume_label;
  struct stat status {};
  if (stat((*root / ".label").c_str(), &status) == 0) entry.modified = status.st_mtime;
  return std::vector<DirectoryEntry>{entry};
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
  const auto [pattern_base, pattern_extension] = name_fields(pattern);
  const auto [name_base, name_extension] = name_fields(name);
  return field_matches(pattern_base, name_base) && field_matches(pattern_extension, name_extension);
}

Result<std::vector<DirectoryEntry>> find_files(const Machine& machine, std::string_view pattern,
                                               std::uint8_t attributes) {
  const SearchScope scope = search_scope(pattern);
  if (attributes == attribute::volume_label) return find_volume_label(machine, scope.directory);

  Result<ResolvedPath> directory = resolve_path(machine, scope.directory);
  if (!directory) return Failure{directory.error()};
  std::error_code failure;
  if (directory->device != Device::none || !directory->exists ||
      !std::filesystem::is_directory(directory->host, failure)) {
    return Failure{error::path_not_found};
  }
  Result<std::filesystem::path> root = canonical_disk_root(machine, directory->drive);
  if (!root) return Failure{root.error()};

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory->host, failure)) {
    names.push_back(entry.path().filename().string());
  }
  // The host keeps no order of its own that DOS would show; DOS names sort the same on every
  // run and every host.
  std::sort(names.begin(), names.end(), [](const std::string& left, const std::string& right) {
    return upper_case(left) < upper_case(right);
  });

  std::vector<DirectoryEntry> found;
  for (const std::string& name : names) {
    if (name.front() == '.' || scope.pattern.empty() || !wildcard_match(scope.pattern, name)) {
      continue;
    }
    const std::filesystem::path host = directory->host / name;
    struct stat status {};
    if (lstat(host.c_str(), &status) != 0) continue;
    if (S_ISLNK(status.st_mode) &&
        (!stays_inside(*root, host) || stat(host.c_str(), &status) != 0)) {
      continue;  // a link that leaves the drive, or leads nowhere, is no entry
    }
    DirectoryEntry entry;
    entry.name = upper_case(name);
    entry.modified = status.st_mtime;
    if (S_ISDIR(status.st_mode)) {
      if ((attributes & attribute::directory) == 0) continue;
      entry.attributes = attribute::directory;
    } else if (S_ISREG(status.st_mode)) {
      entry.attributes = attribute::archive;
      if ((status.st_mode & S_IWUSR) == 0) entry.attributes |= attribute::read_only;
      entry.size = static_cast<std::uint32_t>(
          std::min<std::uint64_t>(static_cast<std::uint64_t>(status.st_size), 0xFFFFFFFFu));
    } else {
      continue;
    }
    found.push_back(std::move(entry));
  }
  if (found.empty()) return Failure{error::no_more_files};
  return found;
}

}  // namespace dos
