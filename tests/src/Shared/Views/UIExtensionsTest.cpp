/*
 * Checks that asking for a component creates it at most once: repeated calls, and calls on an
 * object that already has one, give back the same pointer and leave a single component on the
 * object.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "src/Shared/Views/UIExtensions.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

using UIExtensionsTest = ViewsFixture;

TEST_F(UIExtensionsTest, GetOrAddComponentAddsOnceAndThenReturnsTheSameComponent) {
    auto* object = Engine::GameObject::Create("Wheel");
    auto* added = UIExtensions::GetOrAddComponent<Engine::CanvasGroup>(*object);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(UIExtensions::GetOrAddComponent<Engine::CanvasGroup>(*object), added);
    EXPECT_EQ(object->GetComponents<Engine::CanvasGroup>().size(), 1u);

    auto* other = Engine::GameObject::Create("Ring");
    // Added directly, so the helper has to find a component it did not create itself.
    auto* own = other->AddComponent<Engine::CanvasGroup>();
    EXPECT_EQ(UIExtensions::GetOrAddComponent<Engine::CanvasGroup>(*other), own);
    EXPECT_EQ(other->GetComponents<Engine::CanvasGroup>().size(), 1u);
}

}  // namespace
}  // namespace ViewsTest
