#include "dos/host_tree.h"

#include <sys/stat.h>

#include <algorithm>

#include "dos/dos_names.h"

namespace dos {

std::uint64_t DriveUse::bytes() {
  const std::lock_guard lock(mutex_);
  if (!bytes_) bytes_ = bytes_used(root_);
  return *bytes_;
}

std::uint64_t DriveUse::recount() {
  const std::lock_guard lock(mutex_);
  bytes_ = bytes_used(root_);
  return *bytes_;
}

void DriveUse::grew(std::uint64_t bytes) {
  const std::lock_guard lock(mutex_);
  if (bytes_) *bytes_ += bytes;
}

void DriveUse::shrank(std::uint64_t bytes) {
  const std::lock_guard lock(mutex_);
  if (bytes_) *bytes_ -= std::min(*bytes_, bytes);
}

void DriveUse::forget() {
  const std::lock_guard lock(mutex_);
  bytes_.reset();
}

bool HostIndex::Stamp::operator==(const Stamp& other) const {
  return device == other.device && inode == other.inode && changed.tv_sec == other.changed.tv_sec &&
         changed.tv_nsec == other.changed.tv_nsec && modified.tv_sec == other.modified.tv_sec &&
         modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<HostIndex::Stamp> HostIndex::stamp_of(const std::filesystem::path& directory,
                                                    const struct stat* known) {
  struct stat status {};
  if (known != nullptr) {
    status = *known;
  } else if (stat(directory.c_str(), &status) != 0) {
    return std::nullopt;
  }
  if (!S_ISDIR(status.st_mode)) return std::nullopt;
  return Stamp{status.st_dev, status.st_ino, status.st_ctim, status.st_mtim};
}

HostIndex::Names* HostIndex::indexed(const std::filesystem::path& directory,
                                     const struct stat* status) {
  const auto found = directories_.find(directory.native());
  if (found == directories_.end()) return nullptr;
  const std::optional<Stamp> now = stamp_of(directory, status);
  if (!now || !(*now == found->second.stamp)) {
    directories_.erase(found);
    return nullptr;
  }
  return &found->second;
}

HostIndex::Names* HostIndex::read_names(const std::filesystem::path& directory) {
  // Taken before the read, so that a change made while it reads shows at the next lookup.
  const std::optional<Stamp> stamp = stamp_of(directory);
  if (!stamp) return nullptr;
  std::error_code failure;
  std::filesystem::directory_iterator entries(directory, failure);
  if (failure) return nullptr;
  ++directory_reads_;
  Names names{*stamp, {}};
  for (; entries != std::filesystem::directory_iterator(); entries.increment(failure)) {
    if (failure) return nullptr;
    std::string host_name = entries->path().filename().string();
    if (host_name.front() != '.') names.by_name[upper_case(host_name)].insert(std::move(host_name));
  }
  return &(directories_[directory.native()] = std::move(names));
}

std::optional<HostIndex::Found> HostIndex::find_host_entry(const std::filesystem::path& directory,
                                                          std::string_view name,
                                                          const struct stat* directory_status) {
  if (name.empty() || name.front() == '.') return std::nullopt;
  const std::lock_guard lock(mutex_);
  Names* names = indexed(directory, directory_status);
  Found found;
  // The exact name is looked at first, unless a fresh index knows the name only in other
  // cases: then the look goes to those at once. A name that a fresh index does not hold at all
  // is not there, and costs no look.
  const std::string exact(name);
  bool only_other_cases = false;
  if (names != nullptr) {
    const auto held = names->by_name.find(upper_case(name));
    if (held == names->by_name.end()) return std::nullopt;
    only_other_cases = !held->second.contains(exact);
  }
  if (!only_other_cases && lstat((directory / exact).c_str(), &found.status) == 0) {
    found.name = exact;
    return found;
  }
  // A name that the index holds but the disk no longer has tells a change that the times did
  // not show (two in the same tick of the clock): the directory is read again, once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (names == nullptr) names = read_names(directory);
    if (names == nullptr) return std::nullopt;
    const auto entry = names->by_name.find(upper_case(name));
    if (entry == names->by_name.end()) return std::nullopt;
    if (entry->second.contains(exact) && lstat((directory / exact).c_str(), &found.status) == 0) {
      found.name = exact;
      return found;
    }
    // Several host names may differ only in case; the least of them is taken on every run.
    for (const std::string& host_name : entry->second) {
      if (lstat((directory / host_name).c_str(), &found.status) == 0) {
        found.name = host_name;
        return found;
      }
    }
    directories_.erase(directory.native());
    names = nullptr;
  }
  return std::nullopt;
}

void HostIndex::note(Names& names, const std::filesystem::path& path, bool added) {
  std::string host_name = path.filename().string();
  if (host_name.empty() || host_name.front() == '.') return;
  const std::string key = upper_case(host_name);
  if (added) {
    names.by_name[key].insert(std::move(host_name));
  } else if (const auto entry = names.by_name.find(key); entry != names.by_name.end()) {
    entry->second.erase(host_name);
    if (entry->second.empty()) names.by_name.erase(entry);
  }
}

HostIndex::Names* HostIndex::restamped(const std::filesystem::path& directory) {
  const auto found = directories_.find(directory.native());
  if (found == directories_.end()) return nullptr;
  const std::optional<Stamp> now = stamp_of(directory);
  if (!now) {
    directories_.erase(found);
    return nullptr;
  }
  found->second.stamp = *now;
  return &found->second;
}

void HostIndex::changed(const std::filesystem::path& path, bool added) {
  const std::lock_guard lock(mutex_);
  if (Names* names = restamped(path.parent_path())) note(*names, path, added);
}

void HostIndex::entry_renamed(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (from.parent_path() != to.parent_path()) {
    changed(from, false);
    changed(to, true);
    return;
  }
  // Within one directory the rename is one change of its times: looked at once.
  const std::lock_guard lock(mutex_);
  if (Names* names = restamped(to.parent_path())) {
    note(*names, from, false);
    note(*names, to, true);
  }
}

void HostIndex::entry_added(const std::filesystem::path& path) {
  changed(path, true);
}

void HostIndex::entry_removed(const std::filesystem::path& path) {
  changed(path, false);
}

std::optional<std::filesystem::path> HostIndex::canonical_root(const std::filesystem::path& root) {
  const std::lock_guard lock(mutex_);
  if (const auto found = roots_.find(root); found != roots_.end()) return found->second;
  std::error_code failure;
  std::filesystem::path canonical = std::filesystem::canonical(root, failure);
  if (failure) return std::nullopt;  // not kept: the disk's directory may yet be made
  return roots_[root] = std::move(canonical);
}

std::shared_ptr<DriveUse> HostIndex::drive_use(const std::filesystem::path& root) {
  const std::lock_guard lock(mutex_);
  std::shared_ptr<DriveUse>& use = uses_[root];
  if (!use) use = std::make_shared<DriveUse>(root);
  return use;
}

void HostIndex::forget_drive_use() {
  const std::lock_guard lock(mutex_);
  for (auto& [root, use] : uses_) use->forget();
}

bool HostIndex::first_visit(const std::filesystem::path& directory) {
  const std::lock_guard lock(mutex_);
  return visited_.insert(directory).second;
}

bool stays_inside(const std::filesystem::path& root, const std::filesystem::path& path) {
  std::error_code failure;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, failure);
  return !failure && is_within(root, resolved);
}

bool is_within(const std::filesystem::path& root, const std::filesystem::path& path) {
  auto root_part = root.begin();
  auto path_part = path.begin();
  for (; root_part != root.end(); ++root_part, ++path_part) {
    if (path_part == path.end() || *root_part != *path_part) return false;
  }
  return true;
}

std::uint64_t bytes_used(const std::filesystem::path& root) {
  std::uint64_t total = 0;
  std::error_code failure;
  std::filesystem::recursive_directory_iterator entries(
      root, std::filesystem::directory_options::skip_permission_denied, failure);
  if (failure) return 0;
  for (; entries != std::filesystem::recursive_directory_iterator(); entries.increment(failure)) {
    if (failure) break;
    struct stat status {};
    if (lstat(entries->path().c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      total += static_cast<std::uint64_t>(status.st_size);
    }
  }
  return total;
}

}  // namespace dos
