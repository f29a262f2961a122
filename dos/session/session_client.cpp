#include "dos/session/session_client.h"

#include <unistd.h>

#include "dos/errors.h"
#include "dos/session/session_link.h"

namespace dos::session {

Result<std::unique_ptr<SessionClient>> SessionClient::connect(const std::string& path,
                                                              Screen& screen) {
  Result<int> connection = connect_to_session(path);
  if (!connection) return connection.failure();
  std::unique_ptr<SessionClient> client(new SessionClient(*connection, screen));
  if (!client->ask(RequestKind::hello)) {
    return Failure{error::invalid_data, "the running PC at " + path + " did not answer"};
  }
  return client;
}

SessionClient::~SessionClient() {
  finish(0);
  ::close(connection_);
}

std::optional<Reply> SessionClient::ask(RequestKind kind,
                                                std::optional<std::uint32_t> value,
                                                std::string_view text) {
  if (finished_) return std::nullopt;
  Request request{kind, value.value_or(0), value.has_value(), screen_, std::string(text)};
  if (!send_message(connection_, encode_request(request))) return std::nullopt;
  const std::optional<std::string> message = receive_message(connection_);
  if (!message) return std::nullopt;
  const std::optional<Reply> reply = decode_reply(*message);
  if (!reply) return std::nullopt;
  screen_ = reply->screen;
  return reply;
}

std::optional<std::uint8_t> SessionClient::read_key() {
  // The PC answers without a value when there are no more keys.
  const std::optional<Reply> reply = ask(RequestKind::read_key);
  if (!reply || !reply->has_value) return std::nullopt;
  return static_cast<std::uint8_t>(reply->value);
}

bool SessionClient::key_waiting() {
  const std::optional<Reply> reply = ask(RequestKind::key_waiting);
  return reply && reply->value != 0;
}

void SessionClient::sound(unsigned hz) {
  ask(RequestKind::sound, hz);
}

void SessionClient::no_sound() {
  ask(RequestKind::no_sound);
}

void SessionClient::delay(unsigned milliseconds) {
  ask(RequestKind::delay, milliseconds);
}

void SessionClient::refresh() {
  ask(RequestKind::show);
}

void SessionClient::begin_program(std::string_view program, std::string_view tail) {
  std::string text(program);
  text += '\0';
  text += tail;
  ask(RequestKind::begin_program, std::nullopt, text);
}

void SessionClient::end_program(std::optional<std::uint16_t> exit_word) {
  ask(RequestKind::end_program, exit_word);
}

void SessionClient::finish(int exit_code) {
  if (finished_) return;
  ask(RequestKind::finish, static_cast<std::uint32_t>(exit_code));
  finished_ = true;
}

Status request_reboot(const std::string& path) {
  Result<int> connection = connect_to_session(path);
  if (!connection) return connection.failure();
  Request request;
  request.kind = RequestKind::reboot;
  const bool sent = send_message(*connection, encode_request(request));
  // The PC ends this program; a message or the connection's end means it did not.
  receive_message(*connection);
  ::close(*connection);
  return Failure{error::invalid_data, sent ? "the running PC did not restart"
                                           : "the running PC at " + path + " cannot be reached"};
}

}  // namespace dos::session
