// Draws the prize wheel, the reveal ring, the number stepper with its drum
// and the stake-level buttons through their views, headless, checks the
// pixels that show their state (where the wheel and the ring came to rest,
// the slice dots and the ring's pictures, which buttons are off), and writes
// each frame to a PNG in the temporary folder for a look by eye.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Levels/MatchmakingLevelButtonsView.h"
#include "src/Shared/Components/Reveal/RevealRingView.h"
#include "src/Shared/Components/Shapes/ShapeGraphic.h"
#include "src/Shared/Components/Steppers/NumberStepperView.h"
#include "src/Shared/Components/Steppers/ObjectWheelView.h"
#include "src/Shared/Components/Wheels/PrizeWheelView.h"
#include "src/Shared/Services/CurrencyService.h"
#include "tests/src/Shared/Components/RenderTestSupport.h"

using namespace Quorvel::Common::Components;
using ComponentsTests::RenderTest;
using ComponentsTests::SentRequest;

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
    wheel.GetItem = [] { return ComponentsTests::SpinItem(); };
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
    // Each slice shows its marker dot near the rim at its centre line: white
    // in a dark rim, with the slice's own colour just outside it.
    const float dotAt = 0.94f * 0.9f;
    for (float degrees : {90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE(degrees);
        EXPECT_TRUE(Same(PixelOn(spinning, degrees, dotAt), Engine::Color::White()));
        EXPECT_TRUE(Same(PixelOn(spinning, degrees + 8, dotAt),
                         view->slicePalette[(5 + static_cast<int>(degrees) / 45) % 8]));
    }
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
    EXPECT_EQ(view->CentreLabel().GetText(), "Ombrith");
    EXPECT_EQ(view->CounterText().GetText(), "3/6 GAMES UNLOCKED");
    EXPECT_TRUE(view->Burst().GetGameObject().ActiveSelf());
    Seconds(1.4);
    EXPECT_TRUE(done);
    EXPECT_FALSE(view->Burst().GetGameObject().ActiveSelf()) << "the burst ends with the reveal";
    EXPECT_FLOAT_EQ(view->CircleGroup().Alpha(), 0);
}

TEST_F(RenderTest, TheRingsIconsAndTheLockedCentrePicture) {
    auto* view = RevealRingView::Create(canvas, 800);
    view->Init({"AsteroidGame", "MagnetGame", "OmbritGame"});
    Frames(2);
    Engine::Canvas::ForceUpdateCanvases();
    const auto blue = Engine::Color::FromRgba32(0, 93, 255);
    // Unlocked icons show the option picture in the unlocked tint, with the
    // play mark cut out of its middle; locked ones are nearly clear.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& icon = RectOf(view->IconAt(i));
        EXPECT_TRUE(Same(PixelAt(icon, -0.55f, 0.55f), blue));
        EXPECT_FALSE(Same(PixelAt(icon, 0, 0), blue)) << "the play mark is cut out";
    }
    EXPECT_FALSE(Same(PixelAt(RectOf(view->IconAt(4)), -0.55f, 0.55f), blue));
    Save("quorvel_reveal_icons.png");

    // A reveal that ends on a placeholder shows the lock in the centre.
    view->RevealSelection(4, nullptr, true);
    Seconds(1.5);
    Engine::Canvas::ForceUpdateCanvases();
    Save("quorvel_reveal_locked.png");
    const auto& picture = RectOf(view->CentrePicture());
    EXPECT_TRUE(Same(PixelAt(picture, -0.4f, -0.5f), Engine::Color::FromRgba32(110, 110, 130)))
        << "the lock's body";
    EXPECT_TRUE(Same(PixelAt(picture, 0, -0.22f), Engine::Color::FromRgba32(30, 30, 45))) << "its keyhole";
}

TEST_F(RenderTest, TheStepperDrumAndLevelButtonsShowTheirLimits) {
    using namespace Quorvel::Common;
    // The stepper at its first index: decrement off, increment on; the
    // values below 0 are not drawn, 0 to 2 are.
    auto* stepper = NumberStepperView::Create(canvas, {200, 500});
    stepper->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition({-150, 150});
    stepper->Init([](int) { return true; }, 10, 0);

    // The lowest stake level at "NO MIN" of a power-play player: up on,
    // down off.
    auto currency = std::make_shared<Services::CurrencyService>();
    Services::ServiceLocator::Bind<Services::CurrencyService>(currency);
    Networking::NWTowerData tower{};
    tower.ResetState();
    auto stage = Quorvel::List<Networking::LevelData>::Empty();
    for (int i = 1; i <= 6; ++i) {
        Networking::LevelData l{};
        l.Level = i;
        l.Amount = 100 * i;
        l.Available = true;
        stage.Add(l);
    }
    tower.TowerStages.Add(stage);
    tower.MaxLevelAvailable = 6;
    StateData::SetTowerData(tower);
    Networking::NWUser user{};
    user.ResetState();
    user.MaxLevelUnlocked = 6;
    user.MaxLevelToPlay = 6;
    user.Profile.UseDefaultMatchmakingLevel = true;
    user.Profile.DefaultMatchmakingLevel = 4;
    user.Profile.LowestMatchmakingLevel = 0;
    StateData::SetLastUser(user);
    auto* levels = MatchmakingLevelButtonsView::Create(canvas, MatchmakingLevelButtonsView::Bound::Lowest,
                                                       api, {420, 160});
    levels->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition({0, -300});
    Frames(2);
    Engine::Canvas::ForceUpdateCanvases();
    Save("quorvel_steppers.png");

    const auto on = Engine::Color::FromRgba32(8, 150, 200);
    // Beside the buttons' labels: the button's own colour when on, the
    // disabled grey when off.
    EXPECT_TRUE(Same(PixelAt(RectOf(stepper->IncrementButton()), 0.8f, 0), on));
    EXPECT_FALSE(Same(PixelAt(RectOf(stepper->DecrementButton()), 0.8f, 0), on));
    EXPECT_TRUE(Same(PixelAt(RectOf(levels->UpButton()), 0.8f, 0.8f), on));
    EXPECT_FALSE(Same(PixelAt(RectOf(levels->DownButton()), 0.8f, 0.8f), on));
    EXPECT_GT(LightPixels(RectOf(levels->LevelText()), 200), 20) << "NO MIN is drawn";

    // The drum: the middle band behind the current value, the plain face
    // elsewhere; labels drawn for 0, 1 and 2, none for -1 and -2.
    auto& drum = stepper->Drum();
    const auto& drumRect = RectOf(drum);
    EXPECT_TRUE(Same(PixelAt(drumRect, 0.9f, 0), Engine::Color::FromRgba32(60, 70, 120)));
    EXPECT_TRUE(Same(PixelAt(drumRect, 0.9f, 0.8f), Engine::Color::FromRgba32(30, 34, 60)));
    // Slot 0 is at the bottom: the two lowest slots hold -2 and -1.
    EXPECT_EQ(LightPixels(drumRect, 100, -1, -0.2f), 0) << "values below 0 are not drawn";
    EXPECT_GT(LightPixels(drumRect, 200, -0.2f, 0.2f), 10) << "0 in the middle";
    EXPECT_GT(LightPixels(drumRect, 100, 0.2f, 0.6f), 10) << "1 above it, fainter";
}

TEST_F(RenderTest, TheDrumTintsItsMiddleValueWhiteAndItsNeighboursBlue) {
    auto* stepper = NumberStepperView::Create(canvas, {200, 500});
    stepper->Init([](int) { return true; }, 10, 4);
    const auto& drumRect = RectOf(stepper->Drum());
    // The brightest pixel of a label is where a glyph covers it fully: the
    // slot's tint at the slot's opacity over the drum.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        Frames(1);
        Engine::Canvas::ForceUpdateCanvases();
        const auto middle = Brightest(drumRect, -0.2f, 0.2f);
        EXPECT_GT(middle.r, 230);
        EXPECT_LT(std::abs(middle.b - middle.r), 12) << "the current value is white";
        for (auto [from, to] : {std::pair{0.2f, 0.6f}, std::pair{-0.6f, -0.2f}}) {
            SCOPED_TRACE(from);
            const auto neighbour = Brightest(drumRect, from, to);
            EXPECT_GT(neighbour.b - neighbour.r, 30) << "a neighbour is tinted blue";
        }
    };
    check("at rest");
    stepper->Stepper().OnIncrement();
    ASSERT_EQ(stepper->Stepper().Value(), 5);
    Seconds(0.5);
    check("after a step");
    Save("quorvel_drum_tints.png");
}
