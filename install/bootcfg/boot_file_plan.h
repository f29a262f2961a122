#pragma once

#include "install/control/text.h"

namespace install {

// Modify rewrites the boot files in place after backing them up; Example leaves them and
// writes edited copies beside them.
enum class BootFileMode { modify, example };

// The titles and files of both stages, as the mode selects them.
struct BootFilePlan {
  Text autoexec_title;
  Text autoexec_source;  // the file read
  Text autoexec_target;  // the file written
  Text config_title;
  Text config_source;
  Text config_target;
};

BootFilePlan boot_file_plan(BootFileMode mode);

}  // namespace install
