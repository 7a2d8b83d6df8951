/*
 * Wraps each kind of answer in a Response with its content type and sends it through one function,
 * which gives up the responder before using it.
 */
#include "shell/reply.hpp"

#include <utility>

namespace shell {

Reply::~Reply() {
  if (responder_) fail("The call ended without an answer.");
}

void Reply::succeed(const Json& value) {
  // Invalid UTF-8 in a string becomes U+FFFD here; the default handler would throw.
  const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  send({Response::Outcome::success, "application/json", {text.begin(), text.end()}});
}

void Reply::succeed_with_bytes(std::vector<std::uint8_t> bytes) {
  send({Response::Outcome::success, "application/octet-stream", std::move(bytes)});
}

void Reply::fail(std::string_view message) {
  send({Response::Outcome::failure, "text/plain; charset=utf-8", {message.begin(), message.end()}});
}

void Reply::send(Response response) {
  if (auto responder = std::exchange(responder_, nullptr)) responder->respond(std::move(response));
}

}  // namespace shell
