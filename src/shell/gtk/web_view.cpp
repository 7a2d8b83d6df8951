/*
 * Builds the web views and confines them to the application's own pages. create_web_view assembles
 * the scripts, settings and policies, creates the view with them, sets which servers its pages may
 * reach across origins, and connects the handlers that decide on navigation, menus, dialogs,
 * permissions and crashes. It loads nothing, so the handlers are in place before the first
 * navigation. In the other direction, deliver_event passes events into a page through a function
 * call, and only while the view shows one of the application's own pages.
 */
#include <array>

#include "shell/gtk/parts.hpp"
#include "shell/url.hpp"

extern const std::string_view kq_bridge_script;

namespace shell::gtk {
namespace {

// A null address, as from a view that has loaded nothing, counts as foreign.
bool is_own_page(const char* address) {
  return address && g_str_has_prefix(address, (std::string(page_origin) + "/").c_str());
}

// A window shows the application's own pages only: every other navigation, in any frame, is refused. Links that
// leave the application open in the system's browser through the bridge's link watch.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  // FALSE leaves the decision to the web view's default. Responses must leave here, since the cast
  // below holds only for navigation decisions.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // TRUE tells the web view that the decision has been made here, so its default does not run.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // about:blank is let through as the one address outside the origin. Pages of the local-file
  // scheme are refused as navigations, though a page may still load such files as resources.
  if (is_own_page(address) || g_strcmp0(address, "about:blank") == 0) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Only the editing items stay: nothing reloads, goes back or inspects.
gboolean context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  static constexpr std::array kept = {
      WEBKIT_CONTEXT_MENU_ACTION_COPY,
      WEBKIT_CONTEXT_MENU_ACTION_CUT,
      WEBKIT_CONTEXT_MENU_ACTION_PASTE,
      WEBKIT_CONTEXT_MENU_ACTION_DELETE,
      WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
      WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
      WEBKIT_CONTEXT_MENU_ACTION_UNICODE,
      WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
      WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
      WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
      WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
      WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
  };
  for (GList* item = webkit_context_menu_get_items(menu); item;) {
    // Removing an entry frees its list node, so the next one is read first.
    GList* next = item->next;
    auto* entry = WEBKIT_CONTEXT_MENU_ITEM(item->data);
    const auto action = webkit_context_menu_item_get_stock_action(entry);
    // Separators have no stock action from the list, so they go as well.
    if (std::find(kept.begin(), kept.end(), action) == kept.end()) webkit_context_menu_remove(menu, entry);
    item = next;
  }
  // TRUE suppresses the menu, so no empty box appears when nothing was kept.
  return webkit_context_menu_get_n_items(menu) == 0;
}

// The bridge replaces alert() and confirm(); anything that still asks is answered at once so that the page never
// stops.
gboolean script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
  // Leaving a page is confirmed at once; other dialogs are closed without an answer being set.
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
    webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
  return TRUE;
}

// Clipboard access is granted and everything else, such as location or notifications, is denied.
// TRUE marks the request as handled.
gboolean permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request))
    webkit_permission_request_allow(request);
  else
    webkit_permission_request_deny(request);
  return TRUE;
}

// A page whose web process died comes back rather than leaving an empty window.
void web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
  // A process ended on purpose through the API is left alone; a crash or an exceeded memory limit
  // leads to a reload.
  if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) webkit_web_view_reload(view);
}

// Returning null means that no view is made for a page's request to open a window.
GtkWidget* refuse_new_view(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// The bridge, then any further start-up scripts, in the application's own pages only.
WebKitUserContentManager* page_scripts(const std::vector<std::string>& further) {
  WebKitUserContentManager* scripts = webkit_user_content_manager_new();
  const std::string own_pages = std::string(page_origin) + "/*";
  const char* allowed[] = {own_pages.c_str(), nullptr};
  // The bridge comes first because scripts are injected in the order they are added, so the
  // further ones can rely on it.
  std::vector<std::string> sources{std::string(kq_bridge_script)};
  sources.insert(sources.end(), further.begin(), further.end());
  for (const std::string& source : sources) {
    // Injected at document start, before the page's own scripts run, and into the top frame only,
    // so embedded frames do not get the bridge.
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
    webkit_user_content_manager_add_script(scripts, script);
    webkit_user_script_unref(script);
  }
  return scripts;
}

// The arguments are variadic pairs of name and value that must end with nullptr. The caller owns
// the result.
WebKitSettings* page_settings() {
  return webkit_settings_new_with_settings(
      "enable-developer-extras", FALSE, "enable-javascript", TRUE, "javascript-can-access-clipboard", TRUE,
      "javascript-can-open-windows-automatically", FALSE, "media-playback-requires-user-gesture", FALSE,
      "enable-back-forward-navigation-gestures", FALSE, "enable-media-stream", FALSE, "enable-webrtc", FALSE,
      "allow-file-access-from-file-urls", FALSE, "allow-universal-access-from-file-urls", FALSE, nullptr);
}

}  // namespace

// Returns a new widget with a floating reference, which the container it is added to takes over.
WebKitWebView* create_web_view(Application::Impl& app, const std::string&) {
  WebKitWebsitePolicies* policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  WebKitUserContentManager* scripts = page_scripts(app.parts->start_up_scripts);
  WebKitSettings* settings = page_settings();
  // The context, the policies and the automation flag can be set only at construction, so they are
  // passed here and not through setters later.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.web_context.get(),
                                            "user-content-manager", scripts, "settings", settings, "website-policies",
                                            policies, "is-controlled-by-automation",
                                            app.windows.views_controlled_by_automation ? TRUE : FALSE, nullptr));
  // The view holds its own references by now; these release the ones from creation.
  g_object_unref(policies);
  g_object_unref(scripts);
  g_object_unref(settings);

  // The web view's patterns name no port: a trusted server is trusted on each of its host's ports.
  std::vector<std::string> patterns;
  for (const std::string& origin : app.configuration.trusted_origins)
    if (const auto url = parse_url(origin); url && !url->host.empty())
      patterns.push_back(url->scheme + "://" + url->host + "/*");
  // Pointers are collected only once patterns is complete: growing that vector could move its
  // strings and leave earlier pointers dangling. The list ends with nullptr.
  std::vector<const char*> allowlist;
  for (const std::string& pattern : patterns) allowlist.push_back(pattern.c_str());
  allowlist.push_back(nullptr);
  webkit_web_view_set_cors_allowlist(view, allowlist.data());

  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
  g_signal_connect(view, "context-menu", G_CALLBACK(context_menu), nullptr);
  g_signal_connect(view, "script-dialog", G_CALLBACK(script_dialog), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(permission_request), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(web_process_terminated), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(refuse_new_view), nullptr);
  return view;
}

void deliver_event(WebKitWebView* view, std::string_view event, const Json& payload) {
  if (!is_own_page(webkit_web_view_get_uri(view))) return;
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  const std::string name(event);
  // Invalid UTF-8 is replaced instead of throwing, and the variant's string type needs valid
  // UTF-8.
  const std::string body = payload.dump(-1, ' ', false, Json::error_handler_t::replace);
  g_variant_dict_insert(&arguments, "name", "s", name.c_str());
  g_variant_dict_insert(&arguments, "payload", "s", body.c_str());
  // Name and payload arrive as arguments of the function, so their text is never parsed as script;
  // the payload is a string of JSON. Where the page has not defined the function, "?." makes the
  // call do nothing. No callback is given, so the result is dropped.
  webkit_web_view_call_async_javascript_function(view, "window.__nativeBridgeDeliver?.(name, payload);", -1,
                                                 g_variant_dict_end(&arguments), nullptr, nullptr, nullptr, nullptr,
                                                 nullptr);
}

}  // namespace shell::gtk
