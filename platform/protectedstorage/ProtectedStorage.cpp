/*
 * Holds the process's one credential store. Instance fills the slot at the first use and returns
 * the same object until Override replaces it.
 */
#include "platform/protectedstorage/ProtectedStorage.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "platform/protectedstorage/OwnerOnlyFileStorage.h"
#include "platform/protectedstorage/SecretServiceStorage.h"

namespace Platform {
namespace {

std::unique_ptr<IProtectedStorage>& Slot() {
    static std::unique_ptr<IProtectedStorage> s;
    return s;
}

}  // namespace

IProtectedStorage& ProtectedStorage::Instance() {
    auto& s = Slot();
    if (!s) {
        // This asks over the session bus, so it runs only while the slot is empty.
        if (SecretServiceStorage::IsAvailable()) {
            s = std::make_unique<SecretServiceStorage>();
        } else {
            s = std::make_unique<OwnerOnlyFileStorage>(
                (Engine::Paths::DataDir() / "credentials.json").string());
            Engine::Log::Warning(
                "No Secret Service answers; sign-in state is kept in a file readable only by its owner");
        }
    }
    return *s;
}

void ProtectedStorage::Override(std::unique_ptr<IProtectedStorage> storage) {
    // The old store is destroyed here, so references obtained from Instance before are no longer
    // valid.
    Slot() = std::move(storage);
}

}  // namespace Platform
