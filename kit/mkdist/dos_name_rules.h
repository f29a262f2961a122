#pragma once

#include <string_view>

namespace mkdist {

// A name that DOS keeps as it stands: one to eight characters, optionally a dot and one to
// three more, none of them a blank, a dot elsewhere or a character that DOS refuses. A longer
// name would be cut on the machine and no longer be found by the name a script gives.
bool is_short_dos_name(std::string_view name);

// A path of such names separated by "\" (or "/"), without a drive.
bool is_dos_path_of_short_names(std::string_view path);

// A volume label that a Load line can ask for: the loader turns the line into upper case and
// ends its words at blanks, and the label is compared exactly, so only upper case without
// blanks, one to eleven characters, can ever match.
bool is_volume_label_of_load_line(std::string_view label);

}  // namespace mkdist
