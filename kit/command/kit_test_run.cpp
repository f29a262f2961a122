#include "kit/command/kit_test_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace kit::test_support {
namespace {

std::filesystem::path temporary_file(std::string_view purpose) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kit-" +
                        std::string(purpose) + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = mkstemp(name.data());
  if (descriptor >= 0) ::close(descriptor);
  return std::filesystem::path(name.data());
}

}  // namespace

std::filesystem::path built_program(std::string_view name) {
  const char* directory = std::getenv("SUITE_BIN");
  return std::filesystem::path(directory != nullptr ? directory : ".") / std::string(name);
}

ProgramRun run_for_test(const std::filesystem::path& host_program, std::string_view tail,
                        const std::filesystem::path& machine_directory,
                        const std::map<std::string, std::optional<std::string>>& variables,
                        std::string_view standard_input) {
  std::map<std::string, std::optional<std::string>> changes = {{"DOS_KEYS", std::nullopt},
                                                               {"DOS_TRANSCRIPT", std::nullopt}};
  changes["DOS_MACHINE"] = machine_directory.string();
  for (const auto& [name, value] : variables) changes[name] = value;
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (!changes.contains(variable.substr(0, variable.find('=')))) environment.push_back(variable);
  }
  for (const auto& [name, value] : changes) {
    if (value) environment.push_back(name + "=" + *value);
  }

  const std::filesystem::path input_file = temporary_file("input");
  const std::filesystem::path output_file = temporary_file("output");
  std::ofstream(input_file, std::ios::binary) << standard_input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_file.c_str(), O_WRONLY | O_TRUNC,
                                   0);
  std::vector<std::string> arguments{host_program.string()};
  if (!tail.empty()) arguments.emplace_back(tail);
  std::vector<char*> argument_pointers;
  for (std::string& argument : arguments) argument_pointers.push_back(argument.data());
  argument_pointers.push_back(nullptr);
  std::vector<char*> environment_pointers;
  for (std::string& variable : environment) environment_pointers.push_back(variable.data());
  environment_pointers.push_back(nullptr);

  ProgramRun run;
  pid_t child = 0;
  if (posix_spawn(&child, host_program.c_str(), &actions, nullptr, argument_pointers.data(),
                  environment_pointers.data()) == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream output(output_file, std::ios::binary);
  std::ostringstream text;
  text << output.rdbuf();
  run.output = text.str();
  std::filesystem::remove(input_file);
  std::filesystem::remove(output_file);
  return run;
}

}  // namespace kit::test_support
