#pragma once
// Holds the one current receiver of deep links and passes each link to it when
// it takes links of that type; any other link is dropped (links are not
// queued). A receiver that is an engine object counts as gone once destroyed.

#include <memory>

#include "engine/core/Object.h"
#include "src/Shared/Services/IDeepLinkHandler.h"

namespace Quorvel::Common::Services {

class DeepLinkService {
public:
    void SetHandler(IDeepLinkHandler<>* handler);
    // Clears the receiver, only when `handler` is the current one.
    void UnsetHandler(IDeepLinkHandler<>* handler);

    template <typename T>
    void SendDeeplink(const T& linkData) {
        if (!handler || (control && !control->alive)) return;
        if (auto* typed = dynamic_cast<IDeepLinkHandler<T>*>(handler)) typed->HandleDeepLink(linkData);
    }

private:
    IDeepLinkHandler<>* handler = nullptr;
    std::shared_ptr<Engine::ObjectControl> control;
};

}  // namespace Quorvel::Common::Services
