// Renders the prize wheel after a landing and the reveal ring after a
// sweep to PNG files in the temporary folder, for a look by eye: each slice
// or icon is drawn where the component's state puts it on its circle.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Reveal/RevealerRing.h"
#include "src/Shared/Components/Wheels/AwardTokensSpinner.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"

using namespace Quorvel::Common::Components;
using ComponentsTests::ComponentsTest;
using ComponentsTests::SentRequest;

namespace {

constexpr float kPi = 3.14159265f;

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
    // A box of `size` centred at (x, y) from the canvas centre, with a label.
    void Box(float x, float y, float size, Engine::Color color, const std::string& label = {}) {
        auto* o = Engine::GameObject::Create<Engine::RectTransform>("box", canvas);
        auto* rt = o->GetTransformAs<Engine::RectTransform>();
        rt->SetSizeDelta({size, size});
        rt->SetAnchoredPosition({x, y});
        o->AddComponent<Engine::Image>()->SetColor(color);
        if (label.empty()) return;
        auto* t = Engine::GameObject::Create<Engine::RectTransform>("label", o);
        auto* trt = t->GetTransformAs<Engine::RectTransform>();
        trt->SetSizeDelta({size * 2, size});
        auto* text = t->AddComponent<Engine::Text>();
        text->SetFontSize(40);
        text->SetAlignment(Engine::TextAnchor::MiddleCenter);
        text->SetColor(Engine::Color::FromRgba32(0, 0, 0));
        text->SetText(label);
    }
    std::string Save(const char* name) {
        Frames(1);
        Engine::Canvas::ForceUpdateCanvases();
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        EXPECT_TRUE(Engine::Renderer::SavePng(path));
        std::cout << "frame: " << path << "\n";
        return path;
    }
};

}  // namespace

TEST_F(RenderTest, TheLandedWheelHasItsPrizeUnderThePointer) {
    AwardTokensSpinner wheel{api};
    Quorvel::Common::Networking::NWUser user{};
    user.ResetState();
    Quorvel::Common::StateData::SetLastUser(user);
    wheel.GetItem = [] {
        Quorvel::Common::Networking::NWItemDefinition def{};
        def.ResetState();
        def.ItemType = "BasicSpin";
        auto item = std::make_shared<Quorvel::Common::Networking::InventoryItem>(def);
        auto held = std::make_shared<Quorvel::Common::Networking::NWItem>();
        held->ResetState();
        held->Quantity = 1;
        item->UpdateUserItem(held);
        return item;
    };
    api->answer = [](const SentRequest&) {
        return std::string(R"({"data":{"account":50,"awardedTokens":50}})");
    };
    wheel.SetSlices({5, 10, 5, 20, 5, 50, 5, 100});
    wheel.Spin();
    Seconds(wheel.spinTime + 0.5);
    ASSERT_EQ(wheel.LandedIndex(), 5);
    const int n = static_cast<int>(wheel.Slices().size());
    // Slice i sits i * 360 / n clockwise from the top; the wheel's positive
    // rotation turns it counter-clockwise.
    for (int i = 0; i < n; ++i) {
        const float deg = static_cast<float>(i) * 360.0f / n - wheel.Rotation();
        const float rad = deg * kPi / 180;
        const bool landed = i == wheel.LandedIndex();
        Box(320 * std::sin(rad), 320 * std::cos(rad), 150,
            landed ? Engine::Color::FromRgba32(250, 200, 40) : Engine::Color::FromRgba32(120, 170, 250),
            wheel.Slices()[i].Text());
    }
    Box(0, 470, 40, Engine::Color::FromRgba32(220, 40, 40));  // the pointer
    Box(0, 0, 220, Engine::Color::FromRgba32(220, 104, 228), wheel.StartText());
    Save("quorvel_prize_wheel.png");
    // Right under the pointer (top centre of the circle) is the landed slice.
    auto pixel = Engine::Renderer::ReadPixel(270, 480 - 160 - 30);
    EXPECT_EQ(pixel.r, 250);
    EXPECT_EQ(pixel.g, 200);
}

TEST_F(RenderTest, TheRingEndsOnTheChosenGame) {
    RevealerRing ring;
    ring.DrawLoops = [](int, int) { return 2; };
    ring.Init({"AsteroidGame", "MagnetGame", "OmbritGame"});
    ring.RevealSelection(2, nullptr, false);
    Seconds(ring.spinDuration + 0.1);
    const int n = static_cast<int>(ring.Icons().size());
    for (int i = 0; i < n; ++i) {
        const float rad = static_cast<float>(i) * 360.0f / n * kPi / 180;
        const auto c = ring.Icons()[i].color;
        Box(320 * std::sin(rad), 320 * std::cos(rad), 120 * ring.Icons()[i].scale,
            Engine::Color::FromRgba32(c.r, c.g, c.b, std::max<int>(c.a, 60)), std::to_string(i));
    }
    // The selection ring's marker at its angle (clockwise from the top).
    const float sel = -ring.SelectionRingAngle() * kPi / 180;
    Box(440 * std::sin(sel), 440 * std::cos(sel), 50, Engine::Color::FromRgba32(250, 200, 40));
    Box(0, 0, 200, Engine::Color::FromRgba32(240, 240, 240), ring.Selected());
    Box(0, -600, 60, Engine::Color::FromRgba32(240, 240, 240), ring.UnlockedText());
    Save("quorvel_reveal_ring.png");
    EXPECT_EQ(ring.Selected(), "OmbritGame");
}
