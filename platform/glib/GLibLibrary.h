#pragma once
// The GLib and GIO functions the desktop's session-bus clients call (the
// Secret Service store, the desktop notifier), loaded from the system's
// shared library the first time one of them is used. GIO brings GLib's
// object and module libraries and half a dozen more: linked into the
// executable they made every start-up load and relocate them, though a
// desktop without a session bus never calls one and a note is rare.
//
// Each function is a pointer of the same name and type as GLib's own, in
// namespace Platform::GLib, called as `GLib::g_...` once `GLib::Load()` has
// succeeded. GLib's type-checking macros call a function too: write
// `GLib::g_variant_type_checked_("(u)")` for `G_VARIANT_TYPE("(u)")`.

#include <gio/gio.h>

#include <string>

#include "engine/core/SharedLibrary.h"

// X(function) for each function the clients call.
#define QUORVEL_GLIB_FUNCTIONS(X)    \
    X(g_bus_get_sync)                \
    X(g_cancellable_cancel)          \
    X(g_cancellable_new)             \
    X(g_dbus_connection_call_sync)   \
    X(g_error_free)                  \
    X(g_free)                        \
    X(g_main_context_iteration)      \
    X(g_object_unref)                \
    X(g_usleep)                      \
    X(g_utf8_make_valid)             \
    X(g_variant_builder_init)        \
    X(g_variant_get)                 \
    X(g_variant_iter_free)           \
    X(g_variant_iter_loop)           \
    X(g_variant_new)                 \
    X(g_variant_type_checked_)       \
    X(g_variant_unref)

namespace Platform::GLib {

QUORVEL_GLIB_FUNCTIONS(QUORVEL_LIBRARY_DECLARE)

// Loads the library once (thread-safe) and resolves every function. Empty
// when all is there; otherwise what is missing (on this call and every
// later one).
const std::string& Load();

}  // namespace Platform::GLib
