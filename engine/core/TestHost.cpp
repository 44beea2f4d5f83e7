/*
 * Boots the runtime on a virtual clock around a data folder and steps it one frame at a time. The
 * constructor points QUORVEL_DATA_DIR at the folder before Runtime::Init, and the destructor shuts
 * the runtime down before it restores the variable and removes a folder it made. The run methods
 * loop over Runtime::RunFrame, the timed ones against Time::RealtimeSinceStartup.
 */
#include "engine/core/TestHost.h"

#include <cstdlib>
#include <filesystem>

namespace Engine {

TestHost::TestHost() : TestHost(TestHostOptions{}) {}

TestHost::TestHost(const TestHostOptions& options) {
    // Copied into a string because a later setenv may invalidate the pointer; the flag tells an
    // unset variable from an empty one.
    if (const char* prev = std::getenv("QUORVEL_DATA_DIR")) {
        hadDataDirEnv_ = true;
        previousDataDirEnv_ = prev;
    }
    if (options.dataDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) {
            dataDir_ = made;
            ownsDataDir_ = true;
        }
    } else {
        dataDir_ = options.dataDir;
        std::filesystem::create_directories(dataDir_);
    }
    ::setenv("QUORVEL_DATA_DIR", dataDir_.c_str(), 1);
    RuntimeOptions ro;
    ro.virtualClock = true;
    ro.targetFrameRate = options.targetFrameRate;
    ro.slowUpdateInterval = options.slowUpdateInterval;
    Runtime::Init(ro);
}

TestHost::~TestHost() {
    Runtime::Shutdown();
    if (hadDataDirEnv_) {
        ::setenv("QUORVEL_DATA_DIR", previousDataDirEnv_.c_str(), 1);
    } else {
        ::unsetenv("QUORVEL_DATA_DIR");
    }
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void TestHost::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Runtime::RunFrame();
}

void TestHost::RunFor(double seconds) {
    // The slack keeps rounding in the summed frame times from costing an extra frame.
    double end = Time::RealtimeSinceStartup() + seconds - 1e-9;
    while (Time::RealtimeSinceStartup() < end) Runtime::RunFrame();
}

bool TestHost::RunUntil(const std::function<bool()>& predicate, double limitSeconds) {
    double end = Time::RealtimeSinceStartup() + limitSeconds;
    while (!predicate()) {
        if (Time::RealtimeSinceStartup() >= end) return predicate();
        Runtime::RunFrame();
    }
    return true;
}

}  // namespace Engine
