#pragma once
// Attribution links as the referral-link service sees them: one handler is
// registered, and each resolved link reaches it with its deep-link target,
// its pass-through data (the text of a JSON object, or empty) and whether
// the link was deferred (resolved on first start after an install).
// Events (a name and text attributes, such as "sng_level_achieved" with
// "sng_attr_level") go to the attribution network as they are sent.

#include <functional>
#include <map>
#include <string>

namespace Platform {

struct ResolvedLink {
    std::string deeplink;
    std::string passthrough;
    bool isDeferred = false;
};

class IAttributionSdk {
public:
    using LinkHandler = std::function<void(const ResolvedLink&)>;
    virtual ~IAttributionSdk() = default;
    // Replaces the handler; an empty one stops delivery.
    virtual void SetLinkHandler(LinkHandler handler) = 0;
    // Sends one event; failures are the SDK's own (logged, never thrown).
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& attributes) = 0;
};

}  // namespace Platform
