#pragma once
// Engine::TestHost runs the main loop on the virtual clock for tests and
// headless automation: ten seconds of app time pass in milliseconds.
//
//     Engine::TestHost host;
//     auto done = Engine::Start(SomethingAsync());
//     host.RunFor(2.5);
//     EXPECT_TRUE(done.IsCompleted());
//
// Each host gets a fresh, empty data folder (QUORVEL_DATA_DIR) unless one is
// given, and removes the folder it made when it ends.

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Task.h"

namespace Engine {

struct TestHostOptions {
    int targetFrameRate = 60;
    double slowUpdateInterval = 0.2;
    std::string dataDir;  // empty: a fresh temporary folder
};

class TestHost {
public:
    TestHost();
    explicit TestHost(const TestHostOptions& options);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    void RunFrames(int frames);
    // Runs frames until at least `seconds` of app time have passed.
    void RunFor(double seconds);
    // Runs frames until the predicate holds (checked before each frame) or
    // `limitSeconds` of app time have passed; returns whether it held.
    bool RunUntil(const std::function<bool()>& predicate, double limitSeconds = 10.0);

    // Starts the task and runs frames until it ends; returns its result or
    // rethrows its exception. Throws std::runtime_error if it does not end
    // within `limitSeconds` of app time.
    template <typename T>
    T Run(Task<T> task, double limitSeconds = 60.0) {
        auto done = Start(std::move(task));
        if (!RunUntil([&] { return done.IsCompleted(); }, limitSeconds)) {
            throw std::runtime_error("TestHost::Run: the task did not end in time");
        }
        if constexpr (std::is_void_v<T>) {
            done.Result();
        } else {
            return done.Result();
        }
    }

    const std::string& DataDir() const { return dataDir_; }

private:
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::string previousDataDirEnv_;
    bool hadDataDirEnv_ = false;
};

}  // namespace Engine
