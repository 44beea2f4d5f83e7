#include "platform/protectedstorage/ProtectedStorage.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "platform/protectedstorage/OwnerOnlyFileStorage.h"
#include "platform/protectedstorage/SecretServiceStorage.h"

namespace Platform {
namespace {

std::unique_ptr<IProtectedStorage>& Slot() {
    static std::unique_ptr<IProtectedStorage> s;
    return s;
}

std::string DataDir() {
    if (const char* d = std::getenv("QUORVEL_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/quorvel";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/quorvel";
    return ".";
}

}  // namespace

IProtectedStorage& ProtectedStorage::Instance() {
    auto& s = Slot();
    if (!s) {
        if (SecretServiceStorage::IsAvailable()) {
            s = std::make_unique<SecretServiceStorage>();
        } else {
            s = std::make_unique<OwnerOnlyFileStorage>(DataDir() + "/credentials.json");
            Engine::Log::Warning(
                "No Secret Service answers; sign-in state is kept in a file readable only by its owner");
        }
    }
    return *s;
}

void ProtectedStorage::Override(std::unique_ptr<IProtectedStorage> storage) {
    Slot() = std::move(storage);
}

}  // namespace Platform
