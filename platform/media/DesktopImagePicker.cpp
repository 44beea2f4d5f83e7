/*
 * Answers camera and gallery asks with a file path from a zenity window. Ask claims the shared
 * busy flag, a detached thread runs the chooser and blocks on its output, and a coroutine polls
 * for the result, frees the flag and calls the callback. The two sides meet in a Pending object,
 * held by shared_ptr so that neither depends on the picker's lifetime. A test chooser, when set,
 * bypasses all of that.
 */
#include "platform/media/DesktopImagePicker.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Task.h"

extern char** environ;

namespace Platform {

namespace {

std::mutex chooserMutex;
DesktopImagePicker::Chooser testChooser;

// The chooser's answer: the path it printed, or nothing when it could not run.
std::optional<std::string> RunFileChooser(const std::string& title) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string titleArg = "--title=" + title;
    std::vector<std::string> args{"zenity", "--file-selection", titleArg,
                                  "--file-filter=Images | *.png *.jpg *.jpeg *.bmp *.PNG *.JPG *.JPEG"};
    // The pointers lead into the strings of args, so args must not change until the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "zenity", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the read loop; while it stays open, read never reports
    // the end of the output.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string path;
    char buffer[512];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0 && path.size() < 8192) path.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    // A closed chooser exits non-zero and prints nothing.
    return path;
}

// answer is a plain field: the thread writes it before setting done, and the coroutine reads it
// only after seeing done.
struct Pending {
    std::atomic<bool> done{false};
    std::optional<std::string> answer;
};

Engine::Task<void> DeliverWhenDone(std::shared_ptr<Pending> pending, std::shared_ptr<std::atomic<bool>> busy,
                                   IImagePicker::PathCallback onPath) {
    while (!pending->done.load()) co_await Engine::DelaySeconds(0.1);
    // Freed before the callback, so the callback may start another ask.
    busy->store(false);
    // No value means the chooser never ran; a closed chooser gives an empty path and no warning.
    if (!pending->answer) {
        Engine::Log::Warning(
            "No file chooser could be opened (zenity is not installed): no picture was chosen");
    }
    if (onPath) onPath(pending->answer.value_or(std::string()));
}

}  // namespace

std::shared_ptr<DesktopImagePicker> DesktopImagePicker::Shared() {
    static auto picker = std::make_shared<DesktopImagePicker>();
    return picker;
}

void DesktopImagePicker::SetChooserForTests(Chooser chooser) {
    std::lock_guard lock(chooserMutex);
    testChooser = std::move(chooser);
}

IImagePicker::Permission DesktopImagePicker::TakePicture(PathCallback onPath) {
    Ask(Source::Camera, "Choose a photo", std::move(onPath));
    return Permission::Granted;
}

void DesktopImagePicker::PickImage(const std::string& title, const std::string&, PathCallback onPath) {
    Ask(Source::Gallery, title.empty() ? "Choose a picture" : title, std::move(onPath));
}

void DesktopImagePicker::Ask(Source source, std::string title, PathCallback onPath) {
    Chooser chooser;
    {
        // Copied under the lock and called outside it, so a test chooser may itself call
        // SetChooserForTests without a deadlock.
        std::lock_guard lock(chooserMutex);
        chooser = testChooser;
    }
    if (chooser) {
        if (onPath) onPath(chooser(source));
        return;
    }
    // exchange tests and claims the flag in one step, so two asks of one picker cannot both open a
    // window.
    if (busy->exchange(true)) {
        if (onPath) onPath(std::string());
        return;
    }
    auto pending = std::make_shared<Pending>();
    std::thread([pending, title = std::move(title)] {
        pending->answer = RunFileChooser(title);
        pending->done.store(true);
    }).detach();
    Engine::Spawn(DeliverWhenDone(pending, busy, std::move(onPath)));
}

}  // namespace Platform
