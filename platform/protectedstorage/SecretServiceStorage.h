#pragma once
// Protected storage on the desktop's Secret Service (libsecret): each key is
// one secret item of the schema "org.quorvel.Client", attribute "key".

#include "platform/protectedstorage/IProtectedStorage.h"

namespace Platform {

class SecretServiceStorage final : public IProtectedStorage {
public:
    // True when a Secret Service answers on the session bus and its default
    // collection can be used (a round trip of a probe item).
    static bool IsAvailable();

    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Delete(const std::string& key) override;
    std::string Describe() const override { return "Secret Service"; }
};

}  // namespace Platform
