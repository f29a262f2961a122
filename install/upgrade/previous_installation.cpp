#include "install/upgrade/previous_installation.h"

#include "install/control/prompts.h"
#include "install/upgrade/application_check.h"
#include "install/upgrade/database_content.h"
#include "install/upgrade/database_environment.h"
#include "install/upgrade/environment_screens.h"

namespace install {

namespace {

constexpr unsigned cancel_notice_ms = 2000;

// An earlier installation leaves both files in <d>:\QV. Presence is enough: a read-only
// marker is still an installation whose data a reinstallation would replace.
bool earlier_installation_found(const InstallState& state, Host& host) {
  const Text qv = Text(state.dest_drive) + ":\\QV\\";
  return host.file_present(qv + "DVN.DAT") && host.file_present(qv + "VERS.DAT");
}

// The warning about reinstalling over live data, in four screens, ending at the question.
void show_upgrade_or_reinstall_question(const InstallState& state, Host& host) {
  const Text& title = state.product_title;
  host.clear_window();
  attention_tone(host);
  host.end_line();
  host.write_line("   The INSTALL process has detected a previous version of ");
  host.write_line(Text("   ") + title + " installed on this machine.");
  press_enter_pause(host);

  host.clear_window();
  host.end_line();
  host.write_line("   You have the option of having the INSTALL process UPGRADE");
  host.write_line(Text("   or REINSTALL ") + title + ".  UPGRADING installs the new");
  host.write_line("   versions of the programs in the appropriate directories,");
  press_enter_pause(host);

  host.clear_window();
  host.end_line();
  host.write_line("   while REINSTALLING will replace both programs AND DATA!");
  host.write_line("   If you have EXISTING DATA you wish to retain, DO NOT");
  host.write_line("   SELECT REINSTALL!");
  press_enter_pause(host);

  host.clear_window();
  attention_tone(host);
  host.end_line();
  host.write_line("   If you are not sure, you should consult your manual or");
  host.write_line("   VAR before continuing.  Most previously installed sites");
  host.write_line("   will select UPGRADE, not REINSTALL.");
  host.end_line();
  host.end_line();
  host.write("   Do you wish to U)grade or R)einstall (Esc-Quit)  ? > ");
}

void cancel_by_operator(InstallState& state, Host& host) {
  state.quit = true;
  host.clear_window();
  attention_tone(host);
  host.end_line();
  host.write_line("   Install Cancelled by Operator...");
  host.end_line();
  host.delay(cancel_notice_ms);
}

// The upgrade goes on to the application check only when the earlier installation's database
// environment is set and points at the destination drive.
void upgrade(InstallState& state, Host& host) {
  const Text dbpath = host.get_environment("DBPATH");
  const Text informixdir = host.get_environment("INFORMIXDIR");
  switch (judge_database_environment(dbpath, informixdir, state.dest_drive)) {
    case EnvironmentVerdict::variables_missing:
      show_environment_help(state, host, dbpath, informixdir);
      return;
    case EnvironmentVerdict::unrecognizable:
      show_unrecognizable_dbpath(state, host, upper_case(dbpath));
      return;
    case EnvironmentVerdict::other_drive:
      show_dbpath_drive_mismatch(state, host, upper_case(dbpath));
      return;
    case EnvironmentVerdict::fits:
      run_application_check(state, host);
      return;
  }
}

}  // namespace

void assess_previous_installation(InstallState& state, Host& host) {
  if (!earlier_installation_found(state, host)) {
    host.clear_window();
    state.script_path = choose_database_content(state, host);
    return;
  }
  show_upgrade_or_reinstall_question(state, host);
  const std::uint8_t choice = read_upper_key_in(host, KeySet{'U', 'R', key::escape});
  if (choice == key::escape) {
    cancel_by_operator(state, host);
    return;
  }
  host.write_char(choice);
  if (choice == 'R') {
    // A reinstallation is a fresh installation over the old one.
    state.script_path = choose_database_content(state, host);
    return;
  }
  upgrade(state, host);
}

}  // namespace install
