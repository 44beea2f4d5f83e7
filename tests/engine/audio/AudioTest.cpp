/*
 * Plays sounds through SDL_mixer and checks loading, looping, ownership of the music, volume and
 * pitch, then what remains after a device fails to open. The fixture opens audio in SetUp and
 * skips the test when that fails. Playback follows the real clock while the engine reacts in its
 * frames, so tests wait by running frames with short delays until a condition holds. Mute and the
 * open state belong to the process, not to one source, so they can carry over between tests.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"

using namespace Engine;

namespace {

// A mono 16-bit sine tone as a WAV file.
void WriteTone(const std::filesystem::path& path, double seconds, int rate = 22050, double hz = 440) {
    // Half a second at 22050 gives 11025 frames, and at two bytes a frame 22050 bytes of samples.
    auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first eight bytes. The other 36 are "WAVE" (4), the format
    // chunk (8 + 16) and the data chunk's header (8), with the samples after them.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is plain PCM, followed by one channel. The rate, bytes per second, bytes per frame
    // and bits per sample below must agree with that, or a reader would misjudge the length.
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The peak of 8000 stays well inside the 16-bit range, so the conversion does not
        // overflow. The second cast keeps the bits of negative samples.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate))));
    }
}

struct AudioFixture : ::testing::Test {
    TestHost host;
    void SetUp() override {
        // Headless: SDL's dummy driver, unless the run chose a driver.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Skipping in SetUp also keeps the test body from running.
        if (!Audio::EnsureOpen()) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";
    }
    // Mute is shared by the whole process, so a test that ends while muted would silence the next
    // one.
    void TearDown() override { Audio::SetMuted(false); }
    // The dummy driver plays in real time: run frames until the sound has
    // done what is waited for, giving up after a few seconds.
    bool WaitForSound(const std::function<bool()>& done) {
        auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(3)) return false;
            host.RunFrames(1);
            // Without the pause the loop would race through frames while the device has hardly
            // moved on.
            SDL_Delay(5);
        }
        return true;
    }
    AudioSource* Source(AudioSourceKind kind, std::shared_ptr<AudioClip> clip, bool loop) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->kind = kind;
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
    std::shared_ptr<AudioClip> Tone(double seconds) {
        auto path = std::filesystem::path(host.DataDir()) / "tone.wav";
        // The stream inside closes when the call returns, so the file is complete before it is
        // loaded.
        WriteTone(path, seconds);
        return AudioClip::FromFile(path);
    }
};

}  // namespace

TEST_F(AudioFixture, ClipsLoadByKeyWithTheirLength) {
    auto beep = AudioClip::Load("Testing/Audio/Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->Name(), "Testing/Audio/Beep");
    EXPECT_NEAR(beep->Length(), 0.1, 0.005);
    // The same pointer comes back, so a second load by key shares the first clip.
    EXPECT_EQ(AudioClip::Load("Testing/Audio/Beep"), beep);
    EXPECT_EQ(AudioClip::Load("Testing/Audio/Missing"), nullptr);
    auto notSound = std::filesystem::path(host.DataDir()) / "text.wav";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load is tried.
    std::ofstream(notSound) << "not a sound";
    EXPECT_EQ(AudioClip::FromFile(notSound), nullptr);
}

TEST_F(AudioFixture, AnEffectThatDoesNotLoopEnds) {
    auto* s = Source(AudioSourceKind::Effect, AudioClip::Load("Testing/Audio/Beep"), false);
    int finished = 0;
    auto sub = s->Finished().Add([&] { ++finished; });
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->clip->Name(), "Testing/Audio/Beep");
    ASSERT_TRUE(WaitForSound([&] { return !s->IsPlaying(); }));
    // Two more frames give a repeated notification the chance to show up in the count.
    host.RunFrames(2);
    EXPECT_EQ(finished, 1);

    s->PlayOneShot(s->clip, 0.5f);
    s->PlayOneShot(s->clip);
    EXPECT_EQ(s->PlayingOneShots(), 2);
    EXPECT_FALSE(s->IsPlaying());  // one-shots are not the source's own play
    ASSERT_TRUE(WaitForSound([&] { return s->PlayingOneShots() == 0; }));
}

TEST_F(AudioFixture, MusicLoopsUntilStopped) {
    auto tone = Tone(0.08);
    ASSERT_NE(tone, nullptr);
    auto* music = Source(AudioSourceKind::Music, tone, true);
    int finished = 0;
    auto sub = music->Finished().Add([&] { ++finished; });
    music->Play();
    ASSERT_TRUE(WaitForSound([&] { return music->LoopCount() >= 2; }));
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(finished, 0);
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());

    // The flag is changed before a new Play, which counts loops from zero again: the two or more
    // from the first play are gone at the end.
    music->loop = false;
    music->Play();
    ASSERT_TRUE(WaitForSound([&] { return finished == 1; }));
    EXPECT_EQ(music->LoopCount(), 0);
}

TEST_F(AudioFixture, ANewMusicReplacesTheOldAndStopAllEndsEverything) {
    auto tone = Tone(1.0);
    auto* first = Source(AudioSourceKind::Music, tone, true);
    auto* second = Source(AudioSourceKind::Music, tone, true);
    auto* effect = Source(AudioSourceKind::Effect, tone, true);
    // The three sources loop, so a source that is no longer playing was stopped or replaced and
    // did not run out.
    first->Play();
    EXPECT_TRUE(first->IsPlaying());
    second->Play();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    first->Stop();  // no longer the music's owner: leaves the second alone
    EXPECT_TRUE(second->IsPlaying());
    effect->Play();
    EXPECT_TRUE(effect->IsPlaying());
    Audio::StopAll();
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(AudioFixture, MuteAndVolumeApplyToWhatPlays) {
    auto* s = Source(AudioSourceKind::Effect, Tone(2.0), true);
    s->volume = 0.5f;
    std::vector<bool> changes;
    auto sub = Audio::MuteChanged().Add([&](bool m) { changes.push_back(m); });
    s->Play();
    // Asks the mixer itself and not the source. An argument of -1 makes both calls report without
    // changing anything. The result is the volume of the first playing channel, or -1 when none
    // plays, which keeps silence by mute (0) apart from no sound.
    auto playingVolume = [] {
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
            if (Mix_Playing(ch)) return Mix_Volume(ch, -1);
        }
        return -1;
    };
    EXPECT_EQ(playingVolume(), MIX_MAX_VOLUME / 2);
    Audio::SetMuted(true);
    // The new mute state reaches the mixer channel during a frame, so one is run before the volume
    // is read.
    host.RunFrames(1);
    EXPECT_TRUE(Audio::Muted());
    EXPECT_EQ(playingVolume(), 0);
    EXPECT_TRUE(s->IsPlaying());  // muted, not stopped
    Audio::SetMuted(false);
    host.RunFrames(1);
    EXPECT_EQ(playingVolume(), MIX_MAX_VOLUME / 2);
    s->mute = true;
    host.RunFrames(1);
    EXPECT_EQ(playingVolume(), 0);
    // The source's own mute raised no event; the two entries come from the global switch.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    s->GetGameObject().SetActive(false);  // disabling stops it
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioFixture, PitchResamplesEffects) {
    auto tone = Tone(0.5);
    Mix_Chunk* normal = tone->Chunk(1.0f);
    Mix_Chunk* fast = tone->Chunk(2.0f);
    Mix_Chunk* slow = tone->Chunk(0.5f);
    ASSERT_TRUE(normal && fast && slow);
    // Length in bytes goes with the inverse of pitch: 2.0 halves it and 0.5 doubles it. The
    // tolerance leaves room for rounding to whole samples.
    EXPECT_NEAR(static_cast<double>(fast->alen) / normal->alen, 0.5, 0.01);
    EXPECT_NEAR(static_cast<double>(slow->alen) / normal->alen, 2.0, 0.01);
    EXPECT_EQ(tone->Chunk(2.0f), fast);  // kept per pitch
}

namespace {

long ThreadsOfThisProcess() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // "Threads:" is eight characters long, and strtol skips the blank space after it.
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::strtol(line.c_str() + 8, nullptr, 10);
    return -1;
}

}  // namespace

// A device that cannot be opened turns audio off for the run: the audio
// system it started (and the device watch thread that comes with a sound
// server's driver) does not stay behind for the rest of the session.
TEST(AudioWithoutDevice, AFailedOpenLeavesNoAudioSystemOrThreadBehind) {
    // A plain TEST is used because the fixture would open audio first. The checks need a process
    // in which audio has not been started, so the test steps aside otherwise.
    if (Audio::IsOpen() || SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio was opened earlier in this process";
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const char* device = std::getenv("AUDIODEV");
    // Copied at once, because changing the environment may invalidate the pointers getenv
    // returned. The pointers later serve just to tell whether a variable was set.
    const std::string oldDriver = driver ? driver : "", oldDevice = device ? device : "";
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("AUDIODEV", "quorvel-no-such-device", 1);
    // Counted right before the attempt, so a thread left behind by it would show as a difference.
    const long threads = ThreadsOfThisProcess();
    EXPECT_FALSE(Audio::EnsureOpen());
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(ThreadsOfThisProcess(), threads);
    EXPECT_FALSE(Audio::EnsureOpen()) << "audio stays off for the run";
    // A variable that was not set before is removed and not set to an empty text, as the two are
    // different states.
    driver ? ::setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1) : ::unsetenv("SDL_AUDIODRIVER");
    device ? ::setenv("AUDIODEV", oldDevice.c_str(), 1) : ::unsetenv("AUDIODEV");
}
