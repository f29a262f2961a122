#include "install/sequence/closing_prompt.h"

#include "install/control/file_helpers.h"
#include "install/control/prompts.h"
#include "install/control/screens.h"

namespace install {

Text reboot_command_tail(char dest_drive) {
  return Text("/c") + Text(dest_drive) + ":\\qv\\bin\\warmboot";
}

void closing_prompt(InstallState& state, Host& host, ClosingForm form) {
  show_upper_panel(state, host);
  const char* second_line = form == ClosingForm::reboot
                                ? "   Press Enter to reboot system, Esc to escape..."
                                : "   Press Enter or Esc to continue...";
  for (;;) {
    if (form == ClosingForm::reboot) host.clear_window();
    attention_tone(host);
    host.end_line();
    host.end_line();
    host.write_line(Text("   Please Remove the floppy from Drive ") + Text(state.source_drive) +
                    ": ");
    host.write(second_line);
    state.last_key = static_cast<char>(read_enter_or_esc(host));
    state.install_incomplete = state.last_key == static_cast<char>(key::escape);
    if (state.install_incomplete) break;
    if (volume_label(host, state.source_drive) == Text(no_volume_label)) break;
  }
  host.end_line();

  if (form != ClosingForm::reboot || state.install_incomplete) return;
  const std::string interpreter = host.get_environment("COMSPEC");
  if (interpreter.empty()) return;
  host.run_program(interpreter, reboot_command_tail(state.dest_drive));
}

}  // namespace install
