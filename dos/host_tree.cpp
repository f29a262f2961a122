#include "dos/host_tree.h"

#include <sys/stat.h>

#include "dos/dos_names.h"

namespace dos {

std::optional<std::string> find_host_name(const std::filesystem::path& directory,
                                          std::string_view name) {
  if (name.empty() || name.front() == '.') return std::nullopt;
  struct stat status {};
  const std::filesystem::path exact = directory / std::string(name);
  if (lstat(exact.c_str(), &status) == 0) return std::string(name);
  std::error_code failure;
  std::filesystem::directory_iterator entries(directory, failure);
  if (failure) return std::nullopt;
  // Several host names may differ only in case; the least of them is taken on every run.
  std::optional<std::string> found;
  for (const auto& entry : entries) {
    std::string host_name = entry.path().filename().string();
    if (host_name.front() != '.' && same_name(host_name, name) && (!found || host_name < *found)) {
      found = std::move(host_name);
    }
  }
  return found;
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
