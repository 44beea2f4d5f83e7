#pragma once
// DeepLinkAttributionSdk: the desktop resolves attribution links itself. A
// link is an attribution link when its query has a "passthrough" parameter
// (percent-encoded JSON); the launch link (`--deeplink URL`) resolves when
// the handler is set, and links opened later as they arrive. The deep-link
// target is the link without its query. Other links are left to their own
// handlers.

#include <optional>

#include "engine/core/Event.h"
#include "platform/attribution/IAttributionSdk.h"

namespace Platform {

class DeepLinkAttributionSdk final : public IAttributionSdk {
public:
    void SetLinkHandler(LinkHandler handler) override;

    // The resolved form of a link; nothing when it is not an attribution link.
    static std::optional<ResolvedLink> Resolve(const std::string& url);

private:
    void Deliver(const std::string& url);
    LinkHandler handler;
    Engine::Subscription activated;
    bool launchLinkResolved = false;
};

}  // namespace Platform
