#pragma once

#include <string>

namespace Quorvel::Common::Utils {

// The face of CachedObject<T> that its update function sees: the key it was
// made with.
template <typename T>
class ICachedObject {
public:
    virtual ~ICachedObject() = default;
    virtual const std::string& Id() const = 0;
};

}  // namespace Quorvel::Common::Utils
