#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dos/files.h"

struct zip;
struct libdeflate_decompressor;

namespace unzip {

// One entry of the archive's central directory.
struct ZipEntry {
  std::uint64_t index = 0;
  std::string name;  // as stored, "/" between names
  std::uint64_t size = 0;
  std::uint64_t compressed_size = 0;
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  std::uint32_t crc = 0;
  bool is_link = false;
  bool is_program = false;  // packed on Unix with the owner's execute permission
};

// Why an archive or an entry could not be read.
enum class ZipProblem {
  none,
  not_an_archive,
  truncated,
  damaged,
  out_of_memory,
  encrypted,           // the entry is encrypted: no key is asked for
  unsupported_method,  // no decoder for the entry's compression method
};

// Hands an entry's bytes on block by block; returns false to stop.
using EntrySink = std::function<bool(const std::byte*, std::size_t)>;

// A ZIP archive read from its file through libzip, which hands over each entry's data as it is
// stored; this class decodes it. Only entries up to whole_entry_bytes are held in memory whole.
class ZipArchive {
 public:
  struct OpenResult {
    std::unique_ptr<ZipArchive> archive;  // none when it could not be read
    ZipProblem problem = ZipProblem::none;
    std::string message;
  };
  // Takes the open archive FILE; it stays with the archive while it is read.
  static OpenResult open(dos::File file);

  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ~ZipArchive();

  const std::vector<ZipEntry>& entries() const { return entries_; }

  // Whether ENTRY's data can be decoded at all: none, encrypted or unsupported_method.
  static ZipProblem decodable(const ZipEntry& entry);

  // Hands the entry's data to SINK block by block; SINK returns false to stop. The CRC is
  // checked. Returns none, or the problem with its message in MESSAGE.
  ZipProblem read_entry(const ZipEntry& entry, const EntrySink& sink, std::string& message);

  // Entries up to this size (stored and unpacked) are inflated in one piece; larger ones are
  // streamed. The legacy methods are always decoded whole.
  static constexpr std::uint64_t whole_entry_bytes = 24U << 20;

  // The archive's file as libzip reads it.
  struct Source;

 private:
  ZipArchive(std::unique_ptr<Source> source, zip* handle);
  ZipProblem read_stored_data(const ZipEntry& entry, std::string& message);
  ZipProblem stream_entry(const ZipEntry& entry, const EntrySink& sink, std::string& message);

  std::unique_ptr<Source> source_;
  zip* handle_ = nullptr;
  libdeflate_decompressor* inflater_ = nullptr;
  std::vector<ZipEntry> entries_;
  std::vector<std::byte> stored_;    // an entry's data as stored, reused from entry to entry
  std::vector<std::byte> unpacked_;  // what it inflates to
};

}  // namespace unzip
