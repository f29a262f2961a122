// BREAK and VERIFY: the two ON/OFF switches that DOS keeps for the whole machine.
//
// Each switch is the host environment variable DOS_BREAK or DOS_VERIFY, "ON" or "OFF" (unset,
// or anything else, is off). Programs that the interpreter starts, a second interpreter among
// them, inherit it, as every program on DOS sees the one state. Neither is a DOS variable: SET
// does not list them and they take no environment space. The boot starts the shell with
// DOS_BREAK=ON when CONFIG.SYS says BREAK=ON.

#include <string>

#include "dos/dos_names.h"
#include "kit/command/command_arguments.h"
#include "kit/command/environment.h"
#include "kit/command/internal_commands.h"
#include "kit/command/interpreter.h"

namespace shell {
namespace {

// Shows the switch held in VARIABLE as "NAME is on", or sets it from ON or OFF.
int switch_command(Interpreter& interpreter, std::string_view arguments, std::string_view name,
                   std::string_view variable) {
  const Words words = take_words(arguments);
  if (!switches_allowed(interpreter, words, {})) return failed;
  if (words.names.empty()) {
    const bool on = dos::upper_case(environment_value(variable).value_or("")) == "ON";
    interpreter.say(std::string(name) + (on ? " is on" : " is off"));
    return done;
  }
  const std::string state = dos::upper_case(words.names.front());
  if (words.names.size() > 1 || (state != "ON" && state != "OFF")) {
    interpreter.say("Must specify ON or OFF");
    return failed;
  }
  set_environment_value(variable, state);
  return done;
}

}  // namespace

int break_command(Interpreter& interpreter, std::string_view arguments) {
  return switch_command(interpreter, arguments, "BREAK", "DOS_BREAK");
}

int verify_command(Interpreter& interpreter, std::string_view arguments) {
  return switch_command(interpreter, arguments, "VERIFY", "DOS_VERIFY");
}

}  // namespace shell
