#pragma once
// Fixture of the match screen's tests: a test host on the virtual clock at
// 64 frames per second (a frame is exactly 1/64 s), a sound manager whose
// sources only record what they are asked to play, and a captured log.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/IPreferenceStore.h"
#include "src/Shared/NullAudioSource.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"

namespace SceneTests {

inline Engine::TestHostOptions HostOptions() {
    Engine::TestHostOptions o;
    o.targetFrameRate = 64;
    return o;
}

struct NoPreferences : Quorvel::Common::IPreferenceStore {
    int GetInt(const std::string&, int defaultValue) const override { return defaultValue; }
    void SetInt(const std::string&, int) override {}
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() : host(HostOptions()) {
        Engine::Log::SetEchoToStderr(false);
        listener =
            Engine::Log::AddListener([this](const Engine::LogEntry& e) { lines.emplace_back(e.text); });
        soundObject = Engine::GameObject::Create("Sound");
        soundObject->AddComponent<Quorvel::Common::SoundManager>(
            Quorvel::Common::SoundManager::Sources{loop, once, music}, std::make_shared<NoPreferences>());
    }
    ~SceneTest() override {
        Quorvel::Common::Sequencing::Tasks::KillActiveTasks();
        Engine::GameObject::DestroyImmediate(soundObject);
        Quorvel::Common::SoundManager::Instance.Reset();
        Engine::Log::SetEchoToStderr(true);
    }
    bool Logged(std::string_view needle) const {
        for (auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    void Frames(int n) { host.RunFrames(n); }
    void Seconds(double s) { host.RunFor(s); }
    const std::vector<std::string>& OneShots() const { return once->OneShots(); }

    Engine::TestHost host;
    std::shared_ptr<Quorvel::Common::NullAudioSource> loop =
        std::make_shared<Quorvel::Common::NullAudioSource>();
    std::shared_ptr<Quorvel::Common::NullAudioSource> once =
        std::make_shared<Quorvel::Common::NullAudioSource>();
    std::shared_ptr<Quorvel::Common::NullAudioSource> music =
        std::make_shared<Quorvel::Common::NullAudioSource>();
    Engine::GameObject* soundObject = nullptr;
    std::vector<std::string> lines;
    Engine::LogListenerHandle listener;
};

}  // namespace SceneTests
