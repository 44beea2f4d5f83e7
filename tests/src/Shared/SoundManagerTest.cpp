/*
 * Drives SoundManager with silent audio sources and an in-memory preference store, then checks
 * which source plays and what the mute callback reported. A test plants its preference first,
 * since the manager's starting mute state comes from it, and then calls Make. The manager is held
 * in a static Instance, which the fixture resets between tests.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/NullAudioSource.h"
#include "src/Shared/SoundManager.h"

using namespace Quorvel::Common;

namespace {

// Unset keys return the caller's default, as when nothing has been stored.
struct MemoryPreferences : IPreferenceStore {
    std::map<std::string, int> values;
    int GetInt(const std::string& key, int defaultValue) const override {
        auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    void SetInt(const std::string& key, int value) override { values[key] = value; }
};

struct SoundFixture : ::testing::Test {
    Engine::TestHost host;
    std::shared_ptr<NullAudioSource> loop = std::make_shared<NullAudioSource>();
    std::shared_ptr<NullAudioSource> once = std::make_shared<NullAudioSource>();
    std::shared_ptr<NullAudioSource> music = std::make_shared<NullAudioSource>();
    std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
    std::vector<bool> mutedCalls;
    Engine::Subscription sub;

    SoundManager* Make() {
        auto* manager = Engine::GameObject::Create("Sound")->AddComponent<SoundManager>(
            SoundManager::Sources{loop, once, music}, prefs);
        // Added once the component exists, so mutedCalls lists the later toggles and not the
        // starting state.
        sub = manager->MutedCallback.Add([this](bool m) { mutedCalls.push_back(m); });
        return manager;
    }
    // Without the reset, the next test's manager could find an Instance already set and destroy
    // itself.
    ~SoundFixture() override { SoundManager::Instance.Reset(); }
};

}  // namespace

TEST_F(SoundFixture, AStoredMuteStartsSilentUntilToggled) {
    prefs->values["AudioMuted"] = 1;
    auto* sound = Make();
    EXPECT_TRUE(sound->IsMuted());
    sound->PlayBackgroundMusic(std::string("theme"));
    EXPECT_FALSE(music->IsPlaying());
    // The return value is the new mute state, the same value that the callback receives.
    EXPECT_FALSE(sound->ToggleAllAudio());
    EXPECT_EQ(mutedCalls, std::vector<bool>{false});
    sound->PlayBackgroundMusic(std::string("theme"));
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    EXPECT_EQ(prefs->values["AudioMuted"], 1);  // toggling does not write the preference
}

TEST_F(SoundFixture, OtherStoredValuesAreNotMutedAndToggleDoesNotRestoreMusic) {
    // Only a stored 1 is shown to mute; 2 starts with sound.
    prefs->values["AudioMuted"] = 2;
    auto* sound = Make();
    EXPECT_FALSE(sound->IsMuted());
    sound->PlayBackgroundMusic(std::string("theme"));
    EXPECT_EQ(sound->MusicClip(), "theme");
    // Muting stops the music and also clears its clip, so the second toggle has nothing to resume.
    EXPECT_TRUE(sound->ToggleAllAudio());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(sound->MusicClip());
    EXPECT_FALSE(sound->ToggleAllAudio());
    EXPECT_FALSE(music->IsPlaying());  // its clip was cleared
    EXPECT_EQ(mutedCalls, (std::vector<bool>{true, false}));
}

TEST_F(SoundFixture, KillAllAudioStopsEverythingButLaterSinglesPlay) {
    auto* sound = Make();
    sound->PlayLoop(std::string("engine"));
    sound->PlayBackgroundMusic(std::string("theme"));
    sound->KillAllAudio();
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FALSE(music->IsPlaying());
    sound->PlaySingle(std::string("click"));
    // An absent clip is ignored and adds no one-shot.
    sound->PlaySingle(std::nullopt);
    EXPECT_EQ(once->OneShots(), std::vector<std::string>{"click"});
}

TEST_F(SoundFixture, ASecondManagerDestroysItself) {
    auto* first = Make();
    auto* secondObject = Engine::GameObject::Create("Sound2");
    secondObject->AddComponent<SoundManager>(SoundManager::Sources{}, prefs);
    // One frame is run so that the second manager's removal can take effect before Instance is
    // checked.
    host.RunFrames(1);
    EXPECT_EQ(SoundManager::Instance.Get(), first);
}
