#pragma once
// The untyped face of the listener list of one event type, so that lists of
// different types sit in one map. EventDispatchRegistry<T> is the typed one.

namespace Quorvel::Common::Services {

class IEventDispatchRegistry {
public:
    virtual ~IEventDispatchRegistry() = default;
};

}  // namespace Quorvel::Common::Services
