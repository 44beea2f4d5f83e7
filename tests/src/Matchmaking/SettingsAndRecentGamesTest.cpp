// The matchmaking and power-play switches and the recent games, over the
// shell of the app headless on the virtual clock against the local server
// over real HTTP: each switch's update carries only its own key; the recent
// games show the server's list newest first with a level's value, a row's
// watch button plays the game back, and the help mail's subject is
// URL-escaped.

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/net/WebRequest.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "engine/system/Application.h"
#include "src/Matchmaking/MatchmakingSettingsScreen.h"
#include "src/Matchmaking/PowerPlaySettingsScreen.h"
#include "src/Matchmaking/RecentGamesDataCell.h"
#include "src/Matchmaking/RecentGamesScreen.h"
#include "src/Matchmaking/SupportMail.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Requests/IApiRequest.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "tests/src/Matchmaking/MatchmakingFixture.h"

using namespace MatchmakingTests;
using Common::Views::MatchmakingSettingsScreen;
using Common::Views::PowerPlaySettingsScreen;
using Common::Views::RecentGamesDataCell;
using Common::Views::RecentGamesScreen;

namespace {

// Passes every call on to the app's pipeline and keeps its path and body.
class BodyRecorder : public Net::INetworkApi {
public:
    // Takes over the service that Record() found bound, so calls that are not made to fail still
    // reach the local server.
    explicit BodyRecorder(std::shared_ptr<Net::INetworkApi> inner) : inner(std::move(inner)) {}
    // Logs the call first and only then decides whether to fail it, so a call that fails here
    // still shows up in Posts(). As a coroutine it hands its exceptions to the code that awaits
    // the task, the same way the real pipeline's failures arrive.
    Engine::Task<void> ExecuteCall(std::shared_ptr<Net::IPipelineCall> call, CallSite site) override {
        // This second web request is built only to read the method, path and body and is never
        // sent. Its made-up host is cut off again below, so an entry starts at the path.
        auto www = call->Request().CreateWebRequest("http://recorder");
        call->Request().SetAdditionalRequestData(*www);
        // A request without a body gives null here and is logged with nothing after the path's
        // space. That space is still written, because Posts() looks for it.
        const std::string* body = www->RawBodyBytes();
        sent.push_back(www->Method() + " " + www->Url().substr(std::string("http://recorder").size()) + " " +
                       (body ? *body : ""));
        // Counts down on a POST to whatever path, so a test sets it just before the click it wants
        // to fail. Once it is back at zero the next attempt goes through without a reset.
        if (failPosts > 0 && www->Method() == "POST") {
            --failPosts;
            throw Net::NetworkException("Service Unavailable", www->Url(), std::string(site.member),
                                        call->Request(), 503, Net::ErrCode::None);
        }
        // Narrower than failPosts: only a POST whose URL ends in /users is hit. The error is a
        // plain runtime_error instead of a NetworkException, so the screens' handling of other
        // exceptions is tried too, and its text turns up in the log lines the tests count.
        if (refuseUserUpdates > 0 && www->Method() == "POST" && www->Url().ends_with("/users")) {
            --refuseUserUpdates;
            throw std::runtime_error("the update was refused");
        }
        // The call is moved away here, so whatever reads it has to come before this line.
        co_await inner->ExecuteCall(std::move(call), site);
    }
    // The next this many POSTs fail as an unreachable server would, unsent.
    int failPosts = 0;
    // Gives the bodies of the POSTs to a path, oldest first. The space added to the path makes it
    // match only up to the path's end: "/users" does not find "/users/x". The search for the body
    // starts at index 5, behind "POST ": in "POST /users {}" the next space is at 11, so the body
    // begins at 12.
    std::vector<std::string> Posts(const std::string& path) const {
        std::vector<std::string> bodies;
        for (const auto& s : sent)
            if (s.starts_with("POST ") && s.find(path + " ") != std::string::npos) bodies.push_back(s.substr(s.find(' ', 5) + 1));
        return bodies;
    }
    std::shared_ptr<Net::INetworkApi> inner;
    // One entry per call in the form "METHOD path body", in the order the calls were made. It is
    // not emptied between steps, so counts add up over a test.
    std::vector<std::string> sent;
    int refuseUserUpdates = 0;  // the next updates of the user fail before they are sent
};

struct Settings : MatchmakingRun {
    // Shared with the service locator: the test sets the failure counters on the same object the
    // app calls.
    std::shared_ptr<BodyRecorder> recorder;
    // Puts the recorder in front of the app's network service. The tests call it after
    // StartClient, when the service to be wrapped is there. The old service has to be fetched
    // before its binding is removed; the recorder then keeps it alive.
    void Record() {
        recorder = std::make_shared<BodyRecorder>(Common::Services::ServiceLocator::Get<Net::INetworkApi>());
        Common::Services::ServiceLocator::RemoveBinding<Net::INetworkApi>();
        Common::Services::ServiceLocator::Bind<Net::INetworkApi>(std::static_pointer_cast<Net::INetworkApi>(recorder));
    }
};

}  // namespace

// Both switches are used in one run, the second screen being reached through the first one's
// button, so the second update is checked with the first already made.
TEST_F(Settings, EachSwitchSendsOnlyItsOwnKey) {
    StartClient();
    Record();
    Common::StateData::AppData.FtueGraduationRank = 1;  // power play unlocked for the player
    Screens()->Show(std::string(MatchmakingSettingsScreen::TEMPLATE_KEY));
    MatchmakingSettingsScreen* bots = nullptr;
    // The lambda stores the screen and tests it in one go, so the pointer is set once the wait
    // succeeds.
    ASSERT_TRUE(host.RunUntil([&] { return (bots = Top<MatchmakingSettingsScreen>()) != nullptr; }, 5));
    // Leaves the screen time to come to rest before it is clicked.
    host.RunFor(0.5);
    // The switch says "include" while the record says "exclude": switching it off has to send
    // excludeBots as true.
    ASSERT_TRUE(bots->includeBotsToggle->Selected) << "bots are included";
    ClickOn(bots->includeBotsToggle->GetGameObject());
    // Both conditions are needed. The switch may still be interactive before the click has been
    // handled, and the recorder logs the update before the server has answered it.
    ASSERT_TRUE(host.RunUntil([&] { return bots->includeBotsToggle->Interactive() && recorder->Posts("/users").size() == 1; }, 10));
    host.RunFor(0.5);
    // Comparing the whole list with the exact JSON checks two things at once: one update was sent,
    // and no other profile key went with it.
    EXPECT_EQ(recorder->Posts("/users"), std::vector<std::string>{R"({"profile":{"excludeBots":true}})"});
    EXPECT_FALSE(bots->includeBotsToggle->Selected);
    EXPECT_TRUE(Common::StateData::LastUser().Profile.ExcludeBots);

    ClickOn(bots->powerPlaySettingsButton->GetGameObject());
    PowerPlaySettingsScreen* power = nullptr;
    ASSERT_TRUE(host.RunUntil([&] { return (power = Top<PowerPlaySettingsScreen>()) != nullptr; }, 5));
    host.RunFor(0.5);
    Shot("powerplay-settings");
    EXPECT_FALSE(power->powerPlayToggle->Selected);
    EXPECT_TRUE(power->powerPlayInactiveContainer->ActiveSelf());
    ClickOn(power->powerPlayToggle->GetGameObject());
    // The recorder still holds the bots update, so this switch's own update is the second one, at
    // index 1.
    ASSERT_TRUE(host.RunUntil([&] { return power->powerPlayToggle->Interactive() && recorder->Posts("/users").size() == 2; }, 10));
    host.RunFor(0.5);
    EXPECT_EQ(recorder->Posts("/users")[1], R"({"profile":{"useDefaultMatchmakingLevel":true}})");
    EXPECT_TRUE(power->powerPlayToggle->Selected);
    EXPECT_TRUE(power->powerPlayActiveContainer->ActiveSelf());
    EXPECT_TRUE(power->powerPlayMaxWinText->GetGameObject().ActiveSelf());
    EXPECT_EQ(power->powerPlayMaxWinText->GetText(), "You could win up to $0.20 per game!")
        << "twice the default level 1's stake of 10, in dollars with cents";
}

// A switch whose profile update fails goes back to what the server holds,
// says so, and can be used again; the player's record is unchanged.
TEST_F(Settings, EachSwitchWhoseUpdateFailsGoesBackAndSaysSo) {
    StartClient();
    Record();
    // Without this the power-play screen shows its locked state and its switch cannot be used.
    Common::StateData::AppData.FtueGraduationRank = 1;
    auto dialogs = Common::Services::ServiceLocator::Get<Common::Views::DialogManager>();
    ASSERT_NE(dialogs, nullptr);
    struct Row {
        const char* name;
        std::string screen;
        // A function and not a pointer, because the table is built before either screen exists; it
        // gives null until its screen is on top.
        std::function<Common::Components::ToggleButton*()> toggle;
    };
    const std::vector<Row> rows{
        {"bots", MatchmakingSettingsScreen::TEMPLATE_KEY,
         [] { auto* s = Top<MatchmakingSettingsScreen>(); return s ? s->includeBotsToggle.Get() : nullptr; }},
        {"power play", PowerPlaySettingsScreen::TEMPLATE_KEY,
         [] { auto* s = Top<PowerPlaySettingsScreen>(); return s ? s->powerPlayToggle.Get() : nullptr; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Screens()->Show(row.screen);
        Common::Components::ToggleButton* toggle = nullptr;
        ASSERT_TRUE(host.RunUntil([&] { return (toggle = row.toggle()) != nullptr; }, 5));
        host.RunFor(0.5);
        const bool before = toggle->Selected;
        // A copy taken for each row: the bots row ends with a change that succeeds, so the
        // power-play row starts from a different profile.
        const auto profile = Common::StateData::LastUser().Profile;
        // Set after the screen has opened, so that the click's update is the POST that fails.
        recorder->failPosts = 1;
        ClickOn(toggle->GetGameObject());
        ASSERT_TRUE(host.RunUntil([&] { return dialogs->Top() != nullptr; }, 10)) << "the failure is told";
        host.RunFor(0.5);
        EXPECT_EQ(toggle->Selected, before) << "the switch is put back";
        EXPECT_TRUE(toggle->Interactive());
        EXPECT_EQ(Common::StateData::LastUser().Profile.ExcludeBots, profile.ExcludeBots);
        EXPECT_EQ(Common::StateData::LastUser().Profile.UseDefaultMatchmakingLevel,
                  profile.UseDefaultMatchmakingLevel);
        // The cast is needed to close the dialog through its button, and it also checks that a
        // simple dialog is what tells the failure.
        auto* dialog = dynamic_cast<Common::Views::SimpleDialog*>(dialogs->Top());
        ASSERT_NE(dialog, nullptr);
        dialog->DismissWithButton(0);
        // The dialog has to be gone before the second click, and the check for no dialog after
        // that click would otherwise find this old one.
        ASSERT_TRUE(host.RunUntil([&] { return dialogs->Top() == nullptr; }, 5));
        host.RunFor(1);
        // Then it works.
        ClickOn(toggle->GetGameObject());
        // The failure counter is used up, so this update reaches the server and the switch may
        // keep its new position.
        ASSERT_TRUE(host.RunUntil([&] { return toggle->Interactive() && toggle->Selected != before; }, 10));
        EXPECT_EQ(dialogs->Top(), nullptr);
    }
}

// The settings pause cancels the search on the server; when that fails the
// player is told, no settings screen opens and the search goes on to its match.
TEST_F(Settings, AFailedPauseForTheSettingsIsToldAndTheSearchGoesOn) {
    Quorvel::TestSupport::LocalServerOptions options;
    // Several waiting records keep the search open long enough for the settings button to be
    // pressed before the match.
    options.extraArgs = {"--matchmaking", "waiting_opponent:4,playing"};
    // Makes the server answer the pause's cancel request with status 400.
    options.fail = {"/games/cancel_request_level=400,1"};
    StartClient(options);
    auto dialogs = Common::Services::ServiceLocator::Get<Common::Views::DialogManager>();
    Open(Live(0, 0, "MagnetGame"));
    // A Ref can be tested after its object has gone, which matters for a screen that leaves when
    // the match loads.
    Engine::Ref<MatchmakingScreen> screen;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (auto* s = Top<MatchmakingScreen>()) screen = s;
            return screen && screen->MatchingStatus() == Net::PLAYER_STATUS::waiting_opponent;
        },
        20));
    host.RunFor(0.5);
    ClickOn(screen->settingsButton->GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return dialogs->Top() != nullptr; }, 10)) << "the failure is told";
    EXPECT_EQ(Top<MatchmakingSettingsScreen>(), nullptr) << "no settings over a search that goes on";
    EXPECT_FALSE(screen->IsDismissed());
    // The dialog is left open on purpose: the match has to load without the player closing it
    // first.
    EXPECT_TRUE(host.RunUntil([&] { return SceneIs("Game"); }, 40)) << "the search went on to its match";
}

// A refused change puts each switch back to what the server holds, frees the
// controls and tells the player.
TEST_F(Settings, ARefusedSwitchChangeGoesBackAndSaysSo) {
    StartClient();
    Record();
    Common::StateData::AppData.FtueGraduationRank = 1;
    // Runs one refused change on the given switch and checks that nothing moved. The second
    // argument is the full log line expected from that switch. A failed ASSERT in here leaves only
    // the lambda, not the test.
    auto refused = [&](Common::Components::ToggleButton& toggle, const char* logged) {
        SCOPED_TRACE(logged);
        const bool before = toggle.Selected;
        const auto userBefore = Common::StateData::LastUser().Profile;
        recorder->refuseUserUpdates = 1;
        ClickOn(toggle.GetGameObject());
        auto dialogs = Common::Services::ServiceLocator::Get<Common::Views::DialogManager>();
        ASSERT_TRUE(host.RunUntil([&] { return dialogs && dialogs->Top() != nullptr; }, 10)) << "the player is told";
        EXPECT_EQ(toggle.Selected, before) << "the switch shows what the server holds";
        EXPECT_TRUE(toggle.Interactive());
        EXPECT_EQ(Common::StateData::LastUser().Profile.ExcludeBots, userBefore.ExcludeBots);
        EXPECT_EQ(Common::StateData::LastUser().Profile.UseDefaultMatchmakingLevel,
                  userBefore.UseDefaultMatchmakingLevel);
        // The two switches log different texts, so each count stays at one although both run in
        // the same test.
        EXPECT_EQ(Logged(logged), 1);
        dialogs->Top()->Dismiss();
        // Lets the dialog finish closing before the next click.
        host.RunFor(0.6);
    };
    Screens()->Show(std::string(MatchmakingSettingsScreen::TEMPLATE_KEY));
    MatchmakingSettingsScreen* bots = nullptr;
    ASSERT_TRUE(host.RunUntil([&] { return (bots = Top<MatchmakingSettingsScreen>()) != nullptr; }, 5));
    host.RunFor(0.5);
    // The end of the expected line is the message of the recorder's runtime_error, so the two
    // texts must be changed together.
    refused(*bots->includeBotsToggle, "Could not update user's include bots setting due to: the update was refused");
    ClickOn(bots->powerPlaySettingsButton->GetGameObject());
    PowerPlaySettingsScreen* power = nullptr;
    ASSERT_TRUE(host.RunUntil([&] { return (power = Top<PowerPlaySettingsScreen>()) != nullptr; }, 5));
    host.RunFor(0.5);
    refused(*power->powerPlayToggle, "Could not update user's power play setting due to: the update was refused");
    EXPECT_TRUE(power->powerPlayInactiveContainer->ActiveSelf()) << "power play still shows as off";
    // Refused updates are logged before they throw, so two clicks give two entries; a silent retry
    // would make it more.
    EXPECT_EQ(recorder->Posts("/users").size(), 2u) << "each click tried once";
}

// The graduation rank is left as the app start set it, unlike in the other switch tests.
TEST_F(Settings, BelowTheGraduationRankPowerPlayIsLocked) {
    StartClient();
    Screens()->Show(std::string(PowerPlaySettingsScreen::TEMPLATE_KEY));
    PowerPlaySettingsScreen* power = nullptr;
    ASSERT_TRUE(host.RunUntil([&] { return (power = Top<PowerPlaySettingsScreen>()) != nullptr; }, 5));
    host.RunFor(0.5);
    EXPECT_TRUE(power->powerPlayLockedContainer->ActiveSelf());
    // The locked container stands in for the usual one, so the two are not shown together.
    EXPECT_FALSE(power->powerPlayContainer->ActiveSelf());
    EXPECT_FALSE(power->powerPlayLockedToggle->Interactive());
    EXPECT_FALSE(power->powerPlayMaxWinText->GetGameObject().ActiveSelf());
    EXPECT_NE(power->powerPlayDescriptionText->GetText().find("winner takes all!"), std::string::npos);
}

TEST_F(MatchmakingRun, RecentGamesShowNewestFirstAndPlayAReplay) {
    StartClient();
    Screens()->Show(std::string(RecentGamesScreen::TEMPLATE_KEY));
    RecentGamesScreen* screen = nullptr;
    // Waits for the fetched list as well as for the screen, since the rows are empty until the
    // server has answered.
    ASSERT_TRUE(host.RunUntil([&] { return (screen = Top<RecentGamesScreen>()) && screen->Fetched(); }, 10));
    host.RunFor(0.5);
    Shot("recent-games");
    ASSERT_EQ(screen->RecentMatches().size(), 3u);
    EXPECT_EQ(screen->RecentMatches()[0].GameId, "replay-3") << "the server lists oldest first; the rows newest first";
    EXPECT_EQ(screen->RecentMatches()[2].GameId, "replay-1");
    // Row 1 is the middle match, replay-2, the one at level 3.
    auto* row = dynamic_cast<RecentGamesDataCell*>(screen->scrollList->ActiveItem(1));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->User.Level, 3);
    auto currency = Common::Services::ServiceLocator::Get<Common::Services::CurrencyService>();
    ASSERT_TRUE(currency);
    // The expected text comes from the app's own formatter, so the test fixes the value 8 and not
    // how currency is written.
    EXPECT_EQ(row->ValueField->GetText(), (*currency->TextFormatterDelegateFactory(true))(8, false))
        << "a match at level 3 shows 2^3";
    // Level 0 is a case of its own: it is worth 0, where the power of two would give 1.
    EXPECT_EQ(RecentGamesDataCell::LevelValue(0), 0);
    EXPECT_NE(row->NameField->GetText().find("Botley"), std::string::npos);

    auto* first = dynamic_cast<RecentGamesDataCell*>(screen->scrollList->ActiveItem(0));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->WatchGameButton && first->WatchGameButton->GetGameObject().ActiveInHierarchy());
    ClickOn(first->WatchGameButton->GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return SceneIs("Game"); }, 20)) << "the replay loads the game scene";
    ASSERT_NE(Common::StateData::ActiveGameData, nullptr);
    EXPECT_EQ(Common::StateData::ActiveGameData->PlaySessionType, Net::UserPlaySessionType::watchable);
    EXPECT_EQ(Common::StateData::ActiveGameData->LoadedGameId, "replay-3");
    // From here on the screen and row pointers taken above must not be used.
    EXPECT_EQ(Top<RecentGamesScreen>(), nullptr) << "the screen's group has gone";
    // Lets the replay play for a while, so that errors raised after the load are in the log before
    // it is checked.
    host.RunFor(5);
    EXPECT_EQ(Logged("Unable to load game"), 0);
    EXPECT_EQ(Logged("Exception in game"), 0);
}

TEST_F(MatchmakingRun, TheHelpMailOfARecentGameIsEscaped) {
    StartClient();
    std::vector<std::string> opened;
    // Catches the link in the test instead of handing it to the system.
    Engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Screens()->Show(std::string(RecentGamesScreen::TEMPLATE_KEY));
    RecentGamesScreen* screen = nullptr;
    ASSERT_TRUE(host.RunUntil([&] { return (screen = Top<RecentGamesScreen>()) && screen->Fetched(); }, 10));
    Net::NWRecentMatchStat stat = screen->RecentMatches()[1];
    // Started beside the test, which goes on to drive the host; the form needs those frames to
    // appear and to take the click.
    Engine::Spawn(screen->ShowReviewGameForm(stat));
    // The form's "SEND FEEDBACK".
    Engine::GameObject* send = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            auto dialogs = Common::Services::ServiceLocator::Get<Common::Views::DialogManager>();
            if (!dialogs) return false;
            // The button is found by its label's text; clicking the centre of the label hits the
            // button it belongs to.
            for (auto* text : dialogs->GetGameObject().GetComponentsInChildren<Engine::Text>())
                if (text->GetText() == "SEND FEEDBACK") send = &text->GetGameObject();
            return send != nullptr;
        },
        5));
    host.RunFor(1);
    ClickOn(*send);
    ASSERT_TRUE(host.RunUntil([&] { return !opened.empty(); }, 5));
    // The opener refers to this test's local list, so it is taken out before the list goes away.
    Engine::Application::SetUrlOpener({});
    // Besides the spaces (%20), the address's at sign (%40) and the subject's brackets (%28, %29),
    // comma (%2C) and colon (%3A) are escaped. The question mark and equals sign that divide the
    // link stay as they are.
    EXPECT_EQ(opened[0],
              "mailto:feedback%40quorvel.example?subject=Game%20Feedback%20for%20Quorvel%20%28localplayer%2C%20GameID%3A%20replay-2%29");
    EXPECT_EQ(opened[0].find(' '), std::string::npos);
    // With an empty game id the subject drops the whole ", GameID: " part. The subject itself is
    // plain text; escaping comes later, when the link is built.
    EXPECT_EQ(Common::Views::SupportMail::GameFeedbackSubject("a b", ""), "Game Feedback for Quorvel (a b)");
}
