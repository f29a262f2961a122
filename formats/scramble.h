#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The rotation that scrambles the lines of DVN.DAT and CUST.DAT on the distribution disks. The
// distribution builder scrambles with it and the installer unscrambles with it.
namespace formats::scramble {

// Each byte of a scrambled line is its plain byte with its eight bits turned left by this many
// places. One place keeps every printable character (32 to 126) clear of CR, LF and Ctrl-Z, so
// that a scrambled line still reads as one text line.
inline constexpr unsigned rotation_bits = 1;

constexpr std::uint8_t rotate_left(std::uint8_t byte, unsigned bits) {
  bits %= 8;
  if (bits == 0) return byte;
  return static_cast<std::uint8_t>((byte << bits) | (byte >> (8 - bits)));
}

constexpr std::uint8_t scramble_byte(std::uint8_t plain) {
  return rotate_left(plain, rotation_bits);
}

constexpr std::uint8_t unscramble_byte(std::uint8_t scrambled) {
  return rotate_left(scrambled, 8 - rotation_bits);
}

// A line of text as a distribution disk stores it: every byte scrambled.
inline std::string scramble_line(std::string_view plain) {
  std::string stored;
  for (char character : plain) {
    stored += static_cast<char>(scramble_byte(static_cast<std::uint8_t>(character)));
  }
  return stored;
}

// Whether PLAIN, once scrambled, would end the line or the file that holds it when the
// installer reads it as text: such a byte cannot be put on a distribution disk.
constexpr bool scrambles_to_line_end(std::uint8_t plain) {
  const std::uint8_t stored = scramble_byte(plain);
  return stored == 10 || stored == 13 || stored == 26;
}

}  // namespace formats::scramble
