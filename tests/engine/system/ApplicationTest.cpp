/*
 * Checks the application services: device id, version and system strings, deep links, the back
 * key, focus and pause, URL opening and the clipboard. Each TestHost stands for one run of the
 * program, so ending one and starting another shows what persists in the data folder and what is
 * reset. Events are checked by subscribing a lambda that appends to a local list, then calling the
 * Notify or Simulate functions that stand in for the platform.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/io/Paths.h"
#include "engine/system/Application.h"

using namespace Engine;
namespace fs = std::filesystem;

TEST(Application, DeviceIdIsStablePerDataFolder) {
    std::string tmpl = (fs::temp_directory_path() / "quorvel-device-XXXXXX").string();
    // mkdtemp replaces the X characters inside the buffer it is given, so it needs the string's
    // own writable storage and not a constant.
    fs::path dir = ::mkdtemp(tmpl.data());
    TestHostOptions same;
    same.dataDir = dir.string();
    std::string first;
    {
        // The host lives only to the closing brace; the next block starts a new run on the same
        // folder, where the id has to come from disk.
        TestHost host(same);
        first = Application::DeviceUniqueIdentifier();
        EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
        EXPECT_EQ(Application::DeviceUniqueIdentifier(), first);
    }
    {
        TestHost host(same);
        EXPECT_EQ(Application::DeviceUniqueIdentifier(), first);
    }
    {
        // Default options do not point at the shared folder, so this run gets an id of its own.
        TestHost fresh;
        EXPECT_NE(Application::DeviceUniqueIdentifier(), first);
    }
    // An unreadable stored id is replaced once, then kept.
    std::ofstream(dir / "device-id") << "not an id!\n";
    {
        Log::SetEchoToStderr(false);
        TestHost host(same);
        auto replaced = Application::DeviceUniqueIdentifier();
        Log::SetEchoToStderr(true);
        EXPECT_NE(replaced, first);
        EXPECT_TRUE(std::regex_match(replaced, std::regex("[0-9a-f]{32}")));
        // Starts from the same folder once more, so the replacement must have been written back
        // and not just kept in memory.
        TestHost again(same);
        EXPECT_EQ(Application::DeviceUniqueIdentifier(), replaced);
    }
    fs::remove_all(dir);
}

TEST(Application, VersionAndSystemDescription) {
    // The open end of the pattern admits a suffix after the three numbers, as in "1.2.3-beta".
    EXPECT_TRUE(std::regex_match(Application::Version(), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+.*")))
        << Application::Version();
    EXPECT_EQ(Application::Platform(), "Linux");
    EXPECT_TRUE(Application::OperatingSystem().starts_with("Linux ")) << Application::OperatingSystem();
}

// A link that reaches a listener is taken by it; links that come while
// nothing listens wait, the last few of them, until they are taken.
TEST(Application, DeepLinksAreRaisedAndOnlyUnheardOnesWait) {
    // Optional, so that emplace can end the current run and begin another within one test.
    std::optional<TestHost> host;
    host.emplace();
    std::vector<std::string> heard;
    auto sub = Application::DeepLinkActivated().Add([&](const std::string& url) { heard.push_back(url); });
    EXPECT_EQ(Application::AbsoluteURL(), "");

    // The launch link reaches the listener just like a later one. AbsoluteURL then follows the
    // most recent link.
    Application::SetLaunchDeepLink("quorvel://start?code=1");
    Application::SimulateDeepLink("quorvel://later");
    EXPECT_EQ(Application::AbsoluteURL(), "quorvel://later");
    EXPECT_EQ(heard, (std::vector<std::string>{"quorvel://start?code=1", "quorvel://later"}));
    EXPECT_EQ(Application::PendingDeepLinkCount(), 0u) << "heard links are taken";

    sub.Reset();
    // With nobody listening the queue keeps the newest links: of 0 to 9, links 0 and 1 are dropped
    // and 2 is the oldest left.
    for (int i = 0; i < 10; ++i) Application::SimulateDeepLink("quorvel://unheard/" + std::to_string(i));
    EXPECT_EQ(Application::PendingDeepLinkCount(), Application::MAX_PENDING_LINKS);
    EXPECT_EQ(Application::TakePendingDeepLink(), "quorvel://unheard/2") << "the oldest went first";
    // Taking from an empty queue gives an empty result, which ends the loop.
    while (Application::TakePendingDeepLink()) {
    }
    EXPECT_EQ(Application::PendingDeepLinkCount(), 0u);

    Application::SimulateDeepLink("quorvel://left-over");
    host.emplace();  // a new run starts clean
    EXPECT_EQ(Application::AbsoluteURL(), "");
    EXPECT_EQ(Application::PendingDeepLinkCount(), 0u);
}

TEST(Application, BackKeyLastsOneFrame) {
    TestHost host;
    std::vector<bool> seen;
    // Samples the key in the Update phase, one entry a frame, so the vector shows exactly which
    // frames saw it.
    auto probe =
        Runtime::OnPhase(Phase::Update).Add([&] { seen.push_back(Application::BackKeyPressedThisFrame()); });

    Application::NotifyBackKey();  // between frames: counts for the next one
    host.RunFrames(2);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // Pressed during a frame's input: seen in that frame's update only.
    seen.clear();
    bool press = true;
    auto input = Runtime::OnPhase(Phase::Input).Add([&] {
        if (press) Application::NotifyBackKey();
        // Cleared after the first frame's input, so the second frame runs with no new press.
        press = false;
    });
    host.RunFrames(2);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Application::BackKeyPressedThisFrame());
}

TEST(Application, FocusAndPauseRaiseOnlyChanges) {
    TestHost host;
    std::vector<std::string> heard;
    auto f = Application::FocusChanged().Add([&](bool v) { heard.push_back(v ? "focus" : "blur"); });
    auto p = Application::PauseChanged().Add([&](bool v) { heard.push_back(v ? "pause" : "resume"); });
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_FALSE(Application::IsPaused());
    // The run starts focused and not paused, so this call and the repeated pause below raise
    // nothing: six calls, four events.
    Application::NotifyFocusChanged(true);  // no change
    Application::NotifyFocusChanged(false);
    Application::NotifyPauseChanged(true);
    Application::NotifyPauseChanged(true);
    Application::NotifyPauseChanged(false);
    Application::NotifyFocusChanged(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST(Application, OpenURLHandsOnlyUrlsToTheDesktop) {
    TestHost host;
    std::vector<std::string> opened;
    // The opener's result is passed on as OpenURL's. The "fails" address therefore is handed over
    // and recorded, yet the call returns false.
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return url != "https://fails.example/";
    });
    Log::SetEchoToStderr(false);
    EXPECT_TRUE(Application::OpenURL("https://example.com/help?a=1"));
    EXPECT_TRUE(Application::OpenURL("mailto:support@example.com"));
    EXPECT_FALSE(Application::OpenURL("https://fails.example/"));
    // None of these may reach the opener: empty text, leading dashes, a missing scheme, blanks or
    // a line break inside, and a scheme that starts with a digit or is empty. The final comparison
    // of the list proves it.
    for (const char* bad :
         {"", "--help", "-x", "no scheme", "https://a b", "1http://x", ":x", "https://x\n--y"}) {
        EXPECT_FALSE(Application::OpenURL(bad)) << bad;
    }
    Log::SetEchoToStderr(true);
    // Removes the lambda, which refers to the local list, before that list goes out of scope.
    Application::SetUrlOpener({});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/help?a=1", "mailto:support@example.com",
                                                "https://fails.example/"}));
}

TEST(Application, ClipboardFallsBackToTheProcessWithoutVideo) {
    TestHost host;
    EXPECT_EQ(Application::ClipboardText(), "");
    // The check mark takes several bytes in UTF-8, so the round trip covers more than plain ASCII.
    Application::SetClipboardText("invite code ✓");
    EXPECT_EQ(Application::ClipboardText(), "invite code ✓");
}
