/*
 * Keys each registry by its event's type_index, so callers can cast the untyped result back to
 * that type's registry.
 */
#include "src/Shared/Services/EventDispatchService.h"

namespace Quorvel::Common::Services {

IEventDispatchRegistry* EventDispatchService::FindRegistry(std::type_index type) {
    auto found = registries.find(type);
    return found == registries.end() ? nullptr : found->second.get();
}

IEventDispatchRegistry& EventDispatchService::RegistryFor(std::type_index type, RegistryFactory create) {
    // A new type gets a null slot first; if create throws, the null stays and the next call tries
    // again.
    auto& slot = registries[type];
    if (!slot) slot = create();
    return *slot;
}

}  // namespace Quorvel::Common::Services
