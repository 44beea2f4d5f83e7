#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/system/Application.h"
#include "platform/ads/DesktopMediationSdk.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/attribution/DeepLinkAttributionSdk.h"
#include "platform/notifications/DesktopNotifier.h"
#include "platform/push/LocalMessagingSdk.h"
#include "support/LogCapture.h"

namespace {

std::vector<boost::json::object> ReadLines(const std::filesystem::path& path) {
    std::vector<boost::json::object> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) out.push_back(boost::json::parse(line).as_object());
    return out;
}

}  // namespace

TEST(JsonLinesAnalyticsTest, EachEventIsOneJsonLineWithItsNameAndParameters) {
    Engine::TestHost host;
    const auto path = std::filesystem::path(host.DataDir()) / "events.jsonl";
    Platform::JsonLinesAnalytics analytics(path);
    EXPECT_EQ(analytics.CustomEvent("push_note_total", {{"eventId", std::string("Surge")}}),
              Platform::AnalyticsResult::Ok);
    EXPECT_EQ(
        analytics.CustomEvent("ftue_step_complete",
                              {{"key", std::string("intro")}, {"version", std::int64_t{2}}, {"ok", true}}),
        Platform::AnalyticsResult::Ok);
    auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("name").as_string(), "push_note_total");
    EXPECT_EQ(lines[0].at("parameters").as_object().at("eventId").as_string(), "Surge");
    EXPECT_TRUE(lines[0].at("time").is_string());
    EXPECT_EQ(lines[1].at("parameters").as_object().at("version").as_int64(), 2);
    EXPECT_EQ(lines[1].at("parameters").as_object().at("ok").as_bool(), true);
}

TEST(JsonLinesAnalyticsTest, AFullFileMovesAsideAndANewOneStarts) {
    Engine::TestHost host;
    const auto path = std::filesystem::path(host.DataDir()) / "events.jsonl";
    Platform::JsonLinesAnalytics analytics(path, 300);
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(analytics.CustomEvent("e" + std::to_string(i), {{"n", std::int64_t{i}}}),
                  Platform::AnalyticsResult::Ok);
    }
    const auto earlier = std::filesystem::path(path.string() + ".1");
    ASSERT_TRUE(std::filesystem::exists(earlier));
    EXPECT_LE(std::filesystem::file_size(path), 300u);
    EXPECT_LE(std::filesystem::file_size(earlier), 300u);
    // The newest event is the last line of the current file; no line is cut.
    auto current = ReadLines(path);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back().at("name").as_string(), "e9");
    for (const auto& line : ReadLines(earlier)) EXPECT_TRUE(line.contains("name"));
}

TEST(JsonLinesAnalyticsTest, FailuresAreReportedByTheirKind) {
    Engine::TestHost host;
    Platform::JsonLinesAnalytics analytics(std::filesystem::path(host.DataDir()) / "events.jsonl");
    EXPECT_EQ(analytics.CustomEvent("", {}), Platform::AnalyticsResult::InvalidData);
    Platform::JsonLinesAnalytics nowhere(std::filesystem::path(host.DataDir()) / "missing" / "events.jsonl");
    EXPECT_EQ(nowhere.CustomEvent("e", {}), Platform::AnalyticsResult::NotInitialized);
    EXPECT_STREQ(Platform::ToString(Platform::AnalyticsResult::NotInitialized), "NotInitialized");
}

TEST(DeepLinkAttributionSdkTest, OnlyLinksWithAPassThroughResolve) {
    struct Case {
        std::string url;
        bool resolves;
        std::string deeplink;
        std::string passthrough;
    };
    const std::vector<Case> cases = {
        {"quorvel://join?passthrough=%7B%22accessCode%22%3A%22AB12%22%7D", true, "quorvel://join",
         R"({"accessCode":"AB12"})"},
        {"quorvel://x?a=1&passthrough=%7B%7D#frag", true, "quorvel://x", "{}"},
        {"quorvel://x?passthrough", true, "quorvel://x", ""},
        {"quorvel://x?passthrough=%zz", true, "quorvel://x", "%zz"},
        {"quorvel://?code=abc", false, "", ""},
        {"quorvel://join", false, "", ""},
    };
    for (const auto& c : cases) {
        auto link = Platform::DeepLinkAttributionSdk::Resolve(c.url);
        ASSERT_EQ(link.has_value(), c.resolves) << c.url;
        if (!link) continue;
        EXPECT_EQ(link->deeplink, c.deeplink) << c.url;
        EXPECT_EQ(link->passthrough, c.passthrough) << c.url;
        EXPECT_FALSE(link->isDeferred);
    }
}

TEST(DeepLinkAttributionSdkTest, TheLaunchLinkAndLaterLinksReachTheHandlerOnce) {
    Engine::TestHost host;
    Engine::Application::SetLaunchDeepLink("quorvel://a?passthrough=%7B%7D");
    Platform::DeepLinkAttributionSdk sdk;
    std::vector<std::string> seen;
    sdk.SetLinkHandler([&](const Platform::ResolvedLink& l) { seen.push_back(l.deeplink); });
    sdk.SetLinkHandler([&](const Platform::ResolvedLink& l) { seen.push_back(l.deeplink); });
    Engine::Application::SimulateDeepLink("quorvel://b?passthrough=%7B%7D");
    Engine::Application::SimulateDeepLink("quorvel://?code=signin");
    EXPECT_EQ(seen, (std::vector<std::string>{"quorvel://a", "quorvel://b"}));
}

TEST(LocalMessagingSdkTest, MessageFilesParseOneOrManyAndRejectBadShapes) {
    auto one = Platform::LocalMessagingSdk::ParseMessages(
        R"({"data":{"class":"AsyncGame","type":"YourTurn","sessionId":"s1"},"opened":true,"title":"Hi"})");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].data.at("sessionId"), "s1");
    EXPECT_TRUE(one[0].notificationOpened);
    EXPECT_EQ(one[0].title, "Hi");
    auto many = Platform::LocalMessagingSdk::ParseMessages(R"([{"data":{"id":7}},{}])");
    ASSERT_EQ(many.size(), 2u);
    EXPECT_EQ(many[0].data.at("id"), "7");
    EXPECT_TRUE(many[1].data.empty());
    for (const char* bad : {"{", R"({"data":[1]})", R"({"opened":"yes"})", "[1]"}) {
        EXPECT_THROW(Platform::LocalMessagingSdk::ParseMessages(bad), std::runtime_error) << bad;
    }
}

TEST(LocalMessagingSdkTest, MessagesWaitForConnectAndTheTokenIsReportedOnce) {
    Engine::TestHost host;
    TestSupport::LogCapture log;
    Platform::LocalMessagingSdk sdk;
    std::vector<std::string> tokens;
    std::vector<std::string> types;
    auto t = sdk.TokenReceived.Add([&](const std::string& token) { tokens.push_back(token); });
    auto m = sdk.MessageReceived.Add(
        [&](const Platform::PushMessage& msg) { types.push_back(msg.data.at("type")); });
    sdk.Inject({{{"type", "Surge"}}, false, "Surge!", "Play now"});
    host.RunFrames(3);
    EXPECT_TRUE(types.empty());
    sdk.Connect();
    sdk.Connect();
    sdk.Inject({{{"type", "DailyGoals"}}, true, {}, {}});
    host.RunFrames(3);
    EXPECT_EQ(types, (std::vector<std::string>{"Surge", "DailyGoals"}));
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].rfind("desktop-", 0), 0u);
    EXPECT_EQ(host.Run(sdk.GetTokenAsync()), tokens[0]);
}

TEST(DesktopMediationSdkTest, APlaceholderLoadsShowsForItsTimeAndCloses) {
    Engine::TestHost host;
    Platform::DesktopMediationSdk sdk({.loadSeconds = 0.5, .displaySeconds = 2.0});
    std::vector<std::string> events;
    std::vector<Engine::Subscription> subs;
    subs.push_back(sdk.SdkInitialized.Add([&] { events.push_back("initialized"); }));
    subs.push_back(
        sdk.InterstitialLoaded.Add([&](const std::string& id) { events.push_back("loaded " + id); }));
    subs.push_back(
        sdk.InterstitialDisplayed.Add([&](const std::string& id) { events.push_back("displayed " + id); }));
    subs.push_back(
        sdk.InterstitialHidden.Add([&](const std::string& id) { events.push_back("hidden " + id); }));
    subs.push_back(sdk.InterstitialDisplayFailed.Add(
        [&](const std::string& id, const Platform::AdError&) { events.push_back("display failed " + id); }));
    subs.push_back(sdk.InterstitialLoadFailed.Add(
        [&](const std::string& id, const Platform::AdError&) { events.push_back("load failed " + id); }));
    EXPECT_THROW(sdk.InitializeSdk(), std::logic_error);
    EXPECT_THROW(sdk.SetSdkKey("  "), std::invalid_argument);
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    sdk.LoadInterstitial("unit");
    sdk.LoadInterstitial("");
    host.RunFor(0.3);
    EXPECT_FALSE(sdk.IsInterstitialReady("unit"));
    host.RunFor(0.4);
    EXPECT_TRUE(sdk.IsInterstitialReady("unit"));
    sdk.ShowInterstitial("unit", "PostGame");
    sdk.ShowInterstitial("other", "PostGame");
    host.RunFor(1.0);
    EXPECT_EQ(sdk.ShowingPlacement(), "PostGame");
    EXPECT_TRUE(sdk.PlaceholderVisible());
    host.RunFor(1.2);
    EXPECT_EQ(sdk.ShowingPlacement(), "");
    EXPECT_FALSE(sdk.PlaceholderVisible());
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "loaded unit", "load failed ",
                                                "displayed unit", "display failed other", "hidden unit"}));
}

// Push titles and bodies are untrusted: each note is one log line, whatever
// its texts hold (no forged line, no megabyte in the log), and the body the
// desktop service reads as markup is escaped. The note is also queued for
// the desktop when the build can reach a service.
TEST(DesktopNotifierTest, HostileTitlesAndBodiesMakeOneCappedEscapedLogLine) {
    const std::string longBody(1'000'000, 'x');
    const std::string cutBody = std::string(Platform::DesktopNotifier::MAX_BODY_BYTES, 'x') + "\u2026";
    // 119 ASCII bytes then a two-byte character that would straddle the cap.
    const std::string straddling = std::string(119, 't') + "\u00e9\u00e9";
    struct Case {
        std::string title, body, line;
    } cases[] = {
        {"Surge is on", "Play now", "Notification: Surge is on - Play now"},
        {"Only a title", "", "Notification: Only a title"},
        {"Hi\n[Error] Forged line", "a\r\nb\tc", "Notification: Hi\\n[Error] Forged line - a\\r\\nb\\tc"},
        {"bell\x07 nul", "back\\slash", "Notification: bell\\x07 nul - back\\\\slash"},
        {"<b>bold</b> & co", "<a href='x'>link</a>", "Notification: <b>bold</b> & co - <a href='x'>link</a>"},
        {"big", longBody, "Notification: big - " + cutBody},
        {straddling, "", "Notification: " + std::string(119, 't') + "\u2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 60));
        TestSupport::LogCapture log;
        const auto delivery = Platform::DesktopNotifier::Show(c.title, c.body);
        const auto logged = log.Texts(Engine::LogLevel::Info);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0], c.line);
        EXPECT_EQ(logged[0].find('\n'), std::string::npos);
        if (!Platform::DesktopNotifier::HasDesktopService()) {
            EXPECT_EQ(delivery, Platform::NotificationDelivery::LogOnly);
        }
    }
    EXPECT_EQ(Platform::DesktopNotifier::ForMarkup("<a href='x'>R&D</a>\n\x01\"q\"", 100),
              "&lt;a href=&apos;x&apos;&gt;R&amp;D&lt;/a&gt;\n&quot;q&quot;");
    EXPECT_EQ(Platform::DesktopNotifier::ForMarkup(longBody, 10), "xxxxxxxxxx\u2026");
}
