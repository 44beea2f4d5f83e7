// A tab screen with all three bars, rendered headless to a PNG (the path in
// QUORVEL_BARS_PNG, else a file in the temporary folder) for a look by eye;
// the pixels that matter are checked here.

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/render/Renderer.h"
#include "tests/src/Shared/Views/Bars/BarsFixture.h"

namespace BarsTest {
namespace {

class BarsRenderTest : public BarsFixture {
protected:
    // The pixel at `fx` of the object's width from its left, halfway up.
    Engine::Color32 PixelAt(Engine::GameObject& go, float fx = 0.5f) {
        auto r = go.GetTransformAs<Engine::RectTransform>()->WorldRect();
        auto centre = r.Center();
        return Engine::Renderer::ReadPixel(static_cast<int>(r.x + r.width * fx),
                                           960 - static_cast<int>(centre.y));
    }
};

TEST_F(BarsRenderTest, AScreenWithTheTopBottomAndSuggestedActionBars) {
    auto user = User("ann");
    user.Account = 123456;
    user.SecondaryAccount = 42;
    user.Rank = 7;
    user.Xp = 60;
    user.CurrentRankXp = 0;
    user.NextRankXp = 100;
    user.SuggestedActions = {};
    user.SuggestedActions.Add(Action("FriendInvite", "Invite a friend", "Both of you get a spin"));
    user.SuggestedActions.Add(
        Action("MegaSpinAvailable", "Mega spin ready", "{0} spins waiting", {{"quantity", "2"}}));
    StateData::SetLastUser(user);
    ShowTab("HomeScreen");
    bars.bottomBar->GetBarButtonBadge("TowerScreen")->Set(3);
    Frames(4);
    Engine::Canvas::ForceUpdateCanvases();
    Frames(1);

    const char* env = std::getenv("QUORVEL_BARS_PNG");
    const std::string path =
        env ? env : (std::filesystem::temp_directory_path() / "quorvel_bars.png").string();
    ASSERT_TRUE(Engine::Renderer::SavePng(path));
    std::cout << "bars frame: " << path << "\n";

    ASSERT_TRUE(bars.topBar->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(bars.bottomBar->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(bars.suggestedActionBar->GetGameObject().ActiveInHierarchy());
    // The highlighted tab in its green, another tab in its blue.
    auto home = PixelAt(bars.bottomBar->GetBarButton("HomeScreen")->GetGameObject());
    EXPECT_GT(home.g, 200);
    EXPECT_LT(home.r, 60);
    auto tower = PixelAt(bars.bottomBar->GetBarButton("TowerScreen")->GetGameObject());
    EXPECT_GT(tower.b, 200);
    // Its fill beside the count, which is drawn over its centre.
    auto badge = PixelAt(*bars.bottomBar->GetBarButton("TowerScreen")->Badge()->bubble, 0.15f);
    EXPECT_GT(badge.r, 200);
    EXPECT_LT(badge.b, 100);
    // The first card lies above the bottom bar and shows its background.
    auto* card = bars.suggestedActionBar->CardFor(SuggestedActionType::FriendInvite);
    ASSERT_NE(card, nullptr);
    const auto cardRect = card->GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect();
    const auto barRect = bars.bottomBar->GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect();
    EXPECT_GE(cardRect.y, barRect.y + barRect.height);
    EXPECT_EQ(bars.topBar->userAccountTokensValue->GetText(), "$1,234.56");
    // The secondary balance stands after its currency's yellow icon.
    EXPECT_EQ(bars.topBar->userSecondaryAccountValue->GetText(), "42");
    auto* icon = bars.topBar->GetGameObject().Find("SecondaryIcon");
    ASSERT_NE(icon, nullptr);
    const auto iconRect = icon->GetTransformAs<Engine::RectTransform>()->WorldRect();
    const auto labelRect = bars.topBar->userSecondaryAccountValue->GetGameObject()
                               .GetTransformAs<Engine::RectTransform>()
                               ->WorldRect();
    EXPECT_LE(iconRect.x + iconRect.width, labelRect.x);
    int yellow = 0;
    for (int x = static_cast<int>(iconRect.x); x < static_cast<int>(iconRect.x + iconRect.width); ++x)
        for (int y = static_cast<int>(iconRect.y); y < static_cast<int>(iconRect.y + iconRect.height); ++y) {
            const auto p = Engine::Renderer::ReadPixel(x, 960 - y);
            yellow += p.r > 200 && p.g > 170 && p.b < 120;
        }
    EXPECT_GT(yellow, static_cast<int>(iconRect.width * iconRect.height) / 10) << "the icon is drawn";
}

}  // namespace
}  // namespace BarsTest
