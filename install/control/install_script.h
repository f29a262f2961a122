#pragma once

namespace install {

// The install script now loaded. Only a place for it so far: the script loader gives it its
// lines and the script engine reads them.
struct InstallScript {};

}  // namespace install
