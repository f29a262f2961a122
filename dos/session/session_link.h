#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dos/console/screen.h"
#include "dos/host_variables.h"
#include "dos/result.h"

namespace dos::session {


// What a program of the session asks the running PC. Each request carries the program's
// screen and each reply the session's, so that whoever acts next sees the screen as it is.
enum class RequestKind : std::uint32_t {
  hello = 1,      // a console starts: it takes the session's screen
  show,           // refresh
  read_key,       // reply: the code, or none when there are no more keys
  key_waiting,    // reply: 1 or 0
  sound,          // VALUE Hz
  no_sound,
  delay,          // VALUE ms
  begin_program,  // TEXT: program, NUL, tail
  end_program,    // VALUE: the exit word when HAS_VALUE
  finish,         // the console is done with the session
  reboot,         // the reboot utility: the session restarts and no reply comes
};

struct Request {
  RequestKind kind = RequestKind::hello;
  std::uint32_t value = 0;
  bool has_value = false;
  Screen screen;
  std::string text;
};

struct Reply {
  std::uint32_t value = 0;
  bool has_value = false;
  Screen screen;
};

std::string encode_request(const Request& request);
std::optional<Request> decode_request(std::string_view message);
std::string encode_reply(const Reply& reply);
std::optional<Reply> decode_reply(std::string_view message);

// One message on a session socket (SOCK_SEQPACKET keeps their bounds). Receiving gives none at
// the peer's end or on an error.
bool send_message(int socket, std::string_view message);
std::optional<std::string> receive_message(int socket);

// A connection to the running PC at PATH, closed on exec.
Result<int> connect_to_session(const std::string& path);

// The session's socket path when this program runs in one.
std::optional<std::string> session_path();

}  // namespace dos::session
