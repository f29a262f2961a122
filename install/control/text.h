#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace install {

// An installer text: a counted string of 0 to 255 characters of code page 437, kept as bytes
// and never passed through a locale. Whatever would make it longer is cut off at 255.
class Text {
 public:
  static constexpr std::size_t max_length = 255;

  Text() = default;
  Text(std::string_view characters);  // NOLINT: texts are written as literals everywhere
  Text(const char* characters) : Text(std::string_view(characters)) {}         // NOLINT
  Text(const std::string& characters) : Text(std::string_view(characters)) {}  // NOLINT
  explicit Text(char character) : characters_(1, character) {}

  std::size_t length() const { return characters_.size(); }
  bool empty() const { return characters_.empty(); }
  // The character at INDEX, from 0, as its CP437 code.
  std::uint8_t code_at(std::size_t index) const {
    return static_cast<std::uint8_t>(characters_[index]);
  }
  char operator[](std::size_t index) const { return characters_[index]; }
  std::string_view view() const { return characters_; }
  operator std::string_view() const { return characters_; }  // NOLINT: for host services
  const std::string& bytes() const { return characters_; }

  Text& operator+=(const Text& more);
  friend Text operator+(Text left, const Text& right) { return left += right; }
  bool operator==(const Text&) const = default;
  std::strong_ordering operator<=>(const Text&) const = default;

 private:
  std::string characters_;
};

// The part of TEXT before the first PATTERN; empty when PATTERN is missing or comes first.
Text text_before(char pattern, const Text& text);
// TEXT without the leading and trailing characters that are among TRIMMED.
Text trim_characters(const Text& text, std::string_view trimmed);
Text trim_blanks(const Text& text);     // leading and trailing blanks (code 32 only) removed
Text squeeze_blanks(const Text& text);  // each run of blanks becomes one blank
Text upper_case(const Text& text);      // a to z only; CP437 letters above 127 stay
// Every PATTERN in TEXT replaced by REPLACEMENT; TEXT unchanged when any of the three is empty.
Text replace_all(const Text& pattern, const Text& replacement, const Text& text);
Text int_to_text(std::int16_t number);
Text long_to_text(std::int32_t number);  // "1703936", "-1"
// An optional sign followed by decimal digits and nothing else, within -32768 to 32767;
// anything else (empty, blanks, "50,0", out of range) is none.
std::optional<std::int16_t> text_to_int(const Text& text);

}  // namespace install
