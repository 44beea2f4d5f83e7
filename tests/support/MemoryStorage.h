#pragma once
// Protected storage held in memory, for tests that put it in place of the
// system's keyring (Platform::ProtectedStorage::Override) and read it back.

#include <map>
#include <optional>
#include <string>

#include "platform/protectedstorage/ProtectedStorage.h"

namespace TestSupport {

class MemoryStorage final : public Platform::IProtectedStorage {
public:
    std::map<std::string, std::string> items;
    std::optional<std::string> Get(const std::string& key) override {
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    bool Set(const std::string& key, const std::string& value) override {
        items[key] = value;
        return true;
    }
    bool Delete(const std::string& key) override { return items.erase(key) > 0; }
    std::string Describe() const override { return "memory"; }
};

}  // namespace TestSupport
