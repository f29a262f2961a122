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
  std::string pattern;    // the last name, wildcards and all, cut to 8.3
};

// "C:\QV\*.*" searches C:\QV for "*.*"; "C:*.*" and "*.*" the current directory.
SearchScope search_scope(std::string_view pattern) {
  DirectoryAndName parts = split_last_name(pattern);
  std::string& directory = parts.directory;
  const bool root = directory.size() == 1 || (directory.size() == 3 && directory[1] == ':');
  if (directory.empty() || directory.back() == ':') {
    directory += '.';
  } else if (!root) {
    directory.pop_back();  // "C:\QV\" searches C:\QV
  }
  // The pattern is cut to 8.3 as every name is: "TBLSCANXX*.*" looks for TBLSCANX.*.
  return {std::move(directory), eight_dot_three(parts.name)};
}

Result<std::vector<DirectoryEntry>> find_volume_label(const Machine& machine,
                                                      std::string_view directory) {
  Result<FoldedPath> folded = fold_dos_path(machine, directory);
  DOS_TRY(folded);
  Result<std::filesystem::path> root = canonical_disk_root(machine, folded->drive);
  DOS_TRY(root);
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
  const NameFields wanted = name_fields(pattern);
  const NameFields given = name_fields(name);
  return field_matches(wanted.base, given.base) && field_matches(wanted.extension, given.extension);
}

Result<std::vector<DirectoryEntry>> find_files(const Machine& machine, std::string_view pattern,
                                               std::uint8_t attributes) {
  const SearchScope scope = search_scope(pattern);
  if (attributes == attribute::volume_label) return find_volume_label(machine, scope.directory);

  Result<ResolvedPath> directory = resolve_path(machine, scope.directory);
  DOS_TRY(directory);
  std::error_code failure;
  if (directory->device != Device::none || !directory->exists ||
      !std::filesystem::is_directory(directory->host, failure)) {
    return Failure{error::path_not_found};
  }
  Result<std::filesystem::path> root = canonical_disk_root(machine, directory->drive);
  DOS_TRY(root);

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
    // A host name that no DOS path reaches (one beginning with ".", one longer than 8.3) is
    // no entry.
    if (!is_dos_name(name) || scope.pattern.empty() || !wildcard_match(scope.pattern, name)) {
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
