/*
 * Feeds input to the text field, the on-screen keyboard model, the slider, the toggle group and
 * the dropdown, then reads back their state. Keys and text go onto SDL's event queue and take
 * effect when the host runs a frame, whereas EventSystem::Click and Drag are checked straight
 * after the call. FieldFixture builds one input field and writes its notifications as strings into
 * one list, so a test can compare their order and content together. A test that cares about a
 * single step clears that list first. The keyboard and the clipboard are reached through static
 * calls, so what one step leaves there is what the next one finds.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/WindowEvents.h"
#include "engine/system/Application.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/TouchScreenKeyboard.h"

using namespace Engine;
using UiTest::UiFixture;

namespace {

// Queues the text without delivering it. At most one byte less than SDL's fixed buffer is copied,
// and the zeroed event supplies the terminator, so longer strings arrive cut.
void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
}

// Modifiers travel inside the event itself; SDL's global modifier state is not changed. No key-up
// follows, and several pushes before one frame are handled in the order they were queued.
void PushKey(SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// Shows "> " and the text in capitals; carets shift by the prefix.
class ShoutFilter : public ILiveProcessingFilter {
public:
    // The filter ignores the caret. The cast to unsigned char is needed because std::toupper is
    // undefined for negative values, which the bytes of non-ASCII UTF-8 are where char is signed.
    // "hey" becomes "> HEY".
    std::string ProcessText(const std::string& text, int) override {
        std::string out = "> ";
        for (char c : text) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    }
    // Maps a caret in the raw text to the shown text: raw 1 becomes 3, just behind the H of ">
    // HEY".
    int DetermineProcessedCaret(const std::string&, int caret, const std::string&) override {
        return caret + 2;
    }
    // The reverse mapping. Positions 0 and 1 lie inside the prefix and clamp to 0, so the result
    // is not negative; 3 maps back to 1.
    int DetermineCaret(const std::string&, const std::string&, int p) override { return p < 2 ? 0 : p - 2; }
};

// One input field with a text and a placeholder child, plus listeners on its three notifications.
// The listeners capture this, so the subscriptions are members and live as long as the list they
// write to; subs is declared after events and is therefore destroyed before it.
struct FieldFixture : UiFixture {
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* placeholder = nullptr;
    // Entries look like "begin:user", "value:ab" and "end:x:done", in the order the field raised
    // them.
    std::vector<std::string> events;
    std::vector<Subscription> subs;

    FieldFixture() {
        auto* rt = ImageBox(canvasObject, "field", 540, 1500, 800, 100, Color::White());
        field = rt->GetGameObject().AddComponent<InputField>();
        // Child boxes are placed by their centre within the parent: 400, 50 is the middle of the
        // 800 by 100 field, and a width of 760 leaves 20 on either side. The caret test relies on
        // that 760.
        auto* textRt = Box(&rt->GetGameObject(), "Text", 400, 50, 760, 80);
        shown = textRt->GetGameObject().AddComponent<Text>();
        shown->SetColor(Color::Black());
        // The label covers most of the field, so it must not take the taps that are meant for the
        // field beneath it.
        shown->SetRaycastTarget(false);
        auto* phRt = Box(&rt->GetGameObject(), "Placeholder", 400, 50, 760, 80);
        placeholder = phRt->GetGameObject().AddComponent<Text>();
        placeholder->SetRaycastTarget(false);
        field->SetTextComponent(shown);
        field->SetPlaceholder(placeholder);
        field->SetPlaceholderText("Search");
        subs.push_back(
            field->OnValueChanged().Add([this](const std::string& t) { events.push_back("value:" + t); }));
        // Whatever is not UserSelect is recorded as "code", so a further reason would not show up
        // as a separate name.
        subs.push_back(field->OnBeginEdit().Add([this](BeginEditReason r) {
            events.push_back(r == BeginEditReason::UserSelect ? "begin:user" : "begin:code");
        }));
        subs.push_back(field->OnEndEdit().Add([this](const std::string& t, EndEditReason r) {
            // Indexed by the numeric value of EndEditReason, so the names must stay in the enum's
            // order and a new reason needs a name here.
            static const char* names[] = {"user", "code", "cancel", "done", "next"};
            events.push_back("end:" + t + ":" + names[static_cast<int>(r)]);
        }));
        // A tap target well away from the field. It is centred on 540, 300, the point that tests
        // click to leave the field.
        ImageBox(canvasObject, "elsewhere", 540, 300, 400, 200, Color::Blue());
    }
};

}  // namespace

TEST_F(FieldFixture, TypedTextThroughSdlEventsEditsTheFocusedField) {
    PushText("lost");  // not focused yet: ignored
    // This frame has to run before the click below: it uses up the queued text while the field has
    // no focus. Without it, "lost" would still be waiting when the field gains focus.
    host.RunFrames(1);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(placeholder->Enabled());

    EventSystem::Click(Screen(540, 1500));
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(TouchScreenKeyboard::IsVisible());
    // Trace, with | as the caret: ab|, abé|, ab|é after Left, abc|é, then two Backspaces give ab|é
    // and a|é. Left steps over the two-byte é as one character.
    PushText("ab");
    PushText("é");
    PushKey(SDLK_LEFT);
    PushText("c");
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_BACKSPACE);
    host.RunFrames(1);
    EXPECT_EQ(field->GetText(), "aé");
    EXPECT_EQ(field->CaretPosition(), 1);
    EXPECT_EQ(shown->GetText(), "aé");
    EXPECT_FALSE(placeholder->Enabled());
    // Six entries: the begin and five text changes. Left moves the caret but changes no text, so
    // it leaves no value entry.
    EXPECT_EQ(events, (std::vector<std::string>{"begin:user", "value:ab", "value:abé", "value:abcé",
                                                "value:abé", "value:aé"}));
}

// The caret sits after the last character wherever the text's alignment
// puts the text: at its width from the left edge, half way in from the
// centre, at the right edge.
TEST_F(FieldFixture, TheCaretFollowsTheTextsAlignment) {
    field->SetText("1234");
    field->ManualSelect();
    host.RunFrames(1);
    // Sets the alignment first and then the caret, and reads the position without running a frame,
    // so these calls alone must bring the caret up to date. A missing caret gives -1, which fails
    // the width check below.
    auto caretX = [&](TextAnchor alignment) {
        shown->SetAlignment(alignment);
        field->SetCaretPosition(4);
        auto* caret = shown->GetGameObject().Find("Caret");
        return caret ? caret->GetTransformAs<RectTransform>()->AnchoredPosition().x : -1.0f;
    };
    // Left-aligned text starts at 0, so the caret's x after the last character is the width of the
    // text. The other two expectations are worked out from it.
    const float width = caretX(TextAnchor::MiddleLeft);
    ASSERT_GT(width, 0);
    // Centred text starts at (760 - width) / 2 and ends one width later, at (760 + width) / 2.
    // With a width of 100 that is 430.
    EXPECT_NEAR(caretX(TextAnchor::MiddleCenter), (760 + width) / 2, 1.0f);
    EXPECT_NEAR(caretX(TextAnchor::MiddleRight), 760, 1.0f);
}

TEST_F(FieldFixture, EndEditReasonsAndKeepFocus) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument because the table's lambdas capture nothing. The key
        // cases run a frame themselves, since a queued key does nothing until then.
        std::function<void(FieldFixture&)> end;
        const char* want;
    };
    const Case cases[] = {
        {"tap elsewhere", [](FieldFixture& f) { EventSystem::Click(f.Screen(540, 300)); }, "end:x:user"},
        {"from code", [](FieldFixture& f) { f.field->ManualDeselect(); }, "end:x:code"},
        {"enter", [](FieldFixture& f) { PushKey(SDLK_RETURN), f.host.RunFrames(1); }, "end:x:done"},
        {"escape", [](FieldFixture& f) { PushKey(SDLK_ESCAPE), f.host.RunFrames(1); }, "end:x:cancel"},
        {"tab", [](FieldFixture& f) { PushKey(SDLK_TAB), f.host.RunFrames(1); }, "end:x:next"},
    };
    for (auto& c : cases) {
        field->ManualSelect();
        field->SetText("x");
        // Clearing after the select and the text change drops their begin and value entries, so
        // the comparison sees the end entry alone and would catch a second one.
        events.clear();
        c.end(*this);
        EXPECT_EQ(events, std::vector<std::string>{c.want}) << c.name;
        EXPECT_FALSE(field->IsFocused()) << c.name;
        EXPECT_FALSE(TouchScreenKeyboard::IsVisible()) << c.name;
    }
    // The state can hold the way the keyboard was closed, as Done does in the keyboard test below.
    // This check stands after the loop and so speaks for the last case, Tab.
    EXPECT_EQ(TouchScreenKeyboard::State(), KeyboardState::Hidden);

    // Escape closes the field's keyboard and is then no back key.
    int backs = 0;
    // Counts the back keys for the rest of the test: 0 while a focused field takes Escape, 1 once
    // nothing is focused, 2 when a keep-focus field lets it through.
    auto back = WindowEvents::OnBackKey().Add([&] { ++backs; });
    field->ManualSelect();
    PushKey(SDLK_ESCAPE);
    host.RunFrames(1);
    EXPECT_EQ(backs, 0);
    PushKey(SDLK_ESCAPE);
    host.RunFrames(1);
    EXPECT_EQ(backs, 1);

    events.clear();
    field->ManualSelect();
    EXPECT_EQ(events, std::vector<std::string>{"begin:code"});
    field->SetKeepFocus(true);
    EventSystem::Click(Screen(540, 300));  // taps elsewhere keep the focus
    EXPECT_TRUE(field->IsFocused());
    // With keep-focus on, Enter still reports the end of the edit as done, but the field stays
    // focused.
    PushKey(SDLK_RETURN);
    host.RunFrames(1);
    EXPECT_EQ(events.back(), "end:x:done");
    EXPECT_TRUE(field->IsFocused());
    // A field that keeps its keyboard up leaves Escape to the screen: it is the back key.
    PushKey(SDLK_ESCAPE);
    host.RunFrames(1);
    EXPECT_EQ(backs, 2);
    EXPECT_TRUE(field->IsFocused());
    // Keep-focus is switched off before the deselect, and the loss of focus is checked for that
    // order.
    field->SetKeepFocus(false);
    field->ManualDeselect();
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(FieldFixture, TheClipboardKeysCopyCutAndPasteWhatTheFieldTakes) {
    field->ManualSelect();
    PushText("hello");
    PushKey(SDLK_a, KMOD_LCTRL);
    PushKey(SDLK_c, KMOD_LCTRL);
    // End drops the selection made by Ctrl+A. Without it the paste would replace "hello" instead
    // of adding to it.
    PushKey(SDLK_END);
    PushKey(SDLK_v, KMOD_LCTRL);
    host.RunFrames(1);
    EXPECT_EQ(Application::ClipboardText(), "hello");
    EXPECT_EQ(field->GetText(), "hellohello");

    // The paste left the caret at the end, so two steps left with Shift select "lo", which the cut
    // removes.
    PushKey(SDLK_LEFT, KMOD_LSHIFT);
    PushKey(SDLK_LEFT, KMOD_LSHIFT);
    PushKey(SDLK_x, KMOD_LCTRL);
    host.RunFrames(1);
    EXPECT_EQ(Application::ClipboardText(), "lo");
    EXPECT_EQ(field->GetText(), "hellohel");
    PushKey(SDLK_HOME);
    // Shift+Insert pastes and Ctrl+Insert copies, as alternatives to Ctrl+V and Ctrl+C. The "lo"
    // just cut goes in at the front, where Home put the caret.
    PushKey(SDLK_INSERT, KMOD_LSHIFT);
    host.RunFrames(1);
    EXPECT_EQ(field->GetText(), "lohellohel");
    PushKey(SDLK_a, KMOD_LCTRL);
    PushKey(SDLK_INSERT, KMOD_LCTRL);
    host.RunFrames(1);
    EXPECT_EQ(Application::ClipboardText(), "lohellohel");

    // A paste takes only what the field's type takes, and what fits.
    struct Case {
        ContentType type;
        // Zero means no limit: the first two cases paste several characters with it.
        int limit;
        const char* before;
        const char* clipboard;
        const char* want;
    };
    // Characters the type refuses are dropped one by one and the rest kept, so "12ab3" gives
    // "123". With a limit of 5 and "ab" present there is room for three of the six pasted
    // characters, "cde"; a full field takes none.
    const Case cases[] = {
        {ContentType::IntegerNumber, 0, "", "12ab3", "123"},
        {ContentType::Standard, 0, "", "one\ntwo", "onetwo"},
        {ContentType::Standard, 5, "ab", "cdefgh", "abcde"},
        {ContentType::Standard, 2, "ab", "cd", "ab"},
    };
    for (const auto& c : cases) {
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->SetText(c.before);
        // Puts the caret at the end so that the paste appends. The byte length serves as a caret
        // position because these texts are plain ASCII.
        field->SetCaretPosition(static_cast<int>(std::strlen(c.before)));
        Application::SetClipboardText(c.clipboard);
        PushKey(SDLK_v, KMOD_LCTRL);
        host.RunFrames(1);
        EXPECT_EQ(field->GetText(), c.want) << c.clipboard;
    }

    // A password is never copied or cut.
    field->SetCharacterLimit(0);
    // The limit was lifted just before, because the last table case left it at 2, too short for
    // "secret".
    field->SetContentType(ContentType::Password);
    field->SetText("secret");
    // A marker: if either copy or cut wrote to the clipboard, "kept" would be gone. The field's
    // text is checked too, since a cut could delete without copying.
    Application::SetClipboardText("kept");
    PushKey(SDLK_a, KMOD_LCTRL);
    PushKey(SDLK_c, KMOD_LCTRL);
    PushKey(SDLK_x, KMOD_LCTRL);
    host.RunFrames(1);
    EXPECT_EQ(Application::ClipboardText(), "kept");
    EXPECT_EQ(field->GetText(), "secret");
}

TEST_F(FieldFixture, TabMovesToTheNextFieldOfTheFormAndShiftTabBack) {
    auto* second = ImageBox(canvasObject, "second", 540, 1200, 800, 100, Color::White())
                       ->GetGameObject()
                       .AddComponent<InputField>();
    auto* off = ImageBox(canvasObject, "off", 540, 1000, 800, 100, Color::White())
                    ->GetGameObject()
                    .AddComponent<InputField>();
    // The third field cannot be used, so Tab has to skip it. From the second field the next stop
    // is therefore the first one again.
    off->SetInteractable(false);
    field->ManualSelect();
    PushKey(SDLK_TAB);
    host.RunFrames(1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(second->IsFocused()) << "Tab moves to the next field";
    EXPECT_FALSE(off->IsFocused());
    PushKey(SDLK_TAB);
    host.RunFrames(1);
    EXPECT_TRUE(field->IsFocused()) << "past the last field Tab comes round to the first";
    // Two usable fields make a ring of two, so going back from the first lands on the second, just
    // as going forward would.
    PushKey(SDLK_TAB, KMOD_LSHIFT);
    host.RunFrames(1);
    EXPECT_TRUE(second->IsFocused()) << "Shift+Tab moves back";
    // The listeners belong to the first field, which is empty, hence nothing between the colons.
    // Leaving by Shift+Tab reports the same reason as Tab.
    EXPECT_EQ(events.back(), "end::next");
}

TEST_F(FieldFixture, ContentTypesLimitsAndTheProcessingFilter) {
    field->ManualSelect();
    struct Case {
        ContentType type;
        const char* typed;
        const char* want;
    };
    // Filtering depends on what is already there. A minus is taken at the start but not at the end
    // of "-12a3-", and a number has one decimal point, so "1.5.2x" becomes "1.52".
    const Case cases[] = {
        {ContentType::IntegerNumber, "-12a3-", "-123"},
        {ContentType::DecimalNumber, "1.5.2x", "1.52"},
        {ContentType::Alphanumeric, "a b_c9", "abc9"},
        {ContentType::Pin, "12ab34", "1234"},
        {ContentType::EmailAddress, "me @x.io", "me@x.io"},
        {ContentType::Standard, "line\nbreak", "linebreak"},
    };
    for (auto& c : cases) {
        // Empties the field so that one case's result does not count towards the next case's
        // rules.
        field->SetText("");
        field->SetContentType(c.type);
        field->TypeText(c.typed);
        EXPECT_EQ(field->GetText(), c.want) << c.typed;
    }
    field->SetContentType(ContentType::Pin);
    field->SetText("1234");
    EXPECT_EQ(shown->GetText(), "****");

    field->SetContentType(ContentType::Standard);
    field->SetText("");
    field->SetCharacterLimit(3);
    // Typing differs from pasting here: "ab" plus "cd" would be four characters, so neither is
    // taken, whereas a paste keeps the part that fits. The single "c" then fills the limit of 3.
    field->TypeText("ab");
    field->TypeText("cd");  // would pass the limit: refused whole
    field->TypeText("c");
    EXPECT_EQ(field->GetText(), "abc");
    field->SetCharacterLimit(0);

    // Untrusted text is shown as written.
    field->SetText("<b>x</b>");
    // One item holding the tags themselves shows that no markup was read; parsed, the item's text
    // would be "x".
    EXPECT_EQ(shown->Layout().items.size(), 1u);
    EXPECT_EQ(shown->Layout().items[0].text, "<b>x</b>");

    // The filter lives on the stack and the field is given its address, while the field itself
    // belongs to the fixture and outlives this function. The filter is therefore taken off again
    // before the test ends.
    ShoutFilter filter;
    field->SetFilter(&filter);
    field->SetText("hey");
    field->SetCaretPosition(1);
    EXPECT_EQ(field->GetText(), "hey");  // the raw text stays
    EXPECT_EQ(shown->GetText(), "> HEY");
    EXPECT_EQ(field->DisplayedCaret(), 3);
    field->SetFilter(nullptr);
}

TEST_F(UiFixture, KeyboardModelReportsStateAndHeight) {
    std::vector<int> heights;
    auto sub = TouchScreenKeyboard::OnHeightChanged().Add([&](int h) { heights.push_back(h); });
    TouchScreenKeyboard::SetSimulatedHeight(700);
    TouchScreenKeyboard::Show();
    EXPECT_EQ(TouchScreenKeyboard::Height(), 700);
    TouchScreenKeyboard::Hide(KeyboardState::Done);
    EXPECT_EQ(TouchScreenKeyboard::State(), KeyboardState::Done);
    // Exactly two reports: one for showing and one for hiding. Setting the simulated height while
    // the keyboard is hidden adds none.
    EXPECT_EQ(heights, (std::vector<int>{700, 0}));
    // The simulated height is shared by later tests in the process, so it is put back to 0.
    TouchScreenKeyboard::SetSimulatedHeight(0);
}

TEST_F(UiFixture, SliderToggleAndDropdown) {
    // Slider: a press sets the value where it lands; whole numbers round.
    auto* track = ImageBox(canvasObject, "slider", 540, 1700, 1000, 40, Color(0.5f, 0.5f, 0.5f));
    auto* slider = track->GetGameObject().AddComponent<Slider>();
    // The box has no size of its own; the slider stretches it through its anchors, so a value of 8
    // out of 10 puts the right anchor at 0.8.
    auto* fill = Box(&track->GetGameObject(), "fill", 0, 0, 0, 0);
    fill->GetGameObject().AddComponent<Image>()->SetColor(Color::Green());
    slider->SetFillRect(fill);
    slider->SetRange(0, 10);
    std::vector<float> values;
    auto s1 = slider->OnValueChanged().Add([&](float v) { values.push_back(v); });
    // The track is centred on 540 and 1000 wide, so it runs from 40 to 1040. A press at 290 is 250
    // in, and a quarter of the range 0 to 10 is 2.5.
    EventSystem::Click(Screen(290, 1700));  // a quarter along
    EXPECT_NEAR(slider->Value(), 2.5f, 0.05f);
    slider->SetWholeNumbers(true);
    // The drag ends 750 along the track, which is 7.5, and whole numbers round that to 8.
    EventSystem::Drag(Screen(290, 1700), Screen(790, 1700), 4);
    EXPECT_FLOAT_EQ(slider->Value(), 8);
    EXPECT_NEAR(fill->AnchorMax().x, 0.8f, 1e-4);
    slider->SetValueWithoutNotify(1);
    // The last recorded value is still 8 although the slider now stands at 1, so the silent setter
    // raised no notification.
    EXPECT_FLOAT_EQ(values.back(), 8);

    // Toggles in a group: one on at a time, the one on stays on.
    auto* groupGo = Box(canvasObject, "group", 540, 1400, 1000, 100);
    auto* group = groupGo->GetGameObject().AddComponent<ToggleGroup>();
    Toggle* toggles[2];
    for (int i = 0; i < 2; ++i) {
        // The toggles are named a and b and centred on x = 300 and 700, so the clips at 700 below
        // press the second.
        auto* img = ImageBox(canvasObject, std::string(1, static_cast<char>('a' + i)), 300 + 400.0f * i, 1400,
                             200, 100, Color::White());
        toggles[i] = img->GetGameObject().AddComponent<Toggle>();
        toggles[i]->SetGroup(group);
    }
    toggles[0]->SetIsOn(true);
    EventSystem::Click(Screen(700, 1400));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    EventSystem::Click(Screen(700, 1400));
    EXPECT_TRUE(toggles[1]->IsOn());
    // The same click that left the second toggle on a moment ago now turns it off, leaving the
    // group with none on.
    group->SetAllowSwitchOff(true);
    EventSystem::Click(Screen(700, 1400));
    EXPECT_FALSE(toggles[1]->IsOn());

    // Dropdown: tap opens the list below, tapping an item chooses it.
    auto* ddImg = ImageBox(canvasObject, "dropdown", 540, 1000, 600, 100, Color::White());
    auto* dd = ddImg->GetGameObject().AddComponent<Dropdown>();
    auto* caption =
        Box(&ddImg->GetGameObject(), "caption", 300, 50, 560, 80)->GetGameObject().AddComponent<Text>();
    caption->SetRaycastTarget(false);
    dd->SetCaptionText(caption);
    dd->SetItemHeight(80);
    dd->AddOptions({"One", "Two", "<b>Three</b>"});
    EXPECT_EQ(caption->GetText(), "One");
    // Starts at -1 so that "nothing chosen yet" differs from index 0, the first option.
    int chosen = -1;
    auto s2 = dd->OnValueChanged().Add([&](int v) { chosen = v; });
    EventSystem::Click(Screen(540, 1000));
    ASSERT_TRUE(dd->IsExpanded());
    // The list starts at the box's lower edge, 1000 - 50 = 950. Two items of 80 lie above the
    // third, and another 40 reaches its middle, at y = 750.
    EventSystem::Click(Screen(540, 950 - 80 * 2 - 40));  // the third item
    EXPECT_EQ(chosen, 2);
    EXPECT_FALSE(dd->IsExpanded());
    // The option's tags must appear as plain characters, so the caption is compared after parsing:
    // what the reader sees is the option exactly as it was added.
    EXPECT_EQ(RichText::Parse(caption->GetText()).at(0).text, "<b>Three</b>");
    host.RunFrames(1);
    EventSystem::Click(Screen(540, 1000));
    // The point lies outside both the box and its list. Closing this way must leave the earlier
    // choice of 2 as it is.
    EventSystem::Click(Screen(100, 100));  // the blocker closes it
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(chosen, 2);
}
