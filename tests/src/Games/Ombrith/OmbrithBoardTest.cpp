// The mining game's pieces without a server: where a miner stands at a
// lane, a board of fewer than two crystals, a pile that always shows its
// lane's value, a replayed round without a choice, and lanes the board does
// not have. The board is the shipped loading configuration's.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Ombrith/Game/OmbrithManager.h"
#include "src/Games/Scene/GameLoader.h"
#include "src/Games/Scene/GameResources.h"
#include "src/Shared/NullAudioSource.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"

using namespace Quorvel;
using Games::Ombrith::ClickAreaManager;
using Games::Ombrith::Direction;
using Games::Ombrith::MineCartsManager;
using Games::Ombrith::Miner;
using Games::Ombrith::OmbrithManager;
using Games::Ombrith::Prize;
using Games::Ombrith::PrizeManager;
using Games::Ombrith::TokenCrystal;
using Games::Ombrith::TokenCrystals;
namespace Net = Quorvel::Common::Networking;

namespace {

struct NoPreferences : Common::IPreferenceStore {
    int GetInt(const std::string&, int d) const override { return d; }
    void SetInt(const std::string&, int) override {}
};

void Finish(Engine::TestHost& host, Common::Sequencing::FutureRef<> task) {
    bool done = false;
    task->Then([&] { done = true; });
    ASSERT_TRUE(host.RunUntil([&] { return done; }, 20));
}

}  // namespace

// A miner 2 units wide stands beside the lane's x on the side it came from:
// 0.65 of its width away as a defender, 0.7 as an attacker.
TEST(OmbrithMiner, StandsBesideTheLaneOnTheSideItCameFrom) {
    Engine::TestHost host;
    auto* root = Engine::GameObject::Create<Engine::RectTransform>("Miner");
    root->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({2, 3});
    auto* miner = root->AddComponent<Miner>();
    miner->myRect = root->GetTransformAs<Engine::RectTransform>();
    auto* attack = Engine::GameObject::Create("Attack");
    attack->GetTransform().SetPosition({0, 4, 0});
    auto* defense = Engine::GameObject::Create("Defense");
    defense->GetTransform().SetPosition({0, -2, 0});
    miner->attackPosition = &attack->GetTransform();
    miner->defensePosition = &defense->GetTransform();
    miner->Init();
    struct Row {
        Direction from;
        bool attacking;
        float x, y;
    } rows[] = {
        {Direction::Left, false, 3.7f, -2},  {Direction::Left, true, 3.6f, 4},
        {Direction::Right, false, 6.3f, -2}, {Direction::Right, true, 6.4f, 4},
        {Direction::Up, false, 6.3f, -2},  // only Left stands on the left
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "from " << static_cast<int>(r.from) << (r.attacking ? " attacking" : " defending"));
        if (r.attacking) {
            (void)miner->MoveMinerAttackToLane(r.from, 5, 0, Engine::Vector3{0, 0, 0});
        } else {
            (void)miner->MoveMinerDefenseToLane(r.from, 5, Engine::Vector3{0, 0, 0});
        }
        EXPECT_NEAR(miner->currentLanePosition.x, r.x, 1e-5);
        EXPECT_FLOAT_EQ(miner->currentLanePosition.y, r.y);
        Common::Sequencing::Tasks::KillActiveTasks();
    }
    // A jump to a lane's defence spot leaves the last lane move as it was.
    miner->MinerDefensePosition(Direction::Left, 9);
    EXPECT_NEAR(miner->Transform().Position().x, 9 - 1.3f, 1e-5);
    EXPECT_NEAR(miner->currentLanePosition.x, 6.3f, 1e-5);
    // A walk past three lanes is three equal hops, one hop each.
    auto walk = miner->MoveMinerAttackToLane(Direction::Left, 5, 3, Engine::Vector3{0, 4, 0});
    miner->hopHeight = 0;
    double started = Engine::Time::GameTime();
    Finish(host, walk);
    EXPECT_NEAR(Engine::Time::GameTime() - started, 3 * miner->hopDuration, 3.0 / 60);
    EXPECT_NEAR(miner->Transform().Position().x, 3.6f, 1e-4);
    Engine::GameObject::DestroyImmediate(root);
    Engine::GameObject::DestroyImmediate(attack);
    Engine::GameObject::DestroyImmediate(defense);
}

// A board's spacing is divided by its lanes less one: one crystal (or none)
// is refused with a clear error before anything divides by it.
TEST(OmbrithBoard, FewerThanTwoCrystalsAreRefusedAtSetUp) {
    Engine::TestHost host;
    auto* root = Engine::GameObject::Create("Board");
    auto* crystals = root->AddComponent<TokenCrystals>();
    auto* areas = root->AddComponent<ClickAreaManager>();
    auto* carts = root->AddComponent<MineCartsManager>();
    auto* piles = root->AddComponent<PrizeManager>();
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        crystals->Crystals.clear();
        for (int i = 0; i < count; ++i)
            crystals->Crystals.emplace_back(
                Engine::GameObject::Create("Crystal", root)->AddComponent<TokenCrystal>());
        try {
            areas->Init(*crystals, nullptr);
            ADD_FAILURE() << "the click areas took a board of " << count;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("needs at least 2 crystals"), std::string::npos) << e.what();
        }
        EXPECT_THROW(carts->Init(*crystals), std::invalid_argument);
        EXPECT_THROW(piles->Init(*crystals), std::invalid_argument);
        EXPECT_EQ(areas->numberOfButtons, 0) << "nothing was laid out";
    }
    Engine::GameObject::DestroyImmediate(root);
}

namespace {

// The shipped board, loaded without starting the match: the tests play the hooks themselves.
struct OmbrithBoardFixture : ::testing::Test {
    Engine::TestHost host;
    std::shared_ptr<Common::NullAudioSource> once = std::make_shared<Common::NullAudioSource>();
    Engine::GameObject* sound = nullptr;
    Engine::GameObject* loaderObject = nullptr;
    OmbrithManager* manager = nullptr;
    std::vector<std::string> lines;
    Engine::LogListenerHandle listener;

    OmbrithBoardFixture() {
        sound = Engine::GameObject::Create("Sound");
        sound->AddComponent<Common::SoundManager>(
            Common::SoundManager::Sources{std::make_shared<Common::NullAudioSource>(), once,
                                          std::make_shared<Common::NullAudioSource>()},
            std::make_shared<NoPreferences>());
        OmbrithManager::Register();
        Games::Common::GameResources::Reset();
        loaderObject = Engine::GameObject::Create("GameLoader");
        loaderObject->SetActive(false);
        auto* loader = loaderObject->AddComponent<Games::Common::GameLoader>();
        host.Run(loader->Load(Games::Common::GameTypes::OmbritGame, false));
        manager = dynamic_cast<OmbrithManager*>(loader->GameManager());
        listener =
            Engine::Log::AddListener([this](const Engine::LogEntry& e) { lines.emplace_back(e.text); });
        if (manager) {
            manager->OnStartGame();
            manager->OnBeginGame();
            manager->playerMiner->SetEnabled(true);
            manager->opponentMiner->SetEnabled(true);
        }
    }
    ~OmbrithBoardFixture() override {
        Common::Sequencing::Tasks::KillActiveTasks();
        if (auto* c = Engine::GameObject::FindByName("OmbritGame")) Engine::GameObject::DestroyImmediate(c);
        Engine::GameObject::DestroyImmediate(loaderObject);
        Engine::GameObject::DestroyImmediate(sound);
        Common::SoundManager::Instance.Reset();
    }
    bool Logged(std::string_view needle) const {
        for (auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    using Side = std::decay_t<decltype(*OmbrithManager::Record{}.Data.Player)>;
    using PlayerRound = std::decay_t<decltype(*Side{}.CurrentRoundData)>;
    using Round = std::decay_t<decltype(*OmbrithManager::Record{}.Data.CurrentRoundData)>;
    // A record whose player attacks (or not) with `lane` (-1: no choice)
    // in the current round, and the previous round's state and result.
    void SetRecord(bool attacker, int lane, std::optional<Games::Ombrith::OmbrithGameState> previous = {}) {
        auto& data = manager->CurrentGameData.Data;
        data.Player = std::make_shared<Side>();
        data.Opponent = std::make_shared<Side>();
        auto round = [&](bool isAttacker, int value) {
            auto r = std::make_shared<PlayerRound>();
            r->PlayerState = std::make_shared<Games::Ombrith::OmbrithPlayerState>();
            r->PlayerState->IsAttacker = isAttacker;
            if (value != -1) {
                r->Interaction = std::make_shared<Net::ValueInteraction<int>>();
                r->Interaction->Value = value;
            }
            return r;
        };
        data.Player->CurrentRoundData = round(attacker, lane);
        data.Player->PreviousRoundData = round(attacker, lane);
        data.Opponent->CurrentRoundData = round(!attacker, 2);
        data.Opponent->PreviousRoundData = round(!attacker, 2);
        data.CurrentRoundData = std::make_shared<Round>();
        data.CurrentRoundData->GameState = std::make_shared<Games::Ombrith::OmbrithGameState>();
        data.CurrentRoundData->GameState->Lanes = Quorvel::List<std::int64_t>{3, 3, 3, 3};
        data.PreviousRoundData = std::make_shared<Round>();
        data.PreviousRoundData->GameState = std::make_shared<Games::Ombrith::OmbrithGameState>(
            previous.value_or(Games::Ombrith::OmbrithGameState{}));
        data.PreviousRoundData->RoundResult = std::make_shared<Net::WinnableRoundResult>();
        data.PreviousRoundData->RoundResult->PlayerIsWinner = true;
    }
};

std::vector<Engine::Vector3> LocalPlaces(const Prize& pile) {
    std::vector<Engine::Vector3> places;
    for (int i = 0; i < pile.UsedCount(); ++i)
        places.push_back(pile.UsedToken(i)->GetGameObject().GetTransform().LocalPosition());
    return places;
}

}  // namespace

// A pile fills only its empty positions and always shows its lane's value:
// a smaller value sends the surplus back, 0 empties it and hides the label,
// and more coins than images show every image with the true number.
TEST_F(OmbrithBoardFixture, APileAlwaysShowsItsLanesValue) {
    ASSERT_NE(manager, nullptr);
    Prize& pile = *manager->prizeManager->Pile(1);
    const int capacity = manager->prizeManager->sharedData->MaxPrizeTextures;
    pile.CreateStackOfSize(2);
    const auto kept = std::vector<Engine::Graphic*>{pile.UsedToken(0), pile.UsedToken(1)};
    const auto keptPlaces = LocalPlaces(pile);
    struct Row {
        std::int64_t value;
        int tokens;
        const char* label;  // empty: hidden
    } rows[] = {{4, 4, "4"}, {1, 1, "1"}, {0, 0, ""}, {3, 3, "3"}, {7, capacity, "7"}, {5, capacity, "5"}};
    bool first = true;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        Finish(host, pile.DropPrizesIntoStack(r.value));
        EXPECT_EQ(pile.UsedCount(), r.tokens);
        EXPECT_EQ(pile.GetPrizeData(), r.value);
        const bool shown = pile.prizeText->GetGameObject().ActiveSelf();
        EXPECT_EQ(shown, *r.label != 0);
        if (shown) EXPECT_EQ(pile.prizeText->GetText(), r.label);
        for (int i = 0; i < pile.UsedCount(); ++i)
            EXPECT_TRUE(pile.UsedToken(i)->GetGameObject().ActiveSelf()) << i;
        if (first) {
            // The tokens already in the pile stayed where they were.
            EXPECT_EQ(pile.UsedToken(0), kept[0]);
            EXPECT_EQ(pile.UsedToken(1), kept[1]);
            const auto places = LocalPlaces(pile);
            EXPECT_EQ(places[0].y, keptPlaces[0].y);
            EXPECT_EQ(places[1].y, keptPlaces[1].y);
            EXPECT_GT(places[3].y, places[2].y);
            first = false;
        }
    }
    EXPECT_EQ(pile.openPartTopIndex + 1 + pile.UsedCount(), capacity) << "no token is made or lost";
}

// A replayed round whose player chose nothing (lane -1) selects no area; a
// recorded lane is acted out on its own area.
TEST_F(OmbrithBoardFixture, AReplayedRoundWithoutAChoiceSelectsNoArea) {
    ASSERT_NE(manager, nullptr);
    Finish(host, manager->interactionManager->BringOnInteractionAttack());
    manager->interactionManager->SetInputEnabled(true);
    SetRecord(true, -1);
    host.Run(manager->OnForceInteraction(), 10);
    for (int lane = 1; lane <= 4; ++lane)
        EXPECT_TRUE(manager->interactionManager->GetArea(lane)->IsButtonEnabled())
            << "lane " << lane << " untouched";
    EXPECT_FALSE(manager->playerSelectionEffect->IsPlaying());
    SetRecord(true, 3);
    host.Run(manager->OnForceInteraction(), 10);
    EXPECT_FALSE(manager->interactionManager->GetArea(3)->IsButtonEnabled()) << "the recorded lane is chosen";
    EXPECT_TRUE(manager->playerSelectionEffect->IsPlaying());
}

// A dropped lane the board does not have is logged and nothing falls; a
// winning lane it does not have drops the coins straight down their lane.
TEST_F(OmbrithBoardFixture, LanesTheBoardDoesNotHaveAreLoggedAndSkipped) {
    ASSERT_NE(manager, nullptr);
    Finish(host, manager->prizeManager->SetAndDropLaneValues(Quorvel::List<std::int64_t>{3, 3, 3, 3}));
    struct Row {
        int dropped, winning;
        const char* logged;
        int fallingLane;  // 0: none
    } rows[] = {{9, 1, "dropped lane 9", 0}, {-3, 1, "dropped lane -3", 0}, {1, 7, "winning lane 7", 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.dropped);
        Games::Ombrith::OmbrithGameState previous;
        previous.DroppedLane = r.dropped;
        previous.WinningLane = r.winning;
        SetRecord(true, 1, previous);
        manager->prizeManager->Reconnect(Quorvel::List<std::int64_t>{3, 3, 3, 3});
        lines.clear();
        auto reveal = manager->OnResolveRound();
        Finish(host, reveal);
        EXPECT_TRUE(Logged(r.logged)) << r.logged;
        for (int lane = 1; lane <= 4; ++lane) {
            const Prize& pile = *manager->prizeManager->Pile(lane);
            EXPECT_EQ(pile.UsedCount(), lane == r.fallingLane ? 0 : 3) << "lane " << lane;
        }
        EXPECT_FALSE(manager->prizeManager->prizesSet) << "the next round drops its values in again";
    }
}

// A match-up's previous round shown again: the defender hides at the lane it
// chose, the bat comes back over its lane, and the chosen lane glows.
TEST_F(OmbrithBoardFixture, ThePreviousRoundIsSetUpAgainFromItsRecord) {
    ASSERT_NE(manager, nullptr);
    Games::Ombrith::OmbrithGameState previous;
    previous.Lanes = Quorvel::List<std::int64_t>{2, 4, 6, 1};
    previous.DeflectionData = Games::Ombrith::DeflectionData{2, Games::Ombrith::DeflectionDirections::Left};
    SetRecord(false, 3, previous);
    Finish(host, manager->OnSetupPreviousRound());
    const float lane3 = *manager->prizeManager->GetLanePosition(3);
    const auto spot = manager->playerMiner->DefenseSpot(Direction::Left, lane3);
    EXPECT_NEAR(manager->playerMiner->Transform().Position().x, spot.x, 0.5f) << "the defender is at its lane";
    EXPECT_FALSE(manager->playerMiner->IsAttacking);
    EXPECT_TRUE(manager->opponentMiner->IsAttacking);
    EXPECT_TRUE(manager->bat->IsDeflecting);
    EXPECT_TRUE(manager->bat->isFloating);
    EXPECT_FLOAT_EQ(manager->bat->batTransform->LocalRotation(), 45) << "tilted to the left";
    for (int lane = 1; lane <= 4; ++lane)
        EXPECT_EQ(manager->prizeManager->Pile(lane)->prizeText->GetText(),
                  std::to_string(previous.Lanes[static_cast<std::size_t>(lane - 1)]));
    ASSERT_TRUE(manager->playerSelectionEffect->IsPlaying());
    const auto glow = manager->playerSelectionEffect->GetGameObject().GetTransform().Position();
    const auto row = *manager->interactionManager->GetInteractionPosition(3, false);
    EXPECT_NEAR(glow.x, row.x, 0.5f);
    EXPECT_NEAR(glow.y, row.y, 0.5f);
}
