#pragma once
// DeepLinkInbox: how a link opened on the app's URL scheme reaches a client
// that is already running. The running client keeps a FIFO, "deeplink.fifo"
// in its data folder (owner-only), and reads it every frame; a second start
// with --deeplink (the desktop entry of the scheme runs `quorvel --deeplink
// %u`) writes the link into it and exits at once. When no client reads the
// FIFO, the second start runs as a normal client with that launch link.
// When a client reads it but would refuse the link, the second start exits
// too (Refused): it never runs beside the first on the same data folder.
//
// The inbox has one owner: the client that holds the lock on LOCK_NAME
// beside the FIFO. Only the owner makes, reads and removes the FIFO; a
// second client on the same folder gets no inbox and leaves it alone.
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
    static constexpr const char* LOCK_NAME = "deeplink.lock";

    enum class ForwardResult {
        Forwarded,  // a running client has the link
        Refused,    // a client runs, but would not take this link
        NoClient,   // no client reads the inbox
    };

    DeepLinkInbox(std::filesystem::path fifo, std::string scheme);
    ~DeepLinkInbox();
    DeepLinkInbox(const DeepLinkInbox&) = delete;
    DeepLinkInbox& operator=(const DeepLinkInbox&) = delete;

    // Takes the inbox's lock, makes the FIFO (replacing anything else at its
    // path) and starts reading it; false when it cannot, or when another
    // client owns the inbox (its FIFO is left as it is).
    bool Open();
    bool IsOwner() const { return lockFd >= 0; }
    // Hands each complete link read since the last call to `deliver`.
    void Poll(const std::function<void(const std::string&)>& deliver);

    // Writes `link` into the FIFO of a running client, when it is one the
    // client takes.
    static ForwardResult Forward(const std::filesystem::path& fifo, const std::string& scheme,
                                 const std::string& link);
    static bool IsOwnLink(const std::string& scheme, const std::string& link);

private:
    std::filesystem::path path;
    std::string scheme;
    int fd = -1;
    int lockFd = -1;
    std::string pending;
    bool overlong = false;
};

}  // namespace Quorvel::App
