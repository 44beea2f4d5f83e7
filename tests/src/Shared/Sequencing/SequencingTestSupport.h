#pragma once
// A test host on the virtual clock at 64 frames per second, so every frame
// time (1/64 s) and every sum of them is exact in single precision, with the
// engine log captured.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"

namespace SequencingTests {

inline constexpr int kFps = 64;
inline constexpr float kFrame = 1.0f / kFps;

inline Engine::TestHostOptions HostOptions() {
    Engine::TestHostOptions o;
    o.targetFrameRate = kFps;
    return o;
}

class SequencingTest : public ::testing::Test {
protected:
    SequencingTest() : host(HostOptions()) {
        Engine::Log::SetEchoToStderr(false);
        listener =
            Engine::Log::AddListener([this](const Engine::LogEntry& e) { lines.emplace_back(e.text); });
    }
    ~SequencingTest() override { Engine::Log::SetEchoToStderr(true); }

    int CountLines(std::string_view needle) const {
        int n = 0;
        for (auto& l : lines) n += l.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
    void Frames(int n) { host.RunFrames(n); }

    Engine::TestHost host;
    std::vector<std::string> lines;
    Engine::LogListenerHandle listener;
};

}  // namespace SequencingTests
