/*
 * Ties GObject references, GLib strings and GErrors to std::unique_ptr, whose deleters run only
 * for a non-null pointer. Wrapping a raw pointer adopts the caller's reference, while share adds
 * one and leaves the caller's in place.
 */
#pragma once
// Owners for the toolkit's handles.

#include <glib-object.h>

#include <memory>

namespace shell::gtk {

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename Type>
using Owned = std::unique_ptr<Type, ObjectUnref>;

// Takes a new reference.
template <typename Type>
Owned<Type> share(Type* object) {
  return Owned<Type>(static_cast<Type*>(g_object_ref(object)));
}

struct FreeString {
  void operator()(gchar* text) const { g_free(text); }
};
using OwnedString = std::unique_ptr<gchar, FreeString>;

struct FreeError {
  void operator()(GError* error) const { g_error_free(error); }
};
using OwnedError = std::unique_ptr<GError, FreeError>;

}  // namespace shell::gtk
