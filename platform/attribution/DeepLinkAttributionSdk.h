#pragma once
// DeepLinkAttributionSdk: the desktop resolves attribution links itself. A
// link is an attribution link when its query has a "passthrough" parameter
// (percent-encoded JSON); the launch link (`--deeplink URL`) resolves when
// the handler is set, and links opened later as they arrive. The deep-link
// target is the link without its query. Other links are left to their own
// handlers. Events are written as analytics lines (JsonLinesAnalytics) to
// the events file, by default the app's analytics.jsonl.

#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/Event.h"
#include "platform/attribution/IAttributionSdk.h"

namespace Platform {

class DeepLinkAttributionSdk final : public IAttributionSdk {
public:
    DeepLinkAttributionSdk();
    explicit DeepLinkAttributionSdk(std::filesystem::path eventsFile);

    void SetLinkHandler(LinkHandler handler) override;
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& attributes) override;

    // The resolved form of a link; nothing when it is not an attribution link.
    static std::optional<ResolvedLink> Resolve(const std::string& url);

private:
    void Deliver(const std::string& url);
    std::filesystem::path eventsFile;
    LinkHandler handler;
    Engine::Subscription activated;
    bool launchLinkResolved = false;
};

}  // namespace Platform
