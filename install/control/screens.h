#pragma once

#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// What follows the product title in the title bar.
inline constexpr const char* maker_notice = "Copyright (C) DVN";

// Whether draw_frame blanks the inside of the frame.
enum class Clear { no, yes };

// Writes TEXT into consecutive cells of the screen memory from (COLUMN, ROW), counted from 1,
// in FOREGROUND on BACKGROUND. The cursor does not move and nothing scrolls: text that passes
// column 80 goes on in the next row, and what passes the last cell of the screen is dropped.
void put_text_at(const InstallState& state, Host& host, int column, int row, const Text& text,
                 int foreground, int background);

// A double-line frame drawn straight into the screen memory; then the text window becomes its
// inside, in TEXT_COLOUR on BACKGROUND, blanked when CLEAR says so.
void draw_frame(const InstallState& state, Host& host, int left, int top, int right, int bottom,
                int background, int frame_colour, int text_colour, Clear clear);

// The title bar with product title, maker's notice and version over the shaded background.
void draw_title_screen(const InstallState& state, Host& host);

// The upper panel empty and active, the lower one dimmed (blanked once after a title screen).
void show_upper_panel(InstallState& state, Host& host);
// The lower panel empty and active; the upper one keeps its text under a dimmed frame.
void show_lower_panel(InstallState& state, Host& host);
// Colours, title screen and an empty upper panel, with the lower panel to be blanked.
void show_banner(InstallState& state, Host& host);

}  // namespace install
