#pragma once
// DeepLinkInbox: how a link opened on the app's URL scheme reaches a client
// that is already running. The running client keeps a FIFO, "deeplink.fifo"
// in its data folder (owner-only), and reads it every frame; a second start
// with --deeplink (the desktop entry of the scheme runs `quorvel --deeplink
// %u`) writes the link into it and exits at once. When no client reads the
// FIFO, the second start runs as a normal client with that launch link.
//
// Only links on the app's own scheme are taken; anything else, and lines
// longer than MAX_LINK bytes, are dropped.

#include <filesystem>
#include <functional>
#include <string>

namespace Quorvel::App {

class DeepLinkInbox {
public:
    static constexpr std::size_t MAX_LINK = 2048;
    static constexpr const char* FILE_NAME = "deeplink.fifo";

    DeepLinkInbox(std::filesystem::path fifo, std::string scheme);
    ~DeepLinkInbox();
    DeepLinkInbox(const DeepLinkInbox&) = delete;
    DeepLinkInbox& operator=(const DeepLinkInbox&) = delete;

    // Makes the FIFO (replacing anything else at its path) and starts reading
    // it; false when it cannot.
    bool Open();
    // Hands each complete link read since the last call to `deliver`.
    void Poll(const std::function<void(const std::string&)>& deliver);

    // Writes `link` into the FIFO of a running client; false when no client
    // reads it (or the link is not one of `scheme`).
    static bool Forward(const std::filesystem::path& fifo, const std::string& scheme,
                        const std::string& link);
    static bool IsOwnLink(const std::string& scheme, const std::string& link);

private:
    std::filesystem::path path;
    std::string scheme;
    int fd = -1;
    std::string pending;
    bool overlong = false;
};

}  // namespace Quorvel::App
