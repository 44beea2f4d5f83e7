#pragma once
// Fixture of the match screen's tests: the shared test host set-up (64
// frames per second on the virtual clock, a captured log) and a sound
// manager whose sources only record what they are asked to play.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "src/Shared/IPreferenceStore.h"
#include "src/Shared/NullAudioSource.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"
#include "support/HostedTest.h"

namespace SceneTests {

struct NoPreferences : Quorvel::Common::IPreferenceStore {
    int GetInt(const std::string&, int defaultValue) const override { return defaultValue; }
    void SetInt(const std::string&, int) override {}
};

class SceneTest : public ::TestSupport::HostedTest {
protected:
    SceneTest() {
        soundObject = Engine::GameObject::Create("Sound");
        soundObject->AddComponent<Quorvel::Common::SoundManager>(
            Quorvel::Common::SoundManager::Sources{loop, once, music}, std::make_shared<NoPreferences>());
    }
    ~SceneTest() override {
        Quorvel::Common::Sequencing::Tasks::KillActiveTasks();
        Engine::GameObject::DestroyImmediate(soundObject);
        Quorvel::Common::SoundManager::Instance.Reset();
    }
    const std::vector<std::string>& OneShots() const { return once->OneShots(); }

    std::shared_ptr<Quorvel::Common::NullAudioSource> loop =
        std::make_shared<Quorvel::Common::NullAudioSource>();
    std::shared_ptr<Quorvel::Common::NullAudioSource> once =
        std::make_shared<Quorvel::Common::NullAudioSource>();
    std::shared_ptr<Quorvel::Common::NullAudioSource> music =
        std::make_shared<Quorvel::Common::NullAudioSource>();
    Engine::GameObject* soundObject = nullptr;
};

}  // namespace SceneTests
