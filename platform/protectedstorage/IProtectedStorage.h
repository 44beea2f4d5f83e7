#pragma once
// The platform's protected storage for credentials: text values by key,
// private to the app and encrypted at rest where the platform allows.

#include <optional>
#include <string>

namespace Platform {

class IProtectedStorage {
public:
    virtual ~IProtectedStorage() = default;
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    // Stores and commits at once; false when the store refused.
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual bool Delete(const std::string& key) = 0;
    virtual std::string Describe() const = 0;
};

}  // namespace Platform
