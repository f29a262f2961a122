// The internal commands that work with directories: CD, MD and RD, all through the machine's
// DOS calls.

#include "dos/errors.h"
#include "dos/files.h"
#include "dos/path.h"
#include "kit/command/command_arguments.h"
#include "kit/command/command_line.h"
#include "kit/command/internal_commands.h"
#include "kit/command/interpreter.h"
#include "kit/command/messages.h"

namespace shell {

int change_directory_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  const dos::Machine& machine = interpreter.machine();
  if (words.names.empty()) {
    interpreter.say(dos::current_directory(machine, machine.current_drive()));
    return done;
  }
  if (!has_one_name(interpreter, words)) return failed;
  const std::string& path = words.names.front();
  const char drive = drive_of(machine, path);
  if (is_drive_only(path)) {
    if (machine.drive(drive) == nullptr || !machine.disk_root(drive)) {
      interpreter.say(error_message(
          machine.drive(drive) ? dos::error::drive_not_ready : dos::error::invalid_drive, drive));
      return failed;
    }
    interpreter.say(dos::current_directory(machine, drive));
    return done;
  }
  // CD changes the directory of the path's drive, never which drive is current.
  const char current = machine.current_drive();
  const dos::Status changed = dos::change_directory(machine, path);
  if (!changed) {
    interpreter.say(directory_error(changed.error(), drive, message::invalid_directory));
    return failed;
  }
  if (machine.current_drive() != current) {
    // The drive was current a moment ago, so putting it back cannot meet a missing drive.
    static_cast<void>(dos::set_current_drive(machine, current));
  }
  return done;
}

int make_directory_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  if (!has_one_name(interpreter, words)) return failed;
  const std::string& path = words.names.front();
  const dos::Status made = dos::make_directory(interpreter.machine(), path);
  if (made) return done;
  interpreter.say(directory_error(made.error(), drive_of(interpreter.machine(), path),
                                  message::unable_to_create_directory));
  return failed;
}

int remove_directory_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  if (!has_one_name(interpreter, words)) return failed;
  const std::string& path = words.names.front();
  const dos::Machine& machine = interpreter.machine();
  const int error = dos::remove_directory(machine, path).error();
  if (error == dos::error::none) return done;
  if (error == dos::error::current_directory) {
    dos::Result<std::string> full = dos::full_dos_path(machine, path);
    interpreter.say("Attempt to remove current directory - " + (full ? *full : path));
  } else {
    interpreter.say(
        directory_error(error, drive_of(machine, path), message::invalid_path_or_not_empty));
  }
  return failed;
}

}  // namespace shell
