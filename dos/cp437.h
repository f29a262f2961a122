#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// The Unicode character that the screen shows for CP437 code CHARACTER, control codes too,
// for the terminal and the transcript.
char32_t cp437_to_unicode(std::uint8_t character);

// The CP437 code of a Unicode character: ASCII as itself, the rest by the glyph table that
// cp437_to_unicode uses. None when code page 437 has no such character.
std::optional<std::uint8_t> unicode_to_cp437(char32_t character);

// DOS console output as UTF-8 for a host terminal: CR, LF, BS, BEL and TAB as themselves (what
// DOS's teletype does with them, the terminal does too), every other byte as its CP437 glyph,
// so that no byte of a program or a file reaches the terminal as a control sequence.
std::string terminal_text(std::string_view bytes);

// Appends CHARACTER encoded as UTF-8.
void append_utf8(std::string& text, char32_t character);

// Decodes the UTF-8 character at POSITION of TEXT and moves POSITION past it. None (POSITION
// unchanged) for a malformed or cut-off sequence.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& position);

}  // namespace dos
