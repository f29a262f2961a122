#pragma once

#include <array>
#include <cstdint>

#include "install/control/install_script.h"
#include "install/control/screen_save.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// Everything the installer's steps share for the whole run: drives, script, flags, debug
// letter, product title and version, screen colours and the operator's saved screen. Every
// step reads and writes it directly; nothing in it is written to disk.
struct InstallState {
  InstallScript script;                // the install script now loaded
  Text script_path;                    // the script to load next
  bool upgrade = false;                // the /U option was given
  bool clear_lower_panel = false;      // the next show_upper_panel also blanks the lower panel
  bool quit = false;                   // the current phase is to stop
  bool install_incomplete = true;      // no script has ended through its Quit command
  bool reboot_needed = false;          // the boot files were modified
  bool next_script_pending = false;    // a Load command ended the script run
  bool script_failed = false;          // a script run stopped on a failure or ran out of lines
  char debug_mode = ' ';               // the letter of the /D option
  char last_key = 0;                   // the key last read at a prompt
  char source_drive = 0;               // A or B
  char dest_drive = 0;                 // C to Z
  std::array<Text, 4> customer_lines;  // CUST.DAT, unscrambled
  Text path_additions;                 // what the PATH statement of AUTOEXEC.BAT gets appended
  Text product_title;
  Text product_detail;
  Text version_label;
  int background_colour = 1;
  int frame_colour = 15;
  int pattern_colour = 3;
  int text_colour = 14;
  std::uint16_t video_segment = 0xB800;  // where the screen's cells lie
  ScreenSave saved_screen;               // the operator's screen before the installer drew
};

// The values that the run starts with; the screen segment comes from the video mode.
void init_install_state(InstallState& state, Host& host);

// The installer's exit status at its end: 1 when a script failed, so that a batch file that
// runs INSTALL can tell; the operator's own stops (Esc, a refused upgrade) end with 0.
int exit_status_of(const InstallState& state);

}  // namespace install
