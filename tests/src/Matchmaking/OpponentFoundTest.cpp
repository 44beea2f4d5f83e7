// The opponent-found presentation of a power-play search, headless on the
// virtual clock against the local server over real HTTP: its texts draw no
// markup as plain text, and the search's settings are put out of reach once
// the search is matched.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "engine/ui/Text.h"
#include "src/Matchmaking/PowerPlaySettingsContainer.h"
#include "support/ServerDataCopy.h"
#include "tests/src/Matchmaking/MatchmakingFixture.h"

using namespace MatchmakingTests;

namespace {

// The drawn labels with rich text off that hold markup.
std::string PlainLabelsWithMarkup(Engine::GameObject& root) {
    std::string found;
    for (auto* text : root.GetComponentsInChildren<Engine::Text>()) {
        if (!text->GetGameObject().ActiveInHierarchy() || text->RichTextEnabled()) continue;
        const std::string& t = text->GetText();
        if (t.find("<sprite") != std::string::npos || t.find("<color") != std::string::npos)
            found += text->GetGameObject().Name() + ": " + t + "\n";
    }
    return found;
}

TEST_F(MatchmakingRun, TheOpponentFoundPowerPlayLineDrawsNoMarkupAndTheSettingsAreOffOnceMatched) {
    ::TestSupport::ServerDataCopy seeded;
    seeded.Edit("player.json", [](boost::json::value& player) {
        player.as_object()["profile"].as_object()["useDefaultMatchmakingLevel"] = true;
    });
    Quorvel::TestSupport::LocalServerOptions options;
    options.dataDir = seeded.Path();
    StartClient(options);
    ASSERT_TRUE(Common::StateData::LastUser().Profile.UseDefaultMatchmakingLevel);
    Open(Live(2, 25, "TemplateGame"));
    Engine::Ref<MatchmakingScreen> screen;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (auto* s = Top<MatchmakingScreen>()) screen = s;
            return screen && screen->PresentationsStarted() > 0 &&
                   screen->powerPlaySettingsContainerSecondary &&
                   screen->powerPlaySettingsContainerSecondary->GetGameObject().ActiveInHierarchy();
        },
        20))
        << "the opponent is found and the power-play line shows";
    host.RunFrames(2);
    Shot("opponent-found-power-play");
    EXPECT_EQ(screen->winAmountTitleFieldSecondary->GetText(), "Opponent Found!");
    EXPECT_EQ(PlainLabelsWithMarkup(screen->GetGameObject()), "");
    ASSERT_TRUE(screen->settingsButton);
    EXPECT_FALSE(screen->settingsButton->Interactive()) << "MATCH SETTINGS is off once matched";
    ClickOn(screen->settingsButton->GetGameObject());
    host.RunFor(1);
    EXPECT_EQ(ServerLog().find("cancel_request_level"), std::string::npos)
        << "no cancel is sent once matched";
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_EQ(screen ? screen->PresentationsStarted() : 1, 1) << "the presentation runs once";
    // A pause asked for all the same (a tap that came just before the
    // match) meets the server's AlreadyMatched: nothing is told.
    ASSERT_TRUE(screen);
    screen->ToggleMatchmakingSettings();
    ASSERT_TRUE(host.RunUntil(
        [&] { return ServerLog().find("cancel_request_level -> 400") != std::string::npos; }, 5))
        << ServerLog();
    host.RunFor(0.5);
    EXPECT_EQ(Title(TopDialog()), "");
    EXPECT_EQ(Logged("AlreadyMatched"), 0) << "the refusal is expected, not an error";
}

}  // namespace
