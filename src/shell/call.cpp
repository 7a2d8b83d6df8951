/*
 * Looks up one argument of a call by key, checks its JSON type and hands it back as a C++ value.
 * The typed readers share one lookup and the two throwing helpers, so a failure surfaces as a
 * CommandError. They differ in how they treat absence: text and number are required, while
 * optional text and flags also accept null as absent.
 */
#include "shell/call.hpp"

namespace shell {
namespace {

std::string kind_of(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "text";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// The result points into the call's own arguments, so it holds only while they stay unchanged.
// Arguments that are not an object count as having no keys.
const Json* find_argument(const Call& call, std::string_view key) {
  if (!call.arguments.is_object()) return nullptr;
  const auto found = call.arguments.find(key);
  return found == call.arguments.end() ? nullptr : &*found;
}

// The readers dereference their pointer right after calling this, so it must never return.
[[noreturn]] void missing(const Call& call, std::string_view key) {
  throw CommandError("Command " + call.name + " needs the argument " + std::string(key) + ".");
}

[[noreturn]] void ill_typed(const Call& call, std::string_view key, const Json& value, std::string_view wanted) {
  throw CommandError("The argument " + std::string(key) + " of command " + call.name + " must be " +
                     std::string(wanted) + ", not " + kind_of(value) + ".");
}

}  // namespace

std::string text_argument(const Call& call, std::string_view key) {
  const Json* value = find_argument(call, key);
  if (!value) missing(call, key);
  // A null is present but no string, so it fails here as "must be text, not null".
  if (!value->is_string()) ill_typed(call, key, *value, "text");
  return value->get<std::string>();
}

std::optional<std::string> optional_text_argument(const Call& call, std::string_view key) {
  const Json* value = find_argument(call, key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_string()) ill_typed(call, key, *value, "text");
  return value->get<std::string>();
}

bool flag_argument(const Call& call, std::string_view key, bool fallback) {
  const Json* value = find_argument(call, key);
  if (!value || value->is_null()) return fallback;
  // Nothing is coerced: 1 fails as "a number" and "true" as "text".
  if (!value->is_boolean()) ill_typed(call, key, *value, "a boolean");
  return value->get<bool>();
}

double number_argument(const Call& call, std::string_view key) {
  const Json* value = find_argument(call, key);
  if (!value) missing(call, key);
  if (!value->is_number()) ill_typed(call, key, *value, "a number");
  // Integers pass too; beyond 2^53 they may be rounded.
  return value->get<double>();
}

void require_no_nul(std::string_view text, std::string_view what) {
  if (text.find('\0') != std::string_view::npos) throw CommandError(std::string(what) + " must not hold a NUL.");
}

}  // namespace shell
