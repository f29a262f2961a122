#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "install/bootcfg/boot_file_plan.h"
#include "install/bootcfg/boot_text_files.h"
#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// The size of each buffer through which a boot file is read or written.
inline constexpr std::size_t boot_file_buffer_bytes = 16384;

// The two buffers of the editor, one for the file read and one for the file written.
struct BootFileBuffers {
  HeapBlock read;
  HeapBlock write;
};

// Whether the AUTOEXEC.BAT file NAME may be rewritten: it can be opened and read whole
// (through a buffer of its own) and its block markers are in order.
bool verify_config_block(Host& host, const Text& name);

// The last warning that a rewrite showed in the lower panel, and how many progress lines
// followed it there.
struct PanelWarning {
  std::vector<Text> lines;
  std::size_t lines_after = 0;
};

// The new AUTOEXEC.BAT from SOURCE into TARGET, progress in the lower panel; TARGET_NAME is
// named in the PATH warning, which the result holds. Stops reading once a write has failed; a
// file that could not be read whole is not finished (the caller drops it).
PanelWarning rewrite_autoexec(const InstallState& state, Host& host, BootFileReader& source,
                              BootFileWriter& target, const Text& target_name);

// Shows WARNING again when it and the LINES_TO_COME would not all be in view in the panel
// (the host's window), so that the operator can read it while the stage waits after them.
void keep_warning_in_view(Host& host, const PanelWarning& warning, std::size_t lines_to_come);
// The new CONFIG.SYS from SOURCE into TARGET, progress in the lower panel; stops and does not
// finish as the AUTOEXEC.BAT rewrite does.
void rewrite_config_sys(Host& host, BootFileReader& source, BootFileWriter& target);

// The notice of a stage that could not be carried out, and the wait for any key after it.
void show_stage_notice(Host& host, const Text& heading, const Text& failure);

// Backs up and rewrites AUTOEXEC.BAT; each failure shows its notice and ends the stage.
void run_autoexec_stage(InstallState& state, Host& host, const BootFilePlan& plan,
                        BootFileBuffers& buffers);
// Backs up and rewrites CONFIG.SYS; the closing "Done" line is the caller's.
void run_config_sys_stage(InstallState& state, Host& host, const BootFilePlan& plan,
                          BootFileBuffers& buffers);

}  // namespace install
