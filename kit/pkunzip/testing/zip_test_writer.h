#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace unzip::test_support {

// One entry of an archive that a test writes.
struct TestEntry {
  std::string name;  // as stored; a trailing "/" makes a directory entry
  std::string data;
  bool link = false;     // stored as a POSIX symbolic link to DATA
  bool program = false;  // stored with a Unix program's mode (0755)
};

// Writes a ZIP archive with ENTRIES (compressed) at the host path ARCHIVE; false when libzip
// refused.
bool write_test_zip(const std::filesystem::path& archive, const std::vector<TestEntry>& entries);

}  // namespace unzip::test_support
