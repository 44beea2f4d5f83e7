#pragma once
// The event bus (IEventDispatchService). An event type gets its registry when
// its first listener is added; a registry is never removed.

#include <map>
#include <memory>
#include <typeindex>

#include "src/Shared/Services/IEventDispatchService.h"

namespace Quorvel::Common::Services {

class EventDispatchService : public IEventDispatchService {
protected:
    IEventDispatchRegistry* FindRegistry(std::type_index type) override;
    IEventDispatchRegistry& RegistryFor(std::type_index type, RegistryFactory create) override;

private:
    std::map<std::type_index, std::unique_ptr<IEventDispatchRegistry>> registries;
};

}  // namespace Quorvel::Common::Services
