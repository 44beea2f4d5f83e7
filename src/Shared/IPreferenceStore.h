#pragma once
// The persistent key-value preference store, as far as the core needs it.
// The engine's preferences implement it.

#include <string>

namespace Quorvel::Common {

class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
};

}  // namespace Quorvel::Common
