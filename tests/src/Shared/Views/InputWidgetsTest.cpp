// The search bar's events, the keyboard adjuster and the form's wait for the
// keyboard before it raises Submitted.

#include <gtest/gtest.h>

#include "engine/render/WindowEvents.h"
#include "engine/system/Screen.h"
#include "engine/ui/TouchScreenKeyboard.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Views/Components/SearchBar.h"
#include "src/Shared/Views/Components/TouchKeyboardAdjuster.h"
#include "src/Shared/Views/Screens/Form.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

using Engine::GameObject;
using Engine::RectTransform;

Engine::InputField* Field(GameObject* parent, const std::string& name) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* field = go->AddComponent<Engine::InputField>();
    field->SetTextComponent(GameObject::Create<RectTransform>("Text", go)->AddComponent<Engine::Text>());
    return field;
}

// Raises the window's key event directly with no target named, so the key goes to whatever
// listens, here the field being edited.
void Key(SDL_Keycode key) {
    Engine::KeyInput input;
    input.key = key;
    Engine::WindowEvents::OnKey().Invoke(input);
}

// Records every event of the bar for the tests to compare. subs is declared last and so destroyed
// first, before the counters and lists that its callbacks write to.
class SearchBarTest : public ViewsFixture {
protected:
    SearchBar* bar = nullptr;
    Engine::InputField* field = nullptr;
    int selects = 0, cancels = 0;
    std::vector<std::string> changes, submits;
    std::vector<Engine::Subscription> subs;

    SearchBarTest() {
        // Built inactive, so the bar wakes with its parts in place.
        auto* root = GameObject::Create<RectTransform>("SearchBar", canvasObject);
        root->SetActive(false);
        field = Field(root, "Input");
        bar = root->AddComponent<SearchBar>();
        bar->inputField = field;
        bar->clearButton = GameObject::Create<RectTransform>("Clear", root)->AddComponent<Engine::Button>();
        bar->cancelButton = GameObject::Create<RectTransform>("Cancel", root)->AddComponent<Engine::Button>();
        root->SetActive(true);
        // Listeners are added after the bar has woken, so anything raised while waking is not
        // counted.
        subs.push_back(bar->OnSelect.Add([this] { ++selects; }));
        subs.push_back(bar->OnCancel.Add([this] { ++cancels; }));
        subs.push_back(bar->OnValueChanged.Add([this](const std::string& t) { changes.push_back(t); }));
        subs.push_back(bar->OnSubmit.Add([this](const std::string& t) { submits.push_back(t); }));
    }
    // Reads the button's own active flag, whatever the state of its parents.
    bool Shown(Engine::Button* b) const { return b->GetGameObject().ActiveSelf(); }
    // Stands for a user's tap: selecting this way activates the bar and raises OnSelect, while
    // ManualSelect on the field does neither.
    void TapField() { Engine::EventSystem::SetSelected(&field->GetGameObject(), true); }
};

// The two buttons follow different things: cancel appears with activation, clear only while there
// is text.
TEST_F(SearchBarTest, TypingShowsTheClearButtonAndDeletingHidesItAgain) {
    EXPECT_FALSE(Shown(bar->clearButton));
    EXPECT_FALSE(Shown(bar->cancelButton));
    TapField();
    EXPECT_EQ(selects, 1);
    EXPECT_TRUE(bar->Activated);
    EXPECT_TRUE(Shown(bar->cancelButton));
    field->TypeText("a");
    EXPECT_TRUE(Shown(bar->clearButton));
    field->TypeText("b");
    // The first backspace leaves "a", which still keeps the clear button; the second empties the
    // field and hides it. Both are reported as changes.
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    EXPECT_FALSE(Shown(bar->clearButton));
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "a", ""}));
}

TEST_F(SearchBarTest, ClearKeepsTheKeyboardUpAndDoneSubmitsWhileTappingElsewhereDoesNot) {
    TapField();
    field->TypeText("ann");
    // Clearing reports an empty text and keeps the field focused, so typing can go on without
    // another tap.
    bar->clearButton->OnClick().Invoke();
    EXPECT_EQ(changes.back(), "");
    EXPECT_EQ(bar->Text(), "");
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Engine::TouchScreenKeyboard::IsVisible());
    EXPECT_FALSE(Shown(bar->clearButton));
    EXPECT_EQ(selects, 1) << "the select from code raises nothing";

    // Typed with no new tap. The submitted text is "bob" alone, which shows that nothing of "ann"
    // was left behind.
    field->TypeText("bob");
    Key(SDLK_RETURN);
    EXPECT_EQ(submits, std::vector<std::string>{"bob"});
    EXPECT_TRUE(bar->Activated) << "a submitted search stays open";
    TapField();
    // Selecting nothing ends the editing without the Return key, so the count of submits stays at
    // one.
    Engine::EventSystem::SetSelected(nullptr, true);
    EXPECT_EQ(submits.size(), 1u);
}

TEST_F(SearchBarTest, SelectFromCodeIsNoActivationAndCancelAlwaysEndsTheSearch) {
    field->ManualSelect();
    EXPECT_EQ(selects, 0);
    EXPECT_FALSE(bar->Activated);
    field->ManualDeselect();
    // The bar was never activated here, yet OnCancel is still raised, so listeners must cope with
    // a cancel that had no matching select.
    bar->ForceCancel();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(bar->Activated);

    TapField();
    field->TypeText("carl");
    // The cancel button does more than raise the event: it empties the text, hides both buttons
    // and lowers the keyboard.
    bar->cancelButton->OnClick().Invoke();
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(bar->Activated);
    EXPECT_EQ(bar->Text(), "");
    EXPECT_FALSE(Shown(bar->cancelButton));
    EXPECT_FALSE(Shown(bar->clearButton));
    EXPECT_FALSE(Engine::TouchScreenKeyboard::IsVisible());
}

class KeyboardAdjusterTest : public ViewsFixture {
protected:
    // The simulated height, the visible keyboard and the adjuster's own height are static state.
    // Without this reset they would carry over into later tests.
    ~KeyboardAdjusterTest() override {
        Engine::TouchScreenKeyboard::SetSimulatedHeight(0);
        Engine::TouchScreenKeyboard::Hide();
        TouchKeyboardAdjuster::ResetKeyboardHeight();
    }
    // A panel 800 units tall standing 100 units above the bottom.
    RectTransform* Panel(const std::string& name) {
        auto* go = GameObject::Create<RectTransform>(name, canvasObject);
        auto* rect = go->GetTransformAs<RectTransform>();
        // Anchors and pivot both sit on the bottom edge, so OffsetMin().y equals the anchored 100.
        // The panel stretches across the canvas with no size delta, which makes OffsetMin().x
        // zero.
        rect->SetAnchors({0, 0}, {1, 0});
        rect->SetPivot({0.5f, 0});
        rect->SetAnchoredPosition({0, 100});
        rect->SetSizeDelta({0, 800});
        return rect;
    }
    // The object stays inactive until Target is set, so the adjuster never wakes without a panel.
    // The frame afterwards lets it start before the test goes on.
    TouchKeyboardAdjuster* Adjuster(RectTransform* panel) {
        auto* go = GameObject::Create<RectTransform>("Adjuster", canvasObject);
        go->SetActive(false);
        auto* adjuster = go->AddComponent<TouchKeyboardAdjuster>();
        adjuster->Target = panel;
        go->SetActive(true);
        Frames(1);
        return adjuster;
    }
};

// The lower edge becomes the panel's height times the keyboard's share of the safe area. A quarter
// gives 800 / 4 = 200, which replaces the resting 100 instead of adding to it. With the keyboard
// gone, the edge returns to 100.
TEST_F(KeyboardAdjusterTest, LiftsThePanelByTheKeyboardsShareAndRestoresIt) {
    auto* panel = Panel("Panel");
    Adjuster(panel);
    const float safe = Engine::Screen::SafeArea().height;
    ASSERT_GT(safe, 0);
    const struct {
        int height;
        float lower;
    } cases[] = {
        {static_cast<int>(safe / 4), 800 / 4.0f},
        {static_cast<int>(safe / 2), 800 / 2.0f},
        {0, 100},
    };
    for (const auto& c : cases) {
        // The height is set before Show, so it is already in place when the keyboard appears. On
        // the second pass the keyboard is still up, and the edge must move from 200 to 400.
        Engine::TouchScreenKeyboard::SetSimulatedHeight(c.height);
        if (c.height > 0) {
            Engine::TouchScreenKeyboard::Show();
        } else {
            Engine::TouchScreenKeyboard::Hide();
        }
        // The cast to int may have dropped part of a pixel, hence a tolerance and not an exact
        // match.
        EXPECT_NEAR(panel->OffsetMin().y, c.lower, 0.5f) << c.height;
        EXPECT_EQ(panel->OffsetMin().x, 0) << c.height;
    }
}

TEST_F(KeyboardAdjusterTest, AnAdjusterStartedWithTheKeyboardUpLiftsAtOnce) {
    auto* first = Panel("First");
    Adjuster(first);
    const float safe = Engine::Screen::SafeArea().height;
    Engine::TouchScreenKeyboard::SetSimulatedHeight(static_cast<int>(safe / 4));
    Engine::TouchScreenKeyboard::Show();
    auto* second = Panel("Second");
    // This adjuster is created after Show, so it cannot have seen the keyboard rise and has to
    // read the current state when it starts.
    Adjuster(second);
    EXPECT_NEAR(second->OffsetMin().y, 800 / 4.0f, 0.5f);
}

class PlainForm : public Form<bool> {};

class FormWaitTest : public ViewsFixture {
protected:
    PlainForm* form = nullptr;
    Engine::InputField* other = nullptr;
    int submitted = 0;
    Engine::Subscription sub;

    FormWaitTest() {
        auto* go = GameObject::Create<RectTransform>("Form", canvasObject);
        form = go->AddComponent<PlainForm>();
        // Needed for the waiting tests: a form without a primary field raises Submitted at once.
        form->PrimaryInputField = Field(go, "Primary");
        other = Field(canvasObject, "Other");
        sub = form->Submitted.Add([this](const bool&) { ++submitted; });
    }
    // Some tests end with the keyboard still up, and its state is static.
    ~FormWaitTest() override { Engine::TouchScreenKeyboard::Hide(); }
};

TEST_F(FormWaitTest, SubmittedWaitsForTheKeyboardToHide) {
    // Another field holds the keyboard up.
    other->ManualSelect();
    // The keyboard wait must be longer than the second that follows, or the count would no longer
    // be zero.
    form->Submit();
    Seconds(1);
    EXPECT_EQ(submitted, 0);
    other->ManualDeselect();
    Frames(2);
    EXPECT_EQ(submitted, 1);
    // The warning belongs to the timeout only; a keyboard that hides in time logs nothing.
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "did not hide"), 0);
}

TEST_F(FormWaitTest, AKeyboardThatNeverHidesHoldsTheSubmissionOnlyForTheBound) {
    other->ManualSelect();
    form->Submit();
    // Stops half a second short of the bound, where the form must still hold back. The next second
    // carries it half a second past.
    Seconds(form->KeyboardHiddenWaitSeconds - 0.5);
    EXPECT_EQ(submitted, 0);
    Seconds(1);
    EXPECT_EQ(submitted, 1);
    // Running out of time does not lower the keyboard; the form raises Submitted over it and logs
    // a single warning.
    EXPECT_TRUE(Engine::TouchScreenKeyboard::IsVisible());
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "did not hide"), 1);
}

// The keyboard is up throughout and no frame runs between Submit and the checks, so Submitted has
// to be raised inside the call itself.
TEST_F(FormWaitTest, WithoutAPrimaryFieldOrWhenDismissingOnSubmitItRaisesAtOnce) {
    other->ManualSelect();
    form->PrimaryInputField = nullptr;
    form->Submit();
    EXPECT_EQ(submitted, 1);
    form->DismissOnSubmit = true;
    form->Submit();
    EXPECT_EQ(submitted, 2);
}

class FormLayoutTest : public ViewsFixture {
protected:
    // The simulated insets belong to the static Screen and would change the layout of later tests.
    ~FormLayoutTest() override { Engine::Screen::ClearSimulatedInsets(); }

    // A form with a layout group (bottom padding 10) and a navigation bar,
    // built inactive and woken for its first frame.
    PlainForm* MakeForm() {
        auto* go = GameObject::Create<RectTransform>("Form", canvasObject);
        go->SetActive(false);
        auto* group = go->AddComponent<Engine::VerticalLayoutGroup>();
        // This is a copy, so the changed padding has to be handed back to the group.
        auto padding = group->Padding();
        padding.bottom = 10;
        group->SetPadding(padding);
        auto* form = go->AddComponent<PlainForm>();
        form->layoutGroup = group;
        form->SetNavigationBar(Quorvel::Common::Components::NavigationBar::Create(
            go, canvasObject->GetComponent<Engine::Canvas>(), {1080, 160}));
        form->SubmitButton = Quorvel::Common::Components::GradientButton::Create(go, "Submit");
        form->PrimaryInputField = Field(go, "Primary");
        // The length rule switches the submit button: five characters keep it off, six turn it on.
        form->MinRequiredCharacters = 6;
        go->SetActive(true);
        Frames(1);
        return form;
    }
};

TEST_F(FormLayoutTest, TheBottomPaddingGrowsByTheSafeAreaInsetInWholeCanvasUnits) {
    // Two canvas units to a pixel on this screen.
    ASSERT_FLOAT_EQ(canvasObject->GetComponent<Engine::Canvas>()->ScaleFactor(), 0.5f);
    struct Case {
        float bottomPixels;
        int padding;
    };
    for (const Case c : {Case{0, 10}, Case{17.3f, 10 + 34}, Case{21, 10 + 42}, Case{0.4f, 10}}) {
        SCOPED_TRACE(c.bottomPixels);
        // Must come before MakeForm, because the form takes the inset during the frame that runs
        // there.
        Engine::Screen::SetSimulatedInsets(0, c.bottomPixels, 0, 0);
        auto* form = MakeForm();
        EXPECT_EQ(form->layoutGroup->Padding().bottom, c.padding);
        // Only the first frame adds the inset.
        Frames(2);
        // Activating again must not add the inset a second time, or 44 would become 78.
        form->Activate();
        EXPECT_EQ(form->layoutGroup->Padding().bottom, c.padding);
        // Removed at once, so that the next case starts without this form on the canvas.
        GameObject::DestroyImmediate(&form->GetGameObject());
    }
}

TEST_F(FormLayoutTest, ABusyFormsNavigationBarTakesNoBackPress) {
    auto* form = MakeForm();
    auto* bar = dynamic_cast<Quorvel::Common::Components::NavigationBar*>(form->NavigationBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Interactive);
    int dismissals = 0;
    auto sub = bar->LeadingPressed.Add([&] { ++dismissals; });
    form->SetInteractive(false);
    EXPECT_FALSE(bar->Interactive);
    // The click event is invoked directly on the button, so the bar itself has to hold back
    // LeadingPressed while it is not interactive.
    bar->leading->OnClick().Invoke();
    EXPECT_EQ(dismissals, 0);
    EXPECT_TRUE(form->GetGameObject().ActiveSelf());
    form->SetInteractive(true);
    EXPECT_TRUE(bar->Interactive);
}

// The button is on only when the form is not busy and the entry is long enough. The steps below
// change one condition at a time.
TEST_F(FormLayoutTest, ABusyFormsSubmitButtonWaitsAndComesBackUnderTheLengthRule) {
    auto* form = MakeForm();
    auto* button = form->SubmitButton;
    int submitted = 0;
    auto sub = form->Submitted.Add([&](const bool&) { ++submitted; });
    form->PrimaryInputField->SetText("123456");
    EXPECT_TRUE(button->Interactive());
    EXPECT_FALSE(button->Waiting());

    form->SetInteractive(false);
    EXPECT_TRUE(button->Waiting());
    EXPECT_FALSE(button->Interactive());
    form->TrySubmit();
    EXPECT_EQ(submitted, 0) << "a waiting button submits nothing";
    // An edit while busy does not release the button.
    form->PrimaryInputField->SetText("1234567");
    // Seven characters satisfy the length rule, so only the busy state can be keeping the button
    // off.
    EXPECT_FALSE(button->Interactive());

    // Back after a failure with too short an entry: interactive form, button off.
    form->PrimaryInputField->SetText("1234");
    // Ending the busy state must check the length again instead of simply switching the button on:
    // "1234" has four characters of the required six.
    form->SetInteractive(true);
    EXPECT_FALSE(button->Waiting());
    EXPECT_FALSE(button->Interactive());
    // Exactly six is enough, and the edit alone turns the button back on.
    form->PrimaryInputField->SetText("123456");
    EXPECT_TRUE(button->Interactive());
}

}  // namespace
}  // namespace ViewsTest
