// The magnet game's board pieces on the virtual clock: the fill heights of a
// charge, the charge buttons a round enables, the locked look, the prize
// drop's timing and the token pool's bounds, and the round's banner and
// subtitle for each result.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Templates.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Feldcrank/Game/MagnetApparatus.h"
#include "src/Games/Feldcrank/Game/MagnetGameArt.h"
#include "src/Games/Feldcrank/Game/MagnetGameManager.h"
#include "src/Games/Feldcrank/Game/PrizeSpawner.h"
#include "src/Shared/Utils/QuorvelException.h"
#include "tests/src/Games/Scene/SceneTestSupport.h"

using namespace Quorvel::Games::MagnetGame;
using SceneTests::SceneTest;

namespace {

// Builds the magnet game's pieces from templates under one board object and steps a virtual clock
// to watch them, without starting a match. The art is registered in the constructor because the
// templates are looked up by key afterwards. An apparatus is handed out before Init, so a test can
// still change its settings, while a spawner comes already initialised. Animations are started
// first and then advanced with Seconds or Frames, which lets a test look at the state halfway.
// Fill heights and round texts need no scene and are checked from tables.
class MagnetBoardTest : public SceneTest {
protected:
    MagnetBoardTest() {
        MagnetGameArt::Register();
        root = Engine::GameObject::Create<Engine::RectTransform>("Board");
        root->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
    }
    ~MagnetBoardTest() override { Engine::GameObject::DestroyImmediate(root); }

    MagnetApparatus* Magnet(const std::string& key = "Magnet/PlayerApparatus") {
        auto* go = Engine::Templates::Instantiate(key, root);
        return go->GetComponent<MagnetApparatus>();
    }
    PrizeSpawner* Spawner() {
        auto* spawner =
            Engine::Templates::Instantiate("Magnet/TokenSpawner", root)->GetComponent<PrizeSpawner>();
        spawner->Init();
        return spawner;
    }
    // Keeps the panel's order, so comparing the result checks the buttons' sequence as well as
    // their values.
    static std::vector<int> Values(const MagnetApparatus& m) {
        std::vector<int> out;
        for (auto& b : m.buttons) out.push_back(b->ButtonValue());
        return out;
    }

    Engine::GameObject* root;
};

}  // namespace

// The proportional height is truncated, and a result of 0 gives way to two percent of the maximum,
// truncated in turn. For 60 at 1 of 100 that is 0.6, then 0, then 1.2, then 1.
TEST(MagnetCharge, FillsInProportionToTheChargeWithATwoPercentFloor) {
    struct Row {
        float maxHeight;
        int charge, buttons;
        float height;
    } rows[] = {
        {140, 3, 7, 60}, {140, 7, 7, 140}, {300, 1, 7, 42},  // 42.86 rounded down
        {140, 1, 7, 20}, {100, 0, 7, 2},                     // nothing fills to 2 %
        {60, 1, 100, 1},                                     // 0.6 rounds to 0: 2 % of 60, truncated
        {40, 0, 7, 0},                                       // 2 % of 40 truncates to 0
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.charge << " of " << r.buttons << " at " << r.maxHeight);
        // Exact comparison of floats works here because the heights are whole numbers.
        EXPECT_EQ(MagnetApparatus::ChargeHeight(r.maxHeight, r.charge, r.buttons), r.height);
    }
}

TEST_F(MagnetBoardTest, AMagnetFillsItsMaskOverTheChargeTimeAndEmptiesAgain) {
    auto* magnet = Magnet();
    magnet->Init(nullptr);
    ASSERT_EQ(magnet->maxMaskHeight, MagnetGameArt::MASK_HEIGHT);
    EXPECT_EQ(magnet->MaskHeight(), 0) << "empty until charged";
    bool charged = false;
    magnet->ChargeMagnet(3)->Then([&] { charged = true; });
    // Halfway through, the height must lie strictly between empty and full, which a mask that
    // jumped to its end would fail.
    Seconds(magnet->timeToChargeTick / 2);
    EXPECT_GT(magnet->MaskHeight(), 0);
    const float full = MagnetApparatus::ChargeHeight(MagnetGameArt::MASK_HEIGHT, 3, 7);
    EXPECT_EQ(full, 64) << "3 of 7 of 150, rounded down";
    EXPECT_LT(magnet->MaskHeight(), full);
    // The extra 0.05 seconds carries the clock past the end of the animation, so its last step has
    // surely run.
    Seconds(magnet->timeToChargeTick / 2 + 0.05);
    EXPECT_TRUE(charged);
    EXPECT_FLOAT_EQ(magnet->MaskHeight(), full);
    magnet->UnchargeMagnet();
    Seconds(magnet->unchargeTime + 0.05);
    EXPECT_EQ(magnet->MaskHeight(), 0);
}

TEST_F(MagnetBoardTest, ButtonsAreTheChargesEvenlySpacedAndAMagnetNeedsTwo) {
    auto* magnet = Magnet();
    magnet->Init(nullptr);
    EXPECT_EQ(Values(*magnet), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    const float first = magnet->buttons.front()->GetTransform().Position().x;
    // The spacing is measured from the first two buttons and then required of all seven. The last
    // one, six steps from the first, must also meet the end marker.
    const float step = magnet->buttons[1]->GetTransform().Position().x - first;
    EXPECT_GT(step, 0);
    for (std::size_t i = 0; i < magnet->buttons.size(); ++i) {
        const auto at = magnet->buttons[i]->GetTransform().Position();
        EXPECT_NEAR(at.x, first + step * static_cast<float>(i), 1e-3f) << i;
        EXPECT_NEAR(at.y, magnet->beginButtonPos->Position().y, 1e-3f) << i;
    }
    EXPECT_NEAR(magnet->buttons.back()->GetTransform().Position().x, magnet->endButtonPos->Position().x,
                1e-3f);
    // The argument is a charge and not an index: charge 4 sits at index 3. Values outside 1 to 7
    // give null.
    EXPECT_EQ(magnet->GetButton(4), magnet->buttons[3].Get());
    EXPECT_EQ(magnet->GetButton(8), nullptr);
    EXPECT_EQ(magnet->GetButton(0), nullptr);

    for (int count : {1, 0, -3}) {
        auto* small = Magnet("Magnet/OpponentApparatus");
        // Set before Init, which builds the buttons from it. Spacing needs one gap fewer than
        // there are buttons, so a count of 1 leaves none.
        small->numberOfButtons = count;
        try {
            small->Init(nullptr);
            // Reached only when Init did not throw.
            ADD_FAILURE() << count << " buttons were accepted";
        } catch (const Quorvel::Common::QuorvelException& e) {
            EXPECT_NE(std::string(e.what()).find("at least two charge buttons"), std::string::npos)
                << e.what();
        }
        // The count must be refused before any button is made, so a failed Init leaves the list
        // empty.
        EXPECT_TRUE(small->buttons.empty());
    }
}

TEST_F(MagnetBoardTest, WonTokensLandInsideTheMagnetsArea) {
    auto* magnet = Magnet();
    magnet->Init(nullptr);
    Engine::Vector3 corners[4];
    magnet->spawnArea->GetWorldCorners(corners);
    const auto points = magnet->ChoosePointsOnMagnet(40);
    ASSERT_EQ(points.size(), 40u);
    for (const auto& p : points) {
        // Corner 0 holds the lowest x and y and corner 2 the highest, so these two are enough to
        // bound the area.
        EXPECT_GE(p.x, corners[0].x);
        EXPECT_LE(p.x, corners[2].x);
        EXPECT_GE(p.y, corners[0].y);
        EXPECT_LE(p.y, corners[2].y);
        EXPECT_EQ(p.z, 0);
    }
    EXPECT_TRUE(magnet->ChoosePointsOnMagnet(0).empty());
    EXPECT_TRUE(magnet->ChoosePointsOnMagnet(-1).empty()) << "a reconnect's -1 prize lands nowhere";
}

TEST_F(MagnetBoardTest, ChangingButtonStatesPlaysOnlyTheButtonsThatChange) {
    auto* magnet = Magnet();
    magnet->Init(nullptr);
    auto enabled = [&] {
        std::vector<int> on;
        for (auto& b : magnet->buttons)
            if (b->IsButtonEnabled()) on.push_back(b->ButtonValue());
        return on;
    };
    // The list is the full set of charges to leave on, not a change to apply. The result holds one
    // entry for each button whose state differs from it.
    EXPECT_TRUE(magnet->ChangeButtonStates({1, 2, 3, 4, 5, 6, 7}).empty()) << "all are on already";
    EXPECT_EQ(magnet->ChangeButtonStates({1, 2, 4, 5, 6, 7}).size(), 1u) << "only charge 3 goes off";
    EXPECT_EQ(enabled(), (std::vector<int>{1, 2, 4, 5, 6, 7}));
    EXPECT_TRUE(magnet->ChangeButtonStates({1, 2, 4, 5, 6, 7}).empty()) << "nothing changes";
    EXPECT_EQ(magnet->ChangeButtonStates({3, 4}).size(), 6u) << "3 comes back, 1, 2, 5, 6, 7 go";
    EXPECT_EQ(enabled(), (std::vector<int>{3, 4}));
    EXPECT_EQ(magnet->ChangeButtonStates({}).size(), 2u);
    EXPECT_TRUE(enabled().empty());
    // All seven are off already, yet each still yields an entry, unlike ChangeButtonStates, which
    // passes over buttons that need no change.
    EXPECT_EQ(magnet->DisableAllButtons().size(), 7u) << "every button plays its disable";
    Seconds(0.5);
}

TEST_F(MagnetBoardTest, TheLockedLookPlaysOnceUntilTheMagnetEmpties) {
    auto* magnet = Magnet();
    magnet->Init(nullptr);
    Frames(2);
    bool first = false, again = false, third = false;
    magnet->ChoiceLocked()->Then([&] { first = true; });
    // This call does not wait for the animation the first one started, so its callback can run
    // while the first is still pending.
    magnet->ChoiceLocked()->Then([&] { again = true; });
    Frames(1);
    EXPECT_TRUE(again) << "the second call returns at once";
    EXPECT_FALSE(first);
    Seconds(0.4);
    EXPECT_TRUE(first) << "the animation ran to its end";
    magnet->UnchargeMagnet();
    // The flag is cleared by the call itself, before the clock moves, so the look can be asked for
    // again at once.
    EXPECT_FALSE(magnet->hasChoiceLocked);
    magnet->ChoiceLocked()->Then([&] { third = true; });
    Frames(1);
    EXPECT_FALSE(third) << "after emptying it plays again";
    Seconds(0.4);
    EXPECT_TRUE(third);
}

TEST_F(MagnetBoardTest, ADropStaggersTheTokensAndEachLandsSevenTenthsOfASecondAfterItsWait) {
    auto* spawner = Spawner();
    const float base = spawner->startPrizePosition->Position().y;
    const float gap = spawner->distanceBetweenTokens;
    // The third token rests two gaps above the base. A spawn point below that would have it rise,
    // and the landing times would not describe a fall.
    ASSERT_GT(spawner->spawnPosition->Position().y, base + 2 * gap) << "tokens fall onto the stack";
    bool done = false;
    spawner->DropPrizeTokens(3)->Then([&] { done = true; });
    auto tokens = spawner->TokensInPlay();
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(spawner->FreeCount(), 2);
    // -1 marks a token that has not landed. The loop stores only the first frame on which a token
    // is within a thousandth of its slot.
    std::vector<double> landed(3, -1);
    const double start = Engine::Time::GameTime();
    while (Engine::Time::GameTime() - start < 1.5) {
        Frames(1);
        for (std::size_t i = 0; i < 3; ++i) {
            const float target = base + gap * static_cast<float>(i);
            if (landed[i] < 0 && std::abs(tokens[i]->GetTransform().Position().y - target) < 1e-3f)
                landed[i] = Engine::Time::GameTime() - start;
        }
    }
    EXPECT_TRUE(done);
    const double frame = 1.0 / 64;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The waits are 0, 0.1 and 0.2 seconds, so landings are due at 0.7, 0.8 and 0.9. Two
        // frames of 1/64 second allow for the clock's steps.
        EXPECT_NEAR(landed[i], 0.1 * static_cast<double>(i) + 0.7, 2 * frame);
        EXPECT_EQ(tokens[i]->GetColor().a, spawner->originalColor.a);
        EXPECT_NEAR(tokens[i]->GetTransform().Position().x, spawner->spawnPosition->Position().x, 1e-3f);
    }
    EXPECT_NEAR(spawner->GetTopPosition().y, base + 2 * gap, 1e-3f);

    spawner->ResetTokens();
    spawner->ResetTokens();  // with nothing in play: no change
    // Everything dropped must be free again. The drop of four below depends on it, since only two
    // tokens were free while three lay in play.
    EXPECT_EQ(spawner->FreeCount(), spawner->PoolSize());
    bool none = false;
    spawner->DropPrizeTokens(0)->Then([&] { none = true; });
    Frames(1);
    EXPECT_TRUE(none) << "a drop of nothing ends at once";
    // With no token in play there is no stack to measure, and the height reads 0 instead of the
    // base position.
    EXPECT_EQ(spawner->GetTopPosition().y, 0);
    spawner->DropPrizeTokens(4);
    EXPECT_EQ(spawner->InPlayCount(), 4);
    EXPECT_EQ(spawner->PoolSize(), MagnetGameArt::TOKEN_POOL) << "the same pool, not grown";
    Seconds(1.2);
}

TEST_F(MagnetBoardTest, APrizeLargerThanThePoolShowsThePoolAndANegativeOneShowsNothing) {
    auto* spawner = Spawner();
    spawner->DropPrizeTokens(8);
    // The pool holds five, as the three in play and two free of the drop test show, so a prize of
    // eight puts out five and leaves none free.
    EXPECT_EQ(spawner->InPlayCount(), MagnetGameArt::TOKEN_POOL);
    EXPECT_EQ(spawner->FreeCount(), 0);
    EXPECT_EQ(spawner->PrizeAmount, 8) << "the prize keeps its true number";
    Seconds(1.5);
    spawner->Reconnect(200);
    // Reconnect takes over from the drop without a reset in between, and its stack is read before
    // the clock moves, so the tokens are placed at once and not dropped.
    EXPECT_EQ(spawner->InPlayCount(), MagnetGameArt::TOKEN_POOL);
    EXPECT_EQ(spawner->PrizeAmount, 200);
    const float base = spawner->startPrizePosition->Position().y;
    EXPECT_NEAR(spawner->GetTopPosition().y,
                base + spawner->distanceBetweenTokens * (MagnetGameArt::TOKEN_POOL - 1), 1e-3f);
    // A flight with fewer points than tokens moves those it has points for.
    const auto tokens = spawner->TokensInPlay();
    const auto before = tokens[1]->GetTransform().Position();
    // One point for five tokens: the first flies to x 10 and the second must stay where it was.
    spawner->MoveTokensToMagnet({{10, 20, 0}});
    Seconds(spawner->timeToMoveOffScreen + 0.05);
    EXPECT_NEAR(tokens[0]->GetTransform().Position().x, 10, 1e-3f);
    EXPECT_NEAR(tokens[1]->GetTransform().Position().x, before.x, 1e-3f);
    // A negative prize also clears what was in play, so all the tokens return to the pool.
    spawner->Reconnect(-1);
    EXPECT_EQ(spawner->InPlayCount(), 0);
    EXPECT_EQ(spawner->FreeCount(), MagnetGameArt::TOKEN_POOL);
    EXPECT_EQ(spawner->GetTopPosition().y, 0);
}

// A tie decides the banner before the win flag is looked at, so a tie marked as won still reads
// "TIE ROUND". The subtitle depends on who submitted: a missing side replaces even the tie's "No
// coins".
TEST(MagnetRevealTexts, EachResultHasItsBannerAndTheMissingSideOverridesTheSubtitle) {
    struct Row {
        bool tie, won, playerIn, opponentIn;
        const char* centre;
        const char* subtitle;
    } rows[] = {
        {false, true, true, true, "NICE!", ""},
        {false, false, true, true, "OH NO...", ""},
        {true, false, true, true, "TIE ROUND", "No coins"},
        {true, true, true, true, "TIE ROUND", "No coins"},  // a tie wins nobody the prize
        {false, true, true, false, "NICE!", "Your opponent didn't submit a charge"},
        {false, false, false, true, "OH NO...", "You didn't submit a charge"},
        {true, false, false, false, "TIE ROUND", "Nobody submitted a charge"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.centre << " / " << r.subtitle);
        const auto texts = MagnetGameManager::TextsFor(r.tie, r.won, r.playerIn, r.opponentIn);
        EXPECT_EQ(texts.centre, r.centre);
        EXPECT_EQ(texts.subtitle, r.subtitle);
    }
}
