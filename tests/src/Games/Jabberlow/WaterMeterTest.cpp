// The player's water meter on the virtual clock: a supply of 0 keeps the
// marker at the base with the answer 0, and a drain of 0 takes no time.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Jabberlow/Game/CannonElements.h"
#include "src/Games/Jabberlow/Game/ShootingGalleryArt.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "support/HostedTest.h"

using namespace Quorvel::Games::ShootingGallery;

namespace {

// Checks the player's WaterMeter at its zero edges, with no water to select from and with nothing
// to drain. The fixture builds the meter from its template under a 1080 by 1920 canvas and calls
// Init before a test body runs. Each test then sets a water level first, starts the sweep or the
// drain, and steps frames by hand to watch the result.
struct PlayerMeter : ::TestSupport::HostedTest {
    Engine::GameObject* root = nullptr;
    WaterMeter* meter = nullptr;

    PlayerMeter() {
        ShootingGalleryArt::Register();
        root = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        root->AddComponent<Engine::Canvas>();
        root->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        auto* go = Engine::Templates::Instantiate("ShootingGallery/PlayerElements", root);
        meter = go->GetComponent<CannonElements>()->WaterMeter.Get();
        meter->Init();
    }
    ~PlayerMeter() override {
        // Running tasks are stopped first, so that none is left to act on the meter once its
        // objects are destroyed.
        Quorvel::Common::Sequencing::Tasks::KillActiveTasks();
        Engine::GameObject::DestroyImmediate(root);
    }
    float MarkerHeight() const { return meter->waterLevelIcon->GetGameObject().GetTransform().Position().y; }
};

TEST_F(PlayerMeter, WithNoWaterTheMarkerStaysAtTheBaseAndTheAnswerIsZero) {
    meter->SetWaterLevel(0);
    meter->BeginWaterFluctuation();
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        // A NaN or infinite percent ends the test at its first frame, while a wrong height is
        // reported and the loop goes on.
        ASSERT_TRUE(std::isfinite(meter->selectionPercent)) << "frame " << frame;
        EXPECT_FLOAT_EQ(MarkerHeight(), meter->startMeterLocation) << "frame " << frame;
    }
    meter->StopWaterFluctuation();
    EXPECT_EQ(meter->GetCurrentWaterSelection(), 0);
}

TEST_F(PlayerMeter, ADrainOfNothingCompletesAtOnceAndLeavesTheColumn) {
    meter->SetWaterLevel(60);
    // Taken after the level is set to 60, so the later comparison shows only what the drain
    // changed.
    const float column = meter->currentWaterLevelRect->SizeDelta().y;
    bool done = false;
    meter->UseWater(60, 0)->Then([&] { done = true; });
    // The drain gets just these two frames, so one that took noticeable time would leave done
    // false.
    Frames(2);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(meter->currentWaterLevelRect->SizeDelta().y, column);
    EXPECT_EQ(meter->currentWater, 60);
    EXPECT_FALSE(meter->IsSelectionShown()) << "the marker hides when the drain is over";
}

}  // namespace
