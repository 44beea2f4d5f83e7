#include "tools/localserver/ConnectionDropper.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Quorvel::LocalServer {

namespace {

// The IPv4 address and port of a socket address, when it is one.
bool Ipv4Of(const sockaddr_storage& addr, std::string& ip, int& port) {
    if (addr.ss_family != AF_INET) return false;
    const auto& in = reinterpret_cast<const sockaddr_in&>(addr);
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &in.sin_addr, text, sizeof text)) return false;
    ip = text;
    port = ntohs(in.sin_port);
    return true;
}

// Calls `visit` with every open descriptor of this process; stops when it returns true.
template <typename Visit>
void ForEachDescriptor(Visit visit) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const std::string name = entry.path().filename().string();
        char* end = nullptr;
        long fd = std::strtol(name.c_str(), &end, 10);
        if (end == name.c_str() || *end != '\0') continue;
        if (visit(static_cast<int>(fd))) return;
    }
}

bool Carries(int fd, const httplib::Request& req) {
    sockaddr_storage local{}, peer{};
    socklen_t localLen = sizeof local, peerLen = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) return false;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) return false;
    std::string localIp, peerIp;
    int localPort = -1, peerPort = -1;
    if (!Ipv4Of(local, localIp, localPort) || !Ipv4Of(peer, peerIp, peerPort)) return false;
    return localPort == req.local_port && peerPort == req.remote_port && peerIp == req.remote_addr &&
           localIp == req.local_addr;
}

}  // namespace

bool ConnectionDropper::Drop(const httplib::Request& req) {
    bool dropped = false;
    ForEachDescriptor([&](int fd) {
        if (!Carries(fd, req)) return false;
        // Shut down rather than close: the library still owns the descriptor.
        dropped = shutdown(fd, SHUT_RDWR) == 0;
        return true;
    });
    return dropped;
}

void ConnectionDropper::DropAll(int localPort) {
    ForEachDescriptor([&](int fd) {
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        std::string ip;
        int port = -1;
        // Only connected sockets have a peer; the listening one is left alone.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) == 0 &&
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) == 0 && Ipv4Of(local, ip, port) &&
            port == localPort)
            shutdown(fd, SHUT_RDWR);
        return false;
    });
}

}  // namespace Quorvel::LocalServer
