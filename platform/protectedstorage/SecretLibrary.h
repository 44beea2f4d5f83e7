#pragma once
// The libsecret functions the Secret Service store calls, loaded from the
// system's shared library the first time a store looks for the service
// (with GLib's, platform/glib/GLibLibrary.h). libsecret brings a
// cryptography library of its own: linked into the executable it made
// every start-up load and relocate them, though a desktop without a session
// bus never calls one.
//
// Each function is a pointer of the same name and type as the library's
// own, in namespace Platform::Secret, called as `Secret::secret_...` once
// `Secret::Load()` has succeeded.

#include <libsecret/secret.h>

#include <string>

#include "engine/core/SharedLibrary.h"

// X(function) for each libsecret function the store calls.
#define QUORVEL_SECRET_FUNCTIONS(X)  \
    X(secret_password_clear)         \
    X(secret_password_clear_finish)  \
    X(secret_password_free)          \
    X(secret_password_lookup)        \
    X(secret_password_lookup_finish) \
    X(secret_password_store)         \
    X(secret_password_store_finish)

namespace Platform::Secret {

QUORVEL_SECRET_FUNCTIONS(QUORVEL_LIBRARY_DECLARE)

// Loads GLib and the library once (thread-safe) and resolves every
// function. Empty when all is there; otherwise what is missing (on this
// call and every later one).
const std::string& Load();

}  // namespace Platform::Secret
