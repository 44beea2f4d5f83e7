#pragma once
// What the benchmarks that run the real client share: starting a program with
// its standard output and error on a pipe the benchmark reads.

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace BenchSupport {

struct Child {
    pid_t pid = -1;
    int output = -1;  // the read end of the child's stdout and stderr
};

// Starts argv[0] with `env` added to its environment. pid is -1 when it
// could not be started.
inline Child StartChild(const std::vector<std::string>& argv,
                        const std::vector<std::pair<std::string, std::string>>& env) {
    int out[2];
    if (::pipe(out) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        for (auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return {};
    }
    return {pid, out[0]};
}

}  // namespace BenchSupport
