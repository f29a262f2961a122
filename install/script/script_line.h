#pragma once

#include <optional>

#include "install/control/install_script.h"
#include "install/control/text.h"

namespace install {

// A script file line as the loader treats it: the comment cut off, upper case, blanks
// squeezed and trimmed, one blank appended to end the last word, and the placeholders %S% and
// %D% replaced by SOURCE_DRIVE and DEST_DRIVE with ":\". This is the text the loader echoes.
Text normalise_script_line(const Text& file_line, char source_drive, char dest_drive);

// The words of a normalised line as its fields; none when it holds no word. A line of 255
// characters has no room for the appended blank, so the end of the text ends the last word too.
std::optional<ScriptLine> split_script_line(const Text& normalised);

}  // namespace install
