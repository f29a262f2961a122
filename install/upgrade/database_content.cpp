#include "install/upgrade/database_content.h"

#include "install/control/prompts.h"

namespace install {

Text choose_database_content(InstallState& state, Host& host) {
  host.clear_window();
  host.end_line();
  host.write_line(" An empty database will not contain any data or applications.");
  host.end_line();
  host.write(" Do you wish to install an E)mpty Database or S)ample Database > ");
  const std::uint8_t choice = read_upper_key_in(host, KeySet{'E', 'S'});
  host.write_char(choice);
  const Text drive_root = Text(state.source_drive) + ":\\";
  return drive_root + (choice == 'E' ? "EMPTYDB.CMD" : "INSTALL.CMD");
}

}  // namespace install
