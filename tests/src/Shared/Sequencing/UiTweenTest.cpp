/*
 * Runs tweens on the colours, alphas and layout of one panel and reads the properties back from
 * its components. Most cases last 0.25 s, which is 16 frames at 64 per second, and check the value
 * in the last of them. One case samples every frame, to tell properties that follow an
 * overshooting curve from those held within their ends. Another checks that tasks are grouped by
 * the source file that started them, using helpers that live in a second file. The last drives a
 * colour sub-tween directly, with no runner involved.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Sequencing/Components/ColorSubTween.h"
#include "src/Shared/Sequencing/TaskExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "tests/src/Shared/Sequencing/OtherSourceFile.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"

using namespace Quorvel::Common::Sequencing;
using Engine::Color;
using Engine::Vector2;
using Quorvel::Common::Utils::EaseType;
using SequencingTests::kFps;
using SequencingTests::SequencingTest;

namespace {

class UiTweenTest : public SequencingTest {
protected:
    UiTweenTest() {
        go = Engine::GameObject::Create<Engine::RectTransform>("panel");
        rect = go->GetTransformAs<Engine::RectTransform>();
        image = go->AddComponent<Engine::Image>();
        group = go->AddComponent<Engine::CanvasGroup>();
        gradient = go->AddComponent<Engine::UIGradient>();
    }
    // Only the object is destroyed; the component pointers were obtained from it and are not freed
    // separately.
    ~UiTweenTest() override { Engine::GameObject::DestroyImmediate(go); }

    Engine::GameObject* go;
    Engine::RectTransform* rect;
    Engine::Image* image;
    Engine::CanvasGroup* group;
    Engine::UIGradient* gradient;
};

void ExpectColor(Color a, Color b, const char* what) {
    EXPECT_NEAR(a.r, b.r, 1e-5) << what;
    EXPECT_NEAR(a.g, b.g, 1e-5) << what;
    EXPECT_NEAR(a.b, b.b, 1e-5) << what;
    EXPECT_NEAR(a.a, b.a, 1e-5) << what;
}

}  // namespace

// Each UI property at the end of its tween, and whether an overshooting curve
// carried it past the target on the way (colours and alphas are clamped).
TEST_F(UiTweenTest, UiPropertiesReachTheirTargetsAndOnlyUnclampedOnesOvershoot) {
    // The start values differ from the targets so that each of these properties has a way to go,
    // for instance red from 0 to 1 and group alpha from 1 to 0.25. The rows then run in turn on
    // the same components, each starting from what the earlier ones left.
    image->SetColor(Color::Black());
    group->SetAlpha(1);
    gradient->SetColors(Color::Black(), Color::White());  // bottom, top
    rect->SetSizeDelta({100, 100});

    struct Row {
        const char* name;
        std::function<FutureRef<TweenTask<>>()> make;
        std::function<float()> probe;  // one component of the property
        float end;
        bool overshoots;
    } rows[] = {
        {"graphic colour", [&] { return Tasks::ColorTo(*image, Color(1, 0.5f, 0, 1), 0.25f); },
         [&] { return image->GetColor().r; }, 1, false},
        {"graphic alpha", [&] { return Tasks::Fade(*image, 0.0f, 0.25f); },
         [&] { return image->GetColor().a; }, 0, false},
        {"group alpha", [&] { return Tasks::Fade(*group, 0.25f, 0.25f); }, [&] { return group->Alpha(); },
         0.25f, false},
        {"gradient alphas",
         [&] {
             // The pair is given top first, while SetColors takes the bottom first: 0.5 goes to
             // Color2 and 0 to Color1.
             return Tasks::Fade(*gradient, {0.5f, 0.0f}, 0.25f);
         },
         [&] { return gradient->Color2().a; }, 0.5f, false},
        {"gradient colours",
         [&] {
             return Tasks::GradientTo(*gradient, {Color::Red(), Color::Blue()}, 0.25f);
         },
         [&] { return gradient->Color1().b; }, 1, false},
        {"anchored position",
         [&] {
             return Tasks::MoveTo(*rect, Vector2{40, 0}, 0.25f);
         },
         [&] { return rect->AnchoredPosition().x; }, 40, true},
        {"size",
         [&] {
             return Tasks::Resize(*rect, Vector2{200, 100}, 0.25f);
         },
         [&] { return rect->SizeDelta().x; }, 200, true},
        {"lower-left offset",
         [&] {
             return Tasks::OffsetMinTo(*rect, Vector2{-30, 0}, 0.25f);
         },
         [&] { return rect->OffsetMin().x; }, -30, true},
    };
    for (const auto& row : rows) {
        // Read from the property and not listed in the row, because an earlier row may have moved
        // it.
        float start = row.probe();
        // This curve runs past 1 before it settles, so a property that never passes its target
        // must have been clamped.
        row.make()->SetEase(EaseType::BackEaseOut);
        float furthest = start;
        for (int i = 0; i < kFps / 4; ++i) {
            Frames(1);
            float v = row.probe();
            // Distance from the start is compared, not the value itself, so rising and falling
            // properties are handled alike: for an alpha going from 1 to 0, the furthest value is
            // the lowest.
            if (std::fabs(v - start) > std::fabs(furthest - start)) furthest = v;
        }
        EXPECT_NEAR(row.probe(), row.end, 1e-4) << row.name;
        // The margin keeps rounding from counting as overshoot: a move of 40 units has to go
        // beyond 40.0001.
        const bool overshot = std::fabs(furthest - start) > std::fabs(row.end - start) + 1e-4;
        EXPECT_EQ(overshot, row.overshoots) << row.name;
    }
    // The gradient's alpha was faded to 0.5 by an earlier row, so this also checks that the colour
    // tween brought it back to 1.
    ExpectColor(gradient->Color2(), Color::Red(), "top colour");
}

TEST_F(UiTweenTest, GradientFadeMovesOnlyTheAlphas) {
    gradient->SetColors(Color(0.1f, 0.2f, 0.3f, 1), Color(0.7f, 0.8f, 0.9f, 1));  // bottom, top
    // Top alpha goes to 0.5 and bottom alpha to 0.25. The six colour channels all differ, so a
    // swap of the two ends or a change to any channel would show.
    Tasks::Fade(*gradient, {0.5f, 0.25f}, 0.25f);
    Frames(kFps / 4);
    ExpectColor(gradient->Color2(), Color(0.7f, 0.8f, 0.9f, 0.5f), "top");
    ExpectColor(gradient->Color1(), Color(0.1f, 0.2f, 0.3f, 0.25f), "bottom");
}

// The call names only an alpha, so red, green and blue must come out as they were while alpha goes
// from 1 to 0.5.
TEST_F(UiTweenTest, FadeOfAGraphicKeepsTheColourOfTheMomentOfTheCall) {
    image->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    Tasks::Fade(*image, 0.5f, 0.25f);
    Frames(kFps / 4);
    ExpectColor(image->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.5f), "faded");
}

// Each short form records its caller's file, so a screen that force-cancels
// its own file's tasks when it is disabled ends its slides and resizes too.
TEST_F(UiTweenTest, ShortFormsRecordTheCallersFileForForceCancelBySource) {
    using namespace Quorvel::Common::Sequencing::Extensions;
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({100, 100});
    // Five seconds is far longer than the 32 frames stepped below, so these two cannot end by
    // themselves and a dead reference can only come from a kill.
    FutureRef<> colour = ColorTo(*image, Color::Red(), 5);
    FutureRef<> fade = Fade(*group, 0, 5);
    SequencingTests::SlideInFromOtherFile(*rect);  // the screen's MoveTo and Resize
    Frames(kFps / 4);
    const Engine::Vector2 position = rect->AnchoredPosition();
    const Engine::Vector2 size = rect->SizeDelta();
    // Without this the later checks would also pass for a slide that had never moved.
    ASSERT_GT(position.x, 0);
    SequencingTests::KillTasksOfOtherFile();  // the screen is disabled
    // A surviving tween would have another 16 frames in which to move the panel away from the
    // recorded values.
    Frames(kFps / 4);
    EXPECT_EQ(rect->AnchoredPosition().x, position.x) << "the screen's MoveTo kept writing";
    EXPECT_EQ(rect->SizeDelta().x, size.x) << "the screen's Resize kept writing";
    EXPECT_TRUE(colour.IsAlive());  // made from this file: untouched
    EXPECT_TRUE(fade.IsAlive());
    // Called without an argument, it takes the file of the call as the source, which is where the
    // colour and fade tweens were made.
    Tasks::KillActiveTasksForSource();  // this file
    EXPECT_FALSE(colour.IsAlive());
    EXPECT_FALSE(fade.IsAlive());
}

TEST_F(UiTweenTest, ColorSubTweenIsClampedToItsEnds) {
    Quorvel::Common::Components::ColorSubTween sub(image, Color::Black(), Color::White());
    sub.Update(0.5f);
    ExpectColor(image->GetColor(), Color(0.5f, 0.5f, 0.5f, 1), "mid-grey");
    // A progress of 1.7 is what an overshooting curve could deliver; unclamped, black to white
    // would give 1.7 in each colour channel.
    sub.Update(1.7f);
    ExpectColor(image->GetColor(), Color::White(), "clamped");
}
