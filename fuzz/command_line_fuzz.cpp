// Takes apart command lines as the interpreter does: its own tail (/C, /K, /P), the commands
// of a pipeline, their redirections, the command word and an internal command's words.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_fault.h"
#include "kit/command/command_line.h"
#include "kit/command/command_table.h"
#include "kit/command/invocation.h"

namespace {

using fuzzing::fault;

bool has_any(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

void check_invocation(std::string_view tail) {
  const shell::Invocation invocation = shell::parse_invocation(tail);
  // The command after /C or /K is the rest of the tail exactly as it stands.
  if (invocation.command && !tail.ends_with(*invocation.command)) fault("/C command", tail);
  if (invocation.stay && !invocation.command) fault("/K without a command", tail);
  for (const std::string& word : invocation.invalid_switches) {
    if (!word.starts_with('/') || tail.find(word) == std::string_view::npos) {
      fault("invalid switch", tail);
    }
  }
}

void check_redirections(std::string_view line) {
  const shell::RedirectedLine redirected = shell::extract_redirections(line);
  if (has_any(redirected.command, "<>")) fault("a redirection left in the command", line);
  for (const auto& redirection : {redirected.input, redirected.output}) {
    if (!redirection) continue;
    if (redirection->name.empty() || has_any(redirection->name, " \t<>|")) {
      fault("redirection file name", line);
    }
  }
  if (redirected.input && redirected.input->append) fault("an input that appends", line);
}

// The commands of a pipeline, joined again by "|", are the line, and none holds a "|".
std::vector<std::string> checked_pipeline(std::string_view line) {
  const shell::Pipeline pipeline = shell::split_pipeline(line);
  std::string joined;
  for (std::size_t index = 0; index < pipeline.commands.size(); ++index) {
    if (index > 0) joined += '|';
    if (has_any(pipeline.commands[index], "|")) fault("a pipe left in a command", line);
    joined += pipeline.commands[index];
  }
  if (joined != line) fault("the pipeline's commands are not the line", line, joined);
  return pipeline.commands;
}

void check_command(std::string_view line) {
  const shell::ParsedCommand parsed = shell::parse_command(line, shell::is_internal_command);
  if ((parsed.kind == shell::CommandKind::empty) != parsed.name.empty())
    fault("command kind", line);
  if (parsed.kind == shell::CommandKind::internal) {
    if (shell::find_internal_command(parsed.name) == nullptr) {
      fault("an internal command that is not one", line);
    }
  }
  if (parsed.kind == shell::CommandKind::drive_change &&
      (parsed.name.size() != 2 || parsed.name[1] != ':')) {
    fault("drive change", line);
  }
  for (const std::string& word : shell::split_words(parsed.arguments)) {
    if (word.empty()) fault("an empty word", line);
    if (std::any_of(word.begin(), word.end(), shell::is_delimiter))
      fault("a delimiter in a word", line);
    if (word.find('/', 1) != std::string::npos) fault("a switch inside a word", line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  check_invocation(line);
  for (const std::string& command : checked_pipeline(line)) {
    check_redirections(command);
    check_command(shell::extract_redirections(command).command);
  }
  return 0;
}
