/*
 * Starts the server as a child process and learns its port from the first line it prints. The
 * constructor prepares arguments, environment, log file and pipe, forks, then blocks in
 * ReadFirstLine until the port line, the end of the output or the time limit. Stop undoes all of
 * it and is shared by the destructor and the constructor's failure path, so it has to cope with a
 * child that is already reaped. The pid and the pipe's descriptor are -1 whenever there is nothing
 * to stop or close.
 */
#include "tests/support/LocalServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace Quorvel::TestSupport {

namespace {

constexpr int START_TIMEOUT_MS = 20000;
constexpr const char* LISTENING = "listening on 127.0.0.1:";

// The first entry is the program itself, as argv requires. Port 0 lets the system pick a free
// port, which is why the port must be read back. Options that repeat get their flag each time: two
// `fail` entries become `--fail A --fail B`.
std::vector<std::string> Arguments(const LocalServerOptions& options) {
    std::vector<std::string> args{LocalServerProcess::ExecutablePath(), "--port", "0"};
    for (const auto& f : options.fail) args.insert(args.end(), {"--fail", f});
    for (const auto& d : options.delay) args.insert(args.end(), {"--delay", d});
    if (options.clientMinVersion)
        args.insert(args.end(), {"--client-min-version", *options.clientMinVersion});
    if (options.serverVersion) args.insert(args.end(), {"--server-version", *options.serverVersion});
    if (options.dataDir) args.insert(args.end(), {"--data", *options.dataDir});
    if (options.noSession) args.push_back("--no-session");
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    return args;
}

// Reads up to the first line break, within the time left.
std::string ReadFirstLine(int fd, pid_t pid) {
    std::string line;
    // The deadline is fixed once, so interrupted or slow reads cannot stretch the total wait; each
    // poll gets just the time that is left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw std::runtime_error("quorvel-localserver did not report its port in time");
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char c = 0;
        // One byte at a time, each after poll reported the pipe ready, so nothing past the line
        // break is taken.
        ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // End of output before a line break means the server has gone. It is reaped here for its
        // status; 127 is what the child returns when execve fails.
        if (n <= 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            throw std::runtime_error("quorvel-localserver ended before it listened (exit status " +
                                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
        }
        if (c == '\n') return line;
        line += c;
    }
}

}  // namespace

std::string LocalServerProcess::ExecutablePath() {
    return QUORVEL_LOCALSERVER_EXECUTABLE;
}

std::string LocalServerProcess::DataDir() {
    return QUORVEL_LOCALSERVER_DATA_DIR;
}

// Reads the default data folder, not one given in `dataDir`. A missing file or member ends in an
// exception from the JSON library.
std::string LocalServerProcess::SeedToken() {
    std::ifstream in(DataDir() + "/world.json");
    std::stringstream text;
    text << in.rdbuf();
    return std::string(boost::json::parse(text.str()).as_object().at("accessToken").as_string());
}

std::string LocalServerProcess::Host() const {
    return "http://127.0.0.1:" + std::to_string(port);
}

LocalServerProcess::LocalServerProcess(const LocalServerOptions& options) {
    const std::vector<std::string> args = Arguments(options);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The environment is made before the fork: the child may only exec.
    std::vector<std::string> envText;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        // The name is the part before the first '=', so "PATH=/bin" is looked up as "PATH".
        // Leaving out overridden names gives the server one entry for each of them, not two.
        if (!options.env.contains(entry.substr(0, entry.find('=')))) envText.push_back(entry);
    }
    for (const auto& [name, value] : options.env) envText.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    int logFd = -1;
    if (!options.logFile.empty()) {
        logFd = open(options.logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (logFd < 0)
            throw std::runtime_error("cannot write " + options.logFile + ": " + std::strerror(errno));
    }
    int fds[2];
    // Close-on-exec keeps other programs the test starts from inheriting the write end, which
    // would hide the end of this server's output.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        if (logFd >= 0) close(logFd);
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    const pid_t parent = getpid();
    pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        if (logFd >= 0) close(logFd);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers a parent that dies after prctl. If it died between fork and
        // prctl, the child already has a new parent, and this check ends it.
        if (getppid() != parent) _exit(127);
        // dup2 clears close-on-exec on the copy, so standard output survives the exec while the
        // original descriptors close.
        dup2(fds[1], STDOUT_FILENO);
        if (logFd >= 0) dup2(logFd, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held its own write end, a server that died early would not show as end of
    // output, and the wait would run to the time limit.
    close(fds[1]);
    if (logFd >= 0) close(logFd);
    // Kept open after the port is read: a server writing to a pipe without a reader would get
    // SIGPIPE.
    stdoutFd = fds[0];
    try {
        const std::string line = ReadFirstLine(stdoutFd, pid);
        if (line.rfind(LISTENING, 0) != 0) throw std::runtime_error("unexpected first line: " + line);
        // A line ending in ":40123" gives 40123. stoi throws when no digits follow, which the
        // handler below treats like any failed start.
        port = std::stoi(line.substr(std::strlen(LISTENING)));
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the child and the
        // pipe are released here.
        Stop();
        throw;
    }
}

LocalServerProcess::~LocalServerProcess() {
    Stop();
}

int LocalServerProcess::Stop() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        bool reaped = false;
        // 500 tries 10 ms apart give the server about five seconds to end after SIGTERM.
        for (int i = 0; i < 500 && !reaped; ++i) {
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                reaped = true;
                exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else if (r < 0 && errno != EINTR) {
                // No such child is left, as after ReadFirstLine reaped it, so there is no status
                // to record and exitStatus stays -1.
                reaped = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (!reaped) {
            kill(pid, SIGKILL);
            // This wait may block, since SIGKILL cannot be caught. Its status is not kept, so Stop
            // returns -1.
            waitpid(pid, &status, 0);
        }
        pid = -1;
    }
    if (stdoutFd >= 0) {
        close(stdoutFd);
        stdoutFd = -1;
    }
    return exitStatus;
}

}  // namespace Quorvel::TestSupport
