#pragma once
// WaitCondition: holds once WaitSeconds of real time have passed since it
// was first asked: the unscaled time since start-up, so a paused game (time
// scale 0) does not stop it. It never restarts.

#include "engine/core/Runtime.h"
#include "src/Shell/Ftue/ITriggerCondition.h"

namespace Quorvel::Shell::Ftue {

class WaitCondition : public ITriggerCondition {
public:
    float WaitSeconds = 0;

    explicit WaitCondition(float waitSeconds = 0) : WaitSeconds(waitSeconds) {}

    bool Invoke() override {
        const double now = Now();
        if (startTime < 0) startTime = now;
        return now - startTime >= WaitSeconds;
    }

private:
    static double Now() { return Engine::Time::RealtimeSinceStartup(); }
    double startTime = -1;
};

}  // namespace Quorvel::Shell::Ftue
