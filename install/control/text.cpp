#include "install/control/text.h"

#include <algorithm>
#include <string>

namespace install {

namespace {

constexpr char blank = ' ';

}  // namespace

Text::Text(std::string_view characters)
    : characters_(characters.substr(0, std::min(characters.size(), max_length))) {}

Text& Text::operator+=(const Text& more) {
  characters_.append(more.characters_, 0, max_length - characters_.size());
  return *this;
}

Text text_before(char pattern, const Text& text) {
  const std::size_t position = text.view().find(pattern);
  if (position == std::string_view::npos) return {};
  return Text(text.view().substr(0, position));
}

Text trim_characters(const Text& text, std::string_view trimmed) {
  const std::string_view characters = text.view();
  const std::size_t first = characters.find_first_not_of(trimmed);
  if (first == std::string_view::npos) return {};
  const std::size_t last = characters.find_last_not_of(trimmed);
  return Text(characters.substr(first, last - first + 1));
}

Text trim_blanks(const Text& text) {
  return trim_characters(text, std::string_view(&blank, 1));
}

Text squeeze_blanks(const Text& text) {
  std::string squeezed;
  for (char character : text.view()) {
    if (character == blank && !squeezed.empty() && squeezed.back() == blank) continue;
    squeezed += character;
  }
  return Text(squeezed);
}

Text upper_case(const Text& text) {
  std::string upper(text.view());
  for (char& character : upper) {
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  }
  return Text(upper);
}

// Each search starts again from the front, so that an occurrence formed across the edge of an
// inserted replacement is replaced too. A replacement that holds the pattern would make that
// search go on for ever; then each occurrence is replaced once, from left to right.
Text replace_all(const Text& pattern, const Text& replacement, const Text& text) {
  if (pattern.empty() || replacement.empty() || text.empty()) return text;
  const std::string_view wanted = pattern.view();
  const bool replacement_holds_pattern = replacement.view().find(wanted) != std::string_view::npos;
  std::string result(text.view());
  std::size_t search_from = 0;
  for (;;) {
    const std::size_t position = result.find(wanted, search_from);
    if (position == std::string::npos) break;
    result.replace(position, wanted.size(), replacement.view());
    if (result.size() > Text::max_length) result.resize(Text::max_length);
    // No occurrence can start before this point: the text in front of POSITION held none.
    search_from = replacement_holds_pattern       ? position + replacement.length()
                  : position + 1 >= wanted.size() ? position + 1 - wanted.size()
                                                  : 0;
  }
  return Text(result);
}

Text int_to_text(std::int16_t number) {
  return Text(std::to_string(number));
}

Text long_to_text(std::int32_t number) {
  return Text(std::to_string(number));
}

std::optional<std::int16_t> text_to_int(const Text& text) {
  std::string_view digits = text.view();
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  // Counted in 32 bits, and stopped once past the range, so that no run of digits overflows.
  std::int32_t magnitude = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    magnitude = magnitude * 10 + (digit - '0');
    if (magnitude > 32768) return std::nullopt;
  }
  const std::int32_t value = negative ? -magnitude : magnitude;
  if (value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

}  // namespace install
