// The asteroid game's board on the shipped loading configuration, without a
// server: the field's mapping of a round's list onto rows and columns, the
// pool's limits, the order of a resolution's flights and recharges with the
// mined row and its result text, the payout's tokens and the fuel cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "src/Games/Drellion/Game/AsteroidGameArt.h"
#include "src/Games/Drellion/Game/AsteroidGameManager.h"
#include "src/Games/Scene/GameLoader.h"
#include "src/Games/Scene/GameResources.h"
#include "src/Shared/NullAudioSource.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"

using namespace Quorvel;
using Games::AsteroidGame::Asteroid;
using Games::AsteroidGame::AsteroidGameManager;
using Games::AsteroidGame::AsteroidManager;
using Games::AsteroidGame::AsteroidPrizeData;
using Games::AsteroidGame::PrizeTypes;
using Quorvel::Common::AnimationTriggers;
namespace Net = Quorvel::Common::Networking;

namespace {

// Answers each read with the caller's default and drops each write, so stored settings on the
// machine can't change how the sound manager behaves in a test, and a test leaves none behind.
struct NoPreferences : Common::IPreferenceStore {
    int GetInt(const std::string&, int d) const override { return d; }
    void SetInt(const std::string&, int) override {}
};

// One field entry as a test writes it. Rows turns it into the game's AsteroidPrizeData, and an
// empty optional in its place becomes a null list entry.
struct Entry {
    std::string type;
    int value;
    bool yours;
};

// Builds the list the field takes. An entry's index in the vector stays its index in the list,
// which the field maps to a row, so the order matters.
AsteroidManager::Entries Rows(const std::vector<std::optional<Entry>>& entries) {
    AsteroidManager::Entries list = AsteroidManager::Entries::Empty();
    for (const auto& e : entries) {
        if (!e) {
            // A null is added rather than skipped. Skipping it would shift the entries behind it
            // down by one row.
            list.Add(nullptr);
            continue;
        }
        auto a = std::make_shared<AsteroidPrizeData>();
        a->Type = e->type;
        a->Value = e->value;
        a->IsYours = e->yours;
        list.Add(a);
    }
    return list;
}

// Gives n token entries that can be told apart: values count up from 10 and the sides alternate,
// starting with the player's. Tokens(3) is 10 yours, 11 theirs, 12 yours.
std::vector<std::optional<Entry>> Tokens(int n) {
    std::vector<std::optional<Entry>> entries;
    for (int i = 0; i < n; ++i) entries.push_back(Entry{"tokens", 10 + i, i % 2 == 0});
    return entries;
}

// Brings up a sound manager and the loaded asteroid game for each test and takes them down again.
// It also collects the log's warnings, which is how the tests see that the field refused or
// skipped something.
struct AsteroidBoardFixture : ::testing::Test {
    Engine::TestHost host;
    // The second of the sound manager's three sources. The fixture keeps its own reference because
    // tests read from it which one-shot sounds were played.
    std::shared_ptr<Common::NullAudioSource> once = std::make_shared<Common::NullAudioSource>();
    Engine::GameObject* sound = nullptr;
    Engine::GameObject* loaderObject = nullptr;
    // Stays null if loading produced no manager of this type. The constructor can't abort a test,
    // so each test asserts on it before touching anything else.
    AsteroidGameManager* manager = nullptr;
    // Texts of log entries at warning level or above since the listener was added. Loading runs
    // before that, so its warnings are not in here.
    std::vector<std::string> warnings;
    // Declared after the warnings so that it is destroyed before them: its callback writes into
    // that vector.
    Engine::LogListenerHandle listener;

    AsteroidBoardFixture() {
        sound = Engine::GameObject::Create("Sound");
        sound->AddComponent<Common::SoundManager>(
            Common::SoundManager::Sources{std::make_shared<Common::NullAudioSource>(), once,
                                          std::make_shared<Common::NullAudioSource>()},
            std::make_shared<NoPreferences>());
        AsteroidGameManager::Register();
        Games::Common::GameResources::Reset();
        loaderObject = Engine::GameObject::Create("GameLoader");
        // Inactive, so it does not start by itself; the test plays the hooks.
        loaderObject->SetActive(false);
        auto* loader = loaderObject->AddComponent<Games::Common::GameLoader>();
        host.Run(loader->Load(Games::Common::GameTypes::AsteroidGame, false));
        // The cast gives null for a missing manager or one of another type, and the start hooks
        // below are then skipped instead of crashing.
        manager = dynamic_cast<AsteroidGameManager*>(loader->GameManager());
        listener = Engine::Log::AddListener([this](const Engine::LogEntry& e) {
            if (e.level >= Engine::LogLevel::Warning) warnings.emplace_back(e.text);
        });
        if (manager) {
            manager->OnStartGame();
            manager->OnBeginGame();
            // Fixed column draws: the first column of the side, then the next.
            manager->asteroidManager->drawIndex = [](int) { return 0; };
        }
    }
    // Running tasks are killed first, while the objects they may be animating still exist. The
    // game's own object is looked up by name since the fixture keeps no pointer to it, and the
    // sound manager's instance is cleared last so the next test can set up its own.
    ~AsteroidBoardFixture() override {
        Common::Sequencing::Tasks::KillActiveTasks();
        if (auto* c = Engine::GameObject::FindByName("AsteroidGame")) Engine::GameObject::DestroyImmediate(c);
        Engine::GameObject::DestroyImmediate(loaderObject);
        Engine::GameObject::DestroyImmediate(sound);
        Common::SoundManager::Instance.Reset();
    }
    // Searches all warnings collected so far for a piece of text. A test that expects a warning to
    // be absent has to clear the list first, or an earlier one will match.
    bool Warned(std::string_view needle) const {
        return std::any_of(warnings.begin(), warnings.end(),
                           [&](const std::string& w) { return w.find(needle) != std::string::npos; });
    }
    AsteroidManager& Field() { return *manager->asteroidManager; }
    // Runs the host until the task completes, failing after the given number of seconds. The fatal
    // assertion leaves this helper only, so the calling test carries on after a timeout.
    void Play(Common::Sequencing::FutureRef<> task, double seconds = 30) {
        ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, seconds));
    }
    // Turns a height back into a row number: the distance above row 0 divided by the row spacing,
    // rounded to the nearest. A height 5.98 spacings above row 0 reads as row 6, so small float
    // errors don't matter.
    int RowOf(float y) const {
        const auto& f = *manager->asteroidManager;
        return static_cast<int>(std::lround((y - f.RowHeight(0)) / f.distanceBetweenRows));
    }
};

}  // namespace

TEST_F(AsteroidBoardFixture, TheFieldMapsAListOntoRowsAndColumns) {
    ASSERT_NE(manager, nullptr);
    auto& field = Field();
    ASSERT_EQ(field.columnLocations.size(), 4u);
    EXPECT_EQ(field.playerCols, (std::vector<int>{0, 1}));
    EXPECT_EQ(field.opponentCols, (std::vector<int>{2, 3}));

    {
        SCOPED_TRACE("a first move of 6 entries comes in from above");
        // On a first move, entry i is put at row i plus the distance and aims for row i. With 6
        // entries and a distance of 6, entry 0 starts at row 6 and entry 5 at row 11. Row already
        // holds the target while the transform is still at the start.
        field.SetTargetPositionForAsteroids(Rows(Tokens(6)), 6, true);
        ASSERT_NE(field.GetAsteroidAtRow(0), nullptr);
        EXPECT_EQ(RowOf(field.GetAsteroidAtRow(0)->GetGameObject().GetTransform().Position().y), 6) << "starts in row 6";
        EXPECT_EQ(field.GetAsteroidAtRow(0)->Row, 0);
        EXPECT_EQ(RowOf(field.GetAsteroidAtRow(5)->GetGameObject().GetTransform().Position().y), 11);
        EXPECT_EQ(field.GetAsteroidAtRow(5)->Row, 5);
        field.SetAsteroidsToTargetPosition();
        EXPECT_EQ(RowOf(field.GetAsteroidAtRow(5)->GetGameObject().GetTransform().Position().y), 5);
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(field.GetAsteroidAtRow(r)->GetAsteroidData().IsPlayers, r % 2 == 0) << r;
        // The fixed draws take a side's first column unless the entry just
        // before took it on the same side.
        EXPECT_EQ(field.GetAsteroidAtRow(0)->Column, 0);
        // Entry 1 is the opponent's, and draw 0 of the opponent's columns 2 and 3 is column 2.
        EXPECT_EQ(field.GetAsteroidAtRow(1)->Column, 2);
    }
    {
        SCOPED_TRACE("a scroll of 3 over 8 entries");
        field.ResetAllAsteroids();
        field.SetTargetPositionForAsteroids(Rows(Tokens(8)), 8, true);
        field.SetAsteroidsToTargetPosition();
        // The pointers are kept so the checks after the scroll can tell a moved asteroid from a
        // new one placed in the same row.
        std::vector<Asteroid*> before = field.GetAsteroids(0, 8);
        field.SetTargetPositionForAsteroids(Rows(Tokens(8)), 3, false);
        // The leaving asteroids keep their order but land well below the field, at -7 to -5. A
        // plain shift by 3 would have put them at -3 to -1.
        EXPECT_EQ(before[0]->Row, -7);
        EXPECT_EQ(before[1]->Row, -6);
        EXPECT_EQ(before[2]->Row, -5);
        EXPECT_EQ(field.OffScreenCount(), 3) << "entries 0 to 2 scroll off";
        // In a scroll the list is indexed by the row before the move, so entry i goes to row i -
        // 3: entry 3 to row 0, entry 7 to row 4. The same objects must arrive there, not fresh
        // ones from the pool.
        for (int i = 3; i < 8; ++i) {
            EXPECT_EQ(before[i]->Row, i - 3) << i;
            EXPECT_EQ(field.GetAsteroidAtRow(i - 3), before[i]) << "entries 3 to 7 land in rows 0 to 4";
        }
        EXPECT_EQ(field.GetAsteroidAtRow(5), nullptr);
        // Read after the scroll and before the reset. Asteroids that scrolled off count as off
        // screen, not as free, until ResetUsableAsteroids hands them back.
        const int free = field.FreeCount();
        field.ResetUsableAsteroids();
        EXPECT_EQ(field.FreeCount(), free + 3) << "what scrolled off goes back to the pool";
    }
}

TEST_F(AsteroidBoardFixture, AnAsteroidIsDressedByItsValueSideAndType) {
    ASSERT_NE(manager, nullptr);
    auto& field = Field();
    const auto look = field.sharedLook;
    ASSERT_TRUE(look);
    // An entry and the look expected for it. The sprites are compared as pointers, so they must be
    // the very objects of the field's shared look.
    struct Case {
        const char* what;
        Entry entry;
        std::shared_ptr<Engine::Sprite> body, prize;
        std::string label;
        PrizeTypes type;
    };
    const Case cases[] = {
        {"-3 on the opponent's side", {"tokens", -3, false}, look->OpponentNegativeAsteroid, look->NegativeToken, "-3",
         PrizeTypes::Token},
        {"5 of fuel", {"fuel", 5, true}, look->PlayerAsteroid, look->FuelToken, "", PrizeTypes::Fuel},
        {"12 tokens", {"tokens", 12, false}, look->OpponentAsteroid, look->PositiveToken, "12", PrizeTypes::Token},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties row 0, so each case dresses a freshly placed asteroid and nothing is left over
        // from the case before.
        field.ResetAllAsteroids();
        field.SetTargetPositionForAsteroids(Rows({c.entry}), 1, true);
        Asteroid* a = field.GetAsteroidAtRow(0);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->baseAsteroid->GetSprite(), c.body);
        EXPECT_EQ(a->prizeTexture->GetSprite(), c.prize);
        // Fuel has an empty label even though its value is 5; its sprite alone tells what it is.
        EXPECT_EQ(a->asteroidText->GetText(), c.label);
        EXPECT_EQ(a->GetAsteroidData().ValueType, c.type);
        if (c.entry.value < 0) EXPECT_EQ(a->asteroidText->GetColor(), look->NegativeTokenFontColor);
    }
    {
        SCOPED_TRACE("a type that differs from \"tokens\" only in case holds neither");
        EXPECT_EQ(AsteroidManager::ParseAsteroidType(std::string("Tokens")), PrizeTypes::None);
        // The asteroid in row 0 keeps its prize and label from before.
        field.SetTargetPositionForAsteroids(Rows({Entry{"Tokens", 4, false}}), 0, false);
        // With a distance of 0 the asteroid already in row 0 is dressed again in place. An unknown
        // type updates its data but not its sprite or label, so the label is still the 12 of the
        // last case above and not the new 4. Reordering the cases would break this.
        Asteroid* a = field.GetAsteroidAtRow(0);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->prizeTexture->GetSprite(), look->PositiveToken);
        EXPECT_EQ(a->asteroidText->GetText(), "12");
        EXPECT_EQ(a->GetAsteroidData().ValueType, PrizeTypes::None);
    }
}

TEST_F(AsteroidBoardFixture, ThePoolIsNeverOverrunAndNullEntriesPlaceNothing) {
    ASSERT_NE(manager, nullptr);
    auto& field = Field();
    const int pool = field.asteroidPoolSize;
    // Three entries more than the pool holds: the field warns, uses up the pool and fills rows 0
    // to pool - 1.
    field.SetTargetPositionForAsteroids(Rows(Tokens(pool + 3)), pool + 3, true);
    EXPECT_TRUE(Warned("entries for a pool of")) << "a list longer than the pool places what fits";
    EXPECT_EQ(field.FreeCount(), 0);
    EXPECT_NE(field.GetAsteroidAtRow(pool - 1), nullptr);

    // Every pooled asteroid is in use: entries for empty rows find none.
    warnings.clear();
    // Scrolling by 2 moves existing asteroids and takes none from the pool, so no warning is due.
    // It leaves the top two rows empty and two asteroids off screen, not yet returned.
    auto scroll = Tokens(pool);
    field.SetTargetPositionForAsteroids(Rows(scroll), 2, false);
    EXPECT_EQ(field.OffScreenCount(), 2);
    EXPECT_FALSE(Warned("pool is empty"));
    // The list asks for all rows again, but the two emptied at the top need new asteroids. The two
    // off-screen ones have not been reset, so the pool has nothing to give.
    field.SetTargetPositionForAsteroids(Rows(Tokens(pool)), 0, false);
    EXPECT_TRUE(Warned("pool is empty")) << "rows whose asteroid scrolled off find the pool empty";

    field.ResetAllAsteroids();
    EXPECT_EQ(field.FreeCount(), pool) << "every asteroid is back";
    field.SetTargetPositionForAsteroids(Rows({Entry{"tokens", 1, true}, std::nullopt, Entry{"tokens", 3, true}}), 3, true);
    EXPECT_NE(field.GetAsteroidAtRow(0), nullptr);
    EXPECT_EQ(field.GetAsteroidAtRow(1), nullptr) << "a null entry places nothing";
    EXPECT_NE(field.GetAsteroidAtRow(2), nullptr);
    Asteroid* standing = field.GetAsteroidAtRow(0);
    // A distance of 0 compares the list with the field as it stands: the null sends the asteroid
    // in row 0 away, and row 1 gets a new one.
    field.SetTargetPositionForAsteroids(Rows({std::nullopt, Entry{"tokens", 2, false}}), 0, false);
    EXPECT_EQ(field.GetAsteroidAtRow(0), nullptr) << "the asteroid that stood in a null entry's row leaves";
    EXPECT_LT(standing->Row, 0);
    // The one added is the asteroid now in row 1. The sum fits only if the one in row 2, which
    // lies past the end of the two-entry list, has left the field as well.
    EXPECT_EQ(field.FreeCount() + field.OffScreenCount() + 1, pool) << "and goes back to the pool with the rest";
}

TEST_F(AsteroidBoardFixture, AFieldOrPanelTooSmallToSpaceIsRefusedAtSetUp) {
    ASSERT_NE(manager, nullptr);
    auto& field = Field();
    // Each value is made too small on its own and then set back to a workable one, so every throw
    // below can be put down to a single cause.
    field.numberOfRows = 1;
    EXPECT_THROW(field.Init(), std::invalid_argument);
    field.numberOfRows = 5;
    auto columns = field.columnLocations;
    field.columnLocations.resize(1);
    EXPECT_THROW(field.Init(), std::invalid_argument);
    field.columnLocations = columns;
    auto& panel = *manager->playerPanel;
    // The size checks must throw even though Init is handed a null here.
    panel.numberOfButtons = 1;
    EXPECT_THROW(panel.Init(nullptr), std::invalid_argument);
    panel.numberOfButtons = 3;
    panel.amountOfFuelIcons = 1;
    EXPECT_THROW(panel.Init(nullptr), std::invalid_argument);
}

TEST_F(AsteroidBoardFixture, FuelCellsAnimateOnlyTheCellsThatChange) {
    ASSERT_NE(manager, nullptr);
    auto& panel = *manager->playerPanel;
    ASSERT_EQ(panel.playerFuelIcons.size(), 5u);
    panel.SetPlayerFuel(4);
    // Cell i is full while i is below the fuel, so going from 4 to 2 empties cells 2 and 3. The
    // other three must not start any AnimateOut.
    auto drained = panel.AnimatePlayerFuel(2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panel.playerFuelIcons[i]->myAnimCtrl->RunningCount(AnimationTriggers::AnimateOut), i == 2 || i == 3 ? 1u : 0u)
            << "cell " << i;
    // The amount changes when the animation is started, not when it ends; the task is played only
    // afterwards.
    EXPECT_EQ(panel.amountOfPlayerFuel, 2);
    Play(drained);

    // Snapped to the record: the full cells show, the empty ones shrink away.
    panel.RefreshFuelIcons(2, 4);
    // Gives the cells a second to reach their final scale before it is measured.
    host.RunFor(1);
    for (int i = 0; i < 5; ++i) {
        auto scale = [](auto& cells, int k) { return cells[k]->myAnimCtrl->GetGameObject().GetTransform().LocalScale().x; };
        EXPECT_NEAR(scale(panel.playerFuelIcons, i), i < 2 ? 1 : 0, 0.01) << "player cell " << i;
        EXPECT_NEAR(scale(panel.opponentFuelIcons, i), i < 4 ? 1 : 0, 0.01) << "opponent cell " << i;
    }
    // Cell 0 sits at the meter's end position (towards the centre), the last
    // at its begin, once the panel has come on.
    Play(panel.AnimateOn());
    auto x = [](auto& cell) { return cell->GetGameObject().GetTransform().Position().x; };
    EXPECT_NEAR(x(panel.playerFuelIcons[0]), panel.endPlayerFuelPos->Position().x, 0.5f);
    EXPECT_NEAR(x(panel.playerFuelIcons[4]), panel.beginPlayerFuelPos->Position().x, 0.5f);
    EXPECT_NEAR(x(panel.opponentFuelIcons[0]), panel.endOpponentFuelPos->Position().x, 0.5f);
    panel.SetPlayerFuel(4);
    auto same = panel.AnimatePlayerFuel(4);
    // A few frames must be enough. Waiting with Play would also accept a task that runs for a
    // while without showing anything.
    host.RunFor(0.05);
    EXPECT_TRUE(same.IsCompleted()) << "from 4 to 4 plays nothing and completes at once";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(panel.playerFuelIcons[i]->myAnimCtrl->RunningCount(AnimationTriggers::AnimateOut), 0u);
        EXPECT_EQ(panel.playerFuelIcons[i]->myAnimCtrl->RunningCount(AnimationTriggers::AnimateIn), 0u);
    }
}

namespace {

// The record of a round just resolved: the boosts p and o, the fuels after
// it, the scores, and the field's move and list for the next round.
void SetResolved(AsteroidGameManager& m, int p, int o, int playerFuel, int opponentFuel, int playerScore,
                 int opponentScore, const AsteroidManager::Entries& next, int distance, int progression) {
    auto& data = m.CurrentGameData.Data;
    // Builds one side of the record. The boost goes into the previous round, the one being
    // resolved, while the fuel left after it goes into the current round. Swapping the two would
    // make the ship fly a boost that was never chosen.
    auto side = [](int boost, int fuel, int score) {
        using Side = std::decay_t<decltype(*AsteroidGameManager::Record{}.Data.Player)>;
        using Round = std::decay_t<decltype(*Side{}.CurrentRoundData)>;
        auto s = std::make_shared<Side>();
        s->Score = score;
        s->CurrentRoundData = std::make_shared<Round>();
        s->CurrentRoundData->PlayerState = std::make_shared<Games::AsteroidGame::AsteroidPlayerState>();
        s->CurrentRoundData->PlayerState->Fuel = fuel;
        s->PreviousRoundData = std::make_shared<Round>();
        s->PreviousRoundData->Interaction = std::make_shared<Net::ButtonInteraction<int>>();
        s->PreviousRoundData->Interaction->Button = boost;
        return s;
    };
    data.Player = side(p, playerFuel, playerScore);
    data.Opponent = side(o, opponentFuel, opponentScore);
    using Round = std::decay_t<decltype(*data.CurrentRoundData)>;
    // The round's type is taken from the member itself by decltype, so the helper does not have to
    // name the record's nested types.
    data.CurrentRoundData = std::make_shared<Round>();
    data.CurrentRoundData->RoundNumber = 2;
    data.CurrentRoundData->GameState = std::make_shared<Games::AsteroidGame::AsteroidGameState>();
    data.CurrentRoundData->GameState->NextAsteroids = next;
    data.CurrentRoundData->GameState->DistanceTraveled = distance;
    data.CurrentRoundData->GameState->AutoProgression = progression;
}

}  // namespace

// What the ship does during a resolution, frame by frame, until its scan
// grid comes out: "stop N" (it reached row N), "blast", "recharge" and "fly"
// (it started moving), each with the frame it was seen in.
struct ResolutionFixture : AsteroidBoardFixture {
    // Two parallel lists: events[i] was seen in frames[i]. Both are appended together in Watch and
    // must stay the same length.
    struct Seen {
        std::vector<std::string> events;
        std::vector<std::int64_t> frames;
    };
    // A round resolved: the field's rows 0 to 4 of `rows`, the ship at home,
    // nothing left running of an earlier case.
    void Place(const std::vector<std::optional<Entry>>& rows) {
        // Done before the field is rebuilt, so no flight or fan-out of an earlier case goes on
        // moving objects that are being placed anew.
        Common::Sequencing::Tasks::KillActiveTasks();
        auto& field = Field();
        field.ResetAllAsteroids();
        // The first move puts the entries above the field; the next call sets them straight into
        // rows 0 and up, without waiting for the flight.
        field.SetTargetPositionForAsteroids(Rows(rows), static_cast<int>(rows.size()), true);
        field.SetAsteroidsToTargetPosition();
        manager->playerShip->SetEnabled(true);
        manager->playerShip->Reconnect(field.BottomRow()->Position());
        // Clears the tokens of the case before, which UsedCount would otherwise still include.
        manager->tokenSpawner->ResetTokens();
        manager->centerTextOne->SetEnabled(true);
        host.RunFor(0.1);
    }
    // Samples the ship once per frame and notes what changed since the frame before. It ends when
    // the scan grid shows, the resolution completes or 30 seconds pass. It asserts nothing itself,
    // so a timeout shows up as a short event list.
    Seen Watch(Common::Sequencing::FutureRef<> resolution) {
        Seen seen;
        auto& ship = *manager->playerShip;
        auto& animator = *ship.myAnimCtrler->myAnimator;
        bool blasting = false, charging = false, moving = false;
        // The animation time of the last frame. When it drops while the state is still Charging,
        // the animation has restarted, which is how two recharges in a row are told apart.
        float chargeTime = 0;
        float y = ship.GetGameObject().GetTransform().Position().y;
        // The ship starts at home in row 0, so standing there is not reported as a stop.
        int lastStop = 0;
        // Set by movement and cleared by a stop. It keeps a resting ship from being noted again in
        // each frame, and clearing it also ends the row loop.
        bool movedSinceStop = false;
        host.RunUntil(
            [&] {
                auto note = [&](std::string what) {
                    seen.events.push_back(std::move(what));
                    seen.frames.push_back(Engine::Time::FrameCount());
                };
                const float at = ship.GetGameObject().GetTransform().Position().y;
                const bool move = std::abs(at - y) > 0.01f;
                movedSinceStop = movedSinceStop || move;
                // A flight eases to a halt on its row, and the next one can
                // start in the same frame: an arrival is a slow frame at a
                // row's height (a flight passes rows fast).
                for (int row = 0; row < 5 && movedSinceStop; ++row) {
                    // Slow means less than 2 units in this frame, and near means within 1.5 units
                    // of the row's height. The last stop's row is left out, so the slow start of
                    // the next flight is not taken for a second arrival there.
                    if (row != lastStop && std::abs(at - y) < 2 && std::abs(at - Field().RowHeight(row)) < 1.5f) {
                        note("stop " + std::to_string(row));
                        lastStop = row;
                        movedSinceStop = false;
                    }
                }
                const auto state = animator.GetCurrentAnimatorStateInfo(0);
                const bool blast = state.IsName("BlastOff"), charge = state.IsName("Charging");
                // Events of the same frame are noted in a fixed order: stop, blast, recharge, fly.
                // The expected lists in the tests rely on it.
                if (blast && !blasting) note("blast");
                if (charge && (!charging || state.normalizedTime < chargeTime)) note("recharge");
                if (move && !moving) note("fly");
                blasting = blast;
                charging = charge;
                chargeTime = state.normalizedTime;
                moving = move;
                y = at;
                return resolution.IsCompleted() || ship.scanGridTrans->GetGameObject().ActiveSelf();
            },
            30);
        return seen;
    }
};

TEST_F(ResolutionFixture, TheShipFliesThePlayersBoostThenTheOpponentsAndMinesTheirSum) {
    ASSERT_NE(manager, nullptr);
    // The boosts of player and opponent and the events they should cause. A boost of 0 makes that
    // side recharge in its turn instead of flying.
    struct Case {
        int p, o;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {0, 0, {"recharge", "recharge"}},
        // The recharge and the blast-off start together (one animator shows
        // them one after the other), then the ship flies.
        {0, 2, {"blast", "recharge", "fly", "stop 2"}},
        {2, 0, {"blast", "fly", "stop 2", "recharge"}},
        // The opponent's flight starts as the player's ends, in one climb.
        {1, 2, {"blast", "fly", "stop 1", "stop 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + "/" + std::to_string(c.o));
        auto& field = Field();
        std::vector<std::optional<Entry>> rows;
        // Rows 0 to 4 hold 10 to 14, the even ones the player's. Boosts 1 and 2 reach row 3, so 13
        // tokens of the opponent's are mined.
        for (int r = 0; r < 5; ++r) rows.push_back(Entry{"tokens", 10 + r, r % 2 == 0});
        Place(rows);
        // Fetched before the resolution runs, so the checks afterwards look at the asteroid that
        // was mined, whatever the row holds by then.
        Engine::Ref<Asteroid> mined = field.GetAsteroidAtRow(c.p + c.o);
        SetResolved(*manager, c.p, c.o, 2, 2, 0, 0, Rows(rows), c.p + c.o, 1);
        auto resolution = manager->OnResolveRound();
        // Stops watching once the scan grid is out; Play then runs the rest of the resolution, in
        // which the row is mined and paid out.
        const Seen seen = Watch(resolution);
        EXPECT_EQ(seen.events, c.events);
        // The event check above is not fatal, so the size is tested before indexing. In this case
        // entry 0 is the blast-off and entry 1 the recharge.
        if (c.p == 0 && c.o > 0 && seen.frames.size() >= 2)
            EXPECT_LE(seen.frames[1] - seen.frames[0], 3) << "the recharge does not wait for the blast-off";
        Play(resolution);
        ASSERT_TRUE(mined);
        EXPECT_FALSE(mined->prizeTexture->GetGameObject().ActiveSelf()) << "row " << c.p + c.o << " was mined";
        const int value = 10 + c.p + c.o;
        const bool yours = (c.p + c.o) % 2 == 0;
        EXPECT_EQ(manager->centerTextOne->myText->GetText(), yours ? "GREAT!" : "UH-OH...");
        // The spawner has 10 tokens to hand out. The values here run from 10 up, so each case uses
        // all of them.
        EXPECT_EQ(manager->tokenSpawner->UsedCount(), std::min(value, 10));
    }
}

TEST_F(ResolutionFixture, TheOwnerOfTheMinedSideCollectsWithItsTextSoundAndTokens) {
    ASSERT_NE(manager, nullptr);
    // A mined entry with its result text, sound and number of flying tokens. Text and sound depend
    // on whose side it is and whether the value is above 0; zero counts with the negative values,
    // and neither sends out tokens.
    struct Case {
        Entry mined;
        const char* text;
        const char* sound;
        int tokens;
    };
    const Case cases[] = {
        {{"tokens", 7, true}, "GREAT!", "Sounds/RoundWin", 7},
        {{"tokens", -5, true}, "OUCH...", "Sounds/RoundLost", 0},
        {{"tokens", 0, true}, "OUCH...", "Sounds/RoundLost", 0},
        {{"tokens", -5, false}, "GOOD FOR YOU!", "Sounds/RoundWin", 0},
        {{"tokens", 0, false}, "GOOD FOR YOU!", "Sounds/RoundWin", 0},
        {{"tokens", 7, false}, "UH-OH...", "Sounds/RoundLost", 7},
        // Fuel pays out as flying tokens, like tokens.
        {{"fuel", 2, true}, "GREAT!", "Sounds/RoundWin", 2},
        // More than the spawner's pool fans out the whole pool.
        {{"tokens", 25, false}, "UH-OH...", "Sounds/RoundLost", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mined.type) + " " + std::to_string(c.mined.value) + (c.mined.yours ? " yours" : " theirs"));
        // Both boosts are 0 in these cases, so the ship stays in row 0 and mines the first entry.
        Place({c.mined, Entry{"tokens", 1, true}});
        SetResolved(*manager, 0, 0, 3, 3, 40, 30, AsteroidManager::Entries::Empty(), 0, 1);
        // The source keeps the sounds of earlier cases. Searching from this count on makes sure
        // the sound was played by this resolution.
        const std::size_t sounds = once->OneShots().size();
        // Starts at -1 so that a callback that never ran is not mistaken for a payout of no
        // tokens.
        int fanned = -1;
        Engine::Vector3 landed{};
        auto resolution = manager->OnResolveRound();
        // Reads the tokens at the moment the resolution completes, before further frames can move
        // or release them. It writes to locals by reference, so the task has to finish within this
        // loop pass.
        resolution->Then([&] {
            fanned = manager->tokenSpawner->UsedCount();
            auto tokens = manager->tokenSpawner->UsedTokens();
            if (!tokens.empty()) landed = tokens.front()->GetTransform().Position();
        });
        Play(resolution);
        EXPECT_EQ(manager->centerTextOne->myText->GetText(), c.text);
        EXPECT_EQ(fanned, c.tokens);
        // The owner of the mined side is paid, so 7 on the opponent's side flies to the opponent's
        // HUD although the player's ship mined it.
        auto& hud = c.mined.yours ? *manager->gameHud->playerHud : *manager->gameHud->opponentHud;
        if (c.tokens > 0) {
            EXPECT_NEAR(landed.x, hud.GetTokenPosition().x, 0.5f) << "the tokens fly to the owner's HUD";
            EXPECT_NEAR(landed.y, hud.GetTokenPosition().y, 0.5f);
        }
        const auto& shots = once->OneShots();
        EXPECT_NE(std::find(shots.begin() + static_cast<std::ptrdiff_t>(sounds), shots.end(), c.sound), shots.end());
        // Lets the HUDs take over the new scores, which need not be there in the very frame the
        // resolution ends.
        host.RunFor(0.2);
        EXPECT_EQ(manager->gameHud->playerHud->currentScore, 40) << "the scores come from the record";
        EXPECT_EQ(manager->gameHud->opponentHud->currentScore, 30);
    }
}

TEST_F(ResolutionFixture, AResolutionReachingAnEmptyRowMinesNothing) {
    ASSERT_NE(manager, nullptr);
    auto& field = Field();
    // Boosts 1 and 0 lead to row 1, the null entry, with a full asteroid on either side of it.
    Place({Entry{"tokens", 5, true}, std::nullopt, Entry{"tokens", 5, true}});
    SetResolved(*manager, 1, 0, 3, 3, 0, 0, AsteroidManager::Entries::Empty(), 1, 1);
    Play(manager->OnResolveRound());
    EXPECT_TRUE(Warned("row 1, which holds no asteroid"));
    EXPECT_EQ(manager->tokenSpawner->UsedCount(), 0);
    // The row below keeps its prize: nothing next to the gap is mined in its place.
    EXPECT_TRUE(field.GetAsteroidAtRow(0)->prizeTexture->GetGameObject().ActiveSelf());
}

// The won tokens burst out of the mined asteroid and stay on the screen
// whole, whichever column the asteroid stands in and however many fan out.
TEST_F(ResolutionFixture, TheFanOutStaysInsideTheCanvasFromAnyColumn) {
    ASSERT_NE(manager, nullptr);
    const Engine::Rect canvas = manager->tokenSpawner->DrawnArea();
    ASSERT_GT(canvas.width, 0) << "the spawner draws in a canvas";
    struct Case {
        bool yours;
        bool lastColumn;  // of the side's columns
        int value;
    };
    const Case cases[] = {{true, false, 10},  {true, false, 5},  {true, false, 3}, {true, true, 10},
                          {false, false, 10}, {false, true, 10}, {false, true, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.yours ? "yours" : "theirs") +
                     (c.lastColumn ? ", last column, " : ", first column, ") + std::to_string(c.value));
        // The argument is the number of columns to choose from, so count - 1 is the side's last.
        // It must be set before Place, which is where the columns are drawn.
        Field().drawIndex = [last = c.lastColumn](int count) { return last ? count - 1 : 0; };
        Place({Entry{"tokens", c.value, c.yours}, Entry{"tokens", 1, !c.yours}});
        Engine::Ref<Asteroid> mined = Field().GetAsteroidAtRow(0);
        ASSERT_TRUE(mined);
        const float x = mined->GetGameObject().GetTransform().Position().x;
        SetResolved(*manager, 0, 0, 3, 3, 0, 0, AsteroidManager::Entries::Empty(), 0, 1);
        auto resolution = manager->OnResolveRound();
        int sampled = 0;
        // Keeps the first violation only, so the failure message names where a token first left
        // the canvas.
        std::string outside;
        // Game time of the first frame after a token was seen, or -1 until then.
        double firstSeen = -1;
        host.RunUntil(
            [&] {
                if (sampled > 0 && firstSeen < 0) firstSeen = Engine::Time::GameTime();
                // The window is one frame long and starts half a second into the fan-out, so about
                // one picture is saved per case, and only if the environment variable names a
                // directory.
                if (firstSeen >= 0 && Engine::Time::GameTime() - firstSeen >= 0.5 &&
                    Engine::Time::GameTime() - firstSeen < 0.5 + Engine::Time::DeltaTime())
                    if (const char* dir = std::getenv("QUORVEL_TEST_PNG_DIR"))
                        Engine::Screenshot::Save(
                            std::string(dir) + "/asteroid-fanout-" + (c.yours ? "yours-" : "theirs-") +
                            (c.lastColumn ? "last-" : "first-") + std::to_string(c.value) + ".png");
                for (auto* token : manager->tokenSpawner->UsedTokens()) {
                    // A token can count as used before it is shown. One that isn't active is not
                    // on the screen, so its position doesn't matter.
                    if (!token->ActiveInHierarchy()) continue;
                    // Counts tokens per frame, not different tokens; it serves to show that
                    // something was looked at.
                    ++sampled;
                    const Engine::Rect r = token->GetTransformAs<Engine::RectTransform>()->WorldRect();
                    // Half a unit of overhang is allowed on each edge for rounding.
                    if (outside.empty() &&
                        (r.XMin() < canvas.XMin() - 0.5f || r.XMax() > canvas.XMax() + 0.5f ||
                         r.YMin() < canvas.YMin() - 0.5f || r.YMax() > canvas.YMax() + 0.5f))
                        outside = "a token at x " + std::to_string(r.XMin()) + ".." +
                                  std::to_string(r.XMax()) + " (the asteroid at " + std::to_string(x) +
                                  ", the canvas " + std::to_string(canvas.XMin()) + ".." +
                                  std::to_string(canvas.XMax()) + ")";
                }
                return resolution.IsCompleted();
            },
            30);
        // Without this a resolution that showed no tokens would pass the check below.
        EXPECT_GT(sampled, 0) << "tokens fanned out";
        EXPECT_EQ(outside, "");
    }
}

TEST_F(AsteroidBoardFixture, ABoostThatIsNoSpriteIndexShowsTheHiddenSelection) {
    ASSERT_NE(manager, nullptr);
    auto& icon = *manager->playerPanel->opponentSelectedButton;
    // One below the range, the first index past the three sprites, and one far beyond. Each is
    // stored as -1, so Value never returns an index without a sprite.
    for (int value : {-1, 3, 99}) {
        icon.ChangeValue(value, false);
        EXPECT_EQ(icon.icon->GetSprite(), icon.myConfig->OpponentHiddenSelection) << value;
        EXPECT_EQ(icon.Value(), -1);
    }
    // An index in range works again after the refused ones.
    icon.ChangeValue(2, false);
    EXPECT_EQ(icon.icon->GetSprite(), icon.myConfig->OpponentValues[2]);
}

TEST_F(AsteroidBoardFixture, OnlyTheBoostsTheRecordMakesActiveTakeInput) {
    ASSERT_NE(manager, nullptr);
    auto& panel = *manager->playerPanel;
    ASSERT_EQ(panel.buttons.size(), 3u);
    // The list holds the values of the boosts that may be used. Here 0 and 2 are on, which leaves
    // 1 off.
    auto states = panel.SetButtonEnabledStates({0, 2});
    for (int i = 0; i < 3; ++i) {
        auto& b = *panel.buttons[i];
        const bool on = i != 1;
        EXPECT_EQ(b.ButtonValue(), i);
        EXPECT_EQ(b.IsButtonEnabled(), on) << i;
        // Checked while the animations are still running, which is why the task is played only
        // after the loop.
        EXPECT_EQ(b.myAnimController->RunningCount(on ? AnimationTriggers::Activate : AnimationTriggers::Deactivate), 1u) << i;
        EXPECT_EQ(b.myAnimController->GetGameObject().GetComponent<Engine::CanvasGroup>()->Alpha(),
                  on ? 1.0f : Games::AsteroidGame::PlayerPanel::UNAVAILABLE_ALPHA)
            << "a boost the fuel does not allow is dimmed";
    }
    Play(states);
    // No value and a value no button has both give null, so callers must check the result before
    // using it.
    EXPECT_EQ(panel.GetButton(std::nullopt), nullptr);
    EXPECT_EQ(panel.GetButton(7), nullptr);
    EXPECT_EQ(panel.GetButton(2), panel.buttons[2].Get());
}
