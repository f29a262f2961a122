#include "dos/testing/test_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "dos/testing/test_machine.h"

extern char** environ;

namespace dos::test_support {
namespace {

// NAME=VALUE texts of the environment that ENVIRONMENT describes.
std::vector<std::string> environment_texts(const ProgramEnvironment& environment) {
  std::vector<std::string> texts;
  if (environment.base == ProgramEnvironment::Base::this_test) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view variable = *entry;
      const std::string name(variable.substr(0, variable.find('=')));
      if (!environment.changes.contains(name)) texts.emplace_back(variable);
    }
  } else {
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      const char* value = std::getenv(name);
      if (value != nullptr && !environment.changes.contains(name)) {
        texts.push_back(std::string(name) + "=" + value);
      }
    }
  }
  for (const auto& [name, value] : environment.changes) {
    if (value) texts.push_back(name + "=" + *value);
  }
  return texts;
}

// Waits for CHILD; once KILL_AFTER has passed, a child still running is killed (SIGKILL).
int wait_for(pid_t child, KillAfter kill_after) {
  int wait_status = 0;
  if (kill_after) {
    // The child is looked at often enough that the moment of the kill is what the test asked.
    const auto deadline = std::chrono::steady_clock::now() + *kill_after;
    while (true) {
      const pid_t ended = waitpid(child, &wait_status, WNOHANG);
      if (ended == child) return wait_status;
      if (ended < 0 && errno != EINTR) return wait_status;
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) break;
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
          deadline - now, std::chrono::microseconds(100)));
    }
    kill(child, SIGKILL);
  }
  while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  return wait_status;
}

// The argv or envp form of TEXTS, which must outlive it.
std::vector<char*> null_terminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProgramRun run_host_program(const std::filesystem::path& program,
                            const std::vector<std::string>& arguments,
                            const ProgramEnvironment& environment, std::string_view standard_input,
                            KillAfter kill_after) {
  // The streams are files, never pipes, so that no amount of output can stall the program.
  const TemporaryDirectory streams("program-run");
  const std::filesystem::path input_file = streams.path() / "input";
  const std::filesystem::path output_file = streams.path() / "output";
  const std::filesystem::path error_file = streams.path() / "errors";
  std::ofstream(input_file, std::ios::binary)
      .write(standard_input.data(), static_cast<std::streamsize>(standard_input.size()));

  std::vector<std::string> argument_texts{program.string()};
  argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> variable_texts = environment_texts(environment);
  const std::vector<char*> argv = null_terminated(argument_texts);
  const std::vector<char*> envp = null_terminated(variable_texts);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int started =
      posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);

  ProgramRun run;
  if (started != 0) return run;
  const int wait_status = wait_for(child, kill_after);
  if (WIFEXITED(wait_status)) run.exit_status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) run.signal = WTERMSIG(wait_status);
  run.standard_output = read_host_file(output_file);
  run.standard_error = read_host_file(error_file);
  return run;
}

ProgramRun run_on_machine(const std::filesystem::path& program, std::string_view tail,
                          const std::filesystem::path& machine_directory,
                          const VariableChanges& variables, std::string_view standard_input,
                          KillAfter kill_after) {
  VariableChanges changes = {{"DOS_MACHINE", machine_directory.string()},
                             {"DOS_KEYS", std::nullopt},
                             {"DOS_TRANSCRIPT", std::nullopt}};
  for (const auto& [name, value] : variables) changes[name] = value;
  std::vector<std::string> arguments;
  if (!tail.empty()) arguments.emplace_back(tail);
  return run_host_program(program, arguments, ProgramEnvironment::inherited(std::move(changes)),
                          standard_input, kill_after);
}

ProgramRun power_on_machine(const std::filesystem::path& machine_directory, std::string_view keys,
                            const std::filesystem::path& transcript) {
  std::filesystem::remove(transcript);
  return run_host_program(built_program("pc"), {machine_directory.string()},
                          ProgramEnvironment::inherited({{"DOS_KEYS", std::string(keys)},
                                                         {"DOS_TRANSCRIPT", transcript.string()},
                                                         {"DOS_MACHINE", std::nullopt},
                                                         {"DOS_SESSION", std::nullopt}}));
}

std::filesystem::path suite_programs_folder() {
  if (const char* bin = std::getenv("SUITE_BIN"); bin != nullptr && *bin != '\0') return bin;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path built_program(std::string_view name) {
  const char* directory = std::getenv("SUITE_BIN");
  return std::filesystem::path(directory != nullptr ? directory : ".") / std::string(name);
}

}  // namespace dos::test_support
