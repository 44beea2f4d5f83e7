// The shell around a match, headless on the virtual clock against the local
// server over real HTTP: what the shell shows is put away while a match
// runs, and a match that leaves before it has been handed over leaves the
// shell it went back to as it found it.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <string>
#include <vector>

#include "src/Games/Scene/GameLoader.h"
#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "src/Matchmaking/RecentGamesDataCell.h"
#include "src/Matchmaking/RecentGamesScreen.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Views/Bars/SuggestedActionBar.h"
#include "src/Shared/Views/Bars/SuggestedActionCard.h"
#include "src/Shell/ShellContext.h"
#include "support/ServerDataCopy.h"
#include "tests/src/Matchmaking/MatchmakingFixture.h"

using namespace MatchmakingTests;
using Common::Views::Bars::SuggestedActionBar;
using Common::Views::Bars::SuggestedActionCard;
using Common::Views::Bars::SuggestedActionType;

namespace {

// The helpers look the screens up again on each call, so no pointer to the bar or a card is kept
// across the scene change from shell to game and back.
struct ShellAroundMatch : MatchmakingRun {
    // Null when no screens are up and also when the component is of another type, so callers test
    // the result before using it.
    static SuggestedActionBar* Bar() {
        auto screens = Screens();
        return screens ? dynamic_cast<SuggestedActionBar*>(screens->suggestedActionBar.Component()) : nullptr;
    }
    // A card counts only while it and its parents are active. The list is also empty when there is
    // no bar at all, so an empty result alone does not prove that the cards were hidden.
    static std::vector<SuggestedActionCard*> DrawnCards() {
        std::vector<SuggestedActionCard*> drawn;
        auto* bar = Bar();
        if (!bar || !bar->content) return drawn;
        for (auto* card : bar->content->GetGameObject().GetComponentsInChildren<SuggestedActionCard>())
            if (card->GetGameObject().ActiveInHierarchy()) drawn.push_back(card);
        return drawn;
    }
    // Climbs from the touched object through its parents, the object itself included, so a hit on
    // a card's label or picture counts as the bar. A null object, or no bar, gives false.
    static bool UnderBar(Engine::GameObject* go) {
        auto* bar = Bar();
        for (; go && bar; go = go->Parent())
            if (go == &bar->GetGameObject()) return true;
        return false;
    }
    // The shell is back, on a screen that takes taps, with its bars, and
    // its watchdog on.
    void ExpectActiveShell() {
        // A failed ASSERT leaves only this helper, not the test that called it: the caller goes on
        // with its next line.
        ASSERT_TRUE(host.RunUntil([] { return SceneIs("Shell"); }, 30)) << "the match goes back to the shell";
        // The scene's name only tells which scene is up. The extra run lets the shell do its work,
        // and the watchdog look for a screen, before the state and the log are read.
        host.RunFor(3);
        auto screens = Screens();
        ASSERT_TRUE(screens);
        auto* top = screens->ActiveScreen();
        ASSERT_NE(top, nullptr) << "a screen is shown";
        EXPECT_TRUE(top->GetGameObject().ActiveInHierarchy());
        EXPECT_FALSE(Shell::ShellContext::WillUnload()) << "the shell's watchdog is on";
        if (top->ShowTopBar) {
            ASSERT_TRUE(screens->topBar);
            EXPECT_TRUE(screens->topBar->ActiveInHierarchy()) << top->GetGameObject().Name() << "'s top bar";
        }
        // This count means something only together with the WillUnload check above: with the
        // watchdog off, the line would be missing whatever the shell shows.
        EXPECT_EQ(Logged("There is no active screen on the shell"), 0);
    }
};

TEST_F(ShellAroundMatch, NoSuggestedActionCardIsDrawnOverAMatchAndATapWhereOneStoodReachesTheGame) {
    ::TestSupport::ServerDataCopy seeded;
    // The edit comes before StartClient, so the data the server is pointed at already holds both
    // actions. Two keys give the two cards awaited below.
    seeded.Edit("player.json", [](boost::json::value& player) {
        boost::json::array actions;
        for (const char* key : {"BasicSpinAvailable", "MegaSpinAvailable"})
            actions.push_back(boost::json::object{{"key", key},
                                                  {"header", "Free spin ready!"},
                                                  {"subtextFormat", "{0} spins"},
                                                  {"details", {{"quantity", "2"}}}});
        player.as_object()["suggestedActions"] = actions;
    });
    Quorvel::TestSupport::LocalServerOptions options;
    options.dataDir = seeded.Path();
    StartClient(options);
    ASSERT_TRUE(host.RunUntil([] { return DrawnCards().size() == 2; }, 10))
        << "the home screen shows both cards";
    // Positions are copied as plain values, since they are needed after the cards are put away.
    // Checking here that each point hits the bar gives the later check weight: the same points
    // must stop hitting it.
    std::vector<Engine::Vector2> stood;
    for (auto* card : DrawnCards()) {
        const Engine::Vector3 at = card->GetGameObject().GetTransform().Position();
        stood.push_back({at.x, at.y});
        ASSERT_TRUE(UnderBar(Engine::EventSystem::RaycastTop({at.x, at.y})))
            << "a card takes taps in the shell";
    }

    Games::TemplateGame::TemplateMatchStarter::Begin(Net::UserPlaySessionType::live, "TemplateGame");
    Games::TemplateGame::TemplateGameManager* manager = nullptr;
    // The lambda sets manager through its reference on each poll, so once the wait succeeds the
    // pointer is the one whose buttons are walked below.
    ASSERT_TRUE(host.RunUntil(
        [&] {
            manager = Engine::GameObject::FindObjectOfType<Games::TemplateGame::TemplateGameManager>();
            return manager && manager->CanInteract;
        },
        20))
        << "the match's first round opens";
    Shot("match-with-suggested-actions");
    EXPECT_TRUE(DrawnCards().empty()) << "no card is drawn over the match";
    // The bar must still exist and be inactive; without this, a missing bar would pass the
    // empty-list check above.
    ASSERT_TRUE(Bar());
    EXPECT_FALSE(Bar()->GetGameObject().ActiveInHierarchy());
    for (auto at : stood) {
        auto* top = Engine::EventSystem::RaycastTop(at);
        EXPECT_FALSE(UnderBar(top)) << "a tap where a card stood touches " << (top ? top->Name() : "nothing");
        // Touching nothing is accepted, as is an object of the active scene. The message reads
        // top's name only on failure, and the check can fail only when top is not null.
        EXPECT_TRUE(top == nullptr || top->GetScene() == Engine::SceneManager::ActiveScene())
            << "the tap reaches the game scene, not " << top->Name();
    }
    // A tap on each value button the cards stood over still plays it.
    int played = 0;
    for (auto& button : manager->buttons) {
        if (!button || !button->IsButtonEnabled()) continue;
        auto* box = button->GetGameObject().GetComponent<Engine::RectTransform>();
        for (auto at : stood) {
            // played stops the clicks after the first, over all buttons and points. With both
            // points inside one button, the first clicks and the second is skipped, so exactly one
            // answer is expected in the server's log.
            if (!box || !box->ContainsWorldPoint(at) || played) continue;
            EXPECT_EQ(Engine::EventSystem::RaycastTop(at), &button->GetGameObject());
            Engine::EventSystem::Click(at);
            ++played;
        }
    }
    host.RunFor(2);
    // Whether a button lies under a card's old place depends on the layout. If none does, no tap
    // was made and there is no answer to count.
    if (played) {
        EXPECT_EQ(::TestSupport::Occurrences(ServerLog(), "/answer"), 1) << "the tap played the button";
    }
    EXPECT_EQ(Logged("AwardTokensSpinner"), 0) << "no wheel opened over the match";
}

// A replay whose watch read fails leaves at once; so does each of the
// loader's failure exits. The shell they go back to is whole and live.
TEST_F(ShellAroundMatch, AReplayWhoseWatchFailsEndsOnALiveShellScreenWithItsBars) {
    Quorvel::TestSupport::LocalServerOptions options;
    options.fail = {"/games/replay-3/watch=404"};
    StartClient(options);
    Screens()->Show(std::string(Common::Views::RecentGamesScreen::TEMPLATE_KEY));
    Common::Views::RecentGamesScreen* screen = nullptr;
    // Assigns and tests in one step: while another screen is on top the pointer is null and
    // Fetched is not called. The rows are read only after the fetch.
    ASSERT_TRUE(host.RunUntil(
        [&] { return (screen = Top<Common::Views::RecentGamesScreen>()) && screen->Fetched(); }, 10));
    host.RunFor(0.5);
    auto* first = dynamic_cast<Common::Views::RecentGamesDataCell*>(screen->scrollList->ActiveItem(0));
    ASSERT_NE(first, nullptr);
    ClickOn(first->WatchGameButton->GetGameObject());
    // The game scene has to be seen first. The client starts in the shell, so ExpectActiveShell
    // alone would pass at once if the replay never left it.
    ASSERT_TRUE(host.RunUntil([] { return SceneIs("Game"); }, 20)) << "the replay loads the game scene";
    ExpectActiveShell();
    Shot("replay-watch-failed");
    // Shows that the watch request did reach the server, so the return to the shell was not caused
    // by something before it.
    EXPECT_NE(ServerLog().find("/games/replay-3/watch"), std::string::npos);
}

TEST_F(ShellAroundMatch, EachLoaderFailureExitEndsOnALiveShellScreen) {
    struct Row {
        const char* name;
        std::function<void()> set;
    };
    // Each row sets up one way for the loader to give up. The last one unregisters the manager and
    // nothing here registers it again, so it stays last and the earlier rows run with the manager
    // in place.
    const std::vector<Row> rows = {
        {"no active game", [] { Common::StateData::ActiveGameData.reset(); }},
        {"a game type that cannot be read",
         [] {
             auto active = std::make_shared<Net::ActiveGameData>();
             active->GameType = "NoSuchGame";
             Common::StateData::ActiveGameData = active;
         }},
        {"a game type without a loading configuration",
         [] {
             auto active = std::make_shared<Net::ActiveGameData>();
             // A number in place of a name, meant to get past the reading step that stops
             // "NoSuchGame" and to fail at the configuration instead.
             active->GameType = "99";
             Common::StateData::ActiveGameData = active;
         }},
        {"a game without a manager",
         [] {
             auto active = std::make_shared<Net::ActiveGameData>();
             active->GameType = "TemplateGame";
             active->LoadedGameId = "no-manager";
             Common::StateData::ActiveGameData = active;
             Games::Common::GameLoader::UnregisterManager(Games::Common::GameTypes::TemplateGame);
         }},
    };
    // One client serves all rows, so each row starts from the shell the previous one went back to,
    // and damage left behind shows up in the next.
    StartClient();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        host.RunFor(1);
        // The state is shared, so it is set just before the navigation that makes the loader read
        // it.
        row.set();
        Engine::Spawn(Common::Navigator::GoToGame("TemplateGame", nullptr));
        ASSERT_TRUE(host.RunUntil([] { return SceneIs("Game"); }, 20));
        ExpectActiveShell();
    }
}

}  // namespace
