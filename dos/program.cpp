#include "dos/program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/host_tree.h"
#include "dos/path.h"

extern char** environ;

namespace dos {

namespace {

// Variables that belong to the program they were given to, never to the programs it starts;
// DOS_MACHINE is set anew to the machine's directory.
constexpr std::array<std::string_view, 3> private_variables = {"DOS_KEYS", "DOS_TRANSCRIPT",
                                                               "DOS_MACHINE"};

bool is_plain_file(const std::filesystem::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::vector<std::string> child_environment(const Machine& machine) {
  std::vector<std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view variable = *entry;
    const std::string_view name = variable.substr(0, variable.find('='));
    bool kept = true;
    for (std::string_view hidden : private_variables) kept = kept && name != hidden;
    if (kept) variables.emplace_back(variable);
  }
  variables.push_back("DOS_MACHINE=" + machine.directory().string());
  return variables;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A host descriptor that the parent opened for a child's standard stream; closed when dropped.
class StreamDescriptor {
 public:
  StreamDescriptor() = default;
  StreamDescriptor(const StreamDescriptor&) = delete;
  StreamDescriptor& operator=(const StreamDescriptor&) = delete;
  ~StreamDescriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int get() const { return descriptor_; }

  // Opens PATH with FLAGS above the standard descriptors (so that moving it onto one never
  // meets itself).
  Status open(const std::filesystem::path& path, int flags) {
    const int opened = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    if (opened < 0) return Failure{error_from_errno(errno)};
    descriptor_ = fcntl(opened, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int duplicate_errno = errno;
    ::close(opened);
    if (descriptor_ < 0) return Failure{error_from_errno(duplicate_errno)};
    return {};
  }

 private:
  int descriptor_ = -1;
};

// What the child is given besides its program: file actions and signal settings.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    // A program starts with the signals as a fresh process has them, whatever we changed.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  void redirect(int from, int to) { posix_spawn_file_actions_adddup2(&actions_, from, to); }
  // The child changes to FOLDER before the program starts (the path is copied).
  void start_in(const std::filesystem::path& folder) {
    posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

std::uint16_t exit_word(int status) {
  if (WIFSIGNALED(status)) return static_cast<std::uint16_t>(0x100 | (WTERMSIG(status) & 0xFF));
  return static_cast<std::uint16_t>(WEXITSTATUS(status) & 0xFF);
}

// The host folder of the current directory of the current drive. A DOS program's relative
// names resolve there, so a host program starts there rather than where its caller runs.
// Errors: those of the path (3 for a current directory that is gone, 152 for an empty drive).
Result<std::filesystem::path> current_host_folder(const Machine& machine) {
  Result<ResolvedPath> folder =
      resolve_path(machine, current_directory(machine, machine.current_drive()));
  DOS_TRY(folder);
  std::error_code failure;
  if (!folder->exists || !std::filesystem::is_directory(folder->host, failure)) {
    return Failure{error::path_not_found};
  }
  return folder->host;
}

Result<std::uint16_t> spawn_and_wait(const Machine& machine, const std::filesystem::path& host,
                                     std::string_view tail, const StandardStreams& streams) {
  Result<std::filesystem::path> folder = current_host_folder(machine);
  DOS_TRY(folder);
  SpawnSettings settings;
  settings.start_in(*folder);
  StreamDescriptor input;
  StreamDescriptor output;
  if (streams.input) {
    if (Status opened = input.open(*streams.input, O_RDONLY); !opened) return opened.failure();
    settings.redirect(input.get(), STDIN_FILENO);
  }
  if (streams.output) {
    const int mode = streams.append_output ? O_APPEND : O_TRUNC;
    if (Status opened = output.open(*streams.output, O_WRONLY | O_CREAT | mode); !opened) {
      return opened.failure();
    }
    settings.redirect(output.get(), STDOUT_FILENO);
  }

  std::vector<std::string> arguments{host.string()};
  if (!tail.empty()) arguments.emplace_back(tail);
  std::vector<std::string> environment = child_environment(machine);
  std::vector<char*> argument_pointers = pointers_to(arguments);
  std::vector<char*> environment_pointers = pointers_to(environment);

  std::fflush(nullptr);  // what we wrote comes before what the program writes
  pid_t child = 0;
  const int started = posix_spawn(&child, host.c_str(), settings.actions(), settings.attributes(),
                                  argument_pointers.data(), environment_pointers.data());
  if (started != 0) return Failure{error_from_errno(started)};
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return Failure{error_from_errno(errno)};
  }
  // The program may have written to any drive: what they hold is counted again when asked.
  machine.host_index().forget_drive_use();
  return exit_word(status);
}

}  // namespace

Result<ProgramFile> find_program(const Machine& machine, std::string_view program) {
  Result<ResolvedPath> resolved = resolve_path(machine, program);
  DOS_TRY(resolved);
  if (resolved->device != Device::none) return Failure{error::file_not_found};
  if (has_extension(resolved->dos)) {
    if (!resolved->exists || !is_plain_file(resolved->host)) {
      return Failure{error::file_not_found};
    }
    return ProgramFile{resolved->dos, resolved->host, is_batch_name(resolved->dos)};
  }
  for (std::string_view extension : runnable_extensions) {
    Result<ResolvedPath> candidate = resolve_path(machine, resolved->dos + std::string(extension));
    if (candidate && candidate->exists && is_plain_file(candidate->host)) {
      return ProgramFile{candidate->dos, candidate->host, is_batch_name(candidate->dos)};
    }
  }
  return Failure{error::file_not_found};
}

Result<std::uint16_t> run_program(const Machine& machine, std::string_view program,
                                  std::string_view tail, const StandardStreams& streams) {
  Result<ProgramFile> found = find_program(machine, program);
  DOS_TRY(found);
  if (!found->batch) return spawn_and_wait(machine, found->host, tail, streams);

  // A batch file is run by the command interpreter: "/C C:\SETUP.BAT tail".
  const char* interpreter = std::getenv("COMSPEC");
  if (interpreter == nullptr || *interpreter == '\0') return Failure{error::file_not_found};
  Result<ProgramFile> command = find_program(machine, interpreter);
  DOS_TRY(command);
  const std::size_t first = tail.find_first_not_of(' ');
  const std::string_view arguments = first == std::string_view::npos ? "" : tail.substr(first);
  std::string batch_tail = "/C ";
  batch_tail += found->dos;
  if (!arguments.empty()) {
    batch_tail += ' ';
    batch_tail += arguments;
  }
  return spawn_and_wait(machine, command->host, batch_tail, streams);
}

std::string command_tail(int argc, char** argv) {
  std::string tail;
  for (int index = 1; index < argc; ++index) {
    if (index > 1) tail += ' ';
    tail += argv[index];
  }
  return tail;
}

bool asks_for_help(std::string_view tail) {
  const std::size_t start = tail.find_first_not_of(" \t");
  return start != std::string_view::npos &&
         tail.substr(start, tail.find_last_not_of(" \t") + 1 - start) == "/?";
}

}  // namespace dos
