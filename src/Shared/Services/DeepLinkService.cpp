/*
 * Keeps the receiver and its liveness control in step; a handover ends at the next SetHandler, and
 * a null receiver there drops the held link.
 */
#include "src/Shared/Services/DeepLinkService.h"

#include <utility>

namespace Quorvel::Common::Services {

void DeepLinkService::SetHandler(IDeepLinkHandler<>* h) {
    handler = h;
    control.reset();
    if (auto* object = dynamic_cast<Engine::Object*>(h)) control = object->Control();
    if (!handingOver) return;
    handingOver = false;
    // Emptied before the call, since a receiver that hands over while handling the link clears
    // held, which would destroy the running function.
    auto link = std::exchange(held, nullptr);
    if (link && h) link(h);
}

void DeepLinkService::UnsetHandler(IDeepLinkHandler<>* h) {
    if (h != handler) return;
    handler = nullptr;
    control.reset();
}

void DeepLinkService::HandOver(IDeepLinkHandler<>* h) {
    if (h != handler) return;
    UnsetHandler(h);
    handingOver = true;
    held = nullptr;
}

}  // namespace Quorvel::Common::Services
