#pragma once
// The answer path of one call from the page. Every call is answered exactly once: a Reply that goes out of scope
// unanswered fails the call, and answers after the first are dropped.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/json.hpp"

namespace shell {

struct Response {
  enum class Outcome { success, failure };
  Outcome outcome = Outcome::success;
  std::string content_type;
  std::vector<std::uint8_t> body;
};

// Carries a response back to the page; may be handed one from any thread.
class Responder {
 public:
  virtual ~Responder() = default;
  virtual void respond(Response response) = 0;
};

class Reply {
 public:
  explicit Reply(std::unique_ptr<Responder> responder) : responder_(std::move(responder)) {}
  Reply(Reply&&) noexcept = default;
  Reply& operator=(Reply&&) = delete;
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  ~Reply();

  void succeed(const Json& value);
  void succeed_with_bytes(std::vector<std::uint8_t> bytes);
  void fail(std::string_view message);

  [[nodiscard]] bool answered() const { return responder_ == nullptr; }

 private:
  void send(Response response);
  std::unique_ptr<Responder> responder_;
};

}  // namespace shell
