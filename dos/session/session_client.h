#pragma once

#include <memory>
#include <string>

#include "dos/console/console_service.h"
#include "dos/console/screen.h"
#include "dos/result.h"
#include "dos/session/session_link.h"

namespace dos::session {

// A console's service in a running PC: every call is a request to the PC, carrying SCREEN
// there and bringing the session's screen back into it. SCREEN must outlive the client.
class SessionClient final : public ConsoleService {
 public:
  // Connects to the session at PATH and takes its screen.
  static Result<std::unique_ptr<SessionClient>> connect(const std::string& path, Screen& screen);
  ~SessionClient() override;

  std::optional<std::uint8_t> read_key() override;
  bool key_waiting() override;
  void sound(unsigned hz) override;
  void no_sound() override;
  void delay(unsigned milliseconds) override;
  void refresh() override;
  void begin_program(std::string_view program, std::string_view tail) override;
  void end_program(std::optional<std::uint16_t> exit_word) override;
  void finish(int exit_code) override;

 private:
  SessionClient(int connection, Screen& screen) : connection_(connection), screen_(screen) {}
  // Sends a request with the screen and takes the reply's screen; none when the PC is gone.
  std::optional<Reply> ask(RequestKind kind, std::optional<std::uint32_t> value = {},
                                   std::string_view text = {});

  int connection_;
  Screen& screen_;
  bool finished_ = false;
};

// Asks the running PC at PATH to restart. It ends this program with the others, so a return
// means the PC could not be reached or refused.
Status request_reboot(const std::string& path);

}  // namespace dos::session
