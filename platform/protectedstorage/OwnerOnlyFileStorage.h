#pragma once
// Fallback protected storage where no Secret Service answers: one JSON file
// per store, readable and writable by its owner only (mode 0600, in a folder
// of mode 0700), written atomically. Not encrypted: it is the same protection
// as the user's other private files. A file that exists but cannot be
// read or parsed reads as empty, with one warning in the log.

#include <string>

#include "platform/protectedstorage/IProtectedStorage.h"

namespace Platform {

class OwnerOnlyFileStorage final : public IProtectedStorage {
public:
    explicit OwnerOnlyFileStorage(std::string path);

    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Delete(const std::string& key) override;
    std::string Describe() const override { return "owner-only file " + path_; }

private:
    std::string path_;
    bool warned_ = false;
};

}  // namespace Platform
