#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace unzip {

// One entry of the archive's central directory.
struct ZipEntry {
  std::uint64_t index = 0;
  std::string name;  // as stored, "/" between names
  std::uint64_t size = 0;
  bool is_link = false;
  bool is_program = false;  // packed on Unix with the owner's execute permission
};

// Why an archive or an entry could not be read.
enum class ZipProblem { none, not_an_archive, truncated, damaged, out_of_memory };

// A ZIP archive held in memory and read through libzip.
class ZipArchive {
 public:
  struct OpenResult {
    std::unique_ptr<ZipArchive> archive;  // none when it could not be read
    ZipProblem problem = ZipProblem::none;
    std::string message;
  };
  // Takes the archive's bytes; they stay with the archive while it is read.
  static OpenResult open(std::vector<std::byte> bytes);

  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ~ZipArchive();

  const std::vector<ZipEntry>& entries() const { return entries_; }

  // Hands the entry's data to SINK block by block; SINK returns false to stop. The CRC is
  // checked at the end. Returns none, or the problem with its message in MESSAGE.
  ZipProblem read_entry(const ZipEntry& entry,
                        const std::function<bool(const std::byte*, std::size_t)>& sink,
                        std::string& message) const;

 private:
  ZipArchive(std::vector<std::byte> bytes, zip* handle);
  std::vector<std::byte> bytes_;
  zip* handle_ = nullptr;
  std::vector<ZipEntry> entries_;
};

}  // namespace unzip
