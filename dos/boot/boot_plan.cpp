#include "dos/boot/boot_plan.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace dos::boot {

namespace {

constexpr unsigned least_files = 8;
constexpr unsigned most_files = 255;

std::string line_error(int line_number) {
  return "Error in CONFIG.SYS line " + std::to_string(line_number);
}

// The program a DEVICE=, DEVICEHIGH= or INSTALL= value names: its first word that is no
// switch (DEVICEHIGH puts its region switches, and then the "=", before the driver).
std::string_view program_of(std::string_view value) {
  while (!value.empty()) {
    value = trimmed(value);
    if (!value.empty() && value.front() == '=') value = trimmed(value.substr(1));
    const std::size_t end = std::min(value.find(' '), value.size());
    const std::string_view word = value.substr(0, end);
    if (!word.empty() && word.front() != '/') return word;
    value.remove_prefix(end);
  }
  return {};
}

std::optional<unsigned> files_setting(std::string_view value) {
  value = trimmed(value);
  unsigned files = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), files);
  if (error != std::errc{} || end != value.data() + value.size() || value.empty()) {
    return std::nullopt;
  }
  if (files < least_files || files > most_files) return std::nullopt;
  return files;
}

std::optional<bool> break_setting(std::string_view value) {
  const std::string word = upper_case(trimmed(value));
  if (word == "ON") return true;
  if (word == "OFF") return false;
  return std::nullopt;
}

void set_variable(std::vector<Variable>& variables, std::string name, std::string value) {
  std::erase_if(variables, [&](const Variable& variable) { return variable.name == name; });
  if (!value.empty()) variables.push_back(Variable{std::move(name), std::move(value)});
}

// The blocks whose statements apply: the chosen one, with the blocks that the applying blocks
// INCLUDE, followed to any depth and each taken once.
std::set<std::string> applying_blocks(const ConfigFile& file,
                                      const std::optional<std::string>& chosen) {
  std::set<std::string> blocks{"", "COMMON"};
  if (chosen) blocks.insert(upper_case(*chosen));
  for (bool grew = true; grew;) {
    grew = false;
    for (const Statement& statement : file.statements) {
      if (statement.command != Command::include || !blocks.contains(statement.block)) continue;
      grew = blocks.insert(upper_case(trimmed(statement.value))).second || grew;
    }
  }
  return blocks;
}

}  // namespace

ConfigPlan plan_config(const ConfigFile& file, const std::optional<std::string>& chosen,
                       const MachineLookups& lookups) {
  ConfigPlan plan;
  if (chosen) set_variable(plan.variables, "CONFIG", *chosen);
  std::optional<std::string> shell_value;
  const std::set<std::string> blocks = applying_blocks(file, chosen);
  for (const Statement& statement : file.statements) {
    if (statement.block == "MENU" || !blocks.contains(statement.block)) continue;
    switch (statement.command) {
      case Command::shell:
        shell_value = statement.value;  // of several SHELL statements the last counts
        break;
      case Command::files:
        if (std::optional<unsigned> files = files_setting(statement.value)) {
          plan.files = *files;
        } else {
          plan.messages.push_back(line_error(statement.line_number));
        }
        break;
      case Command::break_setting:
        if (std::optional<bool> on = break_setting(statement.value)) {
          plan.break_on = *on;
        } else {
          plan.messages.push_back(line_error(statement.line_number));
        }
        break;
      case Command::device:
      case Command::install: {
        const std::string_view program = program_of(statement.value);
        if (program.empty() || !lookups.file_exists(program)) {
          plan.messages.push_back("Bad or missing " + std::string(program));
          plan.messages.push_back(line_error(statement.line_number));
        }
        break;
      }
      case Command::set: {
        const std::size_t equals = statement.value.find('=');
        const std::string name = upper_case(trimmed(statement.value.substr(0, equals)));
        // A NUL would cut the variable short in the environment block.
        if (equals == std::string::npos || name.empty() ||
            statement.value.find('\0') != std::string::npos) {
          plan.messages.push_back(line_error(statement.line_number));
          break;
        }
        set_variable(plan.variables, name, statement.value.substr(equals + 1));
        break;
      }
      case Command::unrecognized:
        plan.messages.emplace_back("Unrecognized command in CONFIG.SYS");
        plan.messages.push_back(line_error(statement.line_number));
        break;
      case Command::include:
      case Command::menu_item:
      case Command::menu_default:
      case Command::menu_colour:
      case Command::accepted:
        break;
    }
  }
  std::optional<ShellCommand> shell =
      shell_value ? shell_command(*shell_value) : default_shell_command();
  if (shell && lookups.program_exists(shell->program)) plan.shell = std::move(shell);
  return plan;
}

std::optional<ShellCommand> answered_shell(std::string_view answer,
                                           const FileExists& program_exists) {
  std::optional<ShellCommand> shell = shell_command(answer);
  if (!shell || !program_exists(shell->program)) return std::nullopt;
  if (shell->tail.empty()) shell->tail = "/P";
  return shell;
}

std::vector<Variable> shell_environment(const ConfigPlan& plan, const ShellCommand& shell) {
  std::vector<Variable> environment = plan.variables;
  set_variable(environment, "COMSPEC", shell.comspec);
  return environment;
}

}  // namespace dos::boot
