#include "kit/pkunzip/central_directory.h"

#include <algorithm>
#include <cstring>

namespace unzip {
namespace {

constexpr std::uint32_t end_signature = 0x06054b50;
constexpr std::uint32_t end64_signature = 0x06064b50;
constexpr std::uint32_t end64_locator_signature = 0x07064b50;
constexpr std::uint32_t central_signature = 0x02014b50;
constexpr std::uint32_t local_signature = 0x04034b50;
constexpr std::size_t end_record_bytes = 22;
constexpr std::size_t end64_locator_bytes = 20;
constexpr std::size_t end64_record_bytes = 56;
constexpr std::size_t central_header_bytes = 46;
constexpr std::uint16_t zip64_extra_id = 0x0001;

std::uint64_t little_endian(std::span<const std::byte> bytes, std::size_t at, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t index = count; index-- > 0;) {
    value = (value << 8) | static_cast<std::uint64_t>(bytes[at + index]);
  }
  return value;
}

std::uint16_t u16(std::span<const std::byte> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(little_endian(bytes, at, 2));
}
std::uint32_t u32(std::span<const std::byte> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(little_endian(bytes, at, 4));
}
std::uint64_t u64(std::span<const std::byte> bytes, std::size_t at) {
  return little_endian(bytes, at, 8);
}

ArchiveFault damaged(std::string message) {
  return ArchiveFault{ArchiveFault::Kind::damaged, std::move(message)};
}

// The central directory's size and offset from an end record at AT in TAIL, taking the 64-bit
// record before it when the record says so; none when no record fits there.
struct DirectoryPlace {
  std::uint64_t size = 0;
  std::uint64_t offset = 0;
  std::uint64_t records_start = 0;  // in TAIL: where the end records begin
};

std::optional<DirectoryPlace> directory_place(std::span<const std::byte> tail, std::size_t at) {
  DirectoryPlace place{u32(tail, at + 12), u32(tail, at + 16), at};
  const bool wide =
      place.size == 0xFFFFFFFF || place.offset == 0xFFFFFFFF || u16(tail, at + 10) == 0xFFFF;
  if (!wide) return place;
  if (at < end64_locator_bytes + end64_record_bytes ||
      u32(tail, at - end64_locator_bytes) != end64_locator_signature) {
    return place.size == 0xFFFFFFFF || place.offset == 0xFFFFFFFF ? std::nullopt
                                                                  : std::optional(place);
  }
  const std::size_t record = at - end64_locator_bytes - end64_record_bytes;
  if (u32(tail, record) != end64_signature) return std::nullopt;
  return DirectoryPlace{u64(tail, record + 40), u64(tail, record + 48), record};
}

}  // namespace

std::variant<ArchiveBounds, ArchiveFault> locate_archive(std::span<const std::byte> tail,
                                                         std::uint64_t file_size) {
  const std::uint64_t tail_start = file_size - tail.size();
  if (tail.size() < end_record_bytes) {
    return ArchiveFault{ArchiveFault::Kind::not_an_archive, "it has no end record"};
  }
  for (std::size_t at = tail.size() - end_record_bytes + 1; at-- > 0;) {
    if (u32(tail, at) != end_signature) continue;
    const std::uint64_t end = tail_start + at + end_record_bytes + u16(tail, at + 20);
    if (end > file_size) continue;  // a comment longer than the file: not the end record
    const std::optional<DirectoryPlace> place = directory_place(tail, at);
    if (!place) continue;
    const std::uint64_t records_start = tail_start + place->records_start;
    if (place->size > records_start) continue;
    // The directory ends where the end records begin; what lies before the place its offset
    // names is a program put in front of the archive.
    const std::uint64_t directory_start = records_start - place->size;
    if (place->offset > directory_start) {
      return damaged("its central directory does not lie where its end record puts it");
    }
    return ArchiveBounds{directory_start - place->offset, end, place->offset, place->size};
  }
  return ArchiveFault{ArchiveFault::Kind::not_an_archive, "it has no end record"};
}

std::variant<std::vector<CentralEntry>, ArchiveFault> read_central_directory(
    std::span<const std::byte> directory) {
  std::vector<CentralEntry> entries;
  std::size_t at = 0;
  while (at < directory.size()) {
    if (directory.size() - at < central_header_bytes || u32(directory, at) != central_signature) {
      return damaged("its central directory is damaged after " + std::to_string(entries.size()) +
                     " entries");
    }
    const std::size_t name_bytes = u16(directory, at + 28);
    const std::size_t extra_bytes = u16(directory, at + 30);
    const std::size_t comment_bytes = u16(directory, at + 32);
    const std::size_t record_bytes =
        central_header_bytes + name_bytes + extra_bytes + comment_bytes;
    if (directory.size() - at < record_bytes) {
      return damaged("its central directory ends inside an entry");
    }
    CentralEntry entry;
    entry.flags = u16(directory, at + 8);
    entry.method = u16(directory, at + 10);
    entry.crc = u32(directory, at + 16);
    entry.compressed_size = u32(directory, at + 20);
    entry.size = u32(directory, at + 24);
    entry.header_offset = u32(directory, at + 42);
    entry.name.assign(reinterpret_cast<const char*>(directory.data() + at + central_header_bytes),
                      name_bytes);
    // Values too large for their field are in the 64-bit extra field, in this order.
    std::size_t extra = at + central_header_bytes + name_bytes;
    const std::size_t extra_end = extra + extra_bytes;
    while (extra + 4 <= extra_end) {
      const std::uint16_t id = u16(directory, extra);
      const std::size_t length = u16(directory, extra + 2);
      const std::size_t field_end = std::min(extra + 4 + length, extra_end);
      if (id == zip64_extra_id) {
        std::size_t value = extra + 4;
        for (std::uint64_t* field : {&entry.size, &entry.compressed_size, &entry.header_offset}) {
          if (*field != 0xFFFFFFFF || value + 8 > field_end) continue;
          *field = u64(directory, value);
          value += 8;
        }
      }
      extra = field_end;
    }
    if (entry.size == 0xFFFFFFFF || entry.compressed_size == 0xFFFFFFFF ||
        entry.header_offset == 0xFFFFFFFF) {
      return damaged("entry " + entry.name + ": its 64-bit sizes are not in the central directory");
    }
    entries.push_back(std::move(entry));
    at += record_bytes;
  }
  return entries;
}

std::variant<std::uint64_t, std::string> check_local_header(const CentralEntry& entry,
                                                            std::span<const std::byte> header,
                                                            std::uint64_t data_limit) {
  if (header.size() < local_header_bytes || u32(header, 0) != local_signature) {
    return std::string("no local header where the central directory puts it");
  }
  const std::size_t name_bytes = u16(header, 26);
  const std::size_t extra_bytes = u16(header, 28);
  if (header.size() < local_header_bytes + name_bytes ||
      std::memcmp(header.data() + local_header_bytes, entry.name.data(),
                  std::min(name_bytes, entry.name.size())) != 0 ||
      name_bytes != entry.name.size()) {
    return std::string("its local header names another file");
  }
  if (u16(header, 8) != entry.method) {
    return std::string("its local header gives another compression method");
  }
  const std::uint64_t data_start =
      entry.header_offset + local_header_bytes + name_bytes + extra_bytes;
  if (data_start > data_limit || entry.compressed_size > data_limit - data_start) {
    return std::string("its data runs into the central directory");
  }
  return data_start;
}

}  // namespace unzip
