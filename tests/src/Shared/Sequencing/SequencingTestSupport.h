#pragma once
// The shared test host set-up: the virtual clock at 64 frames per second, so
// every frame time (1/64 s) and every sum of them is exact in single
// precision, with the engine log captured.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/HostedTest.h"

namespace SequencingTests {

inline constexpr int kFps = 64;  // as TestSupport::HostOptionsAt64Fps
inline constexpr float kFrame = 1.0f / kFps;

class SequencingTest : public ::TestSupport::HostedTest {
protected:
    int CountLines(std::string_view needle) const {
        int n = 0;
        for (auto& l : lines) n += l.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
};

}  // namespace SequencingTests
