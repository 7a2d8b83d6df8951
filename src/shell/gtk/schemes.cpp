// The two URL schemes of the web views: the page's own, which serves the embedded assets and carries the bridge's
// calls, and the one for local files in the asset scope.

#include "shell/gtk/parts.hpp"

namespace shell::gtk {
namespace {

// Paths under this prefix are calls, the rest are assets: "/.bridge/window/show" loses its first
// nine characters and leaves the route "window/show".
constexpr std::string_view bridge_prefix = "/.bridge/";

// Borrows body: the stream holds its own reference, so the caller still releases the one it has.
void finish(WebKitURISchemeRequest* request, guint status, const std::string& content_type, GBytes* body) {
  Owned<GInputStream> stream(g_memory_input_stream_new_from_bytes(body));
  Owned<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(body))));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  // The web view takes the type above for itself but shows the page only these headers, so the type goes here too.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", page_origin);
  // The response takes ownership of the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The vector moves to the heap and lives exactly as long as the GBytes, which avoids copying the
// content. The free function gets the vector itself, passed as the last argument, not the address
// of its bytes.
GBytes* bytes_of(std::vector<std::uint8_t>&& content) {
  auto* owned = new std::vector<std::uint8_t>(std::move(content));
  return g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, owned);
}

// Answers from any thread; the request is finished on the main thread.
void respond_later(WebKitURISchemeRequest* request, guint status, std::string content_type,
                   std::vector<std::uint8_t> content) {
  // The closure carries raw pointers and releases both itself, so it must run exactly once. The
  // extra reference keeps the request alive until then, whatever the caller does with its own.
  auto* owned_request = static_cast<WebKitURISchemeRequest*>(g_object_ref(request));
  GBytes* body = bytes_of(std::move(content));
  post_to_main_thread([owned_request, status, content_type = std::move(content_type), body] {
    finish(owned_request, status, content_type, body);
    g_bytes_unref(body);
    g_object_unref(owned_request);
  });
}

// Carries a bridge reply back as the HTTP response. It holds its own reference to the request, so
// a reply may come long after the call that created it has returned.
class SchemeResponder final : public Responder {
 public:
  explicit SchemeResponder(WebKitURISchemeRequest* request) : request_(share(request)) {}
  void respond(Response response) override {
    // A failed call is told apart by its status, 400, while its body still carries the response's
    // content.
    const guint status = response.outcome == Response::Outcome::success ? 200 : 400;
    respond_later(request_.get(), status, response.content_type, std::move(response.body));
  }

 private:
  Owned<WebKitURISchemeRequest> request_;
};

// Works out who is calling from the web view that made the request, not from anything the call
// says about itself. Without a view, or with one that belongs to no known window, the label is
// empty.
Caller caller_of(Application::Impl& app, WebKitURISchemeRequest* request) {
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const AppWindow* window = view ? app.windows.find(view) : nullptr;
  const char* address = view ? webkit_web_view_get_uri(view) : nullptr;
  // The slash after the origin matters: without it, a host that merely begins with "localhost"
  // would match too.
  const bool local = address && g_str_has_prefix(address, (std::string(page_origin) + "/").c_str());
  return {window ? window->label : std::string(), local};
}

Json arguments_from(std::string_view text) {
  // Parsing reports errors by a discarded value instead of an exception. "null" becomes an empty
  // object, "[1]" is refused as no object, and an empty text is refused as no JSON.
  Json arguments = Json::parse(text, nullptr, false);
  if (arguments.is_discarded()) throw CommandError("The call's arguments are not JSON.");
  if (arguments.is_null()) return Json::object();
  if (!arguments.is_object()) throw CommandError("The call's arguments must be one JSON object.");
  return arguments;
}

// What a call needs while its body is read asynchronously. The request reference keeps the request
// open, and body collects the bytes in memory.
struct PendingCall {
  Application::Impl* app;
  Owned<WebKitURISchemeRequest> request;
  std::string route;
  Owned<GOutputStream> body;
};

// Builds the call and hands it to the bridge. The arguments are parsed inside answer, once the
// call has its reply, because bad ones throw CommandError.
void dispatch_call(PendingCall& pending, std::vector<std::uint8_t> body) {
  Call call{{},
            Json::object(),
            {},
            caller_of(*pending.app, pending.request.get()),
            Reply(std::make_unique<SchemeResponder>(pending.request.get()))};
  answer(call, [&](Call& current) {
    // Bytes travel raw in the body; their arguments then come in a header.
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(pending.request.get());
    const char* header = headers ? soup_message_headers_get_one(headers, "X-Bridge-Arguments") : nullptr;
    if (header) {
      // The header is percent-encoded JSON: "%7B%22a%22%3A1%7D" decodes to {"a":1}. A malformed
      // escape gives null.
      OwnedString decoded(g_uri_unescape_string(header, nullptr));
      if (!decoded) throw CommandError("The call's arguments are not well encoded.");
      current.arguments = arguments_from(decoded.get());
      current.payload = std::move(body);
    } else {
      current.arguments = arguments_from({reinterpret_cast<const char*>(body.data()), body.size()});
    }
    pending.app->bridge.dispatch(pending.route, std::move(current));
  });
}

void body_read(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back the ownership that start_call released, so the pending call is freed on each way
  // out.
  std::unique_ptr<PendingCall> pending(static_cast<PendingCall*>(data));
  GError* failure = nullptr;
  g_output_stream_splice_finish(G_OUTPUT_STREAM(source), result, &failure);
  OwnedError owned_failure(failure);
  if (failure) {
    Reply(std::make_unique<SchemeResponder>(pending->request.get()))
        .fail(std::string("The call's content could not be read: ") + failure->message);
    return;
  }
  auto* memory = G_MEMORY_OUTPUT_STREAM(pending->body.get());
  const auto* data_start = static_cast<const std::uint8_t*>(g_memory_output_stream_get_data(memory));
  std::vector<std::uint8_t> body(data_start, data_start + g_memory_output_stream_get_data_size(memory));
  // The bytes have been copied out, so the stream's buffer is freed before the call runs rather
  // than after it.
  pending->body.reset();
  dispatch_call(*pending, std::move(body));
}

void start_call(Application::Impl& app, WebKitURISchemeRequest* request, std::string route) {
  auto pending = std::make_unique<PendingCall>(PendingCall{
      &app, share(request), std::move(route), Owned<GOutputStream>(g_memory_output_stream_new_resizable())});
  if (g_strcmp0(webkit_uri_scheme_request_get_http_method(request), "POST") != 0) {
    Reply(std::make_unique<SchemeResponder>(request)).fail("The bridge takes calls by POST only.");
    return;
  }
  GInputStream* input = webkit_uri_scheme_request_get_http_body(request);
  if (!input) {
    // Without a body the call goes ahead with empty bytes, so its arguments must then come in the
    // header.
    dispatch_call(*pending, {});
    return;
  }
  // Fetched before the call below, where pending.release() empties the pointer and the order in
  // which arguments are evaluated is not fixed.
  GOutputStream* output = pending->body.get();
  g_output_stream_splice_async(output, input, G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE, G_PRIORITY_DEFAULT, nullptr,
                               body_read, pending.release());
  // The request handed over a reference to its body; the running splice keeps one of its own.
  g_object_unref(input);
}

void serve_page_scheme(WebKitURISchemeRequest* request, gpointer data) {
  auto& app = *static_cast<Application::Impl*>(data);
  const std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.starts_with(bridge_prefix)) {
    start_call(app, request, path.substr(bridge_prefix.size()));
    return;
  }
  // Asset lookup runs on the pool, so the request needs a reference that outlasts this handler. It
  // is dropped by a task posted to the main thread after the answer, so the worker never releases
  // it itself.
  auto* owned = static_cast<WebKitURISchemeRequest*>(g_object_ref(request));
  app.pool.run([&app, owned, path] {
    if (auto asset = app.configuration.assets.serve(path))
      respond_later(owned, 200, std::move(asset->content_type), std::move(asset->bytes));
    else {
      const std::string message = "Asset not found: " + path;
      respond_later(owned, 404, "text/plain; charset=utf-8", {message.begin(), message.end()});
    }
    post_to_main_thread([owned] { g_object_unref(owned); });
  });
}

// asset://localhost/<the absolute path, percent-encoded>
void serve_local_file(WebKitURISchemeRequest* request, gpointer data) {
  auto& app = *static_cast<Application::Impl*>(data);
  const std::string path = percent_decode(webkit_uri_scheme_request_get_path(request));
  auto* owned = static_cast<WebKitURISchemeRequest*>(g_object_ref(request));
  app.pool.run([&app, owned, path] {
    const auto refuse = [&](guint status, const std::string& message) {
      respond_later(owned, status, "text/plain; charset=utf-8", {message.begin(), message.end()});
    };
    // A decoded path of "//home/a.png" becomes "/home/a.png"; one that has a single leading slash
    // stays as it is.
    const std::string absolute = path.starts_with("//") ? path.substr(1) : path;
    try {
      // Reading goes through local_files, which is bound to the asset scope and not to the file
      // scope of the other service.
      std::vector<std::uint8_t> content = app.local_files.read_file(absolute, BaseDirectory::none);
      std::string type = content_type_of(absolute, content);
      respond_later(owned, 200, std::move(type), std::move(content));
    } catch (const CommandError& error) {
      // Every CommandError becomes a 404 with its message as text, whatever the cause.
      refuse(404, error.what());
    }
    post_to_main_thread([owned] { g_object_unref(owned); });
  });
}

}  // namespace

// Both handlers receive app as a raw pointer, so it must outlive their registration. The schemes
// count as secure so that pages served from them are not treated as insecure content, and as
// CORS-enabled so that a page of one scheme can fetch from the other; finish adds the header that
// admits the page's origin.
void install_schemes(Application::Impl& app) {
  WebKitWebContext* context = app.web_context.get();
  webkit_web_context_register_uri_scheme(context, page_scheme, serve_page_scheme, &app, nullptr);
  webkit_web_context_register_uri_scheme(context, local_file_scheme, serve_local_file, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  for (const char* scheme : {page_scheme, local_file_scheme}) {
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  }
}

}  // namespace shell::gtk
