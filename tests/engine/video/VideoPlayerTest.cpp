/*
 * Plays clips made of still PNG frames, given as a folder, as a JSON list with a frame rate or
 * duration, or by asset key. Each generated frame has its own red value, so one byte tells which
 * frame is showing. Playback follows the frames the test host runs, at 60 a second, so positions
 * and ends are found by counting them. A player becomes prepared while the host runs, not inside
 * Play or Prepare, and its notifications are collected as strings in one list.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/video/VideoPlayer.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The fatal assertion is allowed here because the function returns void; a failure leaves this
// helper but not the constructor that called it.
void WriteFrame(const fs::path& path, Uint8 red) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

Uint8 RedOf(const SDL_Surface* s) {
    // In RGBA32 the first byte of a pixel is red, and the frames are one flat colour, so the top
    // left pixel is enough. The surface must not be null.
    return static_cast<const Uint8*>(s->pixels)[0];
}

struct VideoFixture : ::testing::Test {
    TestHost host;
    fs::path dir = fs::path(host.DataDir()) / "clip";
    std::vector<std::string> events;
    std::vector<Subscription> subs;
    // The numbered names sort in playing order, with red values of 10, 20 and 30.
    VideoFixture() {
        fs::create_directories(dir / "Frames");
        WriteFrame(dir / "Frames" / "000.png", 10);
        WriteFrame(dir / "Frames" / "001.png", 20);
        WriteFrame(dir / "Frames" / "002.png", 30);
    }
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
    // Lists are written beside the Frames folder, so the names in them are relative to it. The
    // stream closes at the end of the statement, before a player reads the file.
    void Json(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

}  // namespace

TEST_F(VideoFixture, AFolderOfFramesPlaysToItsEnd) {
    auto* p = Player((dir / "Frames").string());
    p->Play();
    EXPECT_FALSE(p->IsPrepared());
    host.RunFrames(1);
    ASSERT_TRUE(p->IsPrepared());
    EXPECT_EQ(events, (std::vector<std::string>{"prepared"}));
    EXPECT_EQ(p->FrameCount(), 3);
    EXPECT_DOUBLE_EQ(p->Length(), 0.1);  // three frames at 30 a second
    EXPECT_EQ(p->Width(), 4);
    EXPECT_EQ(RedOf(p->CurrentFrame()), 10);
    // At 30 clip frames a second, two host frames show one clip frame.
    host.RunFrames(2);
    EXPECT_EQ(p->FrameIndex(), 1);
    EXPECT_EQ(RedOf(p->CurrentFrame()), 20);
    host.RunFrames(2);
    EXPECT_EQ(p->FrameIndex(), 2);
    EXPECT_TRUE(p->IsPlaying());
    host.RunFrames(2);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "finished"}));
    EXPECT_EQ(RedOf(p->CurrentFrame()), 30);  // holds the last frame
    host.RunFrames(10);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(VideoFixture, AFrameListLoopsAtEveryWrap) {
    // The list's order counts, not the names': 002 comes first, so playback starts with red 30.
    Json("loop.json", R"({"frameRate": 10, "frames": ["Frames/002.png", "Frames/000.png"]})");
    auto* p = Player("file://" + (dir / "loop.json").string());
    p->isLooping = true;
    p->Play();
    host.RunFrames(1);
    EXPECT_EQ(RedOf(p->CurrentFrame()), 30);
    // The wraps fall at 0.2, 0.4 and 0.6 s, and 0.65 s stops short of a fourth.
    host.RunFor(0.65);  // 0.2 s a cycle: three wraps
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "looped", "looped", "looped"}));
    EXPECT_TRUE(p->IsPlaying());
    p->Pause();
    host.RunFor(1);
    // The prepared entry and three loops; a paused second adds nothing.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(VideoFixture, AStillWithADurationAndPrepareWithoutPlay) {
    Json("still.json", R"({"frames": ["Frames/001.png"], "duration": 0.5})");
    auto* p = Player((dir / "still.json").string());
    p->Prepare();
    // Several frames pass without Play, to show that a prepared clip stays at time 0.
    host.RunFrames(5);
    EXPECT_TRUE(p->IsPrepared());
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_DOUBLE_EQ(p->Time(), 0);
    p->Play();
    // 0.5 s is 30 host frames: after 29 the still is playing, and the next one finishes it.
    host.RunFrames(29);
    EXPECT_TRUE(p->IsPlaying());
    host.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "finished"}));
    EXPECT_EQ(RedOf(p->CurrentFrame()), 20);
}

TEST_F(VideoFixture, ClipsByAssetKey) {
    auto* p = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    p->clip = "Testing/Video/Blink";
    p->Prepare();
    host.RunFrames(1);
    ASSERT_TRUE(p->IsPrepared());
    EXPECT_EQ(p->FrameCount(), 2);
    EXPECT_DOUBLE_EQ(p->FrameRate(), 4);
}

TEST_F(VideoFixture, WhatCannotBeDecodedRaisesAnError) {
    // The path leads back to a frame that exists inside the clip's own folder, so it is refused
    // for stepping out through "..", not for a missing file.
    Json("escape.json", R"({"frames": ["../clip/Frames/000.png"]})");
    Json("bad.json", R"({"frames": 3})");
    std::ofstream(dir / "movie.mp4") << "not a video";
    struct Case {
        std::string url;
        std::string error;
    };
    // The Empty folder is not created anywhere, so that case is a missing path, not a folder
    // without frames.
    const Case cases[] = {
        {"ftp://example.invalid/intro.mp4", "videos are not loaded from ftp"},
        {(dir / "movie.mp4").string(), "the video movie.mp4 could not be decoded"},
        {(dir / "missing.json").string(), "there is no file"},
        {(dir / "escape.json").string(), "must stay inside the clip's folder"},
        {(dir / "bad.json").string(), "must be a folder or a list"},
        {(dir / "Empty").string(), "there is no file"},
    };
    for (auto& c : cases) {
        // The players share one list, so the count of one error holds for the current case alone.
        events.clear();
        auto* p = Player(c.url);
        p->Play();
        host.RunFrames(2);
        EXPECT_FALSE(p->IsPrepared()) << c.url;
        ASSERT_EQ(events.size(), 1u) << c.url;
        EXPECT_NE(events[0].find(c.error), std::string::npos) << events[0];
    }
}
