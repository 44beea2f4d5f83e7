// What a warm frame of a screen costs in allocations, and that the passes
// which walk their objects in place still see the objects that change under
// them mid-frame: selectables that ask their canvas groups every frame,
// animators that enable, disable and add animators from their events, and
// texts whose size an animation moves through many sizes.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
// The counting operator new is CanvasCacheTest's.
#define ALLOCATION_COUNTER_USE_ONLY
#include "support/AllocationCounter.h"

using namespace Engine;
using UiTest::UiFixture;

namespace {

AnimationClip Slide(const std::string& name, float length, const std::string& property, float from, float to) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = true;
    CurveBinding binding;
    binding.componentType = "Transform";
    binding.property = property;
    binding.curve.keys = {{0, from}, {length, to}};
    clip.curves.push_back(binding);
    return clip;
}

std::shared_ptr<AnimatorController> Looping(const AnimationClip& clip) {
    auto c = std::make_shared<AnimatorController>();
    c->clips[clip.name] = clip;
    AnimatorState state;
    state.name = "Only";
    state.clip = clip.name;
    c->states.push_back(state);
    return c;
}

// Runs `frames` frames, counting each one's allocations; the frames that
// allocated, as "frame N: M".
std::vector<std::string> AllocatingFrames(TestHost& host, int frames) {
    std::vector<std::string> allocating;
    allocating.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        AllocationCounter::Start();
        host.RunFrames(1);
        const long made = AllocationCounter::Stop();
        if (made != 0) allocating.push_back(fmt::format("frame {}: {}", i, made));
    }
    return allocating;
}

struct WarmFrameFixture : UiFixture {
    // Buttons under two nested groups (the inner one ignoring the outer),
    // and sliding, looping images.
    void BuildScreen() {
        auto* outer = Box(canvasObject, "outer", 540, 960, 1080, 1920);
        outer->GetGameObject().AddComponent<CanvasGroup>();
        auto* inner = Box(&outer->GetGameObject(), "inner", 540, 960, 1080, 1920);
        inner->GetGameObject().AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
        for (int i = 0; i < 12; ++i) {
            auto* parent = i % 2 ? &inner->GetGameObject() : &outer->GetGameObject();
            auto* img = ImageBox(parent, fmt::format("button {}", i), 100 + 70.0f * i, 300, 60, 60, Color::White());
            auto* button = img->GetGameObject().AddComponent<Button>();
            button->SetTargetGraphic(img);
            buttons.push_back(button);
        }
        for (int i = 0; i < 6; ++i) {
            auto* img = ImageBox(canvasObject, fmt::format("slider {}", i), 100, 600 + 100.0f * i, 50, 50,
                                 Color(0.2f, 0.4f, 0.8f));
            img->GetGameObject().AddComponent<Animator>()->SetController(
                Looping(Slide("Slide", 0.5f + 0.1f * i, "localPosition.x", 100, 900)));
        }
    }
    std::vector<Button*> buttons;
};

}  // namespace

// Selectables ask their groups every frame and animators evaluate every
// frame: once warm, neither allocates (and neither do the canvas's passes
// over the moving images).
TEST_F(WarmFrameFixture, WarmFramesOfSelectablesUnderGroupsAndLoopingAnimatorsAllocateNothing) {
    BuildScreen();
    host.RunFrames(40);
    EXPECT_EQ(AllocatingFrames(host, 120), std::vector<std::string>{});
    // The groups still decide: the inner group ignores the outer one.
    canvasObject->GetChild(0)->GetComponent<CanvasGroup>()->SetInteractable(false);
    host.RunFrames(1);
    EXPECT_FALSE(buttons[0]->IsInteractable());
    EXPECT_TRUE(buttons[1]->IsInteractable());
}

// A text scaled by an animation through some forty pixel sizes draws each
// size with a face of its own: once every size has been drawn, the next
// loop finds them all in the caches.
TEST_F(WarmFrameFixture, ATextScaledThroughManySizesAllocatesNothingOnceEachSizeIsWarm) {
    auto* box = Box(canvasObject, "label", 540, 960, 800, 300);
    auto* text = box->GetGameObject().AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("YOU WON!");
    // 40 px on a 0.5 scale target: 20 px, scaled 1 to 3 times, 20 to 60 px.
    auto clip = Slide("Pop", 1.0f, "localScale.x", 1, 3);
    clip.curves.push_back(clip.curves[0]);
    clip.curves.back().property = "localScale.y";
    box->GetGameObject().AddComponent<Animator>()->SetController(Looping(clip));
    host.RunFrames(70);  // one whole loop and a little
    const auto opened = Font::OpenedCount();
    EXPECT_EQ(AllocatingFrames(host, 60), std::vector<std::string>{});
    EXPECT_EQ(Font::OpenedCount(), opened) << "no face was closed and opened again";
}

// The animator pass walks a snapshot: an animator disabled by an event of
// one evaluated before it is not evaluated after that in the frame, one
// enabled or added meanwhile starts with the next frame, and one destroyed
// is never evaluated again.
TEST_F(WarmFrameFixture, AnimatorsChangedByAnotherAnimatorsEventMidFrameAreSkippedOrStartNextFrame) {
    // Each slides its object from x = `from` to 60 over a second, looping.
    auto slider = [&](const std::string& name, float from) {
        auto* go = GameObject::Create(name);
        auto* a = go->AddComponent<Animator>();
        a->SetController(Looping(Slide("Slide", 1.0f, "localPosition.x", from, 60)));
        return a;
    };
    Animator* first = slider("first", 0);
    Animator* second = slider("second", 0);
    Animator* third = slider("third", 0);
    Animator* added = nullptr;
    // The first animator's clip fires "Change" at 0.5 s; its handler acts on the others.
    auto clip = Slide("Slide", 1.0f, "localPosition.x", 0, 60);
    AnimationEvent change;
    change.time = 0.5f;
    change.functionName = "Change";
    clip.events.push_back(change);
    first->SetController(Looping(clip));
    first->SetEventHandler("Change", [&](const AnimationEvent&) {
        second->SetEnabled(false);
        third->SetEnabled(false);
        GameObject::Destroy(&third->GetGameObject());
        added = slider("added", 10);
    });
    host.RunUntil([&] { return added != nullptr; }, 2);
    ASSERT_NE(added, nullptr);
    const float secondAt = second->GetTransform().LocalPosition().x;
    const float addedAt = added->GetTransform().LocalPosition().x;
    EXPECT_EQ(addedAt, 0) << "an animator added mid-frame is not evaluated in that frame";
    host.RunFrames(3);
    EXPECT_EQ(second->GetTransform().LocalPosition().x, secondAt) << "a disabled animator stays where it was";
    EXPECT_GT(added->GetTransform().LocalPosition().x, 0) << "the added animator runs from the next frame";
    EXPECT_GT(first->GetTransform().LocalPosition().x, 30) << "the first one goes on";
}

// The groups above a selectable decide its interaction and its raycasts:
// the nearest enabled group that refuses wins, a group that ignores its
// parents ends the walk, and a disabled group counts for nothing.
TEST_F(WarmFrameFixture, TheGroupsAboveAnObjectDecideItsInteractionAndRaycasts) {
    struct Case {
        const char* name;
        bool outerInteractable, outerBlocks;
        bool innerEnabled, innerInteractable, innerIgnoresParents;
        bool secondGroupOnInner;  // a second group on the inner object, refusing both
        bool interaction, raycasts;
    };
    const Case cases[] = {
        {"all allow", true, true, true, true, false, false, true, true},
        {"the outer refuses", false, false, true, true, false, false, false, false},
        {"the inner ignores the refusing outer", false, false, true, true, true, false, true, true},
        {"the inner refuses interaction", true, true, true, false, false, false, false, true},
        {"a disabled inner counts for nothing", true, true, false, false, true, false, true, true},
        {"a disabled inner does not end the walk", false, false, false, true, true, false, false, false},
        {"a second refusing group on the inner", true, true, true, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* outer = Box(canvasObject, "outer", 540, 960, 100, 100);
        auto* og = outer->GetGameObject().AddComponent<CanvasGroup>();
        og->SetInteractable(c.outerInteractable);
        og->SetBlocksRaycasts(c.outerBlocks);
        auto* inner = Box(&outer->GetGameObject(), "inner", 50, 50, 100, 100);
        auto* ig = inner->GetGameObject().AddComponent<CanvasGroup>();
        ig->SetInteractable(c.innerInteractable);
        ig->SetIgnoreParentGroups(c.innerIgnoresParents);
        ig->SetEnabled(c.innerEnabled);
        if (c.secondGroupOnInner) {
            auto* second = inner->GetGameObject().AddComponent<CanvasGroup>();
            second->SetInteractable(false);
            second->SetBlocksRaycasts(false);
        }
        auto* leaf = Box(&inner->GetGameObject(), "leaf", 50, 50, 10, 10);
        EXPECT_EQ(CanvasGroup::AllowsInteraction(leaf->GetGameObject()), c.interaction);
        EXPECT_EQ(CanvasGroup::AllowsRaycasts(leaf->GetGameObject()), c.raycasts);
        GameObject::DestroyImmediate(&outer->GetGameObject());
    }
}
