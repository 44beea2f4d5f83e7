// quorvel-localserver: serves the client's REST API on 127.0.0.1 from an
// in-memory world. Prints "listening on 127.0.0.1:PORT" as its first line and
// stops cleanly on SIGINT or SIGTERM.

#include <fmt/format.h>
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <thread>

#include "tools/localserver/LocalServer.h"
#include "tools/localserver/ServerOptions.h"
#include "tools/localserver/WorldState.h"

using namespace Quorvel::LocalServer;

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "quorvel-localserver";
    std::string error;
    auto options = ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        fmt::print(stderr, "{}: {}\n{}", program, error, ServerOptions::Usage(program));
        return 2;
    }
    // scripts/run starts the server with its own arguments: the new player is
    // asked for through the environment it passes on.
    if (const char* v = std::getenv("QUORVEL_LOCAL_NEW_PLAYER"); v && std::string_view(v) == "1")
        options->newPlayer = true;
    if (options->help) {
        fmt::print("{}", ServerOptions::Usage(program));
        return 0;
    }

    std::optional<WorldState> world;
    try {
        world.emplace(WorldState::Load(options->dataDir));
    } catch (const std::exception& e) {
        fmt::print(stderr, "{}: {}\n", program, e.what());
        return 1;
    }

    // A peer that hangs up must not kill the server; the stop signals are
    // taken by one waiting thread, so every other thread has them blocked.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    LocalServer server(*options, std::move(*world));
    const int port = server.Bind();
    if (port < 0) {
        fmt::print(stderr, "{}: cannot listen on {}:{}\n", program, LocalServer::HOST, options->port);
        return 1;
    }
    fmt::print("listening on {}:{}\n", LocalServer::HOST, port);
    std::fflush(stdout);

    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.Stop();
    });
    const bool served = server.Listen();
    // Serving can also end on its own; wake the waiting thread then.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
}
