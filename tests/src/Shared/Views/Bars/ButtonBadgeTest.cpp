// A colour button's count badge: the button reaches the bars' badge through
// the badge face, shows and hides it by count, and lets go of it when the
// badge is destroyed.

#include "engine/ui/RectTransform.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "tests/src/Shared/Views/Bars/BarsFixture.h"

namespace BarsTest {
namespace {

class ButtonBadgeTest : public BarsFixture {
protected:
    Components::GradientButton* button = nullptr;
    NotificationBadge* badge = nullptr;

    ButtonBadgeTest() {
        button = Components::GradientButton::Create(canvasObject, "Goals");
        auto* badgeObject =
            Engine::GameObject::Create<Engine::RectTransform>("Badge", &button->GetGameObject());
        badge = badgeObject->AddComponent<NotificationBadge>();
        auto* countObject = Engine::GameObject::Create<Engine::RectTransform>("Count", badgeObject);
        badge->label = countObject->AddComponent<Engine::Text>();
        button->SetBadge(badge);
        Frames(1);
    }
};

TEST_F(ButtonBadgeTest, TheButtonsBadgeShowsCountsOfOneOrMoreAndHidesTheRest) {
    ASSERT_EQ(button->Badge(), static_cast<Services::INotificationBadge*>(badge));
    EXPECT_FALSE(badge->IsShown()) << "a badge starts hidden";
    struct Case {
        int count;
        bool shown;
        const char* text;
    };
    for (const Case c : {Case{3, true, "3"}, Case{0, false, ""}, Case{12, true, "12"}, Case{-1, false, ""}}) {
        SCOPED_TRACE(c.count);
        button->Badge()->Set(c.count);
        EXPECT_EQ(badge->IsShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(badge->Text(), c.text);
        }
    }
}

TEST_F(ButtonBadgeTest, AButtonWithoutABadgeOrWithAGoneOneHasNone) {
    auto* plain = Components::GradientButton::Create(canvasObject, "Plain");
    EXPECT_EQ(plain->Badge(), nullptr);
    // A component that is no badge is not taken for one.
    plain->SetBadge(plain->label);
    EXPECT_EQ(plain->Badge(), nullptr);

    Engine::GameObject::DestroyImmediate(&badge->GetGameObject());
    EXPECT_EQ(button->Badge(), nullptr);
}

}  // namespace
}  // namespace BarsTest
