/*
 * Turns the chosen mode into the fixed titles and the source and target paths that both boot file
 * stages work from.
 */
#include "install/bootcfg/boot_file_plan.h"

namespace install {

BootFilePlan boot_file_plan(BootFileMode mode) {
  if (mode == BootFileMode::modify) {
    // The source is the .QV copy each stage makes first, so the rewrite reads the backup while
    // replacing the boot file.
    return BootFilePlan{
        .autoexec_title = "Modifying AUTOEXEC.BAT",
        .autoexec_source = "C:\\AUTOEXEC.QV",
        .autoexec_target = "C:\\AUTOEXEC.BAT",
        .config_title = "Modifying CONFIG.SYS",
        .config_source = "C:\\CONFIG.QV",
        .config_target = "C:\\CONFIG.SYS",
    };
  }
  // Here the paths swap: the boot file is only read, and the edited text replaces the .QV copy the
  // stage has just made.
  return BootFilePlan{
      .autoexec_title = "Creating AUTOEXEC.QV",
      .autoexec_source = "C:\\AUTOEXEC.BAT",
      .autoexec_target = "C:\\AUTOEXEC.QV",
      .config_title = "Creating CONFIG.QV",
      .config_source = "C:\\CONFIG.SYS",
      .config_target = "C:\\CONFIG.QV",
  };
}

}  // namespace install
