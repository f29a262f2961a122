#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace dbservices {

// A database on a drive of limited capacity shares the drive's room with its rollback journal,
// which lives beside it while a statement runs. An SQLite VFS over the host's keeps the two
// together within a number of bytes: a write that would take them past it fails as on a full
// disk (SQLITE_FULL), and the statement is rolled back.

// The name of that VFS, registered with SQLite on first use (never as the default).
const char* capacity_vfs_name();

// The URI that opens FILE (absolute) through the VFS with LIMIT_BYTES for the file and its
// journal together; it needs SQLITE_OPEN_URI.
std::string capacity_limited_uri(const std::filesystem::path& file, std::uint64_t limit_bytes);

}  // namespace dbservices
