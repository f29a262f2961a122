// MOVE: files into a directory or to a new name, a directory to a new name; across drives by
// copying and then deleting.

#include <string>
#include <vector>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/files.h"
#include "dos/path.h"
#include "dos/replacement.h"
#include "dos/search.h"
#include "kit/command/command_arguments.h"
#include "kit/command/dos_names.h"
#include "kit/command/internal_commands.h"
#include "kit/command/interpreter.h"
#include "kit/command/messages.h"
#include "kit/command/operands.h"

namespace shell {
namespace {

enum class Answer { yes, no, all };

// "Overwrite X (Yes/No/All)?" answered by Y, N or A; no more keys is No.
Answer ask_overwrite(Interpreter& interpreter, std::string_view target) {
  interpreter.output().write("Overwrite " + std::string(target) + " (Yes/No/All)?");
  const std::optional<char> answer = answer_from(interpreter, "YNA");
  return answer == 'Y' ? Answer::yes : answer == 'A' ? Answer::all : Answer::no;
}

// Moves one file or directory to TO; REPLACE lets a file take the place of one already there.
// On one drive it is renamed. Across drives it is copied into a replacement of TO, which takes
// TO's place only when whole, and the source is deleted after that: a full disk leaves both
// files as they were.
dos::Status move_one(const dos::Machine& machine, const std::string& from, const std::string& to,
                     bool replace) {
  const dos::Status renamed = dos::rename_file(
      machine, from, to, replace ? dos::ExistingTarget::replace : dos::ExistingTarget::refuse);
  if (renamed.error() != dos::error::not_same_device) return renamed;
  dos::Result<dos::File> input = dos::open_file(machine, from, dos::Access::read);
  DOS_TRY(input);
  dos::Result<dos::Replacement> output = dos::create_replacement(machine, to);
  DOS_TRY(output);
  if (!copy_bytes(*input, output->file).done()) {
    dos::discard_replacement(output->file, output->names);
    return dos::Failure{dos::error::disk_write};
  }
  if (dos::Status committed = dos::commit_replacement(output->file, output->names); !committed) {
    return committed;
  }
  (void)input->close();
  return dos::delete_file(machine, from);
}

std::string full_path(const dos::Machine& machine, const std::string& path) {
  const dos::Result<std::string> full = dos::full_dos_path(machine, path);
  return full ? *full : path;
}

}  // namespace

int move_command(Interpreter& interpreter, std::string_view arguments) {
  const MoveArguments move = read_move_arguments(arguments);
  if (!arguments_usable(interpreter, move.problem, move.invalid_switch)) return failed;
  const dos::Machine& machine = interpreter.machine();
  const std::string& target = move.target;
  std::vector<std::string> sources;
  for (const std::string& source : move.sources) {
    const std::vector<std::string> files = source_files(machine, source);
    if (files.empty() || !dos::file_attributes(machine, files.front())) {
      interpreter.say(std::string(message::file_not_found) + " - " + source);
      return failed;
    }
    sources.insert(sources.end(), files.begin(), files.end());
  }
  const bool into_directory = is_directory(machine, target);
  if (!into_directory && sources.size() > 1) {
    interpreter.say("Cannot move multiple files to a single file");
    return failed;
  }
  bool overwrite_all = move.replace_without_asking;
  int status = done;
  for (const std::string& from : sources) {
    const std::string to =
        into_directory ? dos::join_dos_path(target, dos::split_last_name(from).name) : target;
    const std::string shown = full_path(machine, from) + " => " + full_path(machine, to);
    if (full_path(machine, from) == full_path(machine, to)) {
      interpreter.say(shown + " [ok]");
      continue;
    }
    // The same file under another name (another drive on the same directory, a host link):
    // replacing the one would delete the other.
    if (same_host_file(machine, from, to)) {
      interpreter.say(shown + " [" + std::string(message::copied_onto_itself) + "]");
      status = failed;
      continue;
    }
    const dos::Result<std::uint8_t> existing = dos::file_attributes(machine, to);
    const bool replace = existing && (*existing & dos::attribute::directory) == 0;
    if (replace && !overwrite_all) {
      const Answer answer = ask_overwrite(interpreter, full_path(machine, to));
      if (answer == Answer::no) continue;
      overwrite_all = answer == Answer::all;
    }
    if (replace && (*existing & dos::attribute::read_only) != 0) {
      interpreter.say(shown + " [Unable to write destination]");
      status = failed;
      continue;
    }
    const dos::Status moved = move_one(machine, from, to, replace);
    if (!moved) {
      interpreter.say(shown + " [" + error_message(moved.error(), drive_of(machine, from)) + "]");
      status = failed;
      continue;
    }
    interpreter.say(shown + " [ok]");
  }
  return status;
}

}  // namespace shell
