#pragma once
// The HTTP side of the server: binds 127.0.0.1 only, strips the API prefix,
// applies the faults, hands the request to the routes, and makes sure that
// every answer, the library's own errors included, is a JSON reply carrying
// the two version headers.

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>

#include "tools/localserver/FaultInjector.h"
#include "tools/localserver/Garble.h"
#include "tools/localserver/IdentityProvider.h"
#include "tools/localserver/Routes.h"
#include "tools/localserver/ServerOptions.h"
#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

class LocalServer {
public:
    static constexpr const char* HOST = "127.0.0.1";

    LocalServer(const ServerOptions& options, WorldState world);

    // Binds the port of the options (0: a free one). Returns the bound port,
    // or -1 when the port cannot be bound.
    int Bind();
    // Serves until Stop(); returns false when serving failed.
    bool Listen();
    // Safe from any thread.
    void Stop();
    // Whether Listen() is serving (a Stop() before that is lost).
    bool IsListening() const { return http.is_running(); }

    // The identity double served under /idp.
    IdentityProvider& Identity() { return *identity; }
    FaultInjector& Faults() { return faults; }
    Garbler& Garbles() { return garbler; }

private:
    void Dispatch(const httplib::Request& req, httplib::Response& res);

    ServerOptions options;
    WorldState world;
    FaultInjector faults;
    Garbler garbler;
    std::unique_ptr<IdentityProvider> identity;
    Routes routes;
    httplib::Server http;
    std::atomic<int> boundPort = -1;
};

}  // namespace Quorvel::LocalServer
