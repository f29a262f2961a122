#include "dos/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace dos {
namespace {

TEST(Cp437, GlyphsOfTheScreen) {
  struct Glyph {
    std::uint8_t code;
    char32_t unicode;
  };
  for (const Glyph& glyph :
       {Glyph{'A', U'A'}, Glyph{0, U' '}, Glyph{1, U'\u263A'}, Glyph{16, U'\u25BA'},
        Glyph{127, U'\u2302'}, Glyph{130, U'\u00E9'}, Glyph{176, U'\u2591'}, Glyph{178, U'\u2593'},
        Glyph{179, U'\u2502'}, Glyph{186, U'\u2551'}, Glyph{188, U'\u255D'}, Glyph{196, U'\u2500'},
        Glyph{201, U'\u2554'}, Glyph{205, U'\u2550'}, Glyph{218, U'\u250C'}, Glyph{225, U'\u00DF'},
        Glyph{255, U'\u00A0'}}) {
    EXPECT_EQ(cp437_to_unicode(glyph.code), glyph.unicode) << int(glyph.code);
  }
}

TEST(Cp437, EveryGlyphButTheBlankMapsBack) {
  for (int code = 1; code < 256; ++code) {
    const auto character = static_cast<std::uint8_t>(code);
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(character)), character) << code;
  }
  EXPECT_EQ(unicode_to_cp437(U'\t'), 9);
  EXPECT_EQ(unicode_to_cp437(U'\u20AC'), std::nullopt);  // the euro sign came later
}

TEST(Cp437, Utf8RoundTrip) {
  for (char32_t character : {U'a', U'\u00E9', U'\u2593', U'\U0001F600'}) {
    std::string text;
    append_utf8(text, character);
    std::size_t position = 0;
    EXPECT_EQ(decode_utf8(text, position), character);
    EXPECT_EQ(position, text.size());
  }
  EXPECT_EQ(std::string("\xE2\x96\x93"), [] {
    std::string text;
    append_utf8(text, U'\u2593');
    return text;
  }());
}

TEST(Cp437, MalformedUtf8IsRefused) {
  for (std::string_view text : {"\xE2\x96", "\xC3(", "\xC0\xAF", "\xED\xA0\x80", "\xFF"}) {
    std::size_t position = 0;
    EXPECT_EQ(decode_utf8(text, position), std::nullopt) << text;
    EXPECT_EQ(position, 0U);
  }
}

}  // namespace
}  // namespace dos

namespace dos {
namespace {

TEST(Cp437TerminalText, ControlBytesBecomeGlyphsButTheTeletypeOnes) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  for (const Case& shown : {
           Case{"plain", "plain"},
           Case{"\r\n\b\a\t", "\r\n\b\a\t"},
           Case{"\x1b[2J", "\u2190[2J"},
           Case{std::string("\0\x01\x7f", 3), "\u0020\u263A\u2302"},
           Case{"\x9b\xb2", "\u00A2\u2593"},  // 8-bit bytes are CP437 too, never C1 controls
       }) {
    EXPECT_EQ(terminal_text(shown.bytes), shown.text) << shown.text;
  }
}

}  // namespace
}  // namespace dos
