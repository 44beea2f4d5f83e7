#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/core/TestHost.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Components/Audio/SoundManagerFactory.h"
#include "src/Shared/SoundManager.h"

using Quorvel::Common::SoundManager;
using Quorvel::Common::Components::SoundManagerFactory;

// The sound manager on the engine's audio (SDL's dummy driver): a mute the
// player chose comes back after a restart, through the preference.
TEST(SoundManagerEngineTest, MutePersistsThroughThePreferenceAcrossARestart) {
    std::string dataDir;
    {
        Engine::TestHost host;
        dataDir = host.DataDir() + "-kept";
        Engine::TestHostOptions o;
        o.dataDir = dataDir;
        Engine::TestHost run(o);
        SoundManagerFactory::Create();
        ASSERT_TRUE(SoundManager::Instance);
        EXPECT_FALSE(SoundManager::Instance->IsMuted());
        bool muted = SoundManager::Instance->ToggleAllAudio();
        EXPECT_TRUE(muted);
        // The settings screen stores the choice.
        Engine::Preferences::SetInt(SoundManager::Instance->PlayerPrefMutedKey(), muted ? 1 : 0);
        Engine::Preferences::Save();
    }
    Engine::TestHostOptions o;
    o.dataDir = dataDir;
    {
        Engine::TestHost again(o);
        SoundManagerFactory::Create();
        ASSERT_TRUE(SoundManager::Instance);
        EXPECT_TRUE(SoundManager::Instance->IsMuted());
        // A muted manager ignores play requests.
        SoundManager::Instance->PlayBackgroundMusic(std::string("Testing/Audio/Beep"));
        again.RunFrames(2);
        EXPECT_FALSE(SoundManager::Instance->MusicClip().has_value());
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
