#pragma once
// Holds the one current receiver of deep links and passes each link to it when
// it takes links of that type; any other link is dropped (links are not
// queued). A receiver that is an engine object counts as gone once destroyed.
// A receiver that hands over to the next one (a scene that loads the next
// scene) leaves the latest link sent in between waiting for that next
// receiver, so a link that comes while the next scene loads is not lost.

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "src/Shared/Services/IDeepLinkHandler.h"

namespace Quorvel::Common::Services {

class DeepLinkService {
public:
    void SetHandler(IDeepLinkHandler<>* handler);
    // Clears the receiver, only when `handler` is the current one.
    void UnsetHandler(IDeepLinkHandler<>* handler);
    // Clears the receiver as UnsetHandler does, and keeps the latest link
    // sent from now until the next SetHandler, which hands it to the new
    // receiver when it takes links of that type.
    void HandOver(IDeepLinkHandler<>* handler);
    // True from a HandOver until the next SetHandler.
    bool HandingOver() const { return handingOver; }

    template <typename T>
    void SendDeeplink(const T& linkData) {
        if (!handler || (control && !control->alive)) {
            if (handingOver) {
                held = [linkData](IDeepLinkHandler<>* next) {
                    if (auto* typed = dynamic_cast<IDeepLinkHandler<T>*>(next))
                        typed->HandleDeepLink(linkData);
                };
            }
            return;
        }
        if (auto* typed = dynamic_cast<IDeepLinkHandler<T>*>(handler)) typed->HandleDeepLink(linkData);
    }

private:
    IDeepLinkHandler<>* handler = nullptr;
    std::shared_ptr<Engine::ObjectControl> control;
    bool handingOver = false;
    // The latest link sent while handing over, delivered to the next receiver.
    std::function<void(IDeepLinkHandler<>*)> held;
};

}  // namespace Quorvel::Common::Services
