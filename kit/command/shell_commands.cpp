// The internal commands that work with the interpreter itself and with the environment.

#include <cctype>

#include "dos/dos_names.h"
#include "kit/command/command_arguments.h"
#include "kit/command/command_line.h"
#include "kit/command/dir_listing.h"
#include "kit/command/environment.h"
#include "kit/command/internal_commands.h"
#include "kit/command/interpreter.h"
#include "kit/command/messages.h"

namespace shell {
namespace {

// The arguments without the delimiters that stand between the command's name and them.
std::string_view after_delimiters(std::string_view arguments) {
  while (!arguments.empty() && is_delimiter(arguments.front())) arguments.remove_prefix(1);
  return arguments;
}

}  // namespace

int echo_command(Interpreter& interpreter, std::string_view arguments) {
  const std::string_view word = trim_blanks(arguments);
  if (word.empty() && (arguments.empty() || is_blank(arguments.front()))) {
    interpreter.say(interpreter.echo_on() ? "ECHO is on" : "ECHO is off");
    return done;
  }
  if (!arguments.empty() && is_delimiter(arguments.front())) {
    const std::string state = dos::upper_case(word);
    if (state == "ON" || state == "OFF") {
      interpreter.set_echo(state == "ON");
      return done;
    }
  }
  interpreter.say(echo_text(arguments));
  return done;
}

int remark_command(Interpreter&, std::string_view) {
  return done;
}

int set_command(Interpreter& interpreter, std::string_view arguments) {
  const std::string_view text = after_delimiters(arguments);
  if (trim_blanks(text).empty()) {
    for (const std::string& variable : environment_listing()) interpreter.say(variable);
    return done;
  }
  const std::size_t equals = text.find('=');
  const std::string name = dos::upper_case(trim_blanks(text.substr(0, equals)));
  if (equals == std::string_view::npos || name.empty()) {
    interpreter.say(message::syntax_error);
    return failed;
  }
  return interpreter.set_variable(name, text.substr(equals + 1)) ? done : failed;
}

int path_command(Interpreter& interpreter, std::string_view arguments) {
  // "PATH ;" (or "PATH=;") clears the path; the ";" would be lost among the delimiters below.
  std::string_view given = trim_blanks(arguments);
  if (!given.empty() && given.front() == '=') given = trim_blanks(given.substr(1));
  if (given == ";") return interpreter.set_variable("PATH", "") ? done : failed;
  const std::string_view text = trim_blanks(after_delimiters(arguments));
  if (text.empty()) {
    const std::optional<std::string> path = environment_value("PATH");
    interpreter.say(path ? "PATH=" + *path : std::string("No Path"));
    return done;
  }
  return interpreter.set_variable("PATH", dos::upper_case(text)) ? done : failed;
}

int prompt_command(Interpreter& interpreter, std::string_view arguments) {
  return interpreter.set_variable("PROMPT", trim_blanks(after_delimiters(arguments))) ? done
                                                                                      : failed;
}

int clear_screen_command(Interpreter& interpreter, std::string_view) {
  interpreter.output().clear_screen();
  return done;
}

int version_command(Interpreter& interpreter, std::string_view) {
  interpreter.say("");
  interpreter.say(version_text());
  interpreter.say("");
  return done;
}

int volume_command(Interpreter& interpreter, std::string_view arguments) {
  const std::string_view word = trim_blanks(arguments);
  const dos::Machine& machine = interpreter.machine();
  char drive = machine.current_drive();
  if (!word.empty()) {
    if (word.size() != 2 || word[1] != ':') {
      interpreter.say(message::invalid_drive);
      return failed;
    }
    drive = dos::upper_case(word.substr(0, 1))[0];
  }
  if (machine.drive(drive) == nullptr) {
    interpreter.say(message::invalid_drive);
    return failed;
  }
  if (!machine.disk_root(drive)) {
    interpreter.say(std::string("Not ready reading drive ") + drive);
    return failed;
  }
  interpreter.say("");
  interpreter.say(format_volume_line(drive, machine.volume_label(drive)));
  return done;
}

int pause_command(Interpreter& interpreter, std::string_view) {
  interpreter.output().write(message::press_any_key);
  const std::optional<std::uint8_t> key = interpreter.read_key();
  if (key && *key == 0) (void)interpreter.read_key();  // the second code of an extended key
  interpreter.say("");
  return done;
}

int exit_command(Interpreter& interpreter, std::string_view) {
  interpreter.exit_interpreter();
  return done;
}

int goto_command(Interpreter& interpreter, std::string_view arguments) {
  return interpreter.go_to(arguments) ? done : failed;
}

int shift_command(Interpreter& interpreter, std::string_view) {
  interpreter.shift();
  return done;
}

int if_command(Interpreter& interpreter, std::string_view arguments) {
  return interpreter.run_if(arguments);
}

int call_command(Interpreter& interpreter, std::string_view arguments) {
  return interpreter.call(arguments);
}

int for_command(Interpreter& interpreter, std::string_view arguments) {
  return interpreter.run_for(arguments);
}

// LH and LOADHIGH run the program; the machine has no upper memory to load it into, so the
// switches that choose its regions (/L:..., /S) change nothing.
int load_high_command(Interpreter& interpreter, std::string_view arguments) {
  std::string_view rest = after_delimiters(arguments);
  while (!rest.empty() && rest.front() == '/') {
    while (!rest.empty() && !is_blank(rest.front())) rest.remove_prefix(1);
    rest = after_delimiters(rest);
  }
  if (trim_blanks(rest).empty()) {
    interpreter.say(message::required_parameter);
    return failed;
  }
  return interpreter.run_program_line(rest);
}

int code_page_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  if (words.names.size() > 1) {
    interpreter.say(message::too_many_parameters);
    return failed;
  }
  if (words.names.empty()) {
    interpreter.say("Active code page: 437");
    return done;
  }
  if (words.names.front() == "437") return done;
  interpreter.say("Invalid code page");
  return failed;
}

std::string version_text() {
  return "DOS machine Version 6.22";
}

}  // namespace shell
