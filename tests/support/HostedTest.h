#pragma once
// The host set-up the scene and component fixtures share: a test host on the
// virtual clock at 64 frames per second (a frame is exactly 1/64 s), the
// engine's log captured as text (and kept off stderr while the test runs),
// and steps of frames or seconds.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"

namespace TestSupport {

inline Engine::TestHostOptions HostOptionsAt64Fps() {
    Engine::TestHostOptions o;
    o.targetFrameRate = 64;
    return o;
}

class HostedTest : public ::testing::Test {
protected:
    HostedTest() : host(HostOptionsAt64Fps()) {
        Engine::Log::SetEchoToStderr(false);
        listener =
            Engine::Log::AddListener([this](const Engine::LogEntry& e) { lines.emplace_back(e.text); });
    }
    ~HostedTest() override { Engine::Log::SetEchoToStderr(true); }

    bool Logged(std::string_view needle) const {
        for (auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    void Frames(int n) { host.RunFrames(n); }
    void Seconds(double s) { host.RunFor(s); }

    Engine::TestHost host;
    std::vector<std::string> lines;
    Engine::LogListenerHandle listener;
};

}  // namespace TestSupport
