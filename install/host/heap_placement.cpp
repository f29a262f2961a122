#include "install/host/heap_placement.h"

namespace install {

namespace {

constexpr std::uint32_t paragraph = 16;

}  // namespace

std::optional<std::uint32_t> HeapPlacement::place(std::size_t bytes) {
  if (bytes > heap_end - heap_start) return std::nullopt;
  const auto size = static_cast<std::uint32_t>(bytes);
  // Even an empty block takes a paragraph, so that no two blocks share an address.
  const std::uint32_t span = size == 0 ? paragraph : (size + paragraph - 1) / paragraph * paragraph;
  std::uint32_t start = heap_start;
  for (const auto& [used_start, used_end] : placed_) {
    if (used_start - start >= span) break;
    start = used_end;
  }
  if (heap_end - start < span) return std::nullopt;
  placed_.emplace(start, start + span);
  return start;
}

void HeapPlacement::release(std::uint32_t address) {
  placed_.erase(address);
}

}  // namespace install
