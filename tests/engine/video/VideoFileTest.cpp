// Video files through the player: clips made here with the MPEG-4 encoder,
// read from a file and from the local server over HTTP.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/clips/TestClips.h"
#include "tests/support/LogCapture.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/ServerOptions.h"
#include "tools/localserver/WorldState.h"

using namespace Engine;
namespace fs = std::filesystem;
using TestClips::Rgb;

namespace {

// Any two of these differ by far more than the tolerance of Shows in at least one channel, so the
// colour alone tells which frame is on screen.
const std::vector<Rgb> kColors = {{230, 20, 20}, {20, 200, 40}, {30, 40, 220}, {240, 240, 240}, {10, 10, 10}};

// The clip: 5 frames of 64 x 48 at 10 a second (0.5 s), a key frame every 4.
TestClips::ClipShape Clip() {
    return {.width = 64, .height = 48, .fps = 10, .colors = kColors, .keyFrameEvery = 4};
}

// The centre pixel is within a few steps of `want` on every channel.
::testing::AssertionResult Shows(const SDL_Surface* s, Rgb want) {
    // A missing frame is reported as a failure with its own text, so callers may pass
    // CurrentFrame() without checking it.
    if (!s) return ::testing::AssertionFailure() << "no frame";
    // Rows are pitch bytes apart and pixels four bytes. For 64 x 48 this is row 24, byte 128.
    // Reading red, green, blue and alpha in that order holds for RGBA32, which the first test
    // checks before it compares colours.
    const auto* p = static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * 4;
    // The encoder is lossy, so colours may drift a little; alpha is not encoded and must be
    // exactly 255.
    const int tolerance = 12;
    if (std::abs(p[0] - want.r) > tolerance || std::abs(p[1] - want.g) > tolerance ||
        std::abs(p[2] - want.b) > tolerance || p[3] != 255) {
        return ::testing::AssertionFailure()
               << "shows (" << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << "," << int(p[3])
               << "), wanted (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Writes a fresh clip for each test and collects the players' notifications in one list.
struct VideoFileFixture : ::testing::Test {
    TestHost host;
    // Initialised from host, which must therefore stay declared before it.
    fs::path dir = fs::path(host.DataDir()) / "videos";
    std::vector<std::string> events;
    std::vector<Subscription> subs;
    TestSupport::LogCapture log;

    VideoFileFixture() {
        fs::create_directories(dir);
        TestClips::WriteMp4(dir / "clip.mp4", Clip());
    }
    // Listeners are attached before the caller starts the player, so no early notification is
    // missed. Players made in the same test share the events list.
    VideoPlayer* Player(std::string url) {
        auto* p = GameObject::Create("Video")->AddComponent<VideoPlayer>();
        p->url = std::move(url);
        subs.push_back(p->Prepared().Add([this] { events.push_back("prepared"); }));
        subs.push_back(p->Finished().Add([this] { events.push_back("finished"); }));
        subs.push_back(p->Looped().Add([this] { events.push_back("looped"); }));
        subs.push_back(
            p->ErrorReceived().Add([this](const std::string& e) { events.push_back("error: " + e); }));
        return p;
    }
};

}  // namespace

TEST_F(VideoFileFixture, AnMp4FilePlaysItsFramesOnTheFrameClockToItsEnd) {
    auto* p = Player((dir / "clip.mp4").string());
    p->Play();
    // Preparation happens while the host runs, so one frame has to pass before the clip's size and
    // length can be read.
    host.RunFrames(1);
    ASSERT_TRUE(p->IsPrepared()) << Joined(events);
    EXPECT_TRUE(p->IsVideoFile());
    EXPECT_EQ(p->Width(), 64);
    EXPECT_EQ(p->Height(), 48);
    EXPECT_EQ(p->FrameCount(), 5);
    EXPECT_DOUBLE_EQ(p->FrameRate(), 10);
    EXPECT_NEAR(p->Length(), 0.5, 1e-6);
    ASSERT_EQ(p->CurrentFrame()->format->format, SDL_PIXELFORMAT_RGBA32);
    EXPECT_TRUE(Shows(p->CurrentFrame(), kColors[0]));
    // The clip has 10 frames a second and the host 60, so six host frames move the clip on by one.
    // Frame 0 was checked above.
    for (int i = 1; i < 5; ++i) {
        host.RunFrames(6);  // 0.1 s at 60 frames a second
        EXPECT_EQ(p->FrameIndex(), i);
        EXPECT_TRUE(Shows(p->CurrentFrame(), kColors[static_cast<std::size_t>(i)])) << "frame " << i;
    }
    // The last clip frame has its own 0.1 s on screen, so playback is not over when it appears.
    EXPECT_TRUE(p->IsPlaying());
    // One host frame more than the six that the last clip frame lasts.
    host.RunFrames(7);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "finished"}));
    EXPECT_TRUE(Shows(p->CurrentFrame(), kColors[4])) << "holds the last frame";
    // More frames after the end must not raise a second finished notification.
    host.RunFrames(10);
    EXPECT_EQ(events.size(), 2u);

    // Asked again for the same clip: it is ready, and says so.
    p->Prepare();
    host.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "finished", "prepared"}));
    EXPECT_EQ(p->FrameCount(), 5);
}

TEST_F(VideoFileFixture, ALoopingVideoSeeksBackAtEveryWrapAndSeeksToATime) {
    auto* p = Player("file://" + (dir / "clip.mp4").string());
    p->isLooping = true;
    p->Play();
    host.RunFrames(1);
    host.RunFor(1.25);  // two wraps of 0.5 s, then 0.25 s into the third pass
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "looped", "looped"}));
    EXPECT_TRUE(p->IsPlaying());
    // 0.25 s into a pass falls within frame 2, which covers 0.2 s to 0.3 s.
    EXPECT_EQ(p->FrameIndex(), 2);
    EXPECT_TRUE(Shows(p->CurrentFrame(), kColors[2]));

    p->Pause();
    struct Case {
        double at;
        int frame;
    };
    // Forward past a key frame, then back to before the next one.
    for (const Case& c : {Case{0.45, 4}, Case{0.35, 3}, Case{0.05, 0}, Case{0.2, 2}}) {
        // A seek takes effect at once, with no host frame in between. The frame is the one that
        // covers the time: 0.45 s gives 4 and 0.2 s, the very start of a frame, gives 2. Key
        // frames are 0 and 4, so going from 4 back to 3 means decoding again from frame 0.
        p->SetTime(c.at);
        EXPECT_EQ(p->FrameIndex(), c.frame) << c.at;
        EXPECT_TRUE(Shows(p->CurrentFrame(), kColors[static_cast<std::size_t>(c.frame)])) << c.at;
    }
    p->Stop();
    // Stop goes back to the start and shows the first frame again, where Pause would have kept the
    // position.
    EXPECT_DOUBLE_EQ(p->Time(), 0);
    EXPECT_TRUE(Shows(p->CurrentFrame(), kColors[0]));
    host.RunFor(1);
    EXPECT_EQ(events.size(), 3u) << "stopped: no more wraps";
}

// The same clips from the local server over HTTP.
struct RemoteVideoFixture : VideoFileFixture {
    fs::path data = fs::path(host.DataDir()) / "world";
    std::unique_ptr<Quorvel::LocalServer::LocalServer> server;
    std::thread listener;
    int port = 0;

    RemoteVideoFixture() {
        // The server works on a copy, so adding the clip does not touch the default data folder.
        fs::copy(Quorvel::LocalServer::ServerOptions::DefaultDataDir(), data, fs::copy_options::recursive);
        fs::create_directories(data / "media");
        fs::copy_file(dir / "clip.mp4", data / "media" / "clip.mp4");
        std::string error;
        auto options = Quorvel::LocalServer::ServerOptions::Parse({"--data", data.string()}, error);
        EXPECT_TRUE(options) << error;
        // A fatal assertion cannot be used in a constructor, so this returns by hand. The server
        // then stays null, which the destructor checks.
        if (!options) return;
        server = std::make_unique<Quorvel::LocalServer::LocalServer>(
            *options, Quorvel::LocalServer::WorldState::Load(options->dataDir));
        // The port is taken before the thread starts, so Origin() is valid from here on. The wait
        // that follows makes sure a test's first request finds the server listening.
        port = server->Bind();
        listener = std::thread([this] { server->Listen(); });
        while (!server->IsListening()) std::this_thread::yield();
    }
    ~RemoteVideoFixture() override {
        if (server) {
            // Listen() occupies the thread, so the server must be stopped before the join. This
            // runs before the base fixture's members are destroyed.
            server->Stop();
            listener.join();
        }
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }
    // Runs until the player is prepared or has failed.
    void Settle(VideoPlayer* p) {
        // Any recorded event ends the wait, so callers that reuse the list have to clear it before
        // they start another player.
        host.RunUntil([&] { return p->IsPrepared() || !events.empty(); }, 30);
    }
};

TEST_F(RemoteVideoFixture, AnHttpVideoIsDownloadedAndPlays) {
    auto* p = Player(Origin() + "/v1/media/clip.mp4?profile_id=7");
    p->Play();
    Settle(p);
    ASSERT_TRUE(p->IsPrepared()) << Joined(events);
    EXPECT_EQ(p->FrameCount(), 5);
    EXPECT_TRUE(Shows(p->CurrentFrame(), kColors[0]));
    // 0.3 s after frame 0 the clip shows frame 3. The second 0.3 s brings the total to 0.6 s, past
    // the clip's 0.5 s.
    host.RunFor(0.3);
    EXPECT_TRUE(Shows(p->CurrentFrame(), kColors[3]));
    host.RunFor(0.3);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "finished"}));
}

TEST_F(RemoteVideoFixture, WhatCannotBeDownloadedOrDecodedRaisesOneErrorAndShowsNothing) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // player opens it.
    std::ofstream(dir / "garbage.mp4") << "these bytes are no video";
    TestClips::WriteMp4(dir / "wide.mp4",
                        {.width = VideoDecoder::MAX_SIDE + 2, .height = 16, .colors = {{0, 0, 0}}});
    struct Case {
        std::string url;
        std::size_t maxBytes;
        std::string error;
    };
    const std::size_t normal = 64u * 1024 * 1024;
    // The addresses carry the word SIGNATURE in their query as a marker that the log check at the
    // end can search for. The second case lowers the byte limit below the size of an otherwise
    // playable clip.
    const Case cases[] = {
        {Origin() + "/v1/media/missing.mp4?s=SIGNATURE&profile_id=7", normal, "404"},
        {Origin() + "/v1/media/clip.mp4?s=SIGNATURE", 1000, "larger than the limit of 1000 bytes"},
        {Origin() + "/v1/docs/rules", normal, "could not be decoded"},
        {"http://127.0.0.1:1/clip.mp4", normal, "could not be downloaded"},
        {"ftp://127.0.0.1/clip.mp4", normal, "not loaded from ftp"},
        {(dir / "garbage.mp4").string(), normal, "could not be decoded"},
        {(dir / "wide.mp4").string(), normal, "larger than 4096 on a side"},
    };
    for (const Case& c : cases) {
        events.clear();
        auto* p = Player(c.url);
        p->maxDownloadBytes = c.maxBytes;
        p->Play();
        Settle(p);
        // Two further frames give a repeated error the chance to appear before the count is
        // checked.
        host.RunFrames(2);
        EXPECT_FALSE(p->IsPrepared()) << c.url;
        EXPECT_EQ(p->CurrentFrame(), nullptr) << c.url;
        // Fatal, because the next line reads events[0].
        ASSERT_EQ(events.size(), 1u) << c.url << "\n" << Joined(events);
        EXPECT_NE(events[0].find(c.error), std::string::npos) << events[0];
    }
    // Errors may name the video, but the query values of its address must not reach the log.
    for (const auto& line : log.lines) EXPECT_EQ(line.text.find("SIGNATURE"), std::string::npos) << line.text;
}
