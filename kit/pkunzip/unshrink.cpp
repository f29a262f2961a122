#include "kit/pkunzip/unshrink.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace unzip {
namespace {

constexpr unsigned first_width = 9;
constexpr unsigned last_width = 13;
constexpr std::uint32_t control_code = 256;
constexpr std::uint32_t first_free_code = 257;
constexpr std::uint32_t code_count = 1U << last_width;
constexpr std::int32_t no_prefix = -1;

// The string table: each code is its prefix code and one last byte. A partial clear frees codes
// but keeps what they held, since the code read just before it may still be a prefix.
class CodeTable {
 public:
  CodeTable() {
    for (std::uint32_t code = 0; code < 256; ++code) {
      last_byte_[code] = static_cast<std::byte>(code);
      used_[code] = true;
    }
  }

  bool used(std::uint32_t code) const { return used_[code]; }
  std::uint32_t next_free() const { return next_free_; }

  void add(std::uint32_t prefix, std::byte last_byte) {
    if (next_free_ >= code_count) return;  // full: codes are only freed by a partial clear
    prefix_[next_free_] = static_cast<std::int32_t>(prefix);
    last_byte_[next_free_] = last_byte;
    used_[next_free_] = true;
    find_next_free(next_free_ + 1);
  }

  // Frees every code above 256 that no other used code has as its prefix.
  void clear_leaves() {
    std::array<bool, code_count> is_prefix{};
    for (std::uint32_t code = first_free_code; code < code_count; ++code) {
      if (used_[code] && prefix_[code] != no_prefix)
        is_prefix[static_cast<std::size_t>(prefix_[code])] = true;
    }
    for (std::uint32_t code = first_free_code; code < code_count; ++code) {
      if (!is_prefix[code]) used_[code] = false;
    }
    find_next_free(first_free_code);
  }

  // Appends the string of CODE to OUTPUT; false when its chain is broken or loops.
  bool append_string(std::uint32_t code, std::vector<std::byte>& scratch,
                     std::vector<std::byte>& output) const {
    scratch.clear();
    std::int32_t current = static_cast<std::int32_t>(code);
    while (current != no_prefix) {
      if (scratch.size() == code_count) return false;
      scratch.push_back(last_byte_[static_cast<std::size_t>(current)]);
      current = current < 256 ? no_prefix : prefix_[static_cast<std::size_t>(current)];
    }
    output.insert(output.end(), scratch.rbegin(), scratch.rend());
    return true;
  }

 private:
  void find_next_free(std::uint32_t from) {
    next_free_ = from;
    while (next_free_ < code_count && used_[next_free_]) ++next_free_;
  }

  std::array<std::int32_t, code_count> prefix_{};
  std::array<std::byte, code_count> last_byte_{};
  std::array<bool, code_count> used_{};
  std::uint32_t next_free_ = first_free_code;
};

}  // namespace

Decoded unshrink(std::span<const std::byte> data, std::size_t size) {
  BitReader bits(data);
  auto table = std::make_unique<CodeTable>();
  std::vector<std::byte> output = output_for(size, data.size());
  std::vector<std::byte> scratch;
  unsigned width = first_width;
  std::optional<std::uint32_t> previous;
  while (output.size() < size) {
    const std::optional<std::uint32_t> code = bits.read(width);
    if (!code) return DecodeFailure{"the data ends early"};
    if (*code == control_code) {
      const std::optional<std::uint32_t> control = bits.read(width);
      if (control == 1U && width < last_width) {
        ++width;
      } else if (control == 2U) {
        table->clear_leaves();
      } else {
        return DecodeFailure{"a control code is not known"};
      }
      continue;
    }
    const std::size_t start = output.size();
    if (table->used(*code)) {
      if (!table->append_string(*code, scratch, output)) {
        return DecodeFailure{"a code's string loops"};
      }
    } else if (previous && *code == table->next_free()) {
      // The code that this very step defines: the previous string and its own first byte.
      if (!table->append_string(*previous, scratch, output)) {
        return DecodeFailure{"a code's string loops"};
      }
      output.push_back(output[start]);
    } else {
      return DecodeFailure{"a code is used before it is defined"};
    }
    if (previous) table->add(*previous, output[start]);
    previous = *code;
  }
  output.resize(size);
  return output;
}

}  // namespace unzip
