/*
 * Defines the libsecret function pointers and fills them once, after GLib's; the outcome is kept,
 * so a failed load is not tried again.
 */
#include "platform/protectedstorage/SecretLibrary.h"

#include "platform/glib/GLibLibrary.h"

namespace Platform::Secret {

QUORVEL_SECRET_FUNCTIONS(QUORVEL_LIBRARY_DEFINE)

const std::string& Load() {
    static const std::string failure = []() -> std::string {
        if (const std::string& glib = GLib::Load(); !glib.empty()) return glib;
        return Engine::SharedLibrary::Open("libsecret-1.so.0", {QUORVEL_SECRET_FUNCTIONS(QUORVEL_LIBRARY_ENTRY)});
    }();
    return failure;
}

}  // namespace Platform::Secret
