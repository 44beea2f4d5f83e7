// The home screen in the app, headless on the virtual clock against the
// local server over real HTTP: the idle refresh, the active players, the
// forced featured-event load, the power-play label, the pending play
// sessions it finds on arrival and the top bar after a won live match.

#include <httplib.h>

#include <chrono>

#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Components/Leaderboards/RankedDataCell.h"
#include "src/Shared/Components/Leaderboards/SpecialEventPanel.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Networking/Requests/RequestMatchRequest.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Bars/SuggestedActionBar.h"
#include "src/Shared/Views/Bars/TopBar.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shell/Goals/GoalCard.h"
#include "src/Shell/Tower/MatchInfo.h"
#include "tests/src/Shell/Home/HomeFixture.h"

using namespace HomeTests;
using Common::Services::ServiceLocator;
using Net::PLAYER_STATUS;

namespace {

std::shared_ptr<Net::INetworkApi> Api() {
    return ServiceLocator::Get<Net::INetworkApi>();
}
std::shared_ptr<Common::Views::DialogManager> Dialogs() {
    return ServiceLocator::Get<Common::Views::DialogManager>();
}

// The player past training, with power play on at level 2 (a stake of 25).
void PowerPlayAtLevel2(ServerData& data) {
    data.Edit("player.json", [](boost::json::value& v) {
        auto& p = v.as_object();
        p["rank"] = 5;
        p["profile"].as_object()["useDefaultMatchmakingLevel"] = true;
        p["profile"].as_object()["defaultMatchmakingLevel"] = 2;
    });
}

std::string Money(std::int64_t amount) {
    auto currency = ServiceLocator::Get<Common::Services::CurrencyService>();
    return currency ? currency->ToFormattedDefault(amount) : std::to_string(amount);
}

// ---- layout

class HomeLayout : public HomeRun {};

// The shell shows its strip of suggested actions above the bottom bar on the
// home screen: the play area sits clear of it, so PLAY and the power-play
// line are never under a card.
TEST_F(HomeLayout, ThePlayAreaSitsClearOfTheSuggestedActionStrip) {
    StartClient();
    auto* home = AwaitHome();
    ASSERT_TRUE(home && home->playButton && home->powerPlaySettingsContent && home->lowRankTag);
    auto* bar = Engine::GameObject::FindObjectOfType<Common::Views::Bars::SuggestedActionBar>(true);
    ASSERT_TRUE(bar);
    const Engine::Rect strip = bar->GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect();
    const std::pair<const char*, Engine::RectTransform*> parts[] = {
        {"the power-play line", home->powerPlaySettingsContent},
        {"PLAY", home->playButton->GetGameObject().GetTransformAs<Engine::RectTransform>()},
        {"the training tag", home->lowRankTag->GetTransformAs<Engine::RectTransform>()},
    };
    for (const auto& [name, part] : parts) EXPECT_FALSE(part->WorldRect().Overlaps(strip)) << name;
}

// The largest amounts a reply can hold (the balances, the tower's stakes)
// show on one line inside their places: the top bar's balances, the level's
// prize and stake above PLAY, and the power-play line's range of bets.
TEST_F(HomeLayout, TheLargestBalancesAndStakesShowOnOneLineInTheirPlace) {
    ServerData data;
    PowerPlayAtLevel2(data);
    StartClient(
        {"--garble", "/users=huge:account|secondaryAccount", "--garble", "/config/towerdata=huge:amount",
         "--garble", "/users/progress_trackers=huge:amount", "--active-users", "1000000000"},
        &data);
    auto* home = AwaitHome();
    auto* bar = Common::Views::Bars::ShellBars::TopBarOf(*Screens());
    ASSERT_TRUE(home && home->matchContent && home->powerPlayButton && bar);
    const std::string largest = "$92,233,720,368,547,758.07";
    ASSERT_TRUE(host.RunUntil(
        [&] {
            return bar->userAccountTokensValue->GetText() == largest &&
                   home->matchContent->riskTextField->GetText().find(largest) != std::string::npos;
        },
        10))
        << bar->userAccountTokensValue->GetText() << " / " << home->matchContent->riskTextField->GetText();
    host.RunFor(1);
    Engine::Canvas::ForceUpdateCanvases();
    struct Field {
        std::string name;
        Engine::Text* text;
        std::string shows;
    };
    std::vector<Field> fields = {
        {"balance", bar->userAccountTokensValue.Get(), largest},
        {"secondary balance", bar->userSecondaryAccountValue.Get(), "9223372036854775807"},
        {"prize", home->matchContent->amountTextField, largest},
        {"stake", home->matchContent->riskTextField, largest},
        {"power play", home->powerPlayButton->Target, largest},
        {"active players", home->activeUsersText, "k"},
    };
    for (auto* card : home->goalContainer->GetComponentsInChildren<Shell::Goals::GoalCard>())
        if (card->rewardText && card->GetGameObject().ActiveInHierarchy())
            fields.push_back({"goal reward", card->rewardText, ""});
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(f.text);
        Engine::Text& text = *f.text;
        EXPECT_NE(text.GetText().find(f.shows), std::string::npos) << text.GetText();
        const auto box = text.GetGameObject().GetTransformAs<Engine::RectTransform>()->GetRect();
        const Engine::Vector2 drawn = text.RenderedSize();
        EXPECT_EQ(text.Layout().lines.size(), 1u) << text.GetText();
        EXPECT_LE(drawn.x, box.width + 0.5f) << text.GetText();
        EXPECT_LE(drawn.y, box.height + 0.5f) << text.GetText();
    }
    Shot("home-largest-amounts");
}

// ---- idle refresh

class HomeIdleRefresh : public HomeRun {};

TEST_F(HomeIdleRefresh, ReloadsTheFeaturedEventAndReadsThePlayersOnceEachRefresh) {
    StartClient();
    auto* home = AwaitHome();
    ASSERT_TRUE(home);
    Engine::Ref<HomeScreen> screen(home);
    host.RunFor(1);
    EXPECT_EQ(screen->FeaturedEventLoads(), 1);
    EXPECT_EQ(screen->ActiveUserReads(), 1);
    const double next = screen->NextIdleRefreshTime();
    const double now = Engine::Time::GameTime();
    EXPECT_GE(next - now, 15 - 1.5);
    EXPECT_LE(next - now, 45);
    // Until the next refresh time nothing is read again.
    host.RunFor(next - Engine::Time::GameTime() - 0.5);
    EXPECT_EQ(screen->FeaturedEventLoads(), 1);
    EXPECT_EQ(screen->ActiveUserReads(), 1);
    ASSERT_TRUE(host.RunUntil([&] { return screen->FeaturedEventLoads() == 2; }, 2));
    host.RunFor(2);
    EXPECT_EQ(screen->ActiveUserReads(), 2);
    EXPECT_GT(screen->NextIdleRefreshTime(), next + 14);
}

// ---- active players

struct CountCase {
    const char* count;
    const char* shown;
};

class HomeActivePlayers : public HomeRun, public ::testing::WithParamInterface<CountCase> {};

TEST_P(HomeActivePlayers, ShowsTheServersCountInThousandsFromAThousand) {
    StartClient({"--active-users", GetParam().count});
    auto* home = AwaitHome();
    ASSERT_TRUE(home && home->activeUsersText);
    ASSERT_TRUE(host.RunUntil([&] { return !home->activeUsersText->GetText().empty(); }, 5));
    EXPECT_EQ(home->activeUsersText->GetText(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Counts, HomeActivePlayers,
                         ::testing::Values(CountCase{"999", "999"}, CountCase{"1000", "1k"},
                                           CountCase{"0", "1"}),
                         [](const auto& info) { return std::string("Count") + info.param.count; });

// A read of the count that fails (a reply that cannot be read, or a count no
// 32-bit number holds) shows its error once for the run of failures and
// leaves the last count read on the screen.
class HomeActivePlayersFailing : public HomeRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(HomeActivePlayersFailing, ShowsTheErrorOnceAndKeepsTheLastCount) {
    StartClient({"--active-users", "1500", "--stack", "LOCAL"});
    auto* home = AwaitHome();
    ASSERT_TRUE(home && home->activeUsersText);
    Engine::Ref<HomeScreen> screen(home);
    ASSERT_TRUE(host.RunUntil([&] { return screen->activeUsersText->GetText() == "1.5k"; }, 5));
    httplib::Client client(server->Host());
    const httplib::Headers auth = {
        {"Authorization", "Bearer " + Quorvel::TestSupport::LocalServerProcess::SeedToken()}};
    const std::string rule = std::string("{\"rule\": \"/users/active_count=") + GetParam() + "\"}";
    auto added = client.Post("/v1/local/garble", auth, rule, "application/json");
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 200) << added->body;
    const std::string read =
        "GET " + Quorvel::TestSupport::LocalServerProcess::ApiVersion() + "/users/active_count";
    const int before = ServerSaw(read);
    // The idle refreshes read it again once its 30 s have passed on the wall clock.
    struct WallClock {
        Engine::DateTime now = Engine::DateTime::UtcNow();
        void Skip() { Engine::DateTime::SetNowOverride(now = now + Engine::TimeSpan::FromSeconds(31)); }
        ~WallClock() { Engine::DateTime::SetNowOverride(std::nullopt); }
    } wall;
    wall.Skip();
    ASSERT_TRUE(host.RunUntil([&] { return ServerSaw(read) >= before + 1; }, 120));
    ASSERT_TRUE(host.RunUntil([&] { return TopDialog() != nullptr; }, 5)) << "the failure is told";
    host.RunFor(0.6);
    auto* dialog = TopDialog();
    EXPECT_EQ(screen->activeUsersText->GetText(), "1.5k") << "the last count stays";
    dialog->DismissWithButton(0);
    host.RunFor(1);
    wall.Skip();
    ASSERT_TRUE(host.RunUntil([&] { return ServerSaw(read) >= before + 2; }, 120));
    host.RunFor(2);
    EXPECT_EQ(TopDialog(), nullptr) << "once for a run of failures";
    EXPECT_EQ(screen->activeUsersText->GetText(), "1.5k");
}

INSTANTIATE_TEST_SUITE_P(Replies, HomeActivePlayersFailing, ::testing::Values("huge", "notjson"),
                         [](const auto& info) { return std::string(info.param); });

// ---- suggested spins

// The player's three basic spins, the next usable at `nextUse` (when given),
// and one suggested action of `key` ("Free Spin").
void SuggestBasicSpin(ServerData& data, const std::string& key, std::optional<Engine::DateTime> nextUse) {
    data.Edit("player.json", [&](boost::json::value& v) {
        auto& p = v.as_object();
        for (auto& item : p["inventory"].as_array()) {
            auto& i = item.as_object();
            if (i["itemType"] == "BasicSpin" && nextUse)
                i["consumable"] = boost::json::object{{"nextUseTs", nextUse->ToIso8601()}};
        }
        boost::json::object details;
        if (nextUse) details["endTime"] = nextUse->ToIso8601();
        p["suggestedActions"] = boost::json::array{boost::json::object{{"key", key},
                                                                       {"header", "Free Spin"},
                                                                       {"subtextFormat", "Spin the wheel!"},
                                                                       {"details", details}}};
    });
}

struct SpinCase {
    const char* key;
    Common::Views::Bars::SuggestedActionType type;
    bool usable;
};

class HomeSuggestedSpin : public HomeRun, public ::testing::WithParamInterface<SpinCase> {};

// A spin card opens the spin's help first; its spin button opens the wheel
// when the spin can be used, and is disabled with the time left otherwise.
TEST_P(HomeSuggestedSpin, TheCardOpensTheSpinHelpFirst) {
    const auto& c = GetParam();
    ServerData data;
    std::optional<Engine::DateTime> nextUse;
    if (!c.usable) nextUse = Engine::DateTime::UtcNow() + Engine::TimeSpan::FromHours(3);
    SuggestBasicSpin(data, c.key, nextUse);
    StartClient({}, &data);
    ASSERT_TRUE(AwaitHome());
    auto* bar = Engine::GameObject::FindObjectOfType<Common::Views::Bars::SuggestedActionBar>(true);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(host.RunUntil([&] { return bar->CardFor(c.type) != nullptr; }, 10));
    host.RunFor(1);
    auto* card = bar->CardFor(c.type);
    ASSERT_TRUE(card);
    Engine::Canvas::ForceUpdateCanvases();
    Engine::EventSystem::Click(
        card->GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect().Center());
    auto* help = AwaitDialog("Basic Spins");
    ASSERT_TRUE(help);
    ASSERT_FALSE(help->Buttons().empty());
    auto& spin = *help->Buttons()[0].Get();
    EXPECT_TRUE(TopHome()) << "the wheel waits for the help's button";
    if (c.usable) {
        EXPECT_EQ(spin.Label(), "USE A SPIN!");
        EXPECT_TRUE(spin.Interactive());
        Engine::Canvas::ForceUpdateCanvases();
        Engine::EventSystem::Click(
            spin.GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect().Center());
        ASSERT_TRUE(host.RunUntil([&] { return TopName() == "AwardTokensScreen"; }, 5))
            << "the wheel; on top: " << TopName();
    } else {
        EXPECT_EQ(spin.Label().rfind("USE A SPIN! ", 0), 0u) << spin.Label();
        EXPECT_GT(spin.Label().size(), std::string("USE A SPIN! ").size()) << "the time left";
        EXPECT_FALSE(spin.Interactive());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cards, HomeSuggestedSpin,
    ::testing::Values(
        SpinCase{"BasicSpinAvailable", Common::Views::Bars::SuggestedActionType::BasicSpinAvailable, true},
        SpinCase{"BasicSpinUpcoming", Common::Views::Bars::SuggestedActionType::BasicSpinUpcoming, false}),
    [](const auto& info) { return std::string(info.param.key); });

// ---- featured event

class HomeFeaturedEvent : public HomeRun {};

TEST_F(HomeFeaturedEvent, ANewSetOfEventsForcesOneFeaturedLoadPastTheCacheAndOnlyOne) {
    StartClient();
    auto* home = AwaitHome();
    ASSERT_TRUE(home);
    Engine::Ref<HomeScreen> screen(home);
    host.RunFor(0.5);
    // A load that takes any force the start-up left (the surge panel's first state).
    host.Run(screen->LoadFeaturedEvent());
    ::usleep(200000);  // the server logs a request after answering it
    const int served = ServerSaw("GET /v1/special_events/home");
    const int forced = screen->ForcedFeaturedEventLoads();
    ASSERT_GE(served, 1);
    EXPECT_FALSE(screen->ForceEventUpdatePending());
    // The special events service has the shared-value service publish
    // SpecialEventsDataUpdated when a grouped read brings other groups.
    auto shared = ServiceLocator::Get<Common::Services::SharedValueService>();
    ASSERT_TRUE(shared);
    shared->EventsDataModified(Net::NWSpecialEventsData{});
    EXPECT_TRUE(screen->ForceEventUpdatePending());
    // Within the home list's cache lifetime, the forced load asks the server ...
    host.Run(screen->LoadFeaturedEvent());
    EXPECT_EQ(ServerSawAtLeast("GET /v1/special_events/home", served + 1), served + 1);
    EXPECT_EQ(screen->ForcedFeaturedEventLoads(), forced + 1);
    EXPECT_FALSE(screen->ForceEventUpdatePending());
    // ... and the load after it is served from the cache again.
    host.Run(screen->LoadFeaturedEvent());
    EXPECT_EQ(ServerSawAtLeast("GET /v1/special_events/home", served + 2), served + 1);
    EXPECT_EQ(screen->ForcedFeaturedEventLoads(), forced + 1);
}

struct FeaturedCase {
    const char* homeEvents;
    bool surge;
};

class HomeFeaturedLook : public HomeRun, public ::testing::WithParamInterface<FeaturedCase> {};

TEST_P(HomeFeaturedLook, ShowsTheSurgePanelOrTheTournamentCard) {
    StartClient({"--home-events", GetParam().homeEvents});
    auto* home = AwaitHome();
    ASSERT_TRUE(home);
    host.RunFor(1);
    EXPECT_EQ(home->IsSurgeLive(), GetParam().surge);
    EXPECT_EQ(home->surgeContainer->ActiveSelf(), GetParam().surge);
    EXPECT_EQ(home->surgeBackground->ActiveSelf(), GetParam().surge);
    EXPECT_EQ(home->defaultBackground->ActiveSelf(), !GetParam().surge);
    EXPECT_EQ(home->eventContainerRoot->ActiveSelf(), !GetParam().surge);
    if (GetParam().surge) {
        // The live surge's rows show the server's leaders, each by name.
        ASSERT_TRUE(home->surgePanel);
        std::vector<std::string> names;
        for (const auto& row : home->surgePanel->topUserSlots)
            names.push_back(row ? row->NameField->GetText() : "");
        EXPECT_EQ(names, (std::vector<std::string>{"bo", "ada", "cy"}));
    } else {
        EXPECT_EQ(home->SpecialEventId().value_or(""), "cup-public");
        EXPECT_EQ(home->prizeTitle->GetText(), "Weekend Cup");
        EXPECT_TRUE(home->ctaContainer->ActiveSelf());
        // A tap on the card opens the event's tournament screen.
        home->ShowEventsScreen();
        ASSERT_TRUE(host.RunUntil([] { return TopName() == "TournamentScreen"; }, 5)) << TopName();
    }
    Shot(std::string("home-") + GetParam().homeEvents);
}

// The featured event's amounts at the largest their records can hold (the
// surge leaders' 32-bit scores, the tournament's prize) show on one line in
// their place.
TEST_P(HomeFeaturedLook, TheLargestAmountsShowOnOneLineInTheirPlace) {
    ServerData data;
    data.Edit("appservices.json", [](boost::json::value& v) {
        for (auto& row :
             v.as_object()["leaderboards"].as_object()["surgeScore"].as_object()["top"].as_array())
            row.as_object()["score"] = INT32_MAX;
    });
    StartClient({"--home-events", GetParam().homeEvents, "--garble", "/v1/special_events/home=huge:amount"},
                &data);
    auto* home = AwaitHome();
    ASSERT_TRUE(home);
    host.RunFor(1);
    std::vector<Engine::Text*> texts;
    if (GetParam().surge) {
        ASSERT_TRUE(home->surgePanel);
        for (const auto& row : home->surgePanel->topUserSlots)
            if (row && row->GetGameObject().ActiveInHierarchy()) texts.push_back(row->ValueField.Get());
    } else {
        texts.push_back(home->prizeAmount);
    }
    ASSERT_FALSE(texts.empty());
    for (auto* text : texts) {
        ASSERT_TRUE(text);
        SCOPED_TRACE(text->GetText());
        EXPECT_NE(text->GetText().find(GetParam().surge ? "$21,474,836.47" : "$92,233,720,368,547,758.07"),
                  std::string::npos);
        const auto box = text->GetGameObject().GetTransformAs<Engine::RectTransform>()->GetRect();
        EXPECT_EQ(text->Layout().lines.size(), 1u);
        EXPECT_LE(text->RenderedSize().x, box.width + 0.5f);
        EXPECT_LE(text->RenderedSize().y, box.height + 0.5f);
    }
    Shot(std::string("home-largest-") + GetParam().homeEvents);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HomeFeaturedLook,
                         ::testing::Values(FeaturedCase{"surge", true}, FeaturedCase{"tournament", false}),
                         [](const auto& info) { return std::string(info.param.homeEvents); });

// ---- power play

struct PowerPlayCase {
    const char* name;
    int rank;
    bool on;
    int defaultLevel, lowestLevel;
    std::int64_t account;
    const char* label;  // with {0} for the container's colour and {1}, {2} for amounts of levels
    int level1, level2;
};

class HomePowerPlay : public HomeRun {};

TEST_F(HomePowerPlay, TheLabelFollowsRankSettingAndBalance) {
    StartClient();
    auto* home = AwaitHome();
    ASSERT_TRUE(home && home->powerPlayButton);
    const std::string colour = "#FFD640FF";
    const PowerPlayCase rows[] = {
        {"below graduation", 3, true, 2, 1, 500, "POWER PLAY LOCKED", 0, 0},
        {"off", 5, false, 2, 1, 500, "POWER PLAY OFF", 0, 0},
        {"no balance", 5, true, 2, 1, 0, "POWER PLAY ON:  <color={0}>NO BALANCE TO BET</color>", 0, 0},
        {"no lowest", 5, true, 2, 0, 500, "POWER PLAY ON:  <color={0}>MAX BET  {2}</color>", 0, 2},
        {"one level", 5, true, 2, 2, 500, "POWER PLAY ON:  <color={0}>BET  {2}</color>", 0, 2},
        {"a range", 5, true, 3, 1, 500, "POWER PLAY ON:  <color={0}>BET  {1} - {2}</color>", 1, 3},
    };
    const auto& flat = Common::StateData::FlattendLevelData();
    for (const auto& row : rows) {
        Net::NWUser user = Common::StateData::LastUser();
        user.Rank = row.rank;
        user.Profile.UseDefaultMatchmakingLevel = row.on;
        user.Profile.DefaultMatchmakingLevel = row.defaultLevel;
        user.Profile.LowestMatchmakingLevel = row.lowestLevel;
        user.Account = row.account;
        Common::StateData::SetLastUser(user);
        home->SetPowerPlayContent();
        std::string expected = row.label;
        auto put = [&](const std::string& key, const std::string& value) {
            if (auto at = expected.find(key); at != std::string::npos)
                expected.replace(at, key.size(), value);
        };
        put("{0}", colour);
        if (row.level1) put("{1}", Money(flat[row.level1 - 1].Amount));
        if (row.level2) put("{2}", Money(flat[row.level2 - 1].Amount));
        EXPECT_EQ(home->powerPlayButton->Label(), expected) << row.name;
        EXPECT_EQ(home->PowerPlaySettingsText(), expected) << row.name;
        EXPECT_EQ(home->lowRankTag->ActiveSelf(), row.rank < 5) << row.name;
    }
    // A new default level is shown whether or not the power-play switch moved with it.
    Net::NWUser user = Common::StateData::LastUser();
    user.Profile.DefaultMatchmakingLevel = 1;
    Common::StateData::SetLastUser(user);
    EXPECT_EQ(home->MatchLevel().Level, 1);
    user.Profile.DefaultMatchmakingLevel = 2;
    Common::StateData::SetLastUser(user);
    EXPECT_EQ(home->MatchLevel().Level, 2);
    EXPECT_EQ(home->MatchLevel().Amount, flat[1].Amount);
}

// ---- arrival

// The featured event's load can end while the home screen still slides in:
// its end must not open the screen (nor the bottom bar) to taps before the
// screen has read the player's level, or play would start a match without
// a stake.
TEST_F(HomePowerPlay, ALoadThatEndsWhileTheScreenSlidesInLeavesPlayShutUntilTheLevelIsRead) {
    StartClient();
    ASSERT_TRUE(host.RunUntil([] { return TopHome() != nullptr; }, 20));
    Engine::Ref<HomeScreen> home(TopHome());
    ASSERT_FALSE(home->Activated()) << "the enter transition is longer than a frame";
    auto* bar = Common::Views::Bars::ShellBars::BottomBarOf(*Screens());
    ASSERT_TRUE(bar && bar->canvasGroup);
    home->SetInputEnabled(false, "a load");
    home->SetInputEnabled(true, "a load");
    EXPECT_FALSE(home->InputEnabled());
    EXPECT_FALSE(bar->canvasGroup->Interactable());
    ASSERT_TRUE(host.RunUntil([&] { return home && home->Activated(); }, 5));
    EXPECT_TRUE(home->InputEnabled());
    EXPECT_TRUE(bar->canvasGroup->Interactable());
    const int level = Common::StateData::LastUser().Profile.DefaultMatchmakingLevel;
    ASSERT_GT(level, 0);
    EXPECT_EQ(home->MatchLevel().Level, level);
}

// The line that tells the first sight of the screen comes at the end of the
// first frame that draws it with its fade above zero: not while the fade
// still hides it, not a frame later (the screen starts a frame after it is
// presented, and the frame it is presented in may draw it already), and
// before the screen takes taps at the end of its enter transition. At the
// app's start, and when the bottom bar opens a new home screen.
class HomeFirstSight : public HomeRun, public ::testing::WithParamInterface<bool> {};

TEST_P(HomeFirstSight, TheFirstFrameThatDrawsTheScreenInSightIsToldOnceBeforeItTakesInput) {
    const bool fromTheBar = GetParam();
    if (fromTheBar) {
        StartClient();
        ASSERT_TRUE(AwaitHome());
        Bar()->ShowScreen("EventsScreen");
        ASSERT_TRUE(host.RunUntil([] { return TopName() == "EventsScreen"; }, 5));
        Bar()->ShowScreen("HomeScreen");
    } else {
        LaunchClient();
    }
    Engine::Ref<HomeScreen> home;
    bool told = false;
    int framesInSight = 0;
    // Frame by frame, until the new screen takes taps.
    for (int frame = 0; frame < 3000 && !(home && home->ReadyForInput()); ++frame) {
        const std::uint64_t drawn = Engine::Renderer::DrawnFrames();
        host.RunFrames(1);
        if (!home) home = Engine::Ref<HomeScreen>(TopHome());
        if (!home) continue;
        const bool drew = Engine::Renderer::DrawnFrames() != drawn;
        const bool inSight = home->GetGameObject().ActiveInHierarchy() && home->AlphaGroup()->Alpha() > 0;
        framesInSight += (drew && inSight) ? 1 : 0;
        if (!told) {
            EXPECT_EQ(home->Shown(), drew && inSight) << "frame " << frame;
            told = home->Shown();
            if (told) EXPECT_FALSE(home->ReadyForInput()) << "ready before it was seen";
        }
    }
    ASSERT_TRUE(home);
    EXPECT_TRUE(told);
    EXPECT_TRUE(home->ReadyForInput());
    EXPECT_GT(framesInSight, 1) << "the enter transition is longer than a frame";
}

INSTANTIATE_TEST_SUITE_P(Roads, HomeFirstSight, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FromTheBottomBar" : "AtStart"; });

// ---- pending play sessions on arrival

struct PendingCase {
    const char* name;
    std::vector<std::string> server;
    Net::UserPlaySessionType type;  // of the pending request
    PLAYER_STATUS arrivesWith;
    int cancels;     // cancel_match requests sent
    bool playsGame;  // the pending match is entered
    // The play status the player is left with when no match is entered.
    PLAYER_STATUS endsWith = PLAYER_STATUS::unknown;
};

class HomePendingSession : public HomeRun, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(HomePendingSession, ResolvesWhatThePlayerLeftPending) {
    const PendingCase row = GetParam();
    StartClient(row.server);
    ASSERT_TRUE(AwaitHome());
    // A live match requested outside this screen (another device, a client
    // that went away) is still pending on the server.
    Net::NWMatchRequest request;
    request.PlaySessionType = row.type;
    request.GameType = "TemplateGame";
    (void)host.Run(Api()->ExecuteRequest(std::make_shared<Net::Requests::RequestMatchRequest>(request)));
    Common::StateData::SetLastUser(host.Run(Api()->ExecuteRequest(
        std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard))));
    ASSERT_EQ(Common::StateData::LastUser().Play.Status, row.arrivesWith);
    // The player comes back to the home screen (from a tab that leaves a
    // pending session alone: the tower would resolve it itself).
    Bar()->ShowScreen("EventsScreen");
    ASSERT_TRUE(host.RunUntil([] { return TopName() == "EventsScreen"; }, 5));
    Bar()->ShowScreen("HomeScreen");
    bool loadingShown = false;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (auto* loading = Screens()->CurrentLoadingScreen())
                loadingShown |= loading->GetGameObject().ActiveInHierarchy();
            return row.playsGame ? SceneIs("Game") : (TopHome() && !Screens()->CurrentLoadingScreen());
        },
        30));
    EXPECT_TRUE(loadingShown);
    EXPECT_EQ(ServerSaw("POST /v1/games/cancel_match"), row.cancels);
    if (row.playsGame) {
        ASSERT_TRUE(Common::StateData::ActiveGameData);
        EXPECT_EQ(Common::StateData::ActiveGameData->PlaySessionType, row.type)
            << "the match goes on as what it is";
        EXPECT_EQ(Logged("Loading into game."), 1);
    } else {
        // Past the whole span of the re-checks (their waits add up to about
        // 19 s): a session left unresolved would have unloaded the app.
        host.RunFor(25);
        // What the server holds now (a user read sent earlier by another
        // screen may still land after the cancel's answer).
        const auto user = host.Run(Api()->ExecuteRequest(
            std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard)));
        EXPECT_EQ(user.Play.Status, row.endsWith);
        EXPECT_TRUE(SceneIs("Shell"));
        EXPECT_EQ(Logged("Loading into game."), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, HomePendingSession,
    ::testing::Values(
        PendingCase{"Playing",
                    {"--matchmaking", "playing"},
                    Net::UserPlaySessionType::live,
                    PLAYER_STATUS::playing,
                    0,
                    true},
        PendingCase{"PlayingATowerMatch",
                    {"--matchmaking", "playing"},
                    Net::UserPlaySessionType::tower,
                    PLAYER_STATUS::playing,
                    0,
                    true},
        PendingCase{"WaitingButAlreadyMatched",
                    {"--matchmaking", "waiting_opponent:3,confirmed:2,playing", "--cancel-already-matched"},
                    Net::UserPlaySessionType::live,
                    PLAYER_STATUS::waiting_opponent,
                    1,
                    true},
        // Matched elsewhere, then finished while the screen re-checks:
        // a finished match counts as resolved.
        PendingCase{"WaitingMatchedThenFinished",
                    {"--matchmaking", "waiting_opponent:3,confirmed:1,completed", "--cancel-already-matched"},
                    Net::UserPlaySessionType::live,
                    PLAYER_STATUS::waiting_opponent,
                    1,
                    false,
                    PLAYER_STATUS::completed},
        PendingCase{"WaitingAndCancelled",
                    {"--matchmaking", "waiting_opponent:50"},
                    Net::UserPlaySessionType::live,
                    PLAYER_STATUS::waiting_opponent,
                    1,
                    false},
        PendingCase{"Confirmed",
                    {"--matchmaking", "confirmed:3,playing"},
                    Net::UserPlaySessionType::live,
                    PLAYER_STATUS::confirmed,
                    0,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a won live match

class HomeAfterAWin : public HomeRun {};

TEST_F(HomeAfterAWin, TheTopBarHoldsTheOldBalanceUntilTheSummaryClosesThenCountsUp) {
    ServerData data;
    PowerPlayAtLevel2(data);
    data.Edit("player.json", [](boost::json::value& v) { v.as_object()["onboard_game"] = "TemplateGame"; });
    // The bot leaves the first round unanswered: the player's answer wins.
    StartClient({"--matchmaking", "waiting_opponent:1,confirmed:1,playing", "--bot-skips", "1",
                 "--round-timer", "1500,500"},
                &data);
    auto* home = AwaitHome();
    ASSERT_TRUE(home && home->PlayButton());
    const std::int64_t before = Common::StateData::LastUser().Account;
    ClickOn(home->PlayButton()->GetGameObject());
    // The onboarding game's tutorial cards come first.
    ASSERT_TRUE(host.RunUntil([] { return Dialogs()->Top() != nullptr; }, 5));
    host.RunFor(1);
    Dialogs()->Top()->Dismiss();
    // The match: the player answers each round.
    // The server's round timers run on its real clock: the wait is bounded
    // in real time, in virtual slices, however fast the frames run.
    const auto played = [] {
        if (auto* manager = Engine::GameObject::FindObjectOfType<Games::TemplateGame::TemplateGameManager>())
            if (manager->CanInteract)
                for (auto& b : manager->buttons)
                    if (b && b->IsButtonEnabled()) {
                        ClickOn(b->GetGameObject());
                        break;
                    }
        return SceneIs("Shell") && TopName() == "GameSummaryScreen";
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    bool summary = false;
    while (!summary && std::chrono::steady_clock::now() < deadline) summary = host.RunUntil(played, 1);
    ASSERT_TRUE(summary) << "the match ends on the summary";
    ASSERT_TRUE(host.RunUntil([] { return AnyHome() && AnyHome()->State; }, 10));
    host.RunFor(2);
    auto* bar = Common::Views::Bars::ShellBars::TopBarOf(*Screens());
    ASSERT_TRUE(bar && bar->userAccountTokensValue);
    const std::int64_t after = Common::StateData::LastUser().Account;
    ASSERT_GT(after, before) << "the match was won";
    EXPECT_FALSE(bar->AutoUpdate);
    auto shown = [bar](std::int64_t amount) {
        auto currency = ServiceLocator::Get<Common::Services::CurrencyService>();
        return currency->ToFormattedUsd(amount, bar->usdFormat);
    };
    EXPECT_EQ(bar->userAccountTokensValue->GetText(), shown(Common::StateData::PreGameAccount));
    EXPECT_NE(shown(Common::StateData::PreGameAccount), shown(after));
    EXPECT_EQ(AnyHome()->CurrentTowerState(), HomeScreen::TowerState::POST_GAME);
    // The summary closes: the balance counts up to the new one.
    ASSERT_TRUE(CloseSummary());
    ASSERT_TRUE(host.RunUntil([] { return TopHome() != nullptr; }, 5));
    ASSERT_TRUE(host.RunUntil([&] { return bar->userAccountTokensValue->GetText() == shown(after); }, 10));
    ASSERT_TRUE(
        host.RunUntil([] { return TopHome()->CurrentTowerState() == HomeScreen::TowerState::DEFAULT; }, 10));
    EXPECT_TRUE(bar->AutoUpdate);
    EXPECT_TRUE(TopHome()->InputDisabledCallers().empty());
    EXPECT_TRUE(TopHome()->InputEnabled());
}

}  // namespace
