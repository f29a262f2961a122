#include "install/upgrade/application_check.h"

#include "install/control/halt.h"
#include "install/control/prompts.h"

namespace install {

namespace {

constexpr int halt_exit_code = 1;
// swap_spawn hands the program the installer's own environment.
constexpr int own_environment = 0;

Text error_message(int code, const Text& what) {
  return Text("Error ") + int_to_text(static_cast<std::int16_t>(code)) + " " + what;
}

Text upgrade_script(const InstallState& state) {
  return Text(state.source_drive) + ":\\" + "UPGRADE.CMD";
}

// A result file left behind by a run that a halt ended would be read as this run's result
// when the batch writes none; only a file that is not there at all needs no deleting.
void delete_stale_result(InstallState& state, Host& host) {
  const int error = host.delete_file(Text(state.dest_drive) + ":\\QV\\TBLSCAN.DAT");
  if (error == 0 || error == dos_error::file_not_found || error == dos_error::path_not_found) {
    return;
  }
  halt_install(state, host, halt_exit_code, error_message(error, "deleting TBLSCAN.DAT"));
}

// The operator is told about the site's applications and chooses; C goes on with the upgrade.
void ask_quit_or_continue(InstallState& state, Host& host) {
  attention_tone(host);
  host.clear_window();
  host.end_line();
  host.write_line("   Install has detected that you have applications not");
  host.write_line(Text("   originally distributed with standard versions of ") +
                  state.product_title);
  host.write_line("   Please contact your VAR for further instructions.");
  press_enter_pause(host);
  host.clear_window();
  host.end_line();
  host.write_line("   You may continue if you have received instructions for");
  host.write_line("   and upgrading these applications.");
  host.write_line("   ");
  host.write("   Do you wish to Q)uit or C)ontinue ? > ");
  const std::uint8_t choice = read_upper_key_in(host, KeySet{'Q', 'C', key::escape});
  if (choice == 'C') {
    state.script_path = upgrade_script(state);
  } else {
    state.quit = true;
  }
}

}  // namespace

bool is_check_passed(const Text& first_line) {
  return upper_case(trim_blanks(first_line)) == Text("OK");
}

void run_application_check(InstallState& state, Host& host) {
  const Text source(state.source_drive);
  const Text dest(state.dest_drive);
  const Text comspec = host.get_environment("COMSPEC");

  host.clear_window();
  host.end_line();
  host.write_line("   Uncompressing Check Applications Utility");
  host.run_program(comspec, Text("/c") + source + ":\\pkunzip -o " + source + ":\\tblscan.dvn " +
                                dest + ":\\QV > nul");
  if (host.last_host_error() != 0) {
    halt_install(state, host, halt_exit_code,
                 error_message(host.last_host_error(), "Uncompressing TBLSCAN"));
  }
  delete_stale_result(state, host);

  host.clear_window();
  host.end_line();
  host.write_line("   Running Check Applications Utility");
  host.end_line();
  host.write("   ");
  const Text previous_drive(Text(host.current_directory()).view().substr(0, 1));
  host.run_program(comspec, Text("/c") + dest + ":");
  host.swap_interrupt_vectors();
  host.swap_spawn(comspec, Text("/c") + dest + ":\\QV\\tblscanb.bat > nul", own_environment);
  host.swap_interrupt_vectors();
  host.run_program(comspec, Text("/c") + previous_drive + ":");

  host.clear_window();
  host.end_line();
  host.write_line("   Analyzing Results...");
  host.end_line();
  if (host.last_host_error() != 0) {
    halt_install(state, host, halt_exit_code,
                 error_message(host.last_host_error(), "Checking Applications"));
  }

  if (read_application_check_result(state, host)) {
    ask_quit_or_continue(state, host);
  } else {
    state.script_path = upgrade_script(state);
  }
  delete_check_files(state, host, "tblscan*.*");
}

bool read_application_check_result(InstallState& state, Host& host) {
  const OpenedFile result =
      host.open_file(Text(state.dest_drive) + ":\\qv\\tblscan.dat", FileAccess::read);
  if (!result.ok()) {
    halt_install(state, host, halt_exit_code, error_message(result.error, "reading TBLSCAN.DAT"));
  }
  const Text first_line = host.read_line(result.handle).value_or(std::string());
  host.close_file(result.handle);
  return !is_check_passed(first_line);
}

void delete_check_files(const InstallState& state, Host& host, const Text& pattern) {
  host.run_program(host.get_environment("COMSPEC"),
                   Text("/cdel ") + Text(state.dest_drive) + ":\\qv\\" + pattern + " > nul ");
}

}  // namespace install
