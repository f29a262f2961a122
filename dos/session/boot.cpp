#include "dos/session/boot.h"

namespace dos {

namespace {

constexpr const char* interpreter = "C:\\COMMAND.COM";

}  // namespace

// The permanent interpreter, which runs AUTOEXEC.BAT.
Result<BootPlan> boot_plan(const Machine&) {
  return BootPlan{interpreter, "/P", {std::string("COMSPEC=") + interpreter}};
}

}  // namespace dos
