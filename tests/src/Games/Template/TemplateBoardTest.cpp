// The template game's board on the shipped loading configuration, without a
// server: the panel takes the record's values in panel order, spent values
// are off, and a reveal with no pick shows no tokens but still updates the
// scores with the collected sound.

#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "src/Games/Scene/GameLoader.h"
#include "src/Games/Scene/GameResources.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Shared/NullAudioSource.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/SoundManager.h"

using namespace Quorvel;
using Games::TemplateGame::TemplateGameManager;
namespace Net = Quorvel::Common::Networking;

namespace {

// Reads hand back the caller's own default and writes are dropped, so the sound manager never sees
// a stored setting and no test leaves one behind for the next.
struct NoPreferences : Common::IPreferenceStore {
    int GetInt(const std::string&, int d) const override { return d; }
    void SetInt(const std::string&, int) override {}
};

// Loads the template game's board without starting a match. A test then plays the server's part:
// it writes a record with SetRecord, calls one of the manager's hooks and lets Play run frames
// until the returned task ends.
struct BoardFixture : ::testing::Test {
    Engine::TestHost host;
    // The second of the three sources given to the sound manager. It is kept here because the
    // reveal test reads its one-shots to see which sound was played.
    std::shared_ptr<Common::NullAudioSource> once = std::make_shared<Common::NullAudioSource>();
    Engine::GameObject* sound = nullptr;
    Engine::GameObject* loaderObject = nullptr;
    TemplateGameManager* manager = nullptr;

    BoardFixture() {
        sound = Engine::GameObject::Create("Sound");
        sound->AddComponent<Common::SoundManager>(
            Common::SoundManager::Sources{std::make_shared<Common::NullAudioSource>(), once,
                                          std::make_shared<Common::NullAudioSource>()},
            std::make_shared<NoPreferences>());
        TemplateGameManager::Register();
        Games::Common::GameResources::Reset();
        loaderObject = Engine::GameObject::Create("GameLoader");
        // Inactive, so it does not start by itself; loaded without starting
        // the match: the test plays the hooks itself.
        loaderObject->SetActive(false);
        auto* loader = loaderObject->AddComponent<Games::Common::GameLoader>();
        host.Run(loader->Load(Games::Common::GameTypes::TemplateGame, false));
        // Null if the loaded manager is of another type. A constructor cannot use ASSERT_NE, so
        // each test checks the pointer first.
        manager = dynamic_cast<TemplateGameManager*>(loader->GameManager());
    }
    // Running tasks are killed before the objects they may act on are destroyed. The board is
    // looked up by name because the fixture holds no pointer to its root, and it may be absent if
    // loading failed.
    ~BoardFixture() override {
        Common::Sequencing::Tasks::KillActiveTasks();
        if (auto* c = Engine::GameObject::FindByName("TemplateGame")) Engine::GameObject::DestroyImmediate(c);
        Engine::GameObject::DestroyImmediate(loaderObject);
        Engine::GameObject::DestroyImmediate(sound);
        Common::SoundManager::Instance.Reset();
    }

    // A record whose player has these buttons (value, still active) and
    // picked `picked` in the round just resolved (-1: no pick).
    void SetRecord(const std::vector<std::pair<int, bool>>& buttons, int picked, int playerScore,
                   int opponentScore) {
        auto& data = manager->CurrentGameData.Data;
        // Dereferencing the pointer gives a reference type, which decay_t strips so that
        // make_shared can build the record's own type. Both players are new on each call, so
        // nothing from an earlier record carries over.
        data.Player = std::make_shared<std::decay_t<decltype(*data.Player)>>();
        data.Opponent = std::make_shared<std::decay_t<decltype(*data.Opponent)>>();
        data.Player->Score = playerScore;
        data.Opponent->Score = opponentScore;
        auto round = std::make_shared<std::decay_t<decltype(*data.Player->CurrentRoundData)>>();
        round->PlayerState = std::make_shared<Games::TemplateGame::TemplatePlayerState>();
        for (auto [value, active] : buttons) {
            auto b = std::make_shared<Net::GameButtonData<std::int32_t>>();
            b->Value = value;
            b->IsActive = active;
            round->PlayerState->Buttons.Add(b);
        }
        data.Player->CurrentRoundData = round;
        auto previous = std::make_shared<std::decay_t<decltype(*data.Player->PreviousRoundData)>>();
        // The previous round is present either way; a round without a pick is one whose
        // Interaction stays null. Zero counts as a pick, only negative values do not.
        if (picked >= 0) {
            previous->Interaction = std::make_shared<Net::ButtonInteraction<int>>();
            previous->Interaction->Button = picked;
        }
        data.Player->PreviousRoundData = previous;
    }
    void Play(Common::Sequencing::FutureRef<> task) {
        bool done = false;
        task->Then([&] { done = true; });
        ASSERT_TRUE(host.RunUntil([&] { return done; }, 10));
    }
};

}  // namespace

TEST_F(BoardFixture, ThePanelTakesTheRecordsValuesInOrderAndSpentOnesAreOff) {
    ASSERT_NE(manager, nullptr);
    manager->OnBeginGame();
    EXPECT_FALSE(manager->playerButtons->GetGameObject().ActiveSelf())
        << "hidden until the board is prepared";
    // The values are out of numeric order, so a panel that sorted them would fail, and the spent
    // ones (3 and 4) sit between and after active ones.
    SetRecord({{7, true}, {3, false}, {9, true}, {1, true}, {4, false}}, -1, 0, 0);
    Play(manager->PrepareBoard());
    ASSERT_EQ(manager->buttons.size(), 5u);
    const int values[] = {7, 3, 9, 1, 4};
    const bool on[] = {true, false, true, true, false};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(manager->buttons[k]->ButtonValue(), values[k]) << k;
        EXPECT_EQ(manager->buttons[k]->IsButtonEnabled(), on[k]) << k;
    }
    EXPECT_TRUE(manager->playerButtons->GetGameObject().ActiveSelf());
}

TEST_F(BoardFixture, ARevealFansOutThePickedValueAndARoundWithoutAPickShowsNoTokens) {
    ASSERT_NE(manager, nullptr);
    manager->OnBeginGame();
    struct Row {
        int picked;
        int tokens;
    } rows[] = {{3, 3}, {-1, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.picked);
        manager->tokenSpawner->ResetTokens();
        SetRecord({{1, true}, {2, true}, {3, true}, {4, true}, {5, true}}, r.picked, 2, 1);
        // The list of one-shots grows across the rows, so each row compares against its own
        // starting count.
        const auto sounds = once->OneShots().size();
        int shownDuringFlight = -1;
        auto reveal = manager->OnResolveRound();
        // Registered before Play adds its own callback, this reads the token count as the reveal
        // completes, before the extra frames below. Starting from -1 tells a callback that never
        // ran from a count of 0.
        reveal->Then([&] { shownDuringFlight = manager->tokenSpawner->UsedCount(); });
        Play(reveal);
        EXPECT_EQ(shownDuringFlight, r.tokens);
        host.RunFor(0.3);
        EXPECT_EQ(manager->gameHud->playerHud->currentScore, 2) << "scores update after the flight";
        EXPECT_EQ(manager->gameHud->opponentHud->currentScore, 1);
        // Exactly one new sound per row, pick or no pick. Being an ASSERT, it also ensures the
        // list is not empty when back() is called.
        ASSERT_EQ(once->OneShots().size(), sounds + 1);
        EXPECT_EQ(once->OneShots().back(), "Sounds/TokenCollected");
    }
}
