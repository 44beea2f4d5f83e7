// The instructions screen's onboarding video, headless on the virtual clock:
// the screen from its template on the view stacks, the video from the local
// server over HTTP (a clip made here with the MPEG-4 encoder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "src/Shell/SignIn/LoginLocalization.h"
#include "src/Shell/SignIn/SignInScreens.h"
#include "tests/clips/TestClips.h"
#include "tests/src/Shared/Views/ViewsFixture.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/ServerOptions.h"
#include "tools/localserver/WorldState.h"

namespace {

namespace fs = std::filesystem;
using Quorvel::Common::Components::ColorButtonBase;
using Quorvel::Shell::SignIn::InstructionsScreen;
using Quorvel::Shell::SignIn::SignInTemplates;
namespace L = Quorvel::Shell::SignIn::LoginLocalization;

// One second: ten frames of 320 x 180 in turns of two colours.
TestClips::ClipShape OnboardingClip() {
    TestClips::ClipShape shape;
    shape.width = 320;
    shape.height = 180;
    for (int i = 0; i < 10; ++i)
        shape.colors.push_back(i % 2 ? TestClips::Rgb{240, 160, 20} : TestClips::Rgb{20, 120, 230});
    return shape;
}

// Serves a private copy of the default world from a real local server on its own thread, so the
// clip added here leaves the source data alone. The error counter only runs once Open has
// subscribed it to the screen's player.
class InstructionsVideo : public ViewsTest::ViewsFixture {
protected:
    fs::path data = fs::path(host.DataDir()) / "world";
    std::unique_ptr<Quorvel::LocalServer::LocalServer> server;
    std::thread listener;
    int port = 0;
    int errors = 0;
    Engine::Subscription errorCount;

    // A constructor cannot use the ASSERT macros, which return from the function with a value, so
    // a failed Parse is recorded with EXPECT and ends the setup early. The server is then null and
    // no thread was started, which the destructor allows for.
    InstructionsVideo() {
        SignInTemplates::Register();
        fs::copy(Quorvel::LocalServer::ServerOptions::DefaultDataDir(), data, fs::copy_options::recursive);
        fs::create_directories(data / "media");
        TestClips::WriteMp4(data / "media" / "onboarding.mp4", OnboardingClip());
        std::string error;
        auto options = Quorvel::LocalServer::ServerOptions::Parse({"--data", data.string()}, error);
        EXPECT_TRUE(options) << error;
        if (!options) return;
        server = std::make_unique<Quorvel::LocalServer::LocalServer>(
            *options, Quorvel::LocalServer::WorldState::Load(options->dataDir));
        // Bind hands back the port before the thread starts, so Url can use it from then on. The
        // loop below holds the test until the server is listening, so no request can come too
        // early.
        port = server->Bind();
        listener = std::thread([this] { server->Listen(); });
        while (!server->IsListening()) std::this_thread::yield();
    }
    ~InstructionsVideo() override {
        // Stop has to come before join, which waits for Listen to return. The join itself is
        // needed because destroying a std::thread that is still joinable ends the process, and
        // because the thread uses the server member.
        if (server) {
            server->Stop();
            listener.join();
        }
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    InstructionsScreen* Open(const std::string& link) {
        auto* screen =
            screens->Show<InstructionsScreen>(Template<InstructionsScreen>(SignInTemplates::INSTRUCTIONS));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        screen->onboardingVideoLink = link;
        // The wait's result is dropped, so a screen whose input never comes on shows up in the
        // tests' own checks.
        host.RunUntil([&] { return screen->InputEnabled(); }, 10);
        Frames(2);
        // The subscription is made only when the player component is there. Without one the error
        // count would stay at 0.
        if (auto* player = PlayerOf(screen))
            errorCount = player->ErrorReceived().Add([this](const std::string&) { ++errors; });
        return screen;
    }
    // The video image's player (its image wakes when the group is first shown).
    static Engine::VideoPlayer* PlayerOf(InstructionsScreen* s) {
        return s->videoPlayer->GetGameObject().GetComponent<Engine::VideoPlayer>();
    }
    // A tap as a player can make it: the button is shown, takes input and
    // is not under a group that lets touches through.
    static bool Tap(ColorButtonBase* button) {
        if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->Interactive() ||
            !Engine::CanvasGroup::AllowsRaycasts(button->GetGameObject()))
            return false;
        // The click handlers are invoked directly rather than through a pointer event, so the
        // conditions above stand in for what would stop a real touch.
        button->OnClick().Invoke();
        return true;
    }
    // The resting state before a watch, after a fade-out and after a failed load. Alpha is
    // compared with exactly 0, so a fade that stops just short of it does not count.
    static bool Idle(InstructionsScreen* s) {
        return s->InputEnabled() && !s->IsVideoShown() && s->videoGroup->Alpha() == 0 &&
               !s->videoPlayer->HasRenderTexture();
    }
};

TEST_F(InstructionsVideo, WatchFadesTheReadyVideoInAndSkipOrItsEndFadesItOut) {
    auto* s = Open(Url("/v1/media/onboarding.mp4?s=signature&profile_id=175"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->watchVideoButton->Label(), L::WATCH_VIDEO);
    EXPECT_EQ(s->skipVideoButton->Label(), L::SKIP_LABEL);
    EXPECT_TRUE(Idle(s));
    auto* player = PlayerOf(s);

    // The second watch plays the clip the player already holds.
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "played to its end");
        ASSERT_TRUE(Tap(s->watchVideoButton));
        EXPECT_FALSE(s->InputEnabled());
        EXPECT_TRUE(s->IsVideoShown());
        EXPECT_FALSE(Tap(s->watchVideoButton)) << "the screen's input is off";
        // Loading over HTTP takes a varying time, so the fade is timed from the first frame with
        // some alpha and not from the tap.
        ASSERT_TRUE(host.RunUntil([&] { return player->IsPrepared() && s->videoGroup->Alpha() > 0; }, 30));
        Seconds(0.1);
        EXPECT_GT(s->videoGroup->Alpha(), 0.2f);
        EXPECT_LT(s->videoGroup->Alpha(), 1.0f) << "fading in over 0.2 s";
        // With the 0.1 s above this makes 0.25 s, just past the 0.2 s fade, so alpha must have
        // reached 1.
        Seconds(0.15);
        EXPECT_FLOAT_EQ(s->videoGroup->Alpha(), 1);
        EXPECT_TRUE(player->IsPlaying());
        EXPECT_TRUE(s->videoPlayer->HasRenderTexture());
        // The picture is saved only when the variable names a folder, and only in the first round,
        // so the second does not overwrite it.
        if (const char* dir = std::getenv("QUORVEL_VIDEO_SHOT"); dir && skip) {
            Engine::Canvas::ForceUpdateCanvases();
            EXPECT_TRUE(Engine::Renderer::SavePng((fs::path(dir) / "instructions-video.png").string()));
        }

        if (skip) {
            ASSERT_TRUE(Tap(s->skipVideoButton)) << "skip works while the screen's input is off";
        } else {
            // The clip lasts one second and has already begun, so two seconds are enough for it to
            // end by itself.
            host.RunUntil([&] { return !player->IsPlaying(); }, 2);
        }
        // Halfway through the fade-out the video has stopped but the group is still visible. The
        // further 0.15 s below takes it past the end.
        Seconds(0.1);
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_TRUE(s->IsVideoShown());
        EXPECT_LT(s->videoGroup->Alpha(), 1.0f) << "fading out";
        EXPECT_FALSE(s->InputEnabled()) << "until the fade ends";
        Seconds(0.15);
        EXPECT_TRUE(Idle(s));
    }
    EXPECT_EQ(errors, 0);
}

TEST_F(InstructionsVideo, AVideoThatCannotBeLoadedLeavesTheScreenUsable) {
    struct Case {
        std::string path;
        std::size_t maxBytes;
    };
    // The first case asks for the good clip but allows only 4096 bytes. The other two allow 64 MiB
    // (64 shifted left by 20 bits), so the size limit is not what makes them fail.
    const Case cases[] = {
        {"/v1/media/onboarding.mp4", 4096},  // larger than the player takes
        {"/v1/media/missing.mp4", 64u << 20},
        {"/v1/docs/rules", 64u << 20},  // not a video
    };
    // One screen serves all the cases, so each later case also shows that the screen can be used
    // again after a failure.
    auto* s = Open({});
    ASSERT_TRUE(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Without this reset the previous case's error would satisfy the wait below at once.
        errors = 0;
        s->onboardingVideoLink = Url(c.path);
        // Set for each case, since the player is shared and the first case's small limit would
        // otherwise carry over.
        PlayerOf(s)->maxDownloadBytes = c.maxBytes;
        ASSERT_TRUE(Tap(s->watchVideoButton));
        EXPECT_FALSE(s->InputEnabled());
        ASSERT_TRUE(host.RunUntil([&] { return errors > 0; }, 30));
        // Leaves time for the group to hide and for a repeated error to show up, as exactly one is
        // expected.
        Seconds(0.3);
        EXPECT_EQ(errors, 1);
        EXPECT_TRUE(Idle(s)) << "the group is hidden and the input is back";
    }
}

}  // namespace
