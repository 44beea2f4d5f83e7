#pragma once

namespace Quorvel::Common::Utils {

// The untyped face of CachedValue<T>, so that cached values of different types
// sit in one collection.
class ICachedValue {
public:
    virtual ~ICachedValue() = default;
};

}  // namespace Quorvel::Common::Utils
