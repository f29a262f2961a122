#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dos/console/console_device.h"
#include "dos/console/console_session.h"
#include "dos/console/screen.h"
#include "dos/machine.h"
#include "dos/session/boot.h"
#include "dos/session/line_input.h"
#include "dos/session/session_link.h"

namespace dos::session {

// A powered-on machine: it boots, gives every program of the session the one screen, the
// keys and the transcript, shows their standard output and error as DOS console output, and
// reboots in place when asked, until the boot shell ends or the power key is pressed.
class RunningPc {
 public:
  // MACHINE must outlive the PC; TRANSCRIPT may be null.
  RunningPc(const Machine& machine, std::unique_ptr<ConsoleDevice> device,
            std::ostream* transcript);
  RunningPc(const RunningPc&) = delete;
  RunningPc& operator=(const RunningPc&) = delete;
  ~RunningPc();

  // Powers on and runs until the power goes off: the boot shell's exit status (0 after EXIT or
  // the power key). A machine that cannot start is a failure whose message says why.
  Result<int> run();

 private:
  struct Client {
    int connection = -1;
    bool running_program = false;  // waits for a program it started
  };
  enum class Ending { none, reboot, power_off, shell_ended };

  Status open_socket();
  Status start_shell();
  Ending serve_until_the_end();
  void stop_the_programs();

  Ending on_request(std::size_t client_index, const Request& request);
  void drop_client(std::size_t client_index);
  bool console_in_foreground() const;
  bool shell_has_ended();  // collects its status
  void read_output();
  void show_output();
  void give_back_typed_ahead();
  Ending on_terminal_keys();
  Ending feed_a_line();
  void type(std::string_view echo);
  // Whether the key ended the line, which is then written to the program's input.
  bool press(std::uint8_t code);

  const Machine& machine_;
  Screen screen_;
  ConsoleSession console_;
  std::filesystem::path socket_directory_;
  std::filesystem::path socket_path_;
  int listener_ = -1;
  std::vector<Client> clients_;
  pid_t shell_ = -1;
  int shell_exit_ = -1;  // a descriptor that becomes readable when the shell ends, or -1
  int shell_status_ = 0;
  int output_ = -1;           // what the programs write, read here
  int input_ = -1;            // what they read, written here
  int input_read_end_ = -1;   // kept to take back what nobody read
  std::string pending_output_;
  LineInput line_;
  BootPlan boot_;  // what the last boot started
};

}  // namespace dos::session
