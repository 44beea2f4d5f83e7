#pragma once
// Leaves the disk exactly as a crash at one point of an atomic write would:
// a forked child runs `write`, stops itself (SIGSTOP) when its write of a
// file named `fileName` reaches `stage`, and the parent kills it there.
//
//     auto outcome = TestSupport::KillChildInWrite(AtomicFile::Stage::Written,
//                                                  "prefs.json", [] { ... });
//     EXPECT_EQ(outcome, TestSupport::ChildOutcome::KilledAtStage);
//
// Only a child that reached the stage is killed; one that finished without
// getting there (its writes never went through the atomic writer) or died
// on its own is reported as such, so a test can tell both apart.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/io/AtomicFile.h"

namespace TestSupport {

enum class ChildOutcome { KilledAtStage, FinishedWithoutStage, Failed };

inline ChildOutcome KillChildInWrite(Engine::AtomicFile::Stage stage, const std::string& fileName,
                                     const std::function<void()>& write) {
    static Engine::AtomicFile::Stage stopAt;
    static char stopFile[256];
    stopAt = stage;
    std::strncpy(stopFile, fileName.c_str(), sizeof stopFile - 1);
    pid_t child = ::fork();
    if (child < 0) return ChildOutcome::Failed;
    if (child == 0) {
        Engine::AtomicFile::SetFaultHook(
            [](Engine::AtomicFile::Stage s, const std::filesystem::path& target) {
                if (s == stopAt && target.filename() == stopFile) ::raise(SIGSTOP);
            });
        write();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, WUNTRACED) != child) return ChildOutcome::Failed;
    if (!WIFSTOPPED(status)) {
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildOutcome::FinishedWithoutStage
                                                             : ChildOutcome::Failed;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return ChildOutcome::KilledAtStage;
}

}  // namespace TestSupport
