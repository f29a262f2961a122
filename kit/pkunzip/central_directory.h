#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace unzip {

// Where the archive lies in its file. DOS-era archives often sit inside more: a self-extractor's
// program before them (its offsets still counted from the archive's own start), a download's
// padding (Ctrl-Z to a 128-byte block) after them.
struct ArchiveBounds {
  std::uint64_t start = 0;             // in the file: where the archive's offsets count from
  std::uint64_t end = 0;               // in the file: just after the end record and its comment
  std::uint64_t directory_offset = 0;  // from START
  std::uint64_t directory_size = 0;
};

// A fault that makes a file no archive, or a damaged one.
struct ArchiveFault {
  enum class Kind { not_an_archive, damaged } kind = Kind::damaged;
  std::string message;
};

// How many bytes from the end of a file to hand to locate_archive: the end record with the
// longest comment, room for padding after it, and the 64-bit end records before it.
inline constexpr std::size_t archive_tail_bytes = 22 + 65535 + 4096 + 76;

// Finds the archive in a file of FILE_SIZE bytes from its last bytes TAIL (at most
// archive_tail_bytes, which end the file): the last end record whose central directory fits
// before it.
std::variant<ArchiveBounds, ArchiveFault> locate_archive(std::span<const std::byte> tail,
                                                         std::uint64_t file_size);

// One entry of the central directory, as far as reading its data needs.
struct CentralEntry {
  std::string name;
  std::uint16_t flags = 0;  // general purpose bits: 0 encrypted, 1 and 2 the implode options
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  std::uint64_t header_offset = 0;  // of its local header, from the archive's start
};

// The entries of the central directory DIRECTORY, in order.
std::variant<std::vector<CentralEntry>, ArchiveFault> read_central_directory(
    std::span<const std::byte> directory);

inline constexpr std::size_t local_header_bytes = 30;

// Checks the local header of ENTRY: HEADER holds its fixed 30 bytes and the name that follows
// (fewer when the archive ends first). Returns where the entry's data begins, or what does not
// match. The data must end by DATA_LIMIT (the central directory's offset).
std::variant<std::uint64_t, std::string> check_local_header(const CentralEntry& entry,
                                                            std::span<const std::byte> header,
                                                            std::uint64_t data_limit);

}  // namespace unzip
