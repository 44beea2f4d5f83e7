// The tappable area, driven by the event system's own pointer path on the
// virtual clock: where a tap counts, the input flag, the engine taking only
// the round's first press, the swell-and-fade of a choice undone by the
// next showing, and the turning while it rotates.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Scene/GameEffectsArt.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Games/Scene/InteractionArea.h"
#include "src/Games/Shared/GameManagerBase.h"
#include "src/Games/Template/Records/TemplateGameData.h"
#include "src/Games/Template/Records/TemplateGameState.h"
#include "src/Games/Template/Records/TemplatePlayerState.h"
#include "src/Shared/Networking/Records/ButtonInteraction.h"
#include "src/Shared/Networking/Records/EmptyRoundResult.h"
#include "tests/src/Games/Scene/SceneTestSupport.h"

using namespace Quorvel::Games::Common;
using SceneTests::SceneTest;

namespace {

// Puts tappable areas built from the registered template on a headless 540 by 960 screen and
// checks what reaches their press callback and how they look over time. Areas made by the fixture
// push themselves into one shared list, so a test reads presses as that list's growth. One test
// sends its taps to a manager built on these traits instead, and opens and closes that manager's
// input by hand. The animation tests advance virtual time and sample scale, colour, position and
// rotation between steps.
struct AreaTraits {
    using Tag = Quorvel::Games::TemplateGame::TemplateGameData;
    using GameState = Quorvel::Games::TemplateGame::TemplateGameState;
    using Interaction = Quorvel::Common::Networking::ButtonInteraction<int>;
    using PlayerState = Quorvel::Games::TemplateGame::TemplatePlayerState;
    using RoundResult = Quorvel::Common::Networking::EmptyRoundResult;
    using InteractionHandler = InteractionArea;
};

// Only the tap chain of the match engine; no match runs.
class AreaManager : public GameManagerBase<AreaTraits> {
public:
    GameTypes GameType() const override { return GameTypes::TemplateGame; }
};

class AreaTest : public SceneTest {
protected:
    // The art is registered before the container is made, because Instantiate finds its template
    // by name. The screen's centre is (270, 480), where most tests place their area.
    AreaTest() {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        // The event system is reached through static calls, so its state would outlast a test. It
        // is reset here and again in the destructor.
        Engine::EventSystem::Reset();
        GameSceneArt::Register();
        GameEffectsArt::Register();
        container = Engine::Templates::Instantiate("Games/GameComponentContainer");
        Frames(1);  // the canvas takes its scale: world points are screen pixels from here on
    }
    ~AreaTest() override {
        Engine::GameObject::DestroyImmediate(container);
        Engine::EventSystem::Reset();
        Engine::Renderer::Shutdown();
    }
    // The callback stores a raw pointer for each press: an area pressed twice is in the list
    // twice, and an entry must not be read once its area is destroyed.
    InteractionArea* MakeArea(int value, Engine::Vector3 at, bool inputOn = true) {
        auto* go = Engine::Templates::Instantiate("Games/InteractionArea", container);
        auto* area = go->GetComponent<InteractionArea>();
        area->Init(
            inputOn, at, [this](InteractionArea& a) { pressed.push_back(&a); }, value);
        return area;
    }
    // Just drops z, with no projection. That is enough only because the constructor's frame has
    // already given the canvas its scale.
    static Engine::Vector2 Screen(Engine::Vector3 p) { return {p.x, p.y}; }
    // A tap as the window would send it: down, then up a frame later.
    void Tap(Engine::Vector2 at) {
        Engine::EventSystem::PointerDown(at);
        Frames(1);
        Engine::EventSystem::PointerUp(at);
        Frames(1);
    }

    Engine::GameObject* container;
    std::vector<InteractionArea*> pressed;
};

}  // namespace

// Each row taps a new area at its centre plus the offset and expects one callback or none. An
// offset of 30 across and 30 down or up still hits, 70 across misses, so the side edge lies
// between 30 and 70 pixels from the centre.
TEST_F(AreaTest, ATapCountsOnlyOnAShownAreaWithItsInputOn) {
    struct Row {
        const char* name;
        bool inputOn, shown;
        Engine::Vector2 offset;  // from the area's centre, in screen pixels
        bool counts;
    } rows[] = {
        {"centre", true, true, {0, 0}, true},     {"inside, off centre", true, true, {30, -30}, true},
        {"just past its edge", true, true, {70, 0}, false},
        {"far outside", true, true, {260, 0}, false}, {"input off", false, true, {0, 0}, false},
        {"hidden", true, false, {0, 0}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The last row's area is gone by now, so its pointer must go too, and its press must not
        // count for this row.
        pressed.clear();
        auto* area = MakeArea(3, {270, 480, 0}, r.inputOn);
        area->SetEnabled(r.shown);
        Frames(1);
        const Engine::Vector2 centre = Screen(area->GetGameObject().GetTransform().Position());
        Tap({centre.x + r.offset.x, centre.y + r.offset.y});
        EXPECT_EQ(pressed.size(), r.counts ? 1u : 0u);
        // The check above does not stop the test, and front() on an empty vector is undefined,
        // hence the second condition.
        if (r.counts && !pressed.empty()) {
            EXPECT_EQ(pressed.front()->ButtonValue(), 3);
        }
        // The rows share one spot on the screen. An area left behind with its input on could take
        // the tap of the "input off" row.
        Engine::GameObject::DestroyImmediate(&area->GetGameObject());
    }
}

// The input flag guards the pointer path, not PressedAction. The later tap brings the list to two,
// so the first press does not use the area up.
TEST_F(AreaTest, AProgrammaticPressCountsWhateverTheInputFlag) {
    auto* area = MakeArea(5, {270, 480, 0}, false);
    EXPECT_FALSE(area->IsButtonEnabled());
    area->PressedAction();
    ASSERT_EQ(pressed.size(), 1u);
    area->SetInputEnabled(true);
    Tap(Screen(area->GetGameObject().GetTransform().Position()));
    EXPECT_EQ(pressed.size(), 2u);
}

// Two areas tapped one after the other in one round: the engine takes the
// first (its first step closes input), and the second tap leaves the
// handler whose value goes to the server alone.
TEST_F(AreaTest, TheEngineTakesOnlyTheFirstTapOfARound) {
    auto* managerObject = Engine::GameObject::Create("AreaManager");
    auto* manager = managerObject->AddComponent<AreaManager>();
    int raised = 0;
    auto sub = manager->OnHandleInteraction.Add([&] {
        ++raised;
        manager->CanInteract = false;  // what the await state's first step does
    });
    std::vector<InteractionArea*> areas;
    for (int i = 0; i < 2; ++i) {
        auto* go = Engine::Templates::Instantiate("Games/InteractionArea", container);
        auto* area = go->GetComponent<InteractionArea>();
        // The areas stand at x 150 and 390 with the values 10 and 11, far enough apart that a tap
        // on one misses the other.
        area->Init(
            true, {150.0f + 240.0f * static_cast<float>(i), 480, 0},
            [manager](InteractionArea& a) { manager->HandleInteraction(a); }, 10 + i);
        areas.push_back(area);
    }
    Frames(1);
    auto at = [&](int i) { return Screen(areas[i]->GetGameObject().GetTransform().Position()); };

    // The tap reaches HandleInteraction, but CanInteract has not been set yet, so the manager
    // neither raises the event nor keeps the handler.
    Tap(at(0));
    EXPECT_EQ(raised, 0) << "input is not open yet";
    EXPECT_EQ(manager->InteractionHandler, nullptr);

    manager->CanInteract = true;
    Tap(at(0));
    Tap(at(1));
    EXPECT_EQ(raised, 1);
    ASSERT_NE(manager->InteractionHandler, nullptr);
    EXPECT_EQ(manager->InteractionHandler->ButtonValue(), 10) << "the answer stays the first tap's";
    // The manager's object is not under the container, so the fixture's destructor would not
    // remove it.
    Engine::GameObject::DestroyImmediate(managerObject);
}

TEST_F(AreaTest, ASwollenAndFadedChoiceComesBackAsItWasAtInit) {
    auto look = std::make_shared<InteractionAreaSO>();
    look->AnimInOutTime = 0.5f;
    look->SelectAnimationTime = 0.5f;
    look->SelectionScale = {2, 2, 2};
    auto* area = MakeArea(1, {270, 480, 0});
    // The look is put in after Init and still sets the times and scale below, so the tweens take
    // it from here when they are started.
    area->sharedData = look;
    auto& t = area->GetGameObject().GetTransform();
    const Engine::Color colour = area->myImage->GetColor();
    // With an alpha of zero the fade checks would pass without any fade.
    ASSERT_GT(colour.a, 0);

    area->ShowSelectionVisual();
    // At 64 frames a second this is 16 frames, half of the 0.5 s tween, plus one for a tween that
    // starts a frame late. With even progress 16 of 32 frames give a scale of 1.5 and 17 give
    // 1.53, both within the tolerance.
    Seconds(0.25 + 1.0 / 64);
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 0.05f) << "half way it has swollen half way";
    EXPECT_NEAR(area->myImage->GetColor().a, colour.a / 2, 0.05f);
    Seconds(0.5);
    EXPECT_NEAR(t.LocalScale().x, 2, 1e-4f);
    EXPECT_NEAR(area->myImage->GetColor().a, 0, 1e-4f);

    area->RemoveFromScreen();
    EXPECT_FALSE(area->GetGameObject().ActiveSelf());
    const Engine::Vector3 there{100, 300, 0};
    area->AnimateOn(there);
    // Two frames are at most 2/32 of the growth, a scale of about 0.06, which is why the limit
    // below is 0.1.
    Frames(2);
    EXPECT_TRUE(area->GetGameObject().ActiveSelf()) << "shown when the tween starts";
    EXPECT_NEAR(t.Position().x, there.x, 1e-3f);
    EXPECT_NEAR(t.Position().y, there.y, 1e-3f);
    EXPECT_LT(t.LocalScale().x, 0.1f) << "it grows from nothing";
    EXPECT_FLOAT_EQ(area->myImage->GetColor().a, colour.a) << "the colour of Init is back";
    Seconds(0.6);
    EXPECT_NEAR(t.LocalScale().x, 1, 1e-4f) << "and so is the scale";

    area->AnimateOff();
    Seconds(0.25 + 1.0 / 64);
    EXPECT_TRUE(area->GetGameObject().ActiveSelf());
    EXPECT_NEAR(t.LocalScale().x, 0.5f, 0.05f);
    Seconds(0.5);
    EXPECT_FALSE(area->GetGameObject().ActiveSelf()) << "hidden once shrunk away";
}

// No look is assigned here. The two tweens start with no frame between them and both handles must
// report completion, so starting the second may not leave the first hanging.
TEST_F(AreaTest, WithTheDefaultLookEveryTweenCompletesAtOnce) {
    auto* area = MakeArea(1, {270, 480, 0});
    auto selection = area->ShowSelectionVisual();
    auto on = area->AnimateOn({270, 480, 0});
    Frames(3);
    EXPECT_TRUE(selection.IsCompleted());
    EXPECT_TRUE(on.IsCompleted());
    auto off = area->AnimateOff();
    Frames(3);
    EXPECT_TRUE(off.IsCompleted());
    EXPECT_FALSE(area->GetGameObject().ActiveSelf());
}

TEST_F(AreaTest, ARotatingAreaTurnsWithScaledTimeUntilStoppedOrInitAgain) {
    auto look = std::make_shared<InteractionAreaSO>();
    look->RotationSpeed = 90;
    auto* area = MakeArea(1, {270, 480, 0});
    area->sharedData = look;
    auto& t = area->GetGameObject().GetTransform();
    area->TogggleRotation(true);
    Seconds(1);
    EXPECT_NEAR(t.LocalRotation(), 90, 2);
    // At five times the speed 0.2 s counts as one scaled second, which adds another 90 degrees to
    // the first 90.
    Engine::Time::SetTimeScale(5);
    Seconds(0.2);
    // The time scale is global, so it goes back to 1 before the checks and the wait that follow.
    Engine::Time::SetTimeScale(1);
    EXPECT_NEAR(t.LocalRotation(), 180, 3) << "a fifth of a second at five times the speed";
    area->TogggleRotation(false);
    Seconds(0.5);
    EXPECT_NEAR(t.LocalRotation(), 180, 3);
    area->TogggleRotation(true);
    // Init on an area that is turning must clear the flag. The null callback is never run, as no
    // press follows.
    area->Init(true, {270, 480, 0}, nullptr, 1);
    EXPECT_FALSE(area->isRotating);
}
