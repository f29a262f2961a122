// The internal commands that work with files: DEL, TYPE and REN, all through the
// machine's DOS file calls.

#include <filesystem>
#include <span>
#include <vector>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/files.h"
#include "dos/path.h"
#include "dos/search.h"
#include "kit/command/command_arguments.h"
#include "kit/command/dos_names.h"
#include "kit/command/internal_commands.h"
#include "kit/command/interpreter.h"
#include "kit/command/messages.h"

namespace shell {
namespace {

constexpr std::size_t copy_block_bytes = 32768;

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
    if (!count) return {CopyResult::Stop::reading, count.error()};
    if (*count == 0) return {};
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
    if (!written) return {CopyResult::Stop::writing, written.error()};
    if (*written < length) return {CopyResult::Stop::writing, dos::error::disk_write};
    if (ended) return {};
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
                        : path_error(interpreter.machine(), error, path));
    return failed;
  }
  std::vector<std::byte> buffer(copy_block_bytes);
  while (true) {
    dos::Result<std::size_t> count = file->read(buffer);
    if (!count) {
      interpreter.say(path_error(interpreter.machine(), count.error(), path));
      return failed;
    }
    if (*count == 0) break;
    std::string_view text(reinterpret_cast<const char*>(buffer.data()), *count);
    const std::size_t stop = text.find(static_cast<char>(end_of_file));
    interpreter.output().write(text.substr(0, stop));
    if (stop != std::string_view::npos) break;
  }
  return done;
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
