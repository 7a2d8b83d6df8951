// The desktop's light or dark preference, as the settings portal tells it, reaches the web view through the
// toolkit's own dark-theme setting, which the web view answers `prefers-color-scheme` from. Changes follow.

#include "shell/gtk/parts.hpp"

namespace shell::gtk {
namespace {

constexpr const char* appearance_namespace = "org.freedesktop.appearance";
constexpr const char* colour_scheme_key = "color-scheme";

// The portal's values: 0 no preference, 1 dark, 2 light. Older portals wrap the value in one more variant.
void apply_colour_scheme(GVariant* value) {
  GVariant* inner = g_variant_ref(value);
  while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
    GVariant* unwrapped = g_variant_get_variant(inner);
    g_variant_unref(inner);
    inner = unwrapped;
  }
  if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) {
    const gboolean dark = g_variant_get_uint32(inner) == 1;
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark, nullptr);
  }
  g_variant_unref(inner);
}

void setting_changed(GDBusProxy*, const gchar*, const gchar* signal, GVariant* parameters, gpointer) {
  if (g_strcmp0(signal, "SettingChanged") != 0 || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const gchar* name_space = nullptr;
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  g_variant_get(parameters, "(&s&sv)", &name_space, &key, &value);
  if (g_strcmp0(name_space, appearance_namespace) == 0 && g_strcmp0(key, colour_scheme_key) == 0)
    apply_colour_scheme(value);
  g_variant_unref(value);
}

void setting_read(GObject* proxy, GAsyncResult* result, gpointer) {
  GVariant* answer = g_dbus_proxy_call_finish(G_DBUS_PROXY(proxy), result, nullptr);
  if (!answer) return;
  if (g_variant_is_of_type(answer, G_VARIANT_TYPE("(v)"))) {
    GVariant* value = nullptr;
    g_variant_get(answer, "(v)", &value);
    apply_colour_scheme(value);
    g_variant_unref(value);
  }
  g_variant_unref(answer);
}

void portal_found(GObject*, GAsyncResult* result, gpointer) {
  GDBusProxy* proxy = g_dbus_proxy_new_for_bus_finish(result, nullptr);
  if (!proxy) return;
  // The proxy lives as long as the application, to hear every change.
  g_signal_connect(proxy, "g-signal", G_CALLBACK(setting_changed), nullptr);
  g_dbus_proxy_call(proxy, "Read", g_variant_new("(ss)", appearance_namespace, colour_scheme_key),
                    G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, setting_read, nullptr);
}

}  // namespace

void follow_desktop_colour_scheme() {
  g_dbus_proxy_new_for_bus(G_BUS_TYPE_SESSION, G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES, nullptr,
                           "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                           "org.freedesktop.portal.Settings", nullptr, portal_found, nullptr);
}

}  // namespace shell::gtk
