#pragma once
// Runs quorvel-localserver for the length of a test.
//
// The constructor starts the built server on a free port of 127.0.0.1 and
// waits for its "listening on 127.0.0.1:PORT" line; it throws
// std::runtime_error when the server does not come up. The destructor stops
// the server (SIGTERM, then SIGKILL if it lingers) and reaps it. The server is
// also told to stop when the test process dies.

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quorvel::TestSupport {

struct LocalServerOptions {
    std::vector<std::string> fail;   // each "PATH=STATUS[,COUNT]"
    std::vector<std::string> delay;  // each "PATH=MS"
    std::optional<std::string> clientMinVersion;
    std::optional<std::string> serverVersion;
    std::optional<std::string> dataDir;
    bool noSession = false;
    std::vector<std::string> extraArgs;  // passed on as they are
    // Set in the server's environment (NAME -> value), over the test's own.
    std::map<std::string, std::string> env;
    // Where the server's own log (one line a request) goes; the test's
    // standard error when empty.
    std::string logFile;
};

class LocalServerProcess {
public:
    explicit LocalServerProcess(const LocalServerOptions& options = {});
    ~LocalServerProcess();
    LocalServerProcess(const LocalServerProcess&) = delete;
    LocalServerProcess& operator=(const LocalServerProcess&) = delete;

    int Port() const { return port; }
    pid_t Pid() const { return pid; }
    // "http://127.0.0.1:PORT", the configuration's server host.
    std::string Host() const;
    // The API version prefix the server serves under: "/v1".
    static std::string ApiVersion() { return "/v1"; }
    // The seeded player's access token, as the seed files give it.
    static std::string SeedToken();

    static std::string ExecutablePath();
    static std::string DataDir();

    // Stops the server now and returns its exit status (0 for a clean stop;
    // sanitizer findings of the server make it non-zero), or -1 when it had
    // to be killed. Later calls return the same status.
    int Stop();

private:
    pid_t pid = -1;
    int port = 0;
    int stdoutFd = -1;
    int exitStatus = -1;
};

}  // namespace Quorvel::TestSupport
