#include "install/script/script_runner.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "install/control/file_helpers.h"
#include "install/control/prompts.h"
#include "install/control/screen_save.h"
#include "install/control/screens.h"
#include "install/script/script_commands.h"

namespace install {

namespace {

// What one run keeps beside the state.
struct ScriptRun {
  int line_number = 0;  // of the current line, from 1
  bool not_cancelled = true;
  std::optional<ScriptLine> last_started;
};

// One screen line made of PIECES. Written piece by piece, so that long fields are never cut.
void write_line_of(Host& host, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) host.write(piece);
  host.end_line();
}

void write_line_fields(Host& host, const ScriptLine& line) {
  write_line_of(host, {"   O: ", line.operation, " S: ", line.source});
  write_line_of(host, {"   D: ", line.destination, " P: ", line.parameters});
}

bool traces_lines(char debug_mode) {
  return debug_mode == '0' || debug_mode == 'A';
}

bool shows_uncompress(char debug_mode) {
  return debug_mode == '0' || debug_mode == 'A' || debug_mode == 'X';
}

// Asks for the disk labelled LABEL in the source drive until it is there or the operator
// presses Esc; true when it is there.
bool wait_for_disk(InstallState& state, Host& host, ScriptRun& run, const Text& label) {
  if (volume_label(host, state.source_drive) == label) return true;
  for (;;) {
    attention_tone(host);
    show_upper_panel(state, host);
    host.end_line();
    host.end_line();
    write_line_of(host, {"   Disk in drive ", std::string(1, state.source_drive), " is [ ",
                         volume_label(host, state.source_drive), " ]"});
    write_line_of(host, {"   Enter disk labeled [ ", label, " ]"});
    host.write("   Then press Enter to continue, Esc to Quit...");
    const std::uint8_t answer = read_enter_or_esc(host);
    state.last_key = static_cast<char>(answer);
    host.end_line();
    host.end_line();
    if (answer == key::escape) {
      run.not_cancelled = false;
      state.quit = true;
      state.install_incomplete = true;
    }
    show_lower_panel(state, host);
    if (volume_label(host, state.source_drive) == label) return run.not_cancelled;
    if (!run.not_cancelled) return false;
  }
}

void run_load(InstallState& state, Host& host, ScriptRun& run, const ScriptLine& line) {
  if (line.source.empty() || line.destination.empty()) {
    write_line_of(
        host, {"   Error in line ", std::to_string(run.line_number), " of ", state.script_path});
    write_line_fields(host, line);
    state.quit = true;
    return;
  }
  if (!wait_for_disk(state, host, run, line.source)) return;
  state.next_script_pending = true;
  state.script_path = line.destination;
  host.end_line();
  host.end_line();
  host.end_line();
}

void run_copy(InstallState& state, Host& host, const ScriptLine& line) {
  if (copy_file(state, host, line.source, line.destination)) return;
  state.quit = true;
  write_line_of(host, {"   Copy Failed... INSTALL Halting"});
  write_line_of(host, {"   Copy ", line.source, " ", line.destination});
}

void run_change_directory(Host& host, const ScriptLine& line) {
  if (host.change_directory(line.source) != 0) {
    write_line_of(host, {"   Unable to change directory ", line.source});
  }
}

void run_make_directory(Host& host, const ScriptLine& line) {
  if (host.make_directory(line.source) != 0) {
    write_line_of(host, {"   Unable to create directory ", line.source});
  }
}

void run_uncompress(InstallState& state, Host& host, const ScriptLine& line) {
  const std::string tail = uncompress_tail(line, state.dest_drive, state.debug_mode);
  if (shows_uncompress(state.debug_mode)) {
    write_line_of(host, {"   Executing = "});
    write_line_of(host, {"   ", tail});
    state.last_key = static_cast<char>(read_enter_or_esc(host));
  }
  host.run_program(host.get_environment("COMSPEC"), tail);
  const int error = host.last_host_error();
  const std::uint16_t exit_word = host.program_exit_code();
  if (error == 0 && exit_word == 0) return;
  write_line_of(host, {"   Error ", std::to_string(error), ":", std::to_string(exit_word)});
  write_line_of(host, {"   Unable to perform command ", tail});
  state.quit = true;
}

void run_delete(InstallState& state, Host& host, const ScriptLine& line) {
  if (host.delete_file(line.source) == 0) return;
  write_line_of(host, {"   Could not delete file ", line.source});
  write_line_of(host, {"   INSTALL halting..."});
  state.quit = true;
}

// The program's output goes to the screen, which comes back as it was before; the failure
// message is written after that, so that the restored screen does not wipe it out. A program
// that fails (a non-zero exit code word from the interpreter) stops the run as a failed Copy
// does: what follows it in the script may rely on what it did.
void run_execute(InstallState& state, Host& host, const ScriptLine& line) {
  const ScreenSave before = save_screen(host);
  host.run_program(host.get_environment("COMSPEC"), execute_tail(line));
  const bool started = host.last_host_error() == 0;
  const bool succeeded = started && host.program_exit_code() == 0;
  restore_screen(host, before);
  if (succeeded) return;
  if (started) {
    write_line_of(host, {"   Execute Failed... INSTALL Halting"});
  } else {
    write_line_of(host, {"   Unable to perform command ", line.source});
  }
  state.quit = true;
}

void run_line(InstallState& state, Host& host, ScriptRun& run, const ScriptLine& line) {
  switch (command_of(line.operation)) {
    case ScriptCommand::load:
      run_load(state, host, run, line);
      break;
    case ScriptCommand::copy:
      run_copy(state, host, line);
      break;
    case ScriptCommand::change_directory:
      run_change_directory(host, line);
      break;
    case ScriptCommand::make_directory:
      run_make_directory(host, line);
      break;
    case ScriptCommand::uncompress:
      run_uncompress(state, host, line);
      break;
    case ScriptCommand::compress:
      break;  // accepted and echoed; there is nothing to do
    case ScriptCommand::delete_file:
      run_delete(state, host, line);
      break;
    case ScriptCommand::execute:
      run_execute(state, host, line);
      break;
    case ScriptCommand::quit:
      state.quit = true;
      state.install_incomplete = false;
      break;
    case ScriptCommand::unknown:
      write_line_of(host, {"   Invalid Command in Line ", std::to_string(run.line_number)});
      break;
  }
}

// A script that stopped on a failure or ran out of lines without Quit or Load: the last line
// started, or empty fields when none did.
void report_end_of_run(InstallState& state, Host& host, const ScriptRun& run) {
  attention_tone(host);
  write_line_of(host, {"   Error in Line ", std::to_string(run.line_number)});
  write_line_fields(host, run.last_started.value_or(ScriptLine{}));
  state.last_key = static_cast<char>(read_enter_or_esc(host));
  state.quit = true;
  state.script_failed = true;
}

}  // namespace

void run_script(InstallState& state, Host& host, const InstallScript& script) {
  ScriptRun run;
  state.next_script_pending = false;
  show_lower_panel(state, host);
  for (std::size_t index = 0;
       index < script.line_count() && !state.next_script_pending && !state.quit; ++index) {
    const ScriptLine line = script.line(index);
    if (traces_lines(state.debug_mode)) write_line_of(host, {"   Executing O:", line.operation});
    write_line_of(host, {"   ", command_name(command_of(line.operation)), " ", line.source, " ",
                         line.destination});
    ++run.line_number;
    run_line(state, host, run, line);
    run.last_started = line;
  }
  const bool over = !state.install_incomplete || !run.not_cancelled || state.next_script_pending;
  if (!over) report_end_of_run(state, host, run);
}

}  // namespace install
