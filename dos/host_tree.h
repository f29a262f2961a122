#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// Looks at the host directories that hold a drive's disk, the way DOS sees them.

// The host name in DIRECTORY that stands for the DOS name NAME: the exact name if it is there,
// else an entry equal to it without regard to case. Names beginning with "." are never
// found. Nothing is cached: the disk may change under the program.
std::optional<std::string> find_host_name(const std::filesystem::path& directory,
                                          std::string_view name);

// Whether PATH, with every link in it followed, stays inside the directory ROOT (canonical).
bool stays_inside(const std::filesystem::path& root, const std::filesystem::path& path);
// The same for a PATH that is canonical already: a comparison of names, no look at the disk.
bool is_within(const std::filesystem::path& root, const std::filesystem::path& path);

// Bytes held by the files under ROOT, which a drive's capacity is measured against.
std::uint64_t bytes_used(const std::filesystem::path& root);

}  // namespace dos
