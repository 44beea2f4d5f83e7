// The token patterns for every count, and the spawner's pool: fan-out,
// flight to the HUD, reset, and a fan-out asking for more than is free.

#include <gtest/gtest.h>

#include "engine/scene/Templates.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Scene/GameUtils.h"
#include "src/Games/Scene/TokenSpawner.h"
#include "tests/src/Games/Scene/SceneTestSupport.h"

using namespace Quorvel::Games::Common;
using SceneTests::SceneTest;
using V = Engine::Vector3;

namespace {

// Checks the pattern function on its own, then a spawner whose four tokens come from a small
// template the fixture registers. A fan-out moves tokens from free to used at once, before any
// time passes, and a reset makes them free again. Spread and flight each take half a second of
// virtual time, so the tests wait 0.6 s before they read positions or expect a continuation to
// have run. Point lists go through one helper, which stops at a size mismatch before indexing and
// wants a z of exactly zero.
void ExpectPoints(const std::vector<V>& got, const std::vector<V>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << "point " << i;
        EXPECT_EQ(got[i].z, 0) << "point " << i;
    }
}

}  // namespace

TEST(SpawnLayouts, EachCountHasItsPatternScaledByTheAreaAroundTheCentre) {
    // Centre (10, 20, 5), area 2 wide and 1 high: a point (a, b) lands at
    // (10 + 2a, 20 + b, 0).
    const V c{10, 20, 5}, area{2, 1, 0};
    auto at = [&](float a, float b) { return V{c.x + a * area.x, c.y + b * area.y, 0}; };
    const std::vector<V> five = {at(-0.5f, -0.15f), at(0, -0.5f), at(0.5f, -0.15f), at(0.3f, 0.45f),
                                 at(-0.3f, 0.45f)};
    struct Row {
        int count;
        std::vector<V> points;
    } rows[] = {
        {1, {at(0, 0.2f)}},
        {2, {at(-0.35f, 0), at(0.35f, 0)}},
        {3, {at(-0.35f, 0.3f), at(0, -0.3f), at(0.35f, 0.3f)}},
        {4, {at(-0.35f, -0.4f), at(-0.35f, 0.4f), at(0.35f, -0.4f), at(0.35f, 0.4f)}},
        {5, five},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.count);
        ExpectPoints(GameUtils::ConstructSpawnPositions(r.count, c, area), r.points);
    }
    // From six to ten the pattern of five is repeated: with a count of 7, points 5 and 6 fall
    // exactly on points 0 and 1.
    for (int count = 6; count <= 10; ++count) {
        SCOPED_TRACE(count);
        std::vector<V> want;
        for (int i = 0; i < count; ++i) want.push_back(five[static_cast<std::size_t>(i % 5)]);
        ExpectPoints(GameUtils::ConstructSpawnPositions(count, c, area), want);
    }
    // The same pattern in plain numbers: x is 0.35 * 2 = 0.7 to each side, and y stays 0.3 as the
    // area is 1 high.
    ExpectPoints(GameUtils::ConstructSpawnPositions(3, {0, 0, 0}, {2, 1, 0}),
                 {{-0.7f, 0.3f, 0}, {0, -0.3f, 0}, {0.7f, 0.3f, 0}});
    ExpectPoints(GameUtils::ConstructSpawnPositions(0, c, area), {});
    // Above ten there is no pattern. The list still has the length asked for, but its points are
    // the world origin, not the centre passed in. A negative count gives an empty list, as zero
    // does.
    ExpectPoints(GameUtils::ConstructSpawnPositions(12, c, area), std::vector<V>(12, V{0, 0, 0}));
    ExpectPoints(GameUtils::ConstructSpawnPositions(-4, c, area), {});
}

namespace {

class SpawnerTest : public SceneTest {
protected:
    SpawnerTest() {
        Engine::Templates::Register("TestToken", [](Engine::GameObject* parent) {
            auto* token = Engine::GameObject::Create("Token", parent);
            // A scale other than 1 lets the reset test tell the template's own scale from a plain
            // default.
            token->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
            return token;
        });
        root = Engine::GameObject::Create<Engine::RectTransform>("Spawner");
        auto* area = Engine::GameObject::Create<Engine::RectTransform>("Area", root);
        area->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({200, 100});
        spawner = root->AddComponent<TokenSpawner>();
        // The settings must be in place before Init, which builds the pool from them: the first
        // test finds four free tokens and a 200 by 100 area with no frame in between.
        spawner->particleTemplate = "TestToken";
        spawner->spawnRect = area->GetTransformAs<Engine::RectTransform>();
        spawner->numberOfParticles = 4;
        spawner->timeForSpread = 0.5f;
        spawner->timeForMovetoHud = 0.5f;
        spawner->Init();
    }
    // The template registry is global, so the name is given back for the next test's constructor
    // to register again.
    ~SpawnerTest() override {
        Engine::GameObject::DestroyImmediate(root);
        Engine::Templates::Unregister("TestToken");
    }
    Engine::GameObject* root;
    TokenSpawner* spawner;
};

}  // namespace

TEST_F(SpawnerTest, TokensSpreadIntoThePatternFlyToTheHudAndComeBackOnReset) {
    EXPECT_EQ(spawner->FreeCount(), 4);
    EXPECT_NEAR(spawner->spawnAreaDimensions.x, 200, 1e-3f);
    EXPECT_NEAR(spawner->spawnAreaDimensions.y, 100, 1e-3f);
    bool spread = false;
    spawner->FanOutTokens(3, {50, 60, 0})->Then([&] { spread = true; });
    EXPECT_EQ(spawner->FreeCount(), 1);
    Seconds(0.6);
    ASSERT_TRUE(spread);
    auto used = spawner->UsedTokens();
    ASSERT_EQ(used.size(), 3u);
    // The area is 200 by 100, so the pattern of three is 0.35 * 200 = 70 to each side and 0.3 *
    // 100 = 30 up or down from (50, 60): (-20, 90), (50, 30) and (120, 90).
    ExpectPoints({used[0]->GetTransform().Position(), used[1]->GetTransform().Position(),
                  used[2]->GetTransform().Position()},
                 {{50 - 70, 60 + 30, 0}, {50, 60 - 30, 0}, {50 + 70, 60 + 30, 0}});
    for (auto* t : used) EXPECT_TRUE(t->ActiveSelf());
    bool landed = false;
    spawner->MoveTokensToHud({-300, 400, 0})->Then([&] { landed = true; });
    Seconds(0.6);
    ASSERT_TRUE(landed);
    for (auto* t : used) {
        EXPECT_NEAR(t->GetTransform().Position().x, -300, 1e-3f);
        // Tokens shrink to nothing on the way, so a reset has to restore the scale as well as hide
        // them.
        EXPECT_EQ(t->GetTransform().LocalScale().x, 0);
    }
    spawner->ResetTokens();
    EXPECT_EQ(spawner->FreeCount(), 4);
    EXPECT_EQ(spawner->UsedCount(), 0);
    for (auto* t : spawner->AllTokens()) {
        EXPECT_FALSE(t->ActiveSelf());
        EXPECT_FLOAT_EQ(t->GetTransform().LocalScale().x, 0.5f) << "the template's scale";
    }
}

TEST_F(SpawnerTest, AskingForMoreThanAreFreeShowsOnlyTheFreeOnes) {
    spawner->FanOutTokens(3, {0, 0, 0});
    spawner->FanOutTokens(3, {0, 0, 0});  // only one is free
    EXPECT_EQ(spawner->FreeCount(), 0);
    EXPECT_EQ(spawner->UsedCount(), 4);
    // With nothing free a request adds no token and leaves those in use alone.
    spawner->FanOutTokens(10, {0, 0, 0});
    EXPECT_EQ(spawner->UsedCount(), 4);
    Seconds(0.6);
    spawner->ResetTokens();
    EXPECT_EQ(spawner->FreeCount(), 4);
    bool spread = false;
    // Asking for the whole pool needs each of the four tokens back, including those from the
    // cut-short fan-out.
    spawner->FanOutTokens(4, {0, 0, 0})->Then([&] { spread = true; });
    Seconds(0.6);
    EXPECT_TRUE(spread) << "a reset pool serves a new fan-out";
}

// With no flight to wait for, the continuation must still run, within a frame instead of the half
// second a flight takes. A caller chained on it would otherwise wait for ever.
TEST_F(SpawnerTest, NoTokensInUseFlyAtOnce) {
    bool landed = false;
    spawner->MoveTokensToHud({0, 0, 0})->Then([&] { landed = true; });
    Frames(1);
    EXPECT_TRUE(landed);
}
