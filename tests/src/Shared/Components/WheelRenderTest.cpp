// Draws the prize wheel and the reveal ring through their views, headless,
// checks the pixels that show where each came to rest, and writes each frame
// to a PNG in the temporary folder for a look by eye.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Reveal/RevealRingView.h"
#include "src/Shared/Components/Shapes/ShapeGraphic.h"
#include "src/Shared/Components/Wheels/PrizeWheelView.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"

using namespace Quorvel::Common::Components;
using ComponentsTests::ComponentsTest;
using ComponentsTests::SentRequest;

namespace {

struct RenderTest : ComponentsTest {
    Engine::GameObject* canvas = nullptr;
    RenderTest() {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
    }
    ~RenderTest() override {
        if (canvas && canvas->IsAlive()) Engine::GameObject::DestroyImmediate(canvas);
        Engine::Renderer::Shutdown();
    }
    void Save(const char* name) {
        Engine::Canvas::ForceUpdateCanvases();
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        EXPECT_TRUE(Engine::Renderer::SavePng(path));
        std::cout << "frame: " << path << "\n";
    }
    // The pixel `fraction` of the way from the centre of `rt` to its edge,
    // `degrees` clockwise from the top.
    static Engine::Color32 PixelOn(const Engine::RectTransform& rt, float degrees, float fraction) {
        const auto r = rt.WorldRect();
        const float rad = degrees * Engine::Mathf::Deg2Rad;
        const float x = r.x + r.width / 2 + fraction * r.width / 2 * std::sin(rad);
        const float y = r.y + r.height / 2 + fraction * r.height / 2 * std::cos(rad);
        return Engine::Renderer::ReadPixel(static_cast<int>(x), 960 - static_cast<int>(y));
    }
    static bool Same(Engine::Color32 pixel, Engine::Color c) {
        const auto want = Engine::Color32::From(c);
        return pixel.r == want.r && pixel.g == want.g && pixel.b == want.b;
    }
    static std::shared_ptr<Quorvel::Common::Networking::InventoryItem> SpinItem() {
        Quorvel::Common::Networking::NWItemDefinition def{};
        def.ResetState();
        def.ItemType = "BasicSpin";
        auto item = std::make_shared<Quorvel::Common::Networking::InventoryItem>(def);
        auto held = std::make_shared<Quorvel::Common::Networking::NWItem>();
        held->ResetState();
        held->Quantity = 1;
        item->UpdateUserItem(held);
        return item;
    }
};

}  // namespace

TEST_F(RenderTest, TheLandedWheelShowsItsPrizeUnderThePointer) {
    Quorvel::Common::Networking::NWUser user{};
    user.ResetState();
    Quorvel::Common::StateData::SetLastUser(user);
    auto* view = PrizeWheelView::Create(canvas, api, 900);
    // One colour per slice, so the colour under the pointer names the slice.
    view->slicePalette = {
        Engine::Color::FromRgba32(230, 60, 60),  Engine::Color::FromRgba32(60, 160, 230),
        Engine::Color::FromRgba32(60, 200, 90),  Engine::Color::FromRgba32(240, 160, 30),
        Engine::Color::FromRgba32(150, 80, 220), Engine::Color::FromRgba32(250, 220, 40),
        Engine::Color::FromRgba32(30, 190, 190), Engine::Color::FromRgba32(220, 90, 170),
    };
    auto& wheel = view->Wheel();
    wheel.GetItem = [] { return SpinItem(); };
    wheel.PickIndex = [](int) { return 0; };
    api->answer = [](const SentRequest&) {
        return std::string(R"({"data":{"account":50,"awardedTokens":50}})");
    };
    wheel.SetSlices({5, 10, 5, 20, 5, 50, 5, 100});
    Frames(2);
    ASSERT_EQ(view->DrawnSlices(), 8);
    // Read against the wheel's own rectangle: the turning part's bounds grow
    // as it turns.
    auto& spinning = *view->GetGameObject().GetTransformAs<Engine::RectTransform>();
    // At rest slice 0 is under the pointer.
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(Same(PixelOn(spinning, 0, 0.8f), view->slicePalette[0]));

    wheel.Spin();
    Seconds(wheel.spinTime + 1);
    ASSERT_EQ(wheel.LandedIndex(), 5);
    EXPECT_EQ(view->StartButton().Label(), "50");
    Save("quorvel_prize_wheel.png");
    EXPECT_TRUE(Same(PixelOn(spinning, 0, 0.8f), view->slicePalette[5]))
        << "the 50 slice is under the pointer";
    // Half a slice to either side are its neighbours.
    EXPECT_TRUE(Same(PixelOn(spinning, 45, 0.8f), view->slicePalette[6]));
    EXPECT_TRUE(Same(PixelOn(spinning, -45, 0.8f), view->slicePalette[4]));
}

TEST_F(RenderTest, TheRingsSweepEndsOverTheChosenGame) {
    auto* view = RevealRingView::Create(canvas, 800);
    view->Ring().DrawLoops = [](int, int) { return 2; };
    view->Init({"AsteroidGame", "MagnetGame", "OmbritGame"});
    ASSERT_EQ(view->DrawnIcons(), 6);
    bool done = false;
    view->RevealSelection(
        2, [&] { done = true; }, false);
    Seconds(view->Ring().spinDuration + 0.05);
    Save("quorvel_reveal_ring.png");
    const auto* ring = view->GetGameObject().GetTransformAs<Engine::RectTransform>();
    // The bright arc (already fading with the final selection) sits beside
    // option 2, 120 degrees clockwise from the top, and not beside option 0.
    auto bright = [](Engine::Color32 p) { return p.r > 150 && p.g > 120 && p.b < 90; };
    EXPECT_TRUE(bright(PixelOn(*ring, 120, 1.06f)));
    EXPECT_FALSE(bright(PixelOn(*ring, 0, 1.06f)));
    EXPECT_EQ(view->CentreLabel().GetText(), "OmbritGame");
    EXPECT_EQ(view->CounterText().GetText(), "3/6 GAMES UNLOCKED");
    EXPECT_TRUE(view->Burst().GetGameObject().ActiveSelf());
    Seconds(1.4);
    EXPECT_TRUE(done);
    EXPECT_FALSE(view->Burst().GetGameObject().ActiveSelf()) << "the burst ends with the reveal";
    EXPECT_FLOAT_EQ(view->CircleGroup().Alpha(), 0);
}
