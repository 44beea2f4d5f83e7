// The tournament row and the tournament-feed row, filled directly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Components/Leaderboards/AdhocEventFeedDataCell.h"
#include "src/Shared/Components/Leaderboards/LeaderboardTemplates.h"
#include "src/Shared/Components/Leaderboards/TournamentRankedDataCell.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/Implementations/PrizeService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Services/TimeService.h"
#include "tests/src/Shared/Views/FakeAssets.h"

namespace LeaderboardTests {
namespace {

using namespace Quorvel::Common;
using namespace Quorvel::Common::Components;
using Networking::NWLeaderboardUser;
using Networking::UserSpecialEventStatus;
using Services::ServiceLocator;

// Counts the loads of each asset besides the references.
class CountingAssets : public ViewsTest::FakeAssets {
public:
    std::map<std::string, int> loads;

protected:
    std::shared_ptr<void> GetAssetErased(const std::string& key, const std::string& path,
                                         std::type_index type) override {
        ++loads[path + key];
        return FakeAssets::GetAssetErased(key, path, type);
    }
};

struct LeaderboardCellsTest : ::testing::Test {
    Engine::TestHost host;
    std::vector<std::string> lines;
    Engine::LogListenerHandle listener;
    std::shared_ptr<CountingAssets> assets = std::make_shared<CountingAssets>();
    Engine::GameObject* canvas = nullptr;

    LeaderboardCellsTest() {
        Engine::Log::SetEchoToStderr(false);
        listener =
            Engine::Log::AddListener([this](const Engine::LogEntry& e) { lines.emplace_back(e.text); });
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        ServiceLocator::Clear();
        ServiceLocator::Bind<Services::IAssetService>(assets);
        ServiceLocator::Bind<Services::CurrencyService>(std::make_shared<Services::CurrencyService>());
        ServiceLocator::Bind<Services::IPrizeService>(std::make_shared<Services::PrizeService>());
        ServiceLocator::Bind<Services::ITimeService>(std::make_shared<Services::TimeService>());
        StateData::Init();
        LeaderboardTemplates::Register();
        canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
    }
    ~LeaderboardCellsTest() override {
        Engine::GameObject::DestroyImmediate(canvas);
        host.RunFrames(1);
        ServiceLocator::Clear();
        StateData::Init();
        Engine::Templates::Clear();
        Engine::Log::SetEchoToStderr(true);
    }
    template <typename T>
    T* Make(const char* key) {
        return Services::TemplateAsset::Instantiate(key, canvas)->GetComponent<T>();
    }
    bool Logged(const std::string& needle) const {
        for (const auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
};

NWLeaderboardUser Row(const std::string& name, int round, UserSpecialEventStatus status, int prizeIndex) {
    NWLeaderboardUser u{};
    u.ResetState();
    u.Username = name;
    u.Score = round;
    u.UserStatus = status;
    u.PrizeIndex = prizeIndex;
    return u;
}

TEST_F(LeaderboardCellsTest, ATournamentRowShowsTheRoundTheStandingAndThePrize) {
    Networking::NWSpecialEvent event{};
    event.ResetState();
    Networking::NWPrize grand{};
    grand.ResetState();
    grand.Amount = 2500;
    event.Prizes.Add(grand);
    struct Case {
        const char* name;
        NWLeaderboardUser user;
        std::string value;
        bool prizeShown;
        bool eliminatedColours;
    };
    const std::vector<Case> cases{
        {"the winner", Row("ada", 4, UserSpecialEventStatus::Won, 0), "Champion", true, false},
        {"an active player", Row("bo", 2, UserSpecialEventStatus::Active, -1), "Waiting", false, false},
        {"a runner-up", Row("cy", 3, UserSpecialEventStatus::RunnerUp, -1), "RunnerUp", false, false},
        {"an eliminated player", Row("dee", 1, UserSpecialEventStatus::Eliminated, -1), "Eliminated", false,
         true},
        {"a prize the event does not list", Row("eli", 2, UserSpecialEventStatus::Won, 5), "Champion", false,
         false},
        {"a name with tags", Row("<b>fay</b>", 0, UserSpecialEventStatus::ClaimedWon, -1), "ClaimedWon",
         false, false},
    };
    auto* cell = Make<TournamentRankedDataCell>(LeaderboardTemplates::TOURNAMENT_CELL);
    cell->SetEventData(event);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.Run(cell->Populate(c.user, -1, {}, {}, true, nullptr, false));
        EXPECT_EQ(cell->NameField->GetText(), Engine::RichText::Escape(c.user.Username.value()));
        EXPECT_EQ(cell->RankField->GetText(), "ROUND " + std::to_string(c.user.Score + 1));
        EXPECT_EQ(cell->ValueField->GetText(), c.value);
        EXPECT_EQ(cell->prizeDisplayObjects[0]->ActiveSelf(), c.prizeShown);
        const auto& colours = c.eliminatedColours ? cell->eliminatedColors : cell->defaultColors;
        EXPECT_EQ(cell->NameField->GetColor(), colours[1].ToColor());
        EXPECT_EQ(cell->RankField->GetColor(), colours[2].ToColor());
        EXPECT_EQ(cell->ValueField->GetColor(), colours[3].ToColor());
    }
    EXPECT_TRUE(Logged("Prize 5 of a tournament row is not among the event's 1 prizes"));
}

Networking::NWAdhocEventFeedItem Elimination(const std::string& winner, const std::string& loser,
                                             Quorvel::Games::Common::GameTypes game, const char* gameId) {
    Networking::NWAdhocEventFeedItem item{};
    item.ResetState();
    item.Username = winner;
    item.EliminatedUsername = loser;
    item.EliminatedRank = 7;
    item.Round = 1;
    item.GameType = game;
    if (gameId) item.GameId = gameId;
    return item;
}

TEST_F(LeaderboardCellsTest, AFeedRowRecycledForAnotherGameLoadsItsIconOnce) {
    using Quorvel::Games::Common::GameTypes;
    auto* cell = Make<AdhocEventFeedDataCell>(LeaderboardTemplates::ADHOC_FEED_CELL);
    host.Run(
        cell->Populate(Elimination("ada", "<i>bo</i>", GameTypes::MagnetGame, "g1"), {}, true, nullptr, {}));
    EXPECT_EQ(assets->loads["Icons/MagnetGame"], 1);
    EXPECT_EQ(cell->NameField->GetText().find("ada eliminated " + Engine::RichText::Escape("<i>bo</i>") +
                                              " in ROUND 1  <color=#FFFFFFFF>"),
              0u)
        << cell->NameField->GetText();
    EXPECT_TRUE(cell->WatchGameButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(cell->eliminatedUser.GetUsername(), std::optional<std::string>("<i>bo</i>"));

    host.Run(cell->Populate(Elimination("cy", "dee", GameTypes::MagnetGame, nullptr), {}, true, nullptr, {}));
    EXPECT_EQ(assets->loads["Icons/MagnetGame"], 1) << "the same game loads nothing";
    EXPECT_FALSE(cell->WatchGameButton->GetGameObject().ActiveSelf()) << "no game to watch";

    host.Run(cell->Populate(Elimination("eli", "fay", GameTypes::AsteroidGame, "g2"), {}, true, nullptr, {}));
    EXPECT_EQ(assets->loads["Icons/AsteroidGame"], 1);
    EXPECT_EQ(assets->ReferenceCount("MagnetGame", "Icons/"), 0) << "the old icon is released";
    EXPECT_EQ(assets->ReferenceCount("AsteroidGame", "Icons/"), 1);

    Engine::GameObject::DestroyImmediate(&cell->GetGameObject());
    EXPECT_EQ(assets->ReferenceCount("AsteroidGame", "Icons/"), 0) << "and the shown one with the row";
}

}  // namespace
}  // namespace LeaderboardTests
