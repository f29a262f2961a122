// COPY: files copied one by one, into a directory or onto names that the target's wildcards
// make, or joined into one file.

#include <span>
#include <string>
#include <vector>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/files.h"
#include "dos/path.h"
#include "dos/replacement.h"
#include "dos/result.h"
#include "dos/search.h"
#include "kit/command/command_arguments.h"
#include "kit/command/dos_names.h"
#include "kit/command/internal_commands.h"
#include "kit/command/interpreter.h"
#include "kit/command/messages.h"
#include "kit/command/operands.h"

namespace shell {
namespace {

// Whether FROM and TO name one file: the same full DOS path, or another name for it (another
// drive on the same directory, a host link).
bool one_file(const dos::Machine& machine, std::string_view from, std::string_view to) {
  const dos::Result<std::string> full_from = dos::full_dos_path(machine, from);
  const dos::Result<std::string> full_to = dos::full_dos_path(machine, to);
  return (full_from && full_to && *full_from == *full_to) || same_host_file(machine, from, to);
}

// Where a copy goes: a replacement of the target file, or for a device (CON, NUL) the device
// itself, which has no contents to keep and takes the bytes as they come (no names then).
dos::Result<dos::Replacement> open_target(const dos::Machine& machine, const std::string& target) {
  const dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine, target);
  if (!resolved || resolved->device == dos::Device::none) {
    return dos::create_replacement(machine, target);
  }
  dos::Result<dos::File> device = dos::create_file(machine, target);
  DOS_TRY(device);
  dos::Replacement direct;
  direct.file = std::move(*device);
  return direct;
}

// Puts a whole copy in its target's place.
dos::Status put_in_place(dos::Replacement& output) {
  if (output.names.host.empty()) return output.file.close();
  return dos::commit_replacement(output.file, output.names);
}

// Gives up a copy that failed: the target is as it was.
void throw_away(dos::Replacement& output) {
  if (output.names.host.empty()) {
    static_cast<void>(output.file.close());  // a device keeps what it was given
    return;
  }
  dos::discard_replacement(output.file, output.names);
}

// Why a copy from FROM to TO stopped short, as DOS says it: a device that gave no input or took
// no output is named, a full disk is "Insufficient disk space".
std::string stop_message(const dos::Machine& machine, const CopyResult& result,
                         std::string_view from, std::string_view to) {
  if (result.stop == CopyResult::Stop::reading) {
    return result.error == dos::error::read_fault ? path_error(machine, result.error, from)
                                                  : std::string("Read fault");
  }
  return result.error == dos::error::write_fault ? path_error(machine, result.error, to)
                                                 : std::string(message::insufficient_disk_space);
}

// The one way COPY joins files, for "a+b[+...] [target]" and for a wildcard source copied onto
// one file: every file that SOURCES name, one after the other, into TARGET, as text (up to a
// Ctrl-Z, with one Ctrl-Z at the end) unless /B asks for bytes. Without a target they are added
// to the first source. The whole is written beside the target and takes its place only when it
// is complete, so that a full disk leaves the target as it was.
int join_files(Interpreter& interpreter, const std::vector<std::string>& sources,
               std::string target, CopyMode mode) {
  const dos::Machine& machine = interpreter.machine();
  if (target.empty()) target = sources.front();
  if (is_directory(machine, target)) {
    target = dos::join_dos_path(target, dos::split_last_name(sources.front()).name);
  }
  const std::vector<std::string> files = source_files(machine, sources);
  if (files.empty()) {
    interpreter.say(std::string(message::file_not_found) + " - " + sources.front());
    interpreter.say("        0 file(s) copied");
    return failed;
  }
  // A target that is the first source keeps its contents and gets the others after them; one
  // that is a later source has lost its contents by the time that source's turn comes.
  const bool onto_first = one_file(machine, files.front(), target);
  dos::Result<dos::Replacement> output = open_target(machine, target);
  if (!output) {
    interpreter.say(path_error(machine, output.error(), target));
    interpreter.say("        0 file(s) copied");
    return failed;
  }
  // Nothing takes the target's place after a failure.
  const auto give_up = [&](std::string_view why) {
    throw_away(*output);
    interpreter.say(why);
    interpreter.say("        0 file(s) copied");
    return failed;
  };
  int status = done;
  for (std::size_t index = 0; index < files.size(); ++index) {
    const std::string& file = files[index];
    interpreter.say(file);
    if (index > 0 && one_file(machine, file, target)) {
      interpreter.say("Content of destination lost before copy");
      status = failed;
      continue;
    }
    dos::Result<dos::File> input = dos::open_file(machine, file, dos::Access::read);
    if (!input) {
      const std::string not_found = std::string(message::file_not_found) + " - " + file;
      // Without the first source there is nothing to add the others to.
      if (index == 0 && onto_first) return give_up(not_found);
      interpreter.say(not_found);
      status = failed;
      continue;
    }
    if (const CopyResult copied = copy_bytes(*input, output->file, mode); !copied.done()) {
      return give_up(stop_message(machine, copied, file, target));
    }
  }
  if (mode == CopyMode::text) {
    const std::byte end{end_of_file};
    const dos::Result<std::size_t> written = output->file.write(std::span(&end, 1));
    if (!written || *written != 1) {
      const CopyResult cut{CopyResult::Stop::writing,
                           written ? dos::error::disk_write : written.error()};
      return give_up(stop_message(machine, cut, files.back(), target));
    }
  }
  if (const dos::Status committed = put_in_place(*output); !committed) {
    interpreter.say(path_error(machine, committed.error(), target));
    interpreter.say("        0 file(s) copied");
    return failed;
  }
  interpreter.say("        1 file(s) copied");
  return status;
}

// Where each file that SOURCE names goes: into a directory under its own name, onto the name
// that the target's wildcards make of its name, or onto the target itself.
struct CopyTargets {
  std::string target;
  bool into_directory = false;
  bool renaming = false;

  std::string for_name(const std::string& name) const {
    if (into_directory) return dos::join_dos_path(target, name);
    if (!renaming) return target;
    const dos::DirectoryAndName parts = dos::split_last_name(target);
    return dos::join_dos_path(parts.directory, apply_wildcard_name(parts.name, name));
  }
};

// The names of the files SOURCE stands for, in its directory: the matches of a pattern (MANY),
// else its own name.
std::vector<std::string> names_to_copy(const dos::Machine& machine, const std::string& source,
                                       bool many) {
  if (!many) return {dos::split_last_name(source).name};
  std::vector<std::string> names;
  dos::Result<std::vector<dos::DirectoryEntry>> found = dos::find_files(machine, source, 0);
  if (found) {
    for (const dos::DirectoryEntry& entry : *found) names.push_back(entry.name);
  }
  return names;
}

// How one file's copy went: done, passed over (the next file is tried), or a failure that ends
// the command; when its bytes did not all get across, no file counts as copied.
enum class CopyOutcome { copied, skipped, stopped, cut_short };

// Copies one file, saying why when it does not. A full disk or a kill on the way leaves an
// existing target as it was and no part of a new one, since the copy is written beside its
// target and put in its place only when whole.
CopyOutcome copy_one(Interpreter& interpreter, const std::string& from, const std::string& to,
                     bool list_name) {
  const dos::Machine& machine = interpreter.machine();
  if (one_file(machine, from, to)) {
    interpreter.say(message::copied_onto_itself);
    return CopyOutcome::skipped;
  }
  dos::Result<dos::File> input = dos::open_file(machine, from, dos::Access::read);
  if (!input) {
    interpreter.say(input.error() == dos::error::file_not_found
                        ? std::string(message::file_not_found) + " - " + from
                        : path_error(machine, input.error(), from));
    return CopyOutcome::skipped;
  }
  if (list_name) interpreter.say(from);
  dos::Result<dos::Replacement> output = open_target(machine, to);
  if (!output) {
    interpreter.say(output.error() == dos::error::path_not_found
                        ? std::string(message::invalid_directory)
                        : path_error(machine, output.error(), to));
    return CopyOutcome::stopped;
  }
  const CopyResult result = copy_bytes(*input, output->file);
  if (!result.done()) {
    throw_away(*output);
    interpreter.say(stop_message(machine, result, from, to));
    return CopyOutcome::cut_short;
  }
  if (const dos::Status committed = put_in_place(*output); !committed) {
    interpreter.say(path_error(machine, committed.error(), to));
    return CopyOutcome::stopped;
  }
  return CopyOutcome::copied;
}

// Each file that SOURCE names copied to where TARGETS put it, then the count. A copy that
// cannot go on (a full disk, a target that cannot be made) ends the command.
int copy_files(Interpreter& interpreter, const std::string& source, bool many,
               const CopyTargets& targets, std::string_view given) {
  const std::vector<std::string> names = names_to_copy(interpreter.machine(), source, many);
  const std::string directory = dos::split_last_name(source).directory;
  int copied = 0;
  int status = done;
  for (const std::string& name : names) {
    const CopyOutcome outcome =
        copy_one(interpreter, dos::join_dos_path(directory, name), targets.for_name(name), many);
    if (outcome == CopyOutcome::copied) {
      ++copied;
      continue;
    }
    status = failed;
    if (outcome == CopyOutcome::skipped) continue;
    if (outcome == CopyOutcome::cut_short) copied = 0;
    break;
  }
  if (names.empty()) {
    interpreter.say(std::string(message::file_not_found) + " - " + std::string(given));
    status = failed;
  }
  interpreter.say("        " + std::to_string(copied) + " file(s) copied");
  return status;
}

}  // namespace

int copy_command(Interpreter& interpreter, std::string_view arguments) {
  const CopyArguments copy = read_copy_arguments(arguments);
  if (!arguments_usable(interpreter, copy.problem, copy.invalid_switch)) return failed;
  const CopyMode join_mode = copy.binary ? CopyMode::binary : CopyMode::text;
  if (copy.sources.size() > 1) return join_files(interpreter, copy.sources, copy.target, join_mode);

  const dos::Machine& machine = interpreter.machine();
  const std::string& given = copy.sources.front();
  const bool source_is_directory = !dos::has_wildcards(given) && is_directory(machine, given);
  const bool many = source_is_directory || dos::has_wildcards(given);
  const std::string source = source_is_directory ? dos::join_dos_path(given, "*.*") : given;
  CopyTargets targets;
  targets.target = copy.target.empty() ? std::string(".") : copy.target;
  targets.into_directory = is_directory(machine, targets.target);
  targets.renaming =
      !targets.into_directory && dos::has_wildcards(dos::split_last_name(targets.target).name);
  // Several files onto one file are joined, one after the other.
  if (many && !targets.into_directory && !targets.renaming) {
    return join_files(interpreter, {source}, targets.target, join_mode);
  }
  return copy_files(interpreter, source, many, targets, given);
}

}  // namespace shell
