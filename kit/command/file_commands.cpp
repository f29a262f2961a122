// The internal commands that work with files: DEL, TYPE, COPY and REN, all through the
// machine's DOS file calls.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/files.h"
#include "dos/path.h"
#include "dos/replacement.h"
#include "dos/search.h"
#include "kit/command/command_arguments.h"
#include "kit/command/command_line.h"
#include "kit/command/dir_listing.h"
#include "kit/command/dos_names.h"
#include "kit/command/internal_commands.h"
#include "kit/command/interpreter.h"
#include "kit/command/messages.h"

namespace shell {
namespace {

constexpr std::size_t copy_block_bytes = 32768;
constexpr std::uint8_t end_of_file = 26;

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

// COPY a+b[+...] [target]: the sources one after the other into the target, as text (up to a
// Ctrl-Z, with one Ctrl-Z at the end) unless /B asks for bytes. Without a target they are added
// to the first source. The whole is written beside the target and takes its place only when it
// is complete, so that a full disk leaves the target as it was.
int join_files(Interpreter& interpreter, const CopyOperands& operands, CopyMode mode) {
  const dos::Machine& machine = interpreter.machine();
  std::string target = operands.target.empty() ? operands.sources.front() : operands.target;
  if (is_directory(machine, target)) {
    target = dos::join_dos_path(target, dos::split_last_name(operands.sources.front()).name);
  }
  const std::vector<std::string> files = source_files(machine, operands.sources);
  if (files.empty()) {
    interpreter.say(std::string(message::file_not_found) + " - " + operands.sources.front());
    interpreter.say("        0 file(s) copied");
    return failed;
  }
  // A target that is the first source keeps its contents and gets the others after them; one
  // that is a later source has lost its contents by the time that source's turn comes.
  const bool onto_first = one_file(machine, files.front(), target);
  dos::Result<dos::Replacement> output = open_target(machine, target);
  if (!output) {
    interpreter.say(error_message(output.error(), drive_of(machine, target)));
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
    if (copy_bytes(*input, output->file, mode) != CopyResult::done) {
      return give_up(message::insufficient_disk_space);
    }
  }
  if (mode == CopyMode::text) {
    const std::byte end{end_of_file};
    const dos::Result<std::size_t> written = output->file.write(std::span(&end, 1));
    if (!written || *written != 1) return give_up(message::insufficient_disk_space);
  }
  if (const dos::Status committed = put_in_place(*output); !committed) {
    interpreter.say(error_message(committed.error(), drive_of(machine, target)));
    interpreter.say("        0 file(s) copied");
    return failed;
  }
  interpreter.say("        1 file(s) copied");
  return status;
}

}  // namespace

bool same_host_file(const dos::Machine& machine, std::string_view from, std::string_view to) {
  const dos::Result<dos::ResolvedPath> source = dos::resolve_path(machine, from);
  const dos::Result<dos::ResolvedPath> target = dos::resolve_path(machine, to);
  if (!source || !target || !source->exists || !target->exists) return false;
  if (source->device != dos::Device::none || target->device != dos::Device::none) return false;
  std::error_code failure;
  return std::filesystem::equivalent(source->host, target->host, failure) && !failure;
}

std::vector<std::string> source_files(const dos::Machine& machine, std::string_view source) {
  if (!dos::has_wildcards(source)) return {std::string(source)};
  std::vector<std::string> files;
  dos::Result<std::vector<dos::DirectoryEntry>> found = dos::find_files(machine, source, 0);
  if (!found) return files;
  const std::string directory = dos::split_last_name(source).directory;
  for (const dos::DirectoryEntry& entry : *found)
    files.push_back(dos::join_dos_path(directory, entry.name));
  return files;
}

std::vector<std::string> source_files(const dos::Machine& machine,
                                      const std::vector<std::string>& sources) {
  std::vector<std::string> files;
  for (const std::string& source : sources) {
    for (std::string& file : source_files(machine, source)) files.push_back(std::move(file));
  }
  return files;
}

CopyResult copy_bytes(dos::File& source, dos::File& target, CopyMode mode) {
  std::vector<std::byte> buffer(copy_block_bytes);
  while (true) {
    dos::Result<std::size_t> count = source.read(buffer);
    if (!count) return CopyResult::read_failed;
    if (*count == 0) return CopyResult::done;
    std::size_t length = *count;
    bool ended = false;
    if (mode == CopyMode::text) {
      for (std::size_t index = 0; index < length; ++index) {
        if (buffer[index] == std::byte{end_of_file}) {
          length = index;
          ended = true;
          break;
        }
      }
    }
    const std::span<const std::byte> block(buffer.data(), length);
    dos::Result<std::size_t> written = target.write(block);
    if (!written || *written < length) return CopyResult::disk_full;
    if (ended) return CopyResult::done;
  }
}

int delete_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  if (!switches_allowed(interpreter, words, {})) return failed;
  if (!has_one_name(interpreter, words)) return failed;
  const dos::Machine& machine = interpreter.machine();
  std::string pattern = words.names.front();
  if (!dos::has_wildcards(pattern) && is_directory(machine, pattern))
    pattern = dos::join_dos_path(pattern, "*.*");
  dos::DirectoryAndName parts = dos::split_last_name(pattern);
  if (parts.name.empty()) parts.name = "*.*";
  if (is_all_files_pattern(parts.name)) {
    interpreter.say(message::all_files_deleted);
    interpreter.output().write(message::are_you_sure);
    if (!confirmed(interpreter)) return done;
  }
  dos::Result<std::vector<dos::DirectoryEntry>> found =
      dos::find_files(machine, dos::join_dos_path(parts.directory, parts.name), 0);
  if (!found) {
    const int error = found.error();
    interpreter.say(error == dos::error::no_more_files
                        ? std::string(message::file_not_found)
                        : error_message(error, drive_of(machine, pattern)));
    return failed;
  }
  int status = done;
  for (const dos::DirectoryEntry& entry : *found) {
    const dos::Status deleted =
        dos::delete_file(machine, dos::join_dos_path(parts.directory, entry.name));
    if (!deleted) {
      interpreter.say(error_message(deleted.error(), drive_of(machine, pattern)));
      status = failed;
    }
  }
  return status;
}

int type_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  if (!has_one_name(interpreter, words)) return failed;
  const std::string& path = words.names.front();
  if (dos::has_wildcards(path)) {
    interpreter.say("Invalid filename or file not found");
    return failed;
  }
  dos::Result<dos::File> file = dos::open_file(interpreter.machine(), path, dos::Access::read);
  if (!file) {
    const int error = file.error();
    interpreter.say(error == dos::error::file_not_found
                        ? std::string(message::file_not_found) + " - " + path
                        : error_message(error, drive_of(interpreter.machine(), path)));
    return failed;
  }
  std::vector<std::byte> buffer(copy_block_bytes);
  while (true) {
    dos::Result<std::size_t> count = file->read(buffer);
    if (!count || *count == 0) break;
    std::string_view text(reinterpret_cast<const char*>(buffer.data()), *count);
    const std::size_t stop = text.find(static_cast<char>(end_of_file));
    interpreter.output().write(text.substr(0, stop));
    if (stop != std::string_view::npos) break;
  }
  return done;
}

int copy_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  if (!switches_allowed(interpreter, words, {"/A", "/B", "/V", "/Y", "/-Y"})) return failed;
  if (words.names.empty()) {
    interpreter.say(message::required_parameter);
    return failed;
  }
  if (const std::optional<CopyOperands> operands = split_copy_operands(words.names)) {
    if (operands->sources.size() > 1) {
      const bool bytes =
          std::find(words.switches.begin(), words.switches.end(), "/B") != words.switches.end();
      return join_files(interpreter, *operands, bytes ? CopyMode::binary : CopyMode::text);
    }
  } else {
    interpreter.say(message::too_many_parameters);
    return failed;
  }
  if (words.names.size() > 2) {
    interpreter.say(message::too_many_parameters);
    return failed;
  }
  const dos::Machine& machine = interpreter.machine();
  std::string source = words.names[0];
  const std::string target = words.names.size() > 1 ? words.names[1] : std::string(".");
  const bool many = dos::has_wildcards(source) || is_directory(machine, source);
  if (!dos::has_wildcards(source) && is_directory(machine, source)) {
    source = dos::join_dos_path(source, "*.*");
  }
  const dos::DirectoryAndName source_parts = dos::split_last_name(source);

  std::vector<std::string> names;
  if (many) {
    dos::Result<std::vector<dos::DirectoryEntry>> found = dos::find_files(machine, source, 0);
    if (found) {
      for (const dos::DirectoryEntry& entry : *found) names.push_back(entry.name);
    }
  } else {
    names.push_back(source_parts.name);
  }
  const bool into_directory = is_directory(machine, target);
  const dos::DirectoryAndName target_parts = dos::split_last_name(target);
  const bool renaming = !into_directory && dos::has_wildcards(target_parts.name);
  // Several files into one file are joined, one after the other.
  const bool joining = many && !into_directory && !renaming;

  int copied = 0;
  int status = done;
  dos::Replacement joined;
  for (const std::string& name : names) {
    const std::string from = dos::join_dos_path(source_parts.directory, name);
    const std::string to = into_directory ? dos::join_dos_path(target, name)
                           : renaming
                               ? dos::join_dos_path(target_parts.directory,
                                                    apply_wildcard_name(target_parts.name, name))
                               : target;
    if (one_file(machine, from, to)) {
      interpreter.say(message::copied_onto_itself);
      status = failed;
      continue;
    }
    dos::Result<dos::File> input = dos::open_file(machine, from, dos::Access::read);
    if (!input) {
      interpreter.say(input.error() == dos::error::file_not_found
                          ? std::string(message::file_not_found) + " - " + from
                          : error_message(input.error(), drive_of(machine, from)));
      status = failed;
      continue;
    }
    if (many) interpreter.say(from);
    dos::Replacement created;
    dos::Replacement* output = &joined;
    if (!joining || !joined.file.is_open()) {
      dos::Result<dos::Replacement> made = open_target(machine, to);
      if (!made) {
        interpreter.say(made.error() == dos::error::path_not_found
                            ? std::string(message::invalid_directory)
                            : error_message(made.error(), drive_of(machine, to)));
        status = failed;
        break;
      }
      (joining ? joined : created) = std::move(*made);
      output = joining ? &joined : &created;
    }
    // The copy is written beside its target and put in its place only when whole: a full disk
    // or a kill on the way leaves an existing target as it was and no part of a new one.
    const CopyResult result = copy_bytes(*input, output->file);
    if (result != CopyResult::done) {
      throw_away(*output);
      interpreter.say(result == CopyResult::disk_full ? message::insufficient_disk_space
                                                      : std::string_view("Read fault"));
      copied = 0;
      status = failed;
      break;
    }
    if (!joining) {
      if (const dos::Status committed = put_in_place(*output); !committed) {
        interpreter.say(error_message(committed.error(), drive_of(machine, to)));
        status = failed;
        break;
      }
    }
    if (!joining || copied == 0) ++copied;
  }
  if (joined.file.is_open()) {
    if (const dos::Status committed = put_in_place(joined); !committed) {
      interpreter.say(error_message(committed.error(), drive_of(machine, target)));
      copied = 0;
      status = failed;
    }
  }
  if (many && names.empty()) {
    interpreter.say(std::string(message::file_not_found) + " - " + words.names[0]);
    status = failed;
  }
  interpreter.say("        " + std::to_string(copied) + " file(s) copied");
  return status;
}

int rename_command(Interpreter& interpreter, std::string_view arguments) {
  const Words words = take_words(arguments);
  if (words.names.size() < 2) {
    interpreter.say(message::required_parameter);
    return failed;
  }
  if (words.names.size() > 2) {
    interpreter.say(message::too_many_parameters);
    return failed;
  }
  const std::string& new_name = words.names[1];
  if (new_name.find_first_of("\\:") != std::string::npos) {
    interpreter.say("Invalid parameter");
    return failed;
  }
  const dos::Machine& machine = interpreter.machine();
  const dos::DirectoryAndName old_parts = dos::split_last_name(words.names[0]);
  std::vector<std::string> names;
  if (dos::has_wildcards(old_parts.name)) {
    dos::Result<std::vector<dos::DirectoryEntry>> found =
        dos::find_files(machine, words.names[0], 0);
    if (found) {
      for (const dos::DirectoryEntry& entry : *found) names.push_back(entry.name);
    }
  } else {
    names.push_back(old_parts.name);
  }
  int status = names.empty() ? failed : done;
  for (const std::string& name : names) {
    const dos::Status renamed = dos::rename_file(
        machine, dos::join_dos_path(old_parts.directory, name),
        dos::join_dos_path(old_parts.directory, apply_wildcard_name(new_name, name)));
    if (!renamed) status = failed;
  }
  if (status != done) interpreter.say(message::duplicate_or_not_found);
  return status;
}

bool file_exists(const dos::Machine& machine, std::string_view path) {
  if (dos::has_wildcards(dos::split_last_name(path).name)) {
    return static_cast<bool>(dos::find_files(machine, path, 0));
  }
  dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine, path);
  if (!resolved) return false;
  if (resolved->device != dos::Device::none) return true;
  return resolved->exists && !is_directory(machine, path);
}

}  // namespace shell
