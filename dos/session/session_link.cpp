#include "dos/session/session_link.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "dos/errors.h"

namespace dos::session {

namespace {

// Both ends are programs of one build, so the screen travels as its bytes.
static_assert(std::is_trivially_copyable_v<Screen>);

// The longest message: a header, a screen and a command line with room to spare.
constexpr std::size_t largest_message = 64 * 1024;

struct Header {
  std::uint32_t kind = 0;
  std::uint32_t value = 0;
  std::uint32_t has_value = 0;
};

std::string encode(const Header& header, const Screen& screen, std::string_view text) {
  std::string message(sizeof header + sizeof screen, '\0');
  std::memcpy(message.data(), &header, sizeof header);
  std::memcpy(message.data() + sizeof header, &screen, sizeof screen);
  message += text;
  return message;
}

bool decode(std::string_view message, Header& header, Screen& screen, std::string& text) {
  if (message.size() < sizeof header + sizeof screen) return false;
  std::memcpy(&header, message.data(), sizeof header);
  std::memcpy(&screen, message.data() + sizeof header, sizeof screen);
  text = std::string(message.substr(sizeof header + sizeof screen));
  return true;
}

}  // namespace

std::string encode_request(const Request& request) {
  return encode({static_cast<std::uint32_t>(request.kind), request.value, request.has_value},
                request.screen, request.text);
}

std::optional<Request> decode_request(std::string_view message) {
  Header header;
  Request request;
  if (!decode(message, header, request.screen, request.text)) return std::nullopt;
  if (header.kind < static_cast<std::uint32_t>(RequestKind::hello) ||
      header.kind > static_cast<std::uint32_t>(RequestKind::reboot))
    return std::nullopt;
  request.kind = static_cast<RequestKind>(header.kind);
  request.value = header.value;
  request.has_value = header.has_value != 0;
  return request;
}

std::string encode_reply(const Reply& reply) {
  return encode({0, reply.value, reply.has_value}, reply.screen, {});
}

std::optional<Reply> decode_reply(std::string_view message) {
  Header header;
  Reply reply;
  std::string text;
  if (!decode(message, header, reply.screen, text)) return std::nullopt;
  reply.value = header.value;
  reply.has_value = header.has_value != 0;
  return reply;
}

bool send_message(int socket, std::string_view message) {
  for (;;) {
    const ssize_t sent = ::send(socket, message.data(), message.size(), MSG_NOSIGNAL);
    if (sent == static_cast<ssize_t>(message.size())) return true;
    if (sent < 0 && errno == EINTR) continue;
    return false;
  }
}

std::optional<std::string> receive_message(int socket) {
  std::string message(largest_message, '\0');
  for (;;) {
    const ssize_t received = ::recv(socket, message.data(), message.size(), MSG_TRUNC);
    if (received < 0 && errno == EINTR) continue;
    if (received <= 0 || static_cast<std::size_t>(received) > message.size()) return std::nullopt;
    message.resize(static_cast<std::size_t>(received));
    return message;
  }
}

Result<int> connect_to_session(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    return Failure{error::path_not_found, "the session socket path is too long: " + path};
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int connection = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (connection < 0) return Failure{error_from_errno(errno), std::strerror(errno)};
  if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int failure = errno;
    ::close(connection);
    return Failure{error_from_errno(failure),
                   "cannot reach the running PC at " + path + ": " + std::strerror(failure)};
  }
  return connection;
}

std::optional<std::string> session_path() {
  const char* path = std::getenv(session_variable);
  if (path == nullptr || *path == '\0') return std::nullopt;
  return std::string(path);
}

}  // namespace dos::session
