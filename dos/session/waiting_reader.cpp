#include "dos/session/waiting_reader.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace dos::session {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> first_line(const fs::path& file) {
  std::ifstream input(file);
  std::string line;
  if (!input || !std::getline(input, line)) return std::nullopt;
  return line;
}

// The state and process group in /proc/PID/stat: the third and fifth fields, after the name in
// parentheses.
struct ProcessStatus {
  char state = '?';
  pid_t group = 0;
};
std::optional<ProcessStatus> process_status(const fs::path& process) {
  const std::optional<std::string> stat = first_line(process / "stat");
  if (!stat) return std::nullopt;
  const std::size_t name_end = stat->rfind(')');
  if (name_end == std::string::npos) return std::nullopt;
  std::istringstream fields(stat->substr(name_end + 1));
  std::string state;
  long parent = 0;
  long group = 0;
  if (!(fields >> state >> parent >> group) || state.empty()) return std::nullopt;
  return ProcessStatus{state[0], static_cast<pid_t>(group)};
}

// The descriptor that a process blocked in read() reads, from /proc/PID/syscall ("0 0x3 ...").
std::optional<int> descriptor_being_read(const fs::path& process) {
  const std::optional<std::string> line = first_line(process / "syscall");
  if (!line) return std::nullopt;
  std::istringstream fields(*line);
  long number = -1;
  std::string first_argument;
  if (!(fields >> number >> first_argument)) return std::nullopt;
  if (number != SYS_read && number != SYS_readv) return std::nullopt;
  if (!first_argument.starts_with("0x")) return std::nullopt;
  unsigned long descriptor = 0;
  const char* begin = first_argument.data() + 2;
  const char* end = first_argument.data() + first_argument.size();
  if (std::from_chars(begin, end, descriptor, 16).ec != std::errc()) return std::nullopt;
  return static_cast<int>(descriptor);
}

}  // namespace

bool process_waits_on_pipe(pid_t group, int pipe_descriptor) {
  struct stat pipe_status {};
  if (fstat(pipe_descriptor, &pipe_status) != 0) return false;
  // What was given last is not read yet: its reader may still show the read it was woken from.
  int unread = 0;
  if (ioctl(pipe_descriptor, FIONREAD, &unread) != 0 || unread > 0) return false;
  std::error_code failure;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", failure)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    // Only a sleeping process waits: one that is woken, running or stopped is not asking yet.
    const std::optional<ProcessStatus> status = process_status(entry.path());
    if (!status || status->group != group || status->state != 'S') continue;
    const std::optional<int> descriptor = descriptor_being_read(entry.path());
    if (!descriptor) continue;
    struct stat read_status {};
    const fs::path link = entry.path() / "fd" / std::to_string(*descriptor);
    if (stat(link.c_str(), &read_status) == 0 && read_status.st_ino == pipe_status.st_ino &&
        read_status.st_dev == pipe_status.st_dev)
      return true;
  }
  return false;
}

}  // namespace dos::session
