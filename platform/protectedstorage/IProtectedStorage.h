#pragma once
// The platform's protected storage for credentials: text values by key,
// private to the app and encrypted at rest where the platform allows.
//
// The asynchronous calls are the store's own; they complete through the
// frame loop and never hold a frame up. The plain calls are for callers that
// need the answer at once; a store that talks to a service keeps their cost
// low (see SecretServiceStorage). Stores without a service of their own
// answer both kinds at once.

#include <optional>
#include <string>

#include "engine/core/Task.h"

namespace Platform {

class IProtectedStorage {
public:
    virtual ~IProtectedStorage() = default;
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    // Stores and commits at once; false when the store refused.
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual bool Delete(const std::string& key) = 0;
    virtual std::string Describe() const = 0;

    virtual Engine::Task<std::optional<std::string>> GetAsync(std::string key) { co_return Get(key); }
    virtual Engine::Task<bool> SetAsync(std::string key, std::string value) { co_return Set(key, value); }
    virtual Engine::Task<bool> DeleteAsync(std::string key) { co_return Delete(key); }
};

}  // namespace Platform
