// The phone-number and length filters on a real input field: what the field
// keeps, what it shows, and where the caret goes both ways.

#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Views/Components/InputFilters.h"

using Quorvel::Common::Views::CharacterLimitFilter;
using Quorvel::Common::Views::NAPhoneNumberFilter;

namespace {

// host is declared first, so it is constructed before the constructor body creates the objects.
struct FilterFieldFixture : ::testing::Test {
    Engine::TestHost host;
    Engine::InputField* field = nullptr;
    FilterFieldFixture() {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("Field");
        auto* textObject = Engine::GameObject::Create<Engine::RectTransform>("Text", go);
        field = go->AddComponent<Engine::InputField>();
        field->SetTextComponent(textObject->AddComponent<Engine::Text>());
    }
};

// Raw digits fill ten slots from the left. An empty slot shows an underscore, so "5551" gives "+1
// (555) 1__-____", and digits past the tenth are dropped from the display.
TEST(NAPhoneNumberFilter, ShowsTheDigitsInTheirGroupsWithBlanksForTheRest) {
    NAPhoneNumberFilter f;
    struct Case {
        std::string raw, shown;
    };
    const Case cases[] = {
        {"", "+1 (___) ___-____"},           {"5", "+1 (5__) ___-____"},
        {"555", "+1 (555) ___-____"},        {"5551", "+1 (555) 1__-____"},
        {"5551234567", "+1 (555) 123-4567"}, {"555123456789", "+1 (555) 123-4567"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.ProcessText(c.raw, 0), c.shown) << c.raw;
        // The width never depends on the input: 4 for "+1 (", 3 digits, 2 for ") ", 3 digits, 1
        // for the hyphen and 4 digits make 17. The caret positions below rely on this fixed
        // layout.
        EXPECT_EQ(f.ProcessText(c.raw, 0).size(), 17u) << c.raw;
    }
}

TEST(NAPhoneNumberFilter, MapsTheCaretBothWays) {
    NAPhoneNumberFilter f;
    const std::string full = "5551234567";
    const std::string shown = f.ProcessText(full, 0);
    // raw caret -> displayed caret
    const std::pair<int, int> forward[] = {{0, 4}, {2, 6}, {3, 9}, {5, 11}, {6, 13}, {9, 16}, {10, 17}};
    // A raw caret lands just before the slot of the next digit, past any punctuation. Raw 3 goes
    // to 9, beyond ") ", and raw 6 goes to 13, beyond the hyphen.
    for (auto [raw, displayed] : forward)
        EXPECT_EQ(f.DetermineProcessedCaret(full, raw, shown), displayed) << raw;
    // a tap at a displayed position -> raw caret
    const std::pair<int, int> back[] = {{0, 0}, {3, 0},  {4, 0},  {6, 2},  {7, 3},  {8, 3},
                                        {9, 3}, {11, 5}, {12, 6}, {13, 6}, {16, 9}, {17, 10}};
    // The way back counts the digit slots left of the tap. Positions 7, 8 and 9 therefore all give
    // raw 3, and anything inside the "+1 (" prefix gives 0.
    for (auto [displayed, raw] : back) EXPECT_EQ(f.DetermineCaret(full, shown, displayed), raw) << displayed;
    // Among the blanks of a short number the caret stays after its last digit.
    EXPECT_EQ(f.DetermineCaret("555", f.ProcessText("555", 0), 15), 3);
}

// Non-digits are removed before the cut to ten. "+1 (555) 123-4567" becomes the eleven digits
// 15551234567, of which the first ten stay.
TEST_F(FilterFieldFixture, PhoneFieldKeepsTenDigitsOnly) {
    NAPhoneNumberFilter f;
    f.Attach(field);
    struct Edit {
        std::string typed, kept;
    };
    const Edit edits[] = {
        {"555", "555"},
        {"555-12a3", "555123"},
        {"+1 (555) 123-4567", "1555123456"},
        {"555123456789", "5551234567"},
        {"５５５", ""},  // digits of other scripts are not taken
    };
    for (const auto& e : edits) {
        field->SetText(e.typed);
        EXPECT_EQ(field->GetText(), e.kept) << e.typed;
        EXPECT_EQ(field->DisplayedText(), f.ProcessText(e.kept, 0)) << e.typed;
    }
}

// A limit of zero or below means no limit. Lengths and carets count characters, not UTF-8 bytes:
// "éèêë" takes eight bytes but is cut after three characters, and a caret at 4 moves back to 3.
TEST(CharacterLimitFilter, CutsToTheLimitAndKeepsTheCaretInside) {
    struct Case {
        int limit;
        std::string raw, shown;
        int caret, shownCaret;
    };
    const Case cases[] = {
        {0, "a very long text indeed", "a very long text indeed", 23, 23},
        {5, "abcdefg", "abcde", 7, 5},
        {5, "abc", "abc", 2, 2},
        {-1, "abcdefg", "abcdefg", 7, 7},
        {3, "éèêë", "éèê", 4, 3},
    };
    for (const auto& c : cases) {
        CharacterLimitFilter f;
        f.CharacterLimit = c.limit;
        const std::string shown = f.ProcessText(c.raw, c.caret);
        EXPECT_EQ(shown, c.shown) << c.limit << " " << c.raw;
        EXPECT_EQ(f.DetermineProcessedCaret(c.raw, c.caret, shown), c.shownCaret) << c.limit << " " << c.raw;
        // Position 2 lies inside every shown text of the table, so it must come back unchanged.
        EXPECT_EQ(f.DetermineCaret(c.raw, shown, 2), 2);
    }
}

TEST_F(FilterFieldFixture, LimitedFieldKeepsItsFirstCharacters) {
    CharacterLimitFilter f;
    // The limit applies to the stored text as well as the display, since GetText itself returns
    // the cut value.
    f.CharacterLimit = 5;
    f.Attach(field);
    field->SetText("abcdefg");
    EXPECT_EQ(field->GetText(), "abcde");
    field->SetText("abc");
    EXPECT_EQ(field->GetText(), "abc");
}

}  // namespace
