/*
 * Finds attribution links among the app's deep links and hands them to the one registered handler.
 * The launch link and links opened later both go through Deliver, which drops those that Resolve
 * does not recognise. Outgoing events take a separate path and become lines in the analytics file.
 */
#include "platform/attribution/DeepLinkAttributionSdk.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/system/Application.h"
#include "platform/analytics/JsonLinesAnalytics.h"

namespace Platform {

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
std::string PercentDecode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            // In a query a plus sign stands for a space; a literal plus arrives as %2B.
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
            // "%7B" gives 7 * 16 + 11 = 123, the character "{". An escape that is cut short or has
            // a non-hex digit is copied as it stands.
            out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}
}  // namespace

std::optional<ResolvedLink> DeepLinkAttributionSdk::Resolve(const std::string& url) {
    const auto q = url.find('?');
    if (q == std::string::npos) return std::nullopt;
    std::string_view query(url);
    query = query.substr(q + 1);
    // The fragment is cut off first, or it would become part of the last parameter's value.
    if (auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        auto eq = pair.find('=');
        // The name is decoded before the comparison, so an escaped spelling matches too. The first
        // match wins, and a name without "=" gives an empty pass-through text.
        if (PercentDecode(pair.substr(0, eq)) != "passthrough") continue;
        ResolvedLink link;
        link.deeplink = url.substr(0, q);
        link.passthrough = eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
        return link;
    }
    return std::nullopt;
}

void DeepLinkAttributionSdk::SetLinkHandler(LinkHandler newHandler) {
    handler = std::move(newHandler);
    if (!handler) {
        activated.Reset();
        return;
    }
    // One subscription serves every later handler, because Deliver reads the current handler at
    // each link.
    if (!activated) {
        activated = Engine::Application::DeepLinkActivated().Add([this](std::string url) { Deliver(url); });
    }
    if (!launchLinkResolved) {
        // Set before delivery, so a handler that calls SetLinkHandler again does not get the
        // launch link twice. The flag is never reset: removing and setting a handler does not
        // replay the link.
        launchLinkResolved = true;
        const std::string& launch = Engine::Application::AbsoluteURL();
        if (!launch.empty()) Deliver(launch);
    }
}

void DeepLinkAttributionSdk::Deliver(const std::string& url) {
    if (!handler) return;
    if (auto link = Resolve(url)) handler(*link);
}

DeepLinkAttributionSdk::DeepLinkAttributionSdk() : eventsFile(JsonLinesAnalytics::DefaultPath()) {}

DeepLinkAttributionSdk::DeepLinkAttributionSdk(std::filesystem::path eventsFile)
    : eventsFile(std::move(eventsFile)) {}

void DeepLinkAttributionSdk::SendEvent(const std::string& name,
                                       const std::map<std::string, std::string>& attributes) {
    AnalyticsParameters parameters;
    for (const auto& [key, value] : attributes) parameters[key] = value;
    const AnalyticsResult result = JsonLinesAnalytics(eventsFile).CustomEvent(name, parameters);
    if (result != AnalyticsResult::Ok)
        Engine::Log::Warning(std::string("Attribution event ") + name + " not written: " + ToString(result));
}

}  // namespace Platform
