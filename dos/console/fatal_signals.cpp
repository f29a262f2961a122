#include "dos/console/fatal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>

namespace dos {

namespace {

constexpr std::array<int, 4> fatal_signals = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};

// What the handler may touch: plain data, set before it is armed.
struct TerminalToRestore {
  volatile sig_atomic_t armed = 0;
  int descriptor = -1;
  termios modes{};
  std::array<char, 256> sequence{};
  std::size_t sequence_length = 0;
};
TerminalToRestore terminal_to_restore;
volatile sig_atomic_t group_to_end = 0;

// Paths as the handler needs them: NUL-terminated in fixed room, set before it is armed.
struct SocketToRemove {
  volatile sig_atomic_t armed = 0;
  std::array<char, 512> socket{};
  std::array<char, 512> folder{};
};
SocketToRemove socket_to_remove;

void copy_path(std::array<char, 512>& target, std::string_view path) {
  const std::size_t length = std::min(path.size(), target.size() - 1);
  std::copy_n(path.begin(), length, target.begin());
  target[length] = '\0';
}

void on_fatal_signal(int signal_number) {
  if (group_to_end > 0) kill(-static_cast<pid_t>(group_to_end), SIGKILL);
  if (socket_to_remove.armed != 0) {
    unlink(socket_to_remove.socket.data());
    rmdir(socket_to_remove.folder.data());
  }
  if (terminal_to_restore.armed != 0) {
    const ssize_t written = write(terminal_to_restore.descriptor,
                                  terminal_to_restore.sequence.data(),
                                  terminal_to_restore.sequence_length);
    (void)written;
    tcsetattr(terminal_to_restore.descriptor, TCSANOW, &terminal_to_restore.modes);
  }
  // SA_RESETHAND has put the default back and SA_NODEFER lets it act at once.
  raise(signal_number);
}

// Installed once, for the signals that nobody else has claimed (a program that ignores one,
// such as a child started with SIGINT ignored, keeps it ignored).
void install_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal_number : fatal_signals) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

void restore_terminal_on_fatal_signal(int descriptor, const termios& modes,
                                      std::string_view restore_sequence) {
  terminal_to_restore.armed = 0;
  terminal_to_restore.descriptor = descriptor;
  terminal_to_restore.modes = modes;
  const std::size_t length = std::min(restore_sequence.size(), terminal_to_restore.sequence.size());
  std::copy_n(restore_sequence.begin(), length, terminal_to_restore.sequence.begin());
  terminal_to_restore.sequence_length = length;
  install_handlers();
  terminal_to_restore.armed = 1;
}

void forget_terminal_on_fatal_signal() {
  terminal_to_restore.armed = 0;
}

void remove_socket_on_fatal_signal(std::string_view socket_path, std::string_view folder) {
  socket_to_remove.armed = 0;
  if (socket_path.empty()) return;
  copy_path(socket_to_remove.socket, socket_path);
  copy_path(socket_to_remove.folder, folder);
  install_handlers();
  socket_to_remove.armed = 1;
}

void end_process_group_on_fatal_signal(pid_t group) {
  group_to_end = static_cast<sig_atomic_t>(group);
  if (group > 0) install_handlers();
}

}  // namespace dos
