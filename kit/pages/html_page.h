#pragma once

#include <string>
#include <string_view>

#include "kit/pages/transcript_records.h"

namespace pages {

// The size of one screen cell on the page, in CSS pixels: a picture of the page taken at
// scale 1 shows cell COLUMN,ROW of a screen at these multiples from the screen's corner.
inline constexpr int cell_width_px = 10;
inline constexpr int cell_height_px = 20;

// TEXT (UTF-8) as HTML content or attribute value: &, <, >, " and ' as references; control
// characters, which HTML does not allow, and bytes that are not UTF-8 as U+FFFD.
std::string escape_html(std::string_view text);

// One self-contained page (no scripts, fonts or pictures from elsewhere) of TRANSCRIPT: a
// table of contents, then every screen as its 80x25 cells in their colours with the cursor,
// and between the screens the keys, tones, delays, programs and exit that the run recorded.
std::string render_page(const RecordedTranscript& transcript, std::string_view title);

}  // namespace pages
