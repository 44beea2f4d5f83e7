/*
 * Tests a link's first characters, then its every byte, before the browser gets it; Open runs
 * IsWebLink itself, so callers can pass the server's text as it came.
 */
#include "src/Shell/Account/SafeLinks.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/system/Application.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Shell::Account {

bool SafeLinks::IsWebLink(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool web = lower.starts_with("https://") || lower.starts_with("http://");
    if (!web) return false;
    // No control characters or spaces inside a link.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool SafeLinks::Open(std::string_view url) {
    if (url.empty()) return false;
    if (!IsWebLink(url)) {
        Common::Utils::Logger::GetLogger<SafeLinks>().Warn("Not opening a link that is not a web address");
        return false;
    }
    return Engine::Application::OpenURL(url);
}

}  // namespace Quorvel::Shell::Account
