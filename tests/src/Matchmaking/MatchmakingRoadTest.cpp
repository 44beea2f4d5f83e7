// The road of one match, headless on the virtual clock against the local
// server over real HTTP: from the matchmaking screen through the search, the
// opponent-found presentation and a live match of each built game to the
// summary and back to the shell's play entry, with the stake taken when the
// session is matched and paid out by the result at the end.

#include <atomic>
#include <memory>
#include <vector>

#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shell/Home/HomeScreen.h"
#include "support/RewritingProxy.h"
#include "tests/src/Matchmaking/MatchmakingFixture.h"

using namespace MatchmakingTests;
using Net::PLAYER_STATUS;

namespace {

struct RoadCase {
    const char* game;
    // The template game is played by tapping; the others are left
    // unanswered, so their first round's timer ends them.
    bool tap;
};

class MatchmakingRoad : public MatchmakingRun, public ::testing::WithParamInterface<RoadCase> {};

Common::Services::CurrencyService& Currency() {
    static Common::Services::CurrencyService fallback;
    auto c = Common::Services::ServiceLocator::Get<Common::Services::CurrencyService>();
    return c ? *c : fallback;
}

void TapTemplateButton() {
    auto* manager = Engine::GameObject::FindObjectOfType<Games::TemplateGame::TemplateGameManager>();
    if (!manager || !manager->CanInteract) return;
    static int lastRound = -1;
    if (manager->RoundNumber() == lastRound) return;
    for (auto& b : manager->buttons) {
        if (!b || !b->IsButtonEnabled()) continue;
        lastRound = manager->RoundNumber();
        const Engine::Vector3 at = b->GetGameObject().GetTransform().Position();
        Engine::EventSystem::Click({at.x, at.y});
        return;
    }
}

}  // namespace

TEST_P(MatchmakingRoad, FromTheSearchThroughTheMatchToTheSummaryAndBackToTheShell) {
    const RoadCase row = GetParam();
    Quorvel::TestSupport::LocalServerOptions options;
    if (!row.tap) options.extraArgs = {"--round-timer", "300,200"};
    StartClient(options);
    const std::int64_t start = Common::StateData::LastUser().Account;
    constexpr std::int64_t STAKE = 25;  // level 2 of the tower
    Open(Live(2, STAKE, row.game));

    std::vector<PLAYER_STATUS> acted;
    std::int64_t balanceWhenConfirmed = -1;
    Engine::Ref<MatchmakingScreen> screen;
    bool searchShot = false, foundShot = false;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (auto* s = Top<MatchmakingScreen>()) screen = s;
            if (screen) {
                if (acted.empty() || acted.back() != screen->MatchingStatus()) acted.push_back(screen->MatchingStatus());
                if (!searchShot && screen->MatchingStatus() == PLAYER_STATUS::waiting_opponent) {
                    searchShot = true;
                    Shot(std::string("search-") + row.game);
                }
                if (balanceWhenConfirmed < 0 && screen->MatchingStatus() == PLAYER_STATUS::confirmed)
                    balanceWhenConfirmed = Common::StateData::LastUser().Account;
                if (!foundShot && screen->PresentationsStarted() > 0 && screen->opponentGroup &&
                    screen->opponentGroup->ActiveSelf()) {
                    foundShot = true;
                    Shot(std::string("found-") + row.game);
                    EXPECT_EQ(screen->opponentNameField->GetText(), "Botley");
                    EXPECT_TRUE(screen->userBalanceField->GetText().ends_with("$4.75"))
                        << screen->userBalanceField->GetText() << ": the stake shows taken once";
                }
            }
            return SceneIs("Game");
        },
        90))
        << "the game scene loads";
    const std::vector<PLAYER_STATUS> expected{PLAYER_STATUS::unknown, PLAYER_STATUS::waiting_opponent,
                                              PLAYER_STATUS::confirmed, PLAYER_STATUS::playing};
    EXPECT_EQ(acted, expected) << "each status of the session is acted on once, in order";
    EXPECT_EQ(balanceWhenConfirmed, start - STAKE) << "the stake leaves the balance when the match is confirmed";
    ASSERT_NE(Common::StateData::ActiveGameData, nullptr);
    EXPECT_EQ(Common::StateData::ActiveGameData->GameType, row.game) << "the hand-off names the session's game";
    EXPECT_EQ(Common::StateData::ActiveGameData->PlaySessionType, Net::UserPlaySessionType::live);
    EXPECT_EQ(Common::StateData::PreGameAccount, start - STAKE);

    GameSummaryScreen* summary = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (row.tap) TapTemplateButton();
            summary = Top<GameSummaryScreen>();
            return summary && summary->Initialised() && SceneIs("Shell");
        },
        400))
        << "the match ends on the summary over the shell";
    Engine::Ref<GameSummaryScreen> shown(summary);
    host.RunFor(0.5);
    Shot(std::string("summary-") + row.game);
    const auto& exit = shown->State;
    EXPECT_EQ(exit.OpponentName, "Botley");
    EXPECT_EQ(exit.LevelValue, STAKE);
    const std::int64_t paid = exit.GameStatus.IsWinner ? 2 * STAKE : exit.GameStatus.IsTie ? STAKE : 0;
    EXPECT_EQ(Common::StateData::LastUser().Account, start - STAKE + paid)
        << "a win pays twice the stake, a tie gives it back, a loss nothing";
    const std::string header = shown->headerText->GetText();
    if (exit.GameStatus.IsWinner)
        EXPECT_EQ(header, "YOU WON!");
    else if (exit.GameStatus.IsTie)
        EXPECT_EQ(header, "TIE GAME, " + Currency().ToFormattedDefault(STAKE) + " REFUNDED");
    else
        EXPECT_EQ(header, "THEY WON. YOU'LL GET 'EM NEXT TIME!");
    if (!row.tap) {
        EXPECT_EQ(shown->descriptionText->GetText(), "It looks like we didn't receive a move from you in time.");
    }
    EXPECT_EQ(shown->button->Label(), "CONTINUE");

    // The main button leaves the summary for the shell's home screen.
    ClickOn(shown->button->GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return !shown || shown->IsDismissed(); }, 10));
    host.RunFor(1);
    EXPECT_EQ(Top<GameSummaryScreen>(), nullptr);
    EXPECT_TRUE(SceneIs("Shell"));
    EXPECT_NE(Top<Shell::Home::HomeScreen>(), nullptr);
    EXPECT_EQ(Logged("Exception during matchmaking"), 0);
}

INSTANTIATE_TEST_SUITE_P(EachBuiltGame, MatchmakingRoad,
                         ::testing::Values(RoadCase{"TemplateGame", true}, RoadCase{"MagnetGame", false},
                                           RoadCase{"AsteroidGame", false}, RoadCase{"OmbritGame", false},
                                           RoadCase{"ShootingGalleryGame", false}),
                         [](const auto& info) { return std::string(info.param.game); });

// The home screen's play button opens the matchmaking screen for a live
// match without stake (the player is below the graduation rank), of the
// player's onboarding game, after that game's tutorial cards.
TEST_F(MatchmakingRun, TheHomeScreensPlayButtonOpensALiveSearchWithoutStake) {
    StartClient();
    // The screen takes taps once it has slid in.
    ASSERT_TRUE(host.RunUntil([&] { return Top<Shell::Home::HomeScreen>() && Top<Shell::Home::HomeScreen>()->Activated(); }, 10));
    auto* play = Top<Shell::Home::HomeScreen>()->PlayButton();
    ASSERT_NE(play, nullptr);
    ClickOn(play->GetGameObject());
    auto dialogs = Common::Services::ServiceLocator::Get<Common::Views::DialogManager>();
    ASSERT_TRUE(host.RunUntil([&] { return dialogs->Top() != nullptr; }, 5)) << "the tutorial cards come first";
    host.RunFor(1);
    dialogs->Top()->Dismiss();
    ASSERT_TRUE(host.RunUntil([&] { return Top<MatchmakingScreen>() != nullptr; }, 5));
    auto* screen = Top<MatchmakingScreen>();
    EXPECT_EQ(screen->State.MatchType, Net::UserPlaySessionType::live);
    EXPECT_EQ(screen->State.LevelData.Level, 0);
    EXPECT_EQ(screen->State.OverrideGameType, "AsteroidGame");
    ASSERT_TRUE(host.RunUntil([&] { return SceneIs("Game"); }, 60));
    EXPECT_EQ(Common::StateData::LastUser().Play.MatchedLevelValue, 0);
}

namespace {

// A staked match request whose answer is in doubt: the server took it (the
// search is on), and a proxy between the two dropped the reply or answered
// 502, 503 or 522 instead. The request is not sent again; the player's record
// shows the search, which goes on to the match with the stake taken once.
class StakeInDoubt : public MatchmakingRun, public ::testing::WithParamInterface<int> {
protected:
    std::shared_ptr<std::atomic<int>> requests = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<::TestSupport::RewritingProxy> proxy;

    std::string ClientHostUrl() override {
        proxy = std::make_unique<::TestSupport::RewritingProxy>(
            server->Host(), [requests = requests, status = GetParam()](const std::string& method,
                                                                       const std::string& path, auto& reply) {
                if (method != "POST" || !path.ends_with("/games/request_match")) return;
                if (requests->fetch_add(1) > 0) return;
                if (status == 0)
                    reply.drop = true;
                else
                    reply.status = status;
            });
        return proxy->Host();
    }
    ~StakeInDoubt() override { proxy.reset(); }
};

TEST_P(StakeInDoubt, IsSentOnceAndTheSearchGoesOn) {
    StartClient();
    const std::int64_t start = Common::StateData::LastUser().Account;
    constexpr std::int64_t STAKE = 25;
    Open(Live(2, STAKE, "TemplateGame"));
    ASSERT_TRUE(host.RunUntil([&] { return SceneIs("Game"); }, 90)) << "the search goes on to the match";
    EXPECT_EQ(*requests, 1) << "the request in doubt is sent once";
    EXPECT_EQ(Common::StateData::LastUser().Account, start - STAKE) << "the stake, taken once";
    auto api = Common::Services::ServiceLocator::Get<Net::INetworkApi>();
    const auto held = host.Run(
        api->ExecuteRequest(std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard)),
        30);
    EXPECT_EQ(held.Account, start - STAKE) << "the server's figure";
    EXPECT_EQ(Logged("Exception during matchmaking"), 0);
}

INSTANTIATE_TEST_SUITE_P(Replies, StakeInDoubt, ::testing::Values(0, 503, 502, 522), [](const auto& info) {
    return info.param == 0 ? std::string("ReplyDropped") : "Answered" + std::to_string(info.param);
});

}  // namespace
