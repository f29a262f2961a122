#include "dos/session/line_input.h"

#include <utility>

namespace dos::session {

LineInput::Step LineInput::press(std::uint8_t code) {
  if (code == keys::enter.code) return {"\r\n", std::exchange(text_, {}) + "\r\n"};
  if (code == keys::backspace.code) {
    if (text_.empty()) return {};
    text_.pop_back();
    return {"\b \b", std::nullopt};
  }
  if (code < 0x20 || text_.size() >= longest_line) return {};
  text_ += static_cast<char>(code);
  return {std::string(1, static_cast<char>(code)), std::nullopt};
}

std::vector<BiosKey> LineInput::take_back() {
  std::vector<BiosKey> keys = keys_of_input(text_);
  text_.clear();
  return keys;
}

std::vector<BiosKey> keys_of_input(std::string_view bytes) {
  std::vector<BiosKey> keys;
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    const auto byte = static_cast<std::uint8_t>(bytes[index]);
    if (byte == '\n' && index > 0 && bytes[index - 1] == '\r') continue;
    keys.push_back(byte == '\n' || byte == '\r' ? keys::enter : BiosKey{byte});
  }
  return keys;
}

}  // namespace dos::session
