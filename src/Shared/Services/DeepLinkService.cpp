#include "src/Shared/Services/DeepLinkService.h"

namespace Quorvel::Common::Services {

void DeepLinkService::SetHandler(IDeepLinkHandler<>* h) {
    handler = h;
    control.reset();
    if (auto* object = dynamic_cast<Engine::Object*>(h)) control = object->Control();
}

void DeepLinkService::UnsetHandler(IDeepLinkHandler<>* h) {
    if (h != handler) return;
    handler = nullptr;
    control.reset();
}

}  // namespace Quorvel::Common::Services
