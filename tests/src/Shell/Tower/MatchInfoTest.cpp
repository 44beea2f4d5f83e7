// The match content of a selected level: its texts, the selection event
// (only while its input is on), the pop-in and the stake upload animation.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Components/Colours/AnimationInts.h"
#include "src/Shared/Sequencing/TaskRunner.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shell/Tower/MatchInfo.h"
#include "src/Shell/Tower/TowerTemplates.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace TowerTest {

using namespace Quorvel::Common;
using Quorvel::Shell::Tower::MatchInfo;
using Quorvel::Shell::Tower::TowerTemplates;

// Each test gets a freshly built match content on the shared canvas. Tests start a change on it,
// let simulated time pass with Frames or Seconds, then read scale, alpha, text or events. The
// constructor binds the currency service and registers the widget templates before it makes the
// instance from its template key, then runs two frames so that the test body starts on a settled
// object.
class MatchInfoTest : public ViewsTest::ViewsFixture {
protected:
    // Not deleted here; a test that destroys the game object sets this to null, since the pointer
    // would dangle.
    MatchInfo* info = nullptr;
    MatchInfoTest() {
        Services::ServiceLocator::Bind<Services::CurrencyService>(
            std::make_shared<Services::CurrencyService>());
        TowerTemplates::RegisterWidgets();
        info = assets->MakeInstance<MatchInfo>(MatchInfo::TEMPLATE_KEY, canvasObject);
        Frames(2);
    }
    // Builds an available level. The amount is the stake, not the prize: 100 here is shown as a
    // prize of 200.
    Networking::LevelData Level(int level, std::int64_t amount) {
        Networking::LevelData d;
        d.Level = level;
        d.Amount = amount;
        d.Available = true;
        return d;
    }
};

TEST_F(MatchInfoTest, ShowsThePrizeAndTheStakeOfTheLevel) {
    auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
    info->SetData(Level(3, 100), true);
    EXPECT_EQ(info->Level, 3);
    EXPECT_EQ(info->RiskAmount(), 100);
    EXPECT_EQ(info->amountTextField->GetText(), currency->ToLocalizedDefault(200));
    EXPECT_EQ(info->riskTextField->GetText(), "RISK " + currency->ToFormattedDefault(100) + " TO PLAY");
    // No frame has run since SetData, so the immediate flag must leave the scale at full size
    // within the call itself.
    EXPECT_EQ(info->GetGameObject().GetTransform().LocalScale().x, 1);
}

TEST_F(MatchInfoTest, PopsInOverThreeTenthsOfASecondUnlessImmediate) {
    info->SetData(Level(2, 50), false);
    // The start values are in place before the first frame, so the content can't flash at full
    // size.
    EXPECT_EQ(info->GetGameObject().GetTransform().LocalScale().x, 0);
    EXPECT_EQ(info->canvasGroup->Alpha(), 0);
    Seconds(0.15);
    const float half = info->GetGameObject().GetTransform().LocalScale().x;
    // Half of the 0.3 seconds has passed. The bounds are wide so that neither the easing curve nor
    // the frame step decides the result.
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 1);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(info->GetGameObject().GetTransform().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(info->canvasGroup->Alpha(), 1);
}

TEST_F(MatchInfoTest, ThePlayButtonSelectsOnlyWhileTheInputIsOn) {
    info->SetData(Level(4, 250), true);
    int selected = 0;
    MatchInfo* seen = nullptr;
    // The handler writes to this test's locals by reference, so it must not be called after the
    // body ends.
    auto sub = MatchInfo::OnSelect().Add([&](MatchInfo& m) {
        ++selected;
        seen = &m;
    });
    Seconds(1.1);  // the buttons' click guard
    Tap(info->playButton->GetGameObject());
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(seen, info);

    info->HideInteractiveElements();
    Seconds(1.1);
    EXPECT_FLOAT_EQ(info->interactiveElements->Alpha(), 0);
    // Called directly, past the button and its click guard, so the unchanged count shows that
    // Select itself checks the input.
    info->Select();
    EXPECT_EQ(selected, 1);

    info->ShowInteractiveElements();
    info->Select();  // the fade back has not ended yet
    EXPECT_EQ(selected, 1);
    Seconds(0.4);
    info->Select();
    EXPECT_EQ(selected, 2);
}

// The pop-in and the fades belong to the content: hidden midway it shows as
// the tween would have left it, destroyed midway the tween stops without
// touching it.
enum class Midway { PopIn, FadeOut, FadeIn };
struct MidwayCase {
    const char* name;
    Midway tween;
    bool destroy;  // else hidden
    friend void PrintTo(const MidwayCase& c, std::ostream* os) { *os << c.name; }
};
class MatchInfoMidway : public MatchInfoTest, public ::testing::WithParamInterface<MidwayCase> {};

TEST_P(MatchInfoMidway, ItsTweenEndsWithIt) {
    const auto& c = GetParam();
    info->SetData(Level(2, 50), true);
    // A fade in needs a hidden start: 0.5 seconds lets the fade out finish first, otherwise there
    // would be little or nothing to fade back.
    if (c.tween == Midway::FadeIn) {
        info->HideInteractiveElements();
        Seconds(0.5);
    }
    // Taken after the setup and just before the tween starts, so the tween's own task is not part
    // of the baseline.
    const std::size_t running = Sequencing::TaskRunner::RunningCount();
    switch (c.tween) {
        case Midway::PopIn:
            info->SetData(Level(3, 100), false);
            break;
        case Midway::FadeOut:
            info->HideInteractiveElements();
            break;
        case Midway::FadeIn:
            info->ShowInteractiveElements();
            break;
    }
    Seconds(0.1);
    // Both are fetched while the content is alive. After a destroy they dangle, which is why that
    // case returns before the last checks.
    auto* group = info->interactiveElements;
    auto& transform = info->GetGameObject().GetTransform();
    if (c.tween == Midway::PopIn) ASSERT_LT(transform.LocalScale().x, 1);
    if (c.tween != Midway::PopIn) {
        ASSERT_GT(group->Alpha(), 0.01f);
        ASSERT_LT(group->Alpha(), 0.99f);
    }
    if (c.destroy) {
        Engine::GameObject::Destroy(&info->GetGameObject());
        info = nullptr;
    } else {
        info->GetGameObject().SetActive(false);
        // Checked without running a frame: deactivating must put the end values in place
        // synchronously.
        EXPECT_FLOAT_EQ(transform.LocalScale().x, 1) << "at once";
        EXPECT_FLOAT_EQ(group->Alpha(), c.tween == Midway::FadeOut ? 0 : 1) << "at once";
    }
    // Longer than what remains of the tween, so one that survived would have time to log an error
    // or overwrite the end values.
    Seconds(0.5);
    EXPECT_EQ(CountLines("has been destroyed"), 0);
    EXPECT_EQ(CountLines("Unhandled exception"), 0);
    // At most, not equal, because a task counted in the baseline may have ended meanwhile.
    EXPECT_LE(Sequencing::TaskRunner::RunningCount(), running) << "the tween still runs";
    if (c.destroy) return;
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1);
    EXPECT_FLOAT_EQ(info->canvasGroup->Alpha(), 1);
    EXPECT_FLOAT_EQ(group->Alpha(), c.tween == Midway::FadeOut ? 0 : 1);
    // Ending early must also settle the input: a fade in cut short by hiding still turns it on, a
    // fade out leaves it off.
    EXPECT_EQ(info->InputEnabled(), c.tween != Midway::FadeOut);
}

// Each of the three tweens is paired with both endings. The case names become part of the test
// names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Tweens, MatchInfoMidway,
                         ::testing::Values(MidwayCase{"PopInDestroyed", Midway::PopIn, true},
                                           MidwayCase{"PopInHidden", Midway::PopIn, false},
                                           MidwayCase{"FadeOutDestroyed", Midway::FadeOut, true},
                                           MidwayCase{"FadeOutHidden", Midway::FadeOut, false},
                                           MidwayCase{"FadeInDestroyed", Midway::FadeIn, true},
                                           MidwayCase{"FadeInHidden", Midway::FadeIn, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hide that follows a show before its fade ends keeps the input off.
TEST_F(MatchInfoTest, AHideRightAfterAShowKeepsTheInputOff) {
    info->SetData(Level(4, 250), true);
    info->HideInteractiveElements();
    Seconds(0.5);
    info->ShowInteractiveElements();
    Seconds(0.1);
    info->HideInteractiveElements();
    // Long enough for the interrupted show to have ended too, so input switched on late by it
    // would be caught here.
    Seconds(0.6);
    EXPECT_FALSE(info->InputEnabled());
    EXPECT_FLOAT_EQ(info->interactiveElements->Alpha(), 0);
}

TEST_F(MatchInfoTest, TheUploadEndsWhenTheAnimatorHasPlayedItsNewState) {
    info->SetData(Level(1, 10), true);
    auto upload = info->UploadAmount();
    Seconds(0.1);
    EXPECT_FALSE(upload.IsCompleted());
    EXPECT_TRUE(info->uploadingAmountAnimator->GetBool(AnimationInts::ACTIVATE));
    // Waits on the task rather than a fixed time, and fails if it hasn't completed within the
    // limit of 2.
    EXPECT_TRUE(host.RunUntil([&] { return upload.IsCompleted(); }, 2));

    auto reset = info->ResetVisuals();
    EXPECT_TRUE(host.RunUntil([&] { return reset.IsCompleted(); }, 2));
    EXPECT_FALSE(info->uploadingAmountAnimator->GetBool(AnimationInts::ACTIVATE));
    // Nothing to change: done at once, not left waiting for a state change.
    auto again = info->ResetVisuals();
    Frames(2);
    EXPECT_TRUE(again.IsCompleted());
}

}  // namespace TowerTest
