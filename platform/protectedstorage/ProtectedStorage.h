#pragma once
// Picks the app's protected storage once: the Secret Service when it answers,
// else the owner-only file in the data folder (one warning in the log).

#include <memory>

#include "platform/protectedstorage/IProtectedStorage.h"

namespace Platform {

class ProtectedStorage {
public:
    static IProtectedStorage& Instance();
    // Tests: replace the store (null: choose again on next use).
    static void Override(std::unique_ptr<IProtectedStorage> storage);
};

}  // namespace Platform
