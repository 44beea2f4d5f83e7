// The prize wheel's and the game-selection ring's sounds on the engine's
// audio (SDL's dummy driver): what the mixer took to play, heard through
// Engine::Audio::Started, with the sound manager the app runs on, and none of
// it while the player has muted the sound.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "src/Shared/Components/Audio/SoundManagerFactory.h"
#include "src/Shared/Components/Reveal/RevealerRing.h"
#include "src/Shared/Components/Wheels/AwardTokensSpinner.h"
#include "src/Shared/SoundManager.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Components;
using ComponentsTests::ComponentsTest;
using ComponentsTests::SentRequest;
using ComponentsTests::SpinItem;

namespace {

struct WidgetSounds : ComponentsTest {
    std::vector<Engine::Audio::Playback> heard;
    Engine::Subscription listening;

    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!Engine::Audio::EnsureOpen()) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";
        SoundManagerFactory::Create();
        ASSERT_TRUE(SoundManager::Instance);
        listening =
            Engine::Audio::Started().Add([this](const Engine::Audio::Playback& p) { heard.push_back(p); });
    }

    // The effects heard, in order, by clip key ("Sounds/WheelTick" ...).
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        for (const auto& p : heard) {
            EXPECT_FALSE(p.music) << p.clip;
            EXPECT_FALSE(p.looping) << p.clip << " is a one-shot";
            EXPECT_GE(p.channel, 0) << p.clip;
            out.push_back(p.clip);
        }
        return out;
    }
    static int Count(const std::vector<std::string>& clips, const std::string& clip) {
        return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
    }
};

std::string Reply(std::int64_t account) {
    return boost::json::serialize(boost::json::object{{"data", boost::json::object{{"account", account}}}});
}

}  // namespace

// A spin ticks as slices pass the pointer and plays its landing once, after
// the last tick; muted, the same spin turns and lands in silence.
TEST_F(WidgetSounds, TheWheelTicksAsSlicesPassAndPlaysItsLanding) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "sound on");
        if (SoundManager::Instance->IsMuted() != muted) SoundManager::Instance->ToggleAllAudio();
        heard.clear();
        Networking::NWUser user{};
        user.ResetState();
        user.Account = 100;
        StateData::SetLastUser(user);
        AwardTokensSpinner wheel{api};
        int ticks = 0, landings = 0;
        wheel.PlayTick = [&] { ++ticks; };
        wheel.PlayLanding = [&] { ++landings; };
        wheel.GetItem = [] { return SpinItem("BasicSpin", 2); };
        wheel.SetSlices({5, 10, 5, 20, 5, 50, 5, 100});
        api->answer = [](const SentRequest&) { return Reply(120); };
        wheel.Spin();
        Seconds(wheel.spinTime + 1);
        ASSERT_EQ(landings, 1) << "the wheel landed";
        ASSERT_GT(ticks, 8);
        const auto clips = Effects();
        if (muted) {
            EXPECT_TRUE(clips.empty()) << clips.front();
            continue;
        }
        EXPECT_EQ(Count(clips, "Sounds/WheelTick"), ticks) << "one tick per slice boundary passed";
        EXPECT_EQ(Count(clips, "Sounds/WheelLand"), 1);
        ASSERT_FALSE(clips.empty());
        EXPECT_EQ(clips.back(), "Sounds/WheelLand") << "the landing comes after the last tick";
        EXPECT_EQ(clips.size(), static_cast<std::size_t>(ticks + 1)) << "nothing else sounds";
    }
}

// A reveal bips on each icon the sweep enters and plays its final burst
// once, at the end; muted, the same reveal runs silent.
TEST_F(WidgetSounds, TheRevealRingBipsOnEachIconAndPlaysItsFinal) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "sound on");
        if (SoundManager::Instance->IsMuted() != muted) SoundManager::Instance->ToggleAllAudio();
        heard.clear();
        RevealerRing ring;
        ring.DrawLoops = [](int, int) { return 2; };
        int bips = 0, finals = 0, done = 0;
        ring.PlayBip = [&] { ++bips; };
        ring.PlayFinal = [&] { ++finals; };
        ring.Init({"a", "b", "c"});  // six icons
        ring.RevealSelection(
            4, [&] { ++done; }, false);
        Seconds(ring.spinDuration + 2);
        ASSERT_EQ(done, 1) << "the reveal ended";
        ASSERT_EQ(finals, 1);
        // Two whole turns of six icons and four more: at least a bip for each
        // icon of each turn (an icon entered again while its highlight still
        // runs restarts that highlight, without a second bip).
        ASSERT_GE(bips, 12);
        const auto clips = Effects();
        if (muted) {
            EXPECT_TRUE(clips.empty()) << clips.front();
            continue;
        }
        EXPECT_EQ(Count(clips, "Sounds/RevealBip"), bips);
        EXPECT_EQ(Count(clips, "Sounds/RevealFinal"), 1);
        ASSERT_FALSE(clips.empty());
        EXPECT_EQ(clips.back(), "Sounds/RevealFinal") << "the final burst sounds after the last bip";
    }
}
