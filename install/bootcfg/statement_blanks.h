#pragma once

#include "install/control/text.h"

namespace install {

// The interpreter and the boot read a tab in AUTOEXEC.BAT and CONFIG.SYS as a blank, so the
// rewrites judge their statements the same way. Script lines keep the plain blank only.

Text tabs_as_blanks(const Text& text);
// Leading and trailing blanks and tabs removed; those inside stay as they are.
Text trim_statement_blanks(const Text& text);

}  // namespace install
