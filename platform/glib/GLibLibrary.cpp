#include "platform/glib/GLibLibrary.h"

namespace Platform::GLib {

QUORVEL_GLIB_FUNCTIONS(QUORVEL_LIBRARY_DEFINE)

const std::string& Load() {
    // GIO's binary interface built against; GLib's own functions are found through it.
    static const std::string failure =
        Engine::SharedLibrary::Open("libgio-2.0.so.0", {QUORVEL_GLIB_FUNCTIONS(QUORVEL_LIBRARY_ENTRY)});
    return failure;
}

}  // namespace Platform::GLib
