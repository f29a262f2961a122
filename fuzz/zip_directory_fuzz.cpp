// Reads a file of any bytes as the archive tool finds an archive in it: its bounds, its central
// directory and each entry's local header. Every offset handed on must lie inside the file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_fault.h"
#include "kit/pkunzip/central_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::byte> file(reinterpret_cast<const std::byte*>(data), size);
  const std::size_t tail = std::min(size, unzip::archive_tail_bytes);
  const auto located = unzip::locate_archive(file.last(tail), size);
  if (std::holds_alternative<unzip::ArchiveFault>(located)) return 0;
  const auto& bounds = std::get<unzip::ArchiveBounds>(located);
  if (bounds.start > bounds.end || bounds.end > size ||
      bounds.directory_offset + bounds.directory_size > bounds.end - bounds.start) {
    fuzzing::fault("bounds outside the file", std::to_string(bounds.start),
                   std::to_string(bounds.end));
  }
  const auto entries = unzip::read_central_directory(
      file.subspan(bounds.start + bounds.directory_offset, bounds.directory_size));
  if (std::holds_alternative<unzip::ArchiveFault>(entries)) return 0;
  for (const unzip::CentralEntry& entry : std::get<std::vector<unzip::CentralEntry>>(entries)) {
    if (entry.header_offset >= bounds.directory_offset) continue;
    const auto checked = unzip::check_local_header(
        entry, file.subspan(bounds.start + entry.header_offset), bounds.directory_offset);
    if (const auto* start = std::get_if<std::uint64_t>(&checked);
        start != nullptr && *start + entry.compressed_size > bounds.directory_offset) {
      fuzzing::fault("data beyond the central directory", entry.name);
    }
  }
  return 0;
}
