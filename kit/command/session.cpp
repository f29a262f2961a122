#include "kit/command/session.h"

#include <cstdio>
#include <memory>

#include "dos/console/console.h"
#include "dos/program.h"
#include "kit/command/environment.h"
#include "kit/command/internal_commands.h"
#include "kit/command/interpreter.h"
#include "kit/command/line_editor.h"
#include "kit/command/messages.h"
#include "kit/warmboot/restart.h"

namespace shell {
namespace {

constexpr std::string_view autoexec_path = "C:\\AUTOEXEC.BAT";

void report_invalid_switches(Interpreter& interpreter, const Invocation& invocation) {
  for (const std::string& given : invocation.invalid_switches) {
    interpreter.say(std::string(message::invalid_switch) + given);
  }
}

// The room of the environment. The machine's first interpreter has the whole block that /E:n
// gives it. Another takes its environment from the program that started it, which on this
// machine may also hold the host's own variables: it has the /E:n bytes beyond what it
// inherits, so that what it can set does not depend on those.
void size_environment(Interpreter& interpreter, const Invocation& invocation) {
  interpreter.set_environment_capacity(invocation.boot ? invocation.environment_bytes
                                                       : environment_bytes(environment_listing()) +
                                                             invocation.environment_bytes);
}

// What a start of the machine does for the interpreter: every drive back at its root, the
// first fixed drive current, a DOS environment, then AUTOEXEC.BAT. False, after saying why, when
// the machine's state could not be stored: then the machine has not started.
bool boot(const dos::Machine& machine, Interpreter& interpreter, const Invocation& invocation) {
  const dos::Status started = machine.update_state(reboot::start_afresh);
  if (!started) {
    interpreter.say(reboot::state_failure_message("start", machine.directory(), started.error()));
    return false;
  }
  start_dos_environment();
  size_environment(interpreter, invocation);
  if (file_exists(machine, autoexec_path)) {
    interpreter.run_batch(autoexec_path, autoexec_path, "");
  }
  return true;
}

int run_command(const dos::Machine& machine, const Invocation& invocation) {
  HostOutput output;
  HostKeys keys;
  Interpreter interpreter(machine, Streams{&output, &keys, {}},
                          [&machine](std::string_view program, std::string_view tail,
                                     const dos::StandardStreams& streams) {
                            return dos::run_program(machine, program, tail, streams);
                          });
  report_invalid_switches(interpreter, invocation);
  size_environment(interpreter, invocation);
  if (invocation.boot && !boot(machine, interpreter, invocation)) return 1;
  interpreter.run_line(*invocation.command);
  return interpreter.status();
}

// Reads one line at the prompt with the DOS line editing.
std::string read_line(dos::Console& console, const std::string& previous) {
  LineEditor editor(previous, console.screen().cursor_column());
  while (!editor.finished()) {
    EditKey key{console.read_key(), 0};
    if (key.code == 0) key.scan = console.read_key();
    console.screen().write(editor.press(key));
  }
  return editor.line();
}

int run_prompt(const dos::Machine& machine, const Invocation& invocation) {
  if (machine.settings().drives.empty()) {
    std::fprintf(stderr, "The DOS machine in %s has no drives (see its machine.ini)\n",
                 machine.directory().c_str());
    return 1;
  }
  dos::Result<std::unique_ptr<dos::Console>> started = dos::Console::start(machine);
  if (!started) return 1;  // the console has said why
  dos::Console& console = **started;
  ScreenOutput output(console.screen());
  ConsoleKeys keys(console);
  Interpreter interpreter(machine, Streams{&output, &keys, {}},
                          [&console](std::string_view program, std::string_view tail,
                                     const dos::StandardStreams& streams) {
                            return console.run_program(program, tail, streams);
                          });
  report_invalid_switches(interpreter, invocation);
  size_environment(interpreter, invocation);
  const EnvironmentSnapshot start_environment = take_environment_snapshot();
  unsigned restarts = machine.state().restarts;
  if (invocation.boot && !boot(machine, interpreter, invocation)) {
    console.finish(1);
    return 1;
  }
  if (invocation.command) interpreter.run_line(*invocation.command);

  std::string previous;
  bool after_command = invocation.boot || invocation.command.has_value();
  while (!interpreter.exit_requested()) {
    // A restart of the machine from its permanent interpreter starts it again from the top.
    if (invocation.boot && machine.state().restarts != restarts) {
      restarts = machine.state().restarts;
      restore_environment(start_environment);
      output.clear_screen();
      if (!boot(machine, interpreter, invocation)) {
        console.finish(1);
        return 1;
      }
      after_command = true;
      continue;
    }
    if (interpreter.echo_on()) {
      if (after_command) output.write("\r\n");
      output.write(interpreter.prompt());
    }
    const std::string line = read_line(console, previous);
    if (!line.empty()) previous = line;
    interpreter.run_line(line);
    after_command = !trim_blanks(line).empty();
  }
  console.finish(0);
  return 0;
}

}  // namespace

int run_session(const dos::Machine& machine, const Invocation& invocation) {
  if (invocation.command && !invocation.stay) return run_command(machine, invocation);
  return run_prompt(machine, invocation);
}

}  // namespace shell
