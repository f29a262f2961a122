#include "dos/session/running_pc.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dos/console/fatal_signals.h"
#include "dos/console/host_keys.h"
#include "dos/errors.h"
#include "dos/host_variables.h"
#include "dos/program.h"
#include "dos/session/boot.h"
#include "dos/session/waiting_reader.h"

namespace dos::session {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t output_chunk = 64 * 1024;
constexpr int reader_check_interval_ms = 5;
constexpr int shell_check_interval_ms = 50;
constexpr int no_more_keys_status = 125;  // as a program whose key script has run out

// Variables of the host that are the PC's own, never its programs'.
bool belongs_to_the_pc(std::string_view variable) {
  const std::string_view name = variable.substr(0, variable.find('='));
  for (std::string_view own : {"DOS_KEYS", "DOS_TRANSCRIPT", "DOS_MACHINE", session_variable, "COMSPEC"})
    if (name == own) return true;
  return false;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void close_descriptor(int& descriptor) {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

// A folder only this user can enter, for the socket: the PC's programs are this user's.
Result<fs::path> make_socket_directory() {
  const char* temporary = std::getenv("TMPDIR");
  std::string base = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
  // A socket's path has room for about a hundred bytes.
  if (base.size() > 60) base = "/tmp";
  std::string pattern = base + "/dos-pc-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    return Failure{error_from_errno(errno),
                   "cannot make a folder for the session in " + base + ": " + std::strerror(errno)};
  }
  return fs::path(pattern);
}

}  // namespace

RunningPc::RunningPc(const Machine& machine, std::unique_ptr<ConsoleDevice> device,
                     std::ostream* transcript)
    : machine_(machine),
      console_(screen_, std::move(device), transcript,
               [&machine](HostCommand command) { return act_on_drive(machine, command); }) {
  console_.end_at_power_key();
}

RunningPc::~RunningPc() {
  stop_the_programs();
  close_descriptor(listener_);
  remove_socket_on_fatal_signal({}, {});
  if (!socket_path_.empty()) ::unlink(socket_path_.c_str());
  if (!socket_directory_.empty()) ::rmdir(socket_directory_.c_str());
}

Result<int> RunningPc::run() {
  ::signal(SIGPIPE, SIG_IGN);  // a program that ends leaves its input pipe without a reader
  if (Status opened = open_socket(); !opened) return opened.failure();
  for (;;) {
    screen_ = Screen();
    console_.refresh();
    // Every power-on and reboot reads CONFIG.SYS again before the shell starts.
    const Result<std::optional<BootPlan>> plan = boot_plan(machine_, screen_, console_);
    if (!plan) {
      console_.finish(1, ScreenMoment::power_off);
      return plan.failure();
    }
    if (!*plan) {
      // The keys ended during the boot: the power key, or a key script that has run out.
      const int status = console_.power_pressed() ? 0 : no_more_keys_status;
      console_.finish(status, ScreenMoment::power_off);
      return status;
    }
    boot_ = **plan;
    if (Status started = start_shell(); !started) {
      console_.finish(1, ScreenMoment::power_off);
      return started.failure();
    }
    const Ending ending = serve_until_the_end();
    stop_the_programs();
    if (ending == Ending::reboot) continue;
    const int status = ending == Ending::power_off ? 0 : shell_status_;
    console_.finish(status, ScreenMoment::power_off);
    return status;
  }
}

Status RunningPc::open_socket() {
  Result<fs::path> directory = make_socket_directory();
  if (!directory) return directory.failure();
  socket_directory_ = *directory;
  socket_path_ = socket_directory_ / "pc";
  listener_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket_path_.string();
  std::memcpy(address.sun_path, path.c_str(), std::min(path.size() + 1, sizeof address.sun_path));
  if (listener_ < 0 ||
      ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0) {
    return Failure{error_from_errno(errno),
                   "cannot open the session's socket " + path + ": " + std::strerror(errno)};
  }
  remove_socket_on_fatal_signal(path, socket_directory_.string());
  return {};
}

// Starts the shell of the last boot's plan.
Status RunningPc::start_shell() {
  const Result<ProgramFile> shell = find_program(machine_, boot_.shell);
  if (!shell) {
    return Failure{shell.error(), "cannot boot: the shell " + boot_.shell + " is not there (" +
                                      machine_.directory().string() + ")"};
  }
  int output_pipe[2];
  int input_pipe[2];
  if (::pipe2(output_pipe, O_CLOEXEC) != 0) return Failure{error_from_errno(errno)};
  if (::pipe2(input_pipe, O_CLOEXEC) != 0) {
    ::close(output_pipe[0]);
    ::close(output_pipe[1]);
    return Failure{error_from_errno(errno)};
  }
  output_ = output_pipe[0];
  input_ = input_pipe[1];
  input_read_end_ = input_pipe[0];
  // Only the output's end is made non-blocking: the input's read end is the same open pipe as
  // the programs' standard input, and they read it as a blocking one.
  ::fcntl(output_, F_SETFL, O_NONBLOCK);

  // The shell starts from the host variables the machine runs on and the boot's DOS
  // environment; the host's other variables are not DOS's.
  std::vector<std::string> environment;
  for (std::string& variable : host_variables())
    if (!belongs_to_the_pc(variable)) environment.push_back(std::move(variable));
  environment.insert(environment.end(), boot_.environment.begin(), boot_.environment.end());
  environment.push_back("DOS_MACHINE=" + machine_.directory().string());
  environment.push_back(std::string(session_variable) + "=" + socket_path_.string());
  std::vector<std::string> arguments{shell->host.string()};
  if (!boot_.tail.empty()) arguments.push_back(boot_.tail);
  std::vector<char*> argument_pointers = pointers_to(arguments);
  std::vector<char*> environment_pointers = pointers_to(environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input_pipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output_pipe[1], STDERR_FILENO);
  // The PC's own files (the transcript) are none of its programs' business.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  // The programs of the session are one process group, which a reboot or the power ends.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  const int started = posix_spawn(&shell_, shell->host.c_str(), &actions, &attributes,
                                  argument_pointers.data(), environment_pointers.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output_pipe[1]);
  if (started != 0) {
    shell_ = -1;
    return Failure{error_from_errno(started),
                   "cannot boot: " + shell->host.string() + ": " + std::strerror(started)};
  }
  end_process_group_on_fatal_signal(shell_);
  shell_exit_ = static_cast<int>(::syscall(SYS_pidfd_open, shell_, 0));
  console_.program_started(boot_.shell, boot_.tail);
  return {};
}

void RunningPc::stop_the_programs() {
  if (shell_ > 0) {
    ::kill(-shell_, SIGKILL);
    int status = 0;
    while (::waitpid(shell_, &status, 0) < 0 && errno == EINTR) {
    }
    shell_ = -1;
    end_process_group_on_fatal_signal(0);
  }
  for (Client& client : clients_) close_descriptor(client.connection);
  clients_.clear();
  close_descriptor(shell_exit_);
  close_descriptor(output_);
  close_descriptor(input_);
  close_descriptor(input_read_end_);
  pending_output_.clear();
  line_.take_back();
}

bool RunningPc::shell_has_ended() {
  if (shell_exit_ >= 0) {
    pollfd exit_wait{shell_exit_, POLLIN, 0};
    if (::poll(&exit_wait, 1, 0) != 1) return false;
  }
  int status = 0;
  const pid_t ended = ::waitpid(shell_, &status, shell_exit_ >= 0 ? 0 : WNOHANG);
  if (ended != shell_) return false;
  shell_ = -1;
  end_process_group_on_fatal_signal(0);
  shell_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

bool RunningPc::console_in_foreground() const {
  return !clients_.empty() && !clients_.back().running_program;
}

RunningPc::Ending RunningPc::serve_until_the_end() {
  for (;;) {
    const bool host_program_in_front = !console_in_foreground();
    const std::optional<int> keyboard = console_.input_descriptor();
    std::vector<pollfd> waits;
    waits.push_back({listener_, POLLIN, 0});
    if (output_ >= 0) waits.push_back({output_, POLLIN, 0});
    if (shell_exit_ >= 0) waits.push_back({shell_exit_, POLLIN, 0});
    const bool keyboard_for_host_program = keyboard && host_program_in_front && input_ >= 0;
    if (keyboard_for_host_program) waits.push_back({*keyboard, POLLIN, 0});
    const std::size_t first_client = waits.size();
    for (const Client& client : clients_) waits.push_back({client.connection, POLLIN, 0});

    int timeout_ms = -1;
    const bool headless_reader = !keyboard && host_program_in_front && input_ >= 0;
    if (headless_reader) timeout_ms = reader_check_interval_ms;
    if (shell_exit_ < 0) timeout_ms = timeout_ms < 0 ? shell_check_interval_ms : timeout_ms;
    const int ready = ::poll(waits.data(), waits.size(), timeout_ms);
    if (ready < 0 && errno != EINTR) return Ending::shell_ended;

    for (std::size_t index = 0; index < first_client; ++index) {
      if ((waits[index].revents & (POLLIN | POLLHUP)) == 0) continue;
      const int descriptor = waits[index].fd;
      if (descriptor == listener_) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) clients_.push_back(Client{connection, false});
      } else if (descriptor == output_) {
        read_output();
        if (!console_in_foreground()) show_output();
      } else if (keyboard && descriptor == *keyboard) {
        if (on_terminal_keys() == Ending::power_off) return Ending::power_off;
      }
    }
    // Requests from the innermost program first: it is the one that waits for an answer.
    for (std::size_t index = waits.size(); index-- > first_client;) {
      if ((waits[index].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const std::size_t client_index = index - first_client;
      if (client_index >= clients_.size()) continue;
      const std::optional<std::string> message = receive_message(clients_[client_index].connection);
      const std::optional<Request> request = message ? decode_request(*message) : std::nullopt;
      if (!request) {
        drop_client(client_index);
        continue;
      }
      if (const Ending ending = on_request(client_index, *request); ending != Ending::none)
        return ending;
    }

    if (shell_has_ended()) {
      read_output();
      show_output();
      return Ending::shell_ended;
    }
    if (headless_reader && !console_in_foreground() &&
        process_waits_on_pipe(shell_, input_read_end_)) {
      if (feed_a_line() == Ending::power_off) return Ending::power_off;
    }
  }
}

RunningPc::Ending RunningPc::on_request(std::size_t client_index, const Request& request) {
  Client& client = clients_[client_index];
  // The program that asks has the screen as it is; a program's child has just ended or
  // started, and the session's screen holds what it left.
  if (request.kind != RequestKind::hello && request.kind != RequestKind::end_program &&
      request.kind != RequestKind::reboot)
    screen_ = request.screen;
  read_output();
  show_output();
  Reply reply;
  switch (request.kind) {
    case RequestKind::hello:
      give_back_typed_ahead();
      break;
    case RequestKind::show:
      console_.refresh();
      break;
    case RequestKind::read_key:
      if (const std::optional<std::uint8_t> code = console_.read_key()) {
        reply.value = *code;
        reply.has_value = true;
      }
      if (console_.power_pressed()) return Ending::power_off;
      break;
    case RequestKind::key_waiting:
      reply.value = console_.key_waiting() ? 1 : 0;
      if (console_.power_pressed()) return Ending::power_off;
      break;
    case RequestKind::sound:
      console_.sound(request.value);
      break;
    case RequestKind::no_sound:
      console_.no_sound();
      break;
    case RequestKind::delay:
      console_.delay(request.value);
      break;
    case RequestKind::begin_program: {
      const std::size_t split = request.text.find('\0');
      const std::string_view text = request.text;
      console_.program_started(text.substr(0, split),
                               split == std::string::npos ? "" : text.substr(split + 1));
      client.running_program = true;
      break;
    }
    case RequestKind::end_program:
      give_back_typed_ahead();
      console_.program_ended(request.has_value ? std::optional<std::uint16_t>(
                                                     static_cast<std::uint16_t>(request.value))
                                               : std::nullopt);
      client.running_program = false;
      break;
    case RequestKind::finish:
      break;
    case RequestKind::reboot:
      return Ending::reboot;
  }
  reply.screen = screen_;
  send_message(client.connection, encode_reply(reply));
  if (request.kind == RequestKind::finish) drop_client(client_index);
  return Ending::none;
}

void RunningPc::drop_client(std::size_t client_index) {
  close_descriptor(clients_[client_index].connection);
  clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(client_index));
  // What it wrote last is on the screen before whoever comes next acts.
  read_output();
  if (!console_in_foreground()) show_output();
}

void RunningPc::read_output() {
  if (output_ < 0) return;
  char buffer[output_chunk];
  for (;;) {
    const ssize_t count = ::read(output_, buffer, sizeof buffer);
    if (count > 0) {
      pending_output_.append(buffer, static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count == 0) close_descriptor(output_);  // every program of the session has ended
    return;
  }
}

void RunningPc::show_output() {
  if (pending_output_.empty()) return;
  write_console_output(screen_, pending_output_);
  pending_output_.clear();
  console_.refresh();
}

void RunningPc::give_back_typed_ahead() {
  std::vector<BiosKey> keys;
  if (input_read_end_ >= 0) {
    int waiting = 0;
    if (::ioctl(input_read_end_, FIONREAD, &waiting) == 0 && waiting > 0) {
      std::string unread(static_cast<std::size_t>(waiting), '\0');
      const ssize_t count = ::read(input_read_end_, unread.data(), unread.size());
      unread.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
      keys = keys_of_input(unread);
    }
  }
  const std::vector<BiosKey> begun = line_.take_back();
  keys.insert(keys.end(), begun.begin(), begun.end());
  if (!keys.empty()) console_.give_back(keys);
}

void RunningPc::type(std::string_view echo) {
  if (echo.empty()) return;
  // What the program wrote before it asked (its prompt) comes before the echo.
  read_output();
  show_output();
  write_console_output(screen_, echo);
  console_.refresh();
}

// A typed key goes to the line of the host program in front, echoed; Enter sends the line.
// An extended key's second byte is read with it: the line has no use for it.
bool RunningPc::press(std::uint8_t code) {
  if (code == 0) {
    console_.read_key();
    return false;
  }
  const LineInput::Step step = line_.press(code);
  type(step.echo);
  if (!step.line) return false;
  if (input_ >= 0) {
    const ssize_t written = ::write(input_, step.line->data(), step.line->size());
    (void)written;
  }
  return true;
}

RunningPc::Ending RunningPc::on_terminal_keys() {
  while (console_.key_waiting()) {
    const std::optional<std::uint8_t> code = console_.read_key();
    if (console_.power_pressed()) return Ending::power_off;
    if (!code) return Ending::none;
    press(*code);
  }
  if (console_.power_pressed()) return Ending::power_off;
  return Ending::none;
}

// Headless: the next line of the key script for the program that waits for it. When the
// script has run out, the program's input ends.
RunningPc::Ending RunningPc::feed_a_line() {
  // The program waits, so all it wrote is in the pipe: on the screen before the key-wait.
  read_output();
  show_output();
  for (;;) {
    const std::optional<std::uint8_t> code = console_.read_key();
    if (console_.power_pressed()) return Ending::power_off;
    if (!code) {
      close_descriptor(input_);
      return Ending::none;
    }
    if (press(*code)) return Ending::none;
  }
}

}  // namespace dos::session
