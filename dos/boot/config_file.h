#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_names.h"

namespace dos::boot {

// The commands a CONFIG.SYS line can hold. Settings the machine has no use for (BUFFERS=,
// DOS=, STACKS= ...) are known, so that they are accepted, and have no effect.
enum class Command {
  shell,  // SHELL= and SHELLHIGH=
  files,
  break_setting,  // BREAK=
  device,         // DEVICE= and DEVICEHIGH=
  install,        // INSTALL= and INSTALLHIGH=
  set,
  include,       // INCLUDE=: the statements of another block
  menu_item,     // MENUITEM=
  menu_default,  // MENUDEFAULT=
  menu_colour,   // MENUCOLOR=
  accepted,      // known and without effect here
  unrecognized,
};

// One statement of CONFIG.SYS: its line, the block it belongs to and what it says.
struct Statement {
  int line_number = 0;
  std::string block;  // upper case; empty before the first block header
  Command command = Command::accepted;
  std::string keyword;  // as written
  std::string value;    // after the "=" (or the blank), leading blanks dropped
};

// CONFIG.SYS read into statements. Blank lines, REM and ";" lines and block headers leave none.
struct ConfigFile {
  std::vector<Statement> statements;
  std::vector<std::string> blocks;  // the names of the block headers, upper case, in file order

  bool has_block(std::string_view name) const;
};

// Reads the bytes of CONFIG.SYS; any bytes give a ConfigFile.
ConfigFile read_config_file(std::string_view bytes);

// Names in CONFIG.SYS are folded as DOS folds every name.
using dos::upper_case;
// TEXT without leading and trailing blanks.
std::string_view trimmed(std::string_view text);

}  // namespace dos::boot
