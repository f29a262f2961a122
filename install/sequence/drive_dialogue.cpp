#include "install/sequence/drive_dialogue.h"

#include "install/bootcfg/autoexec_rewrite.h"
#include "install/control/halt.h"
#include "install/control/prompts.h"
#include "install/sequence/command_options.h"

namespace install {

namespace {

KeySet source_keys() {
  return KeySet{key::escape, 'A', 'B', 'a', 'b'};
}

KeySet destination_keys() {
  KeySet keys{key::escape};
  return keys.add_range('C', 'Z').add_range('c', 'z');
}

KeySet confirmation_keys() {
  return KeySet{key::escape, 'N', 'Y', 'n', 'y'};
}

// One pass of the dialogue; true when the operator wants to choose the drives again.
bool ask_drives(InstallState& state, Host& host) {
  state.quit = false;
  host.clear_window();
  host.end_line();

  host.write("   Enter Source Drive (A or B), Esc to Quit    -> ");
  const std::uint8_t source = upper_key(read_key_in(host, source_keys()));
  state.source_drive = check_drive_answer(state, host, source);
  echo_drive_answer(host, source);
  if (state.quit) return false;

  host.write("   Enter Destination Drive (C..Z), Esc to Quit -> ");
  const std::uint8_t destination = upper_key(read_key_in(host, destination_keys()));
  state.dest_drive = check_drive_answer(state, host, destination);
  echo_drive_answer(host, destination);
  if (state.quit) return false;

  host.write(Text("   Install from ") + Text(state.source_drive) + ": to " +
             Text(state.dest_drive) + ": (Y/N, Esc Quits) -> ");
  state.last_key = static_cast<char>(upper_key(read_key_in(host, confirmation_keys())));
  host.write_char(static_cast<std::uint8_t>(state.last_key));
  host.end_line();
  if (state.last_key == 'N') return true;
  if (state.last_key == static_cast<char>(key::escape)) {
    state.quit = true;
    host.end_line();
    host.end_line();
  }
  return false;
}

}  // namespace

char check_drive_answer(InstallState& state, Host& host, std::uint8_t key) {
  if (key == key::escape) {
    host.end_line();
    host.end_line();
    host.write_line("   Operation Cancelled By Operator");
    state.quit = true;
  }
  return static_cast<char>(key);
}

void echo_drive_answer(Host& host, std::uint8_t key) {
  if (key != key::escape) host.write_char(key);
  host.end_line();
  host.end_line();
}

Text preset_script_path(char source_drive, bool upgrade) {
  return Text(source_drive) + ":\\" + (upgrade ? "UPGRADE.CMD" : "INSTALL.CMD");
}

void select_drives_and_options(InstallState& state, Host& host) {
  while (ask_drives(state, host)) {
  }
  if (state.quit) return;

  const CommandOptions options = judge_options(command_parameters(host));
  if (options.upgrade) state.upgrade = true;
  if (options.debug_mode) state.debug_mode = *options.debug_mode;
  if (options.invalid) halt_install(state, host, 1, Text("Invalid Option ") + *options.invalid);

  state.script_path = preset_script_path(state.source_drive, state.upgrade);
  state.path_additions = path_additions_for(state.dest_drive);
}

}  // namespace install
