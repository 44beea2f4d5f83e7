// Keyed button groups: tab selection by tap and from code with the colour
// swap and the selection line's slide and resize, and pill selection with
// its colours, disabled alphas and the scroll to the centre.

#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "src/Shared/Components/Selectors/PillController.h"
#include "src/Shared/Components/Selectors/TabController.h"
#include "support/LogCapture.h"
#include "tests/src/Shared/Components/WidgetsTestSupport.h"

using namespace Quorvel::Common::Components;
using Engine::Color32;
using WidgetsTests::WidgetsTest;

namespace {

// Turns the float colour into bytes, so colours can be compared exactly.
Color32 Shown(const Engine::Graphic& g) {
    return Color32::From(g.GetColor());
}

// The callers use the result unchecked, so the object must have been created with a RectTransform.
Engine::RectTransform* Rect(Engine::GameObject& go) {
    return go.GetTransformAs<Engine::RectTransform>();
}

// Builds a row holding the line and a container of three tabs, none of them selected. Each change
// is recorded as its key and the flag that tells a selection by hand from a tap.
struct TabsTest : WidgetsTest {
    using Changes = std::vector<std::pair<std::string, bool>>;
    TabController<std::string>* tabs = nullptr;
    Engine::RectTransform* line = nullptr;
    Changes changes;
    Engine::Subscription sub;

    TabsTest() {
        auto* row = Engine::GameObject::Create<Engine::RectTransform>("Row", canvas);
        Rect(*row)->SetSizeDelta({600, 80});
        auto* lineObject = Engine::GameObject::Create<Engine::RectTransform>("Line", row);
        line = Rect(*lineObject);
        line->SetSizeDelta({10, 6});
        lineObject->AddComponent<Engine::Image>();
        // Hidden at first: the controller shows the line once it has a tab to lie under.
        lineObject->SetActive(false);
        auto* container = Engine::GameObject::Create<Engine::RectTransform>("Tabs", row);
        Rect(*container)->SetSizeDelta({600, 80});
        tabs = row->AddComponent<TabController<std::string>>();
        tabs->Container = Rect(*container);
        tabs->selectionLine = line;
        // Tab i sits at x = -200 + 200 i and is 100 + 40 i wide.
        tabs->Template = [](Engine::GameObject& parent) {
            // Read before the new tab becomes a child, so the first tab gets 0. That puts "a" at
            // -200 with width 100 and "c" at 200 with width 180.
            const int i = parent.GetTransform().ChildCount();
            auto* b = LabelButton::Create(&parent, "Tab", {100.0f + 40 * i, 60});
            Rect(b->GetGameObject())->SetAnchoredPosition({-200.0f + 200 * i, 0});
            return b;
        };
        // Subscribed before the tabs are added, so a change raised by Add itself would also be
        // recorded.
        sub = tabs->OnValueChange.Add(
            [this](const std::string& k, bool manual) { changes.emplace_back(k, manual); });
        for (const char* key : {"a", "b", "c"}) tabs->Add(key, std::string("Tab ") + key);
        Frames(1);
    }
    // Throws on an unknown key, so a typo in a test fails at once instead of creating an entry.
    LabelButton& Tab(const std::string& key) { return *tabs->Data.at(key); }
};

}  // namespace

TEST_F(TabsTest, SelectionSwapsColoursAndSlidesTheLineUnderTheActiveTab) {
    // The two differ only in alpha, 255 against 123.
    const Color32 active{255, 255, 255, 255}, other{255, 255, 255, 123};
    EXPECT_EQ(Tab("b").Label(), "Tab b");
    EXPECT_EQ(Shown(*Tab("a").Target), other);

    tabs->SetActive("a", true);
    EXPECT_EQ(changes, (Changes{{"a", true}}));
    EXPECT_EQ(Shown(*Tab("a").Target), active);
    EXPECT_FALSE(line->GetGameObject().ActiveSelf()) << "shown once its first resize has finished";
    host.RunFor(0.2);
    EXPECT_TRUE(line->GetGameObject().ActiveSelf());
    EXPECT_NEAR(line->LocalPosition().x, -200, 0.01f);
    EXPECT_NEAR(line->SizeDelta().x, 100, 0.01f);
    // Only the width follows the tab; the line keeps the height it was given.
    EXPECT_NEAR(line->SizeDelta().y, 6, 0.01f);

    Click(Tab("c"));  // a tap: not by hand
    EXPECT_EQ(changes.back(), (std::pair<std::string, bool>{"c", false}));
    EXPECT_EQ(Shown(*Tab("a").Target), other);
    EXPECT_EQ(Shown(*Tab("c").Target), active);
    Frames(3);  // part way along the 0.1 s slide
    // The line has to move and grow at the same time: from -200 and width 100 under "a" towards
    // 200 and width 180 under "c".
    EXPECT_GT(line->LocalPosition().x, -200);
    EXPECT_LT(line->LocalPosition().x, 200);
    EXPECT_GT(line->SizeDelta().x, 100);
    EXPECT_LT(line->SizeDelta().x, 180);
    host.RunFor(0.2);
    EXPECT_NEAR(line->LocalPosition().x, 200, 0.01f);
    EXPECT_NEAR(line->SizeDelta().x, 180, 0.01f);

    host.RunFor(1.1);  // past the tab's click guard
    Click(Tab("c"));   // the active tab: nothing
    // An unknown key is ignored without an event, so the count stays at the two changes for "a"
    // and "c".
    tabs->SetActive("missing", false);
    EXPECT_EQ(changes.size(), 2u);
    // With the flag true the event is raised even though "c" is already active; the tap above did
    // not get that far.
    tabs->SetActive("c", true);  // forced: raised again, by hand
    EXPECT_EQ(changes.back(), (std::pair<std::string, bool>{"c", true}));

    // Turning input on must not make the active tab tappable, so it is not the same as making
    // every tab interactive.
    tabs->SetInputEnabled(true);
    EXPECT_FALSE(Tab("c").Interactive()) << "the active tab takes no taps";
    EXPECT_EQ(Shown(*Tab("c").Target), active) << "but keeps its colours";
    EXPECT_TRUE(Tab("a").Interactive());
    tabs->SetInputEnabled(false);
    // Alpha 50 marks disabled input, apart from the 123 of a tab that is merely not selected.
    EXPECT_EQ(Shown(*Tab("a").Target), (Color32{255, 255, 255, 50}));

    EXPECT_THROW(tabs->Add("a", "again"), std::invalid_argument);
    tabs->Clear();
    EXPECT_TRUE(tabs->Data.empty());
    // Clear drops the buttons but not the active key, so afterwards ActiveKey can name a tab that
    // Data no longer holds.
    EXPECT_EQ(tabs->ActiveKey(), "c");
}

TEST_F(WidgetsTest, TabsWithoutALineStillSwapAndReport) {
    auto* container = Engine::GameObject::Create<Engine::RectTransform>("Tabs", canvas);
    auto* tabs = container->AddComponent<TabController<int>>();
    // The selection line is left unset, so every step that would move or resize it has to be
    // skipped. The int keys also try the template with a second key type.
    tabs->Container = Rect(*container);
    tabs->Template = [](Engine::GameObject& parent) {
        return LabelButton::Create(&parent, "Tab", {100, 60});
    };
    std::vector<int> changes;
    auto sub = tabs->OnValueChange.Add([&](const int& k, bool) { changes.push_back(k); });
    tabs->Add(1, "One");
    tabs->Add(2, "Two");
    tabs->SetActive(2, false);
    tabs->SetActive(1, false);
    // One event for each selection, in order, although there is no slide to wait for.
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));
    EXPECT_EQ(Shown(*tabs->Data.at(1)->Target), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(Shown(*tabs->Data.at(2)->Target), (Color32{255, 255, 255, 123}));
}

namespace {
enum class Board { Daily, Weekly, Monthly, AllTime, Friends };

// Sets up five pills in a content wider than the scroll area, so that some pills can reach the
// centre and the outer ones cannot.
struct PillsTest : WidgetsTest {
    PillController<Board>* pills = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
    std::vector<std::pair<Board, bool>> changes;
    Engine::Subscription sub;
    PillsTest() {
        auto* area = Engine::GameObject::Create<Engine::RectTransform>("Scroll", canvas);
        Rect(*area)->SetSizeDelta({400, 100});
        auto* contentObject = Engine::GameObject::Create<Engine::RectTransform>("Content", area);
        content = Rect(*contentObject);
        // 1000 of content in a view of 400 leaves 600 to scroll, which is 300 to either side of
        // the middle.
        content->SetSizeDelta({1000, 100});
        scroll = area->AddComponent<Engine::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(true);
        scroll->SetVertical(false);
        // Clamped stops the content at its edges, which is what keeps the first pill from being
        // pulled to the centre.
        scroll->SetMovementType(Engine::MovementType::Clamped);
        pills = area->AddComponent<PillController<Board>>();
        pills->Container = content;
        pills->ScrollRect = scroll;
        // Pill i is 200 wide, centred at x = -400 + 200 i in the content.
        pills->Template = [](Engine::GameObject& parent) {
            const int i = parent.GetTransform().ChildCount();
            auto* b = ImageLabelButton::Create(&parent, "Pill", {200, 80});
            // The label takes the second colour of a set and the background the first.
            b->ColorIndex = 1;
            Rect(b->GetGameObject())->SetAnchoredPosition({-400.0f + 200 * i, 0});
            return b;
        };
        sub = pills->OnValueChange.Add(
            [this](const Board& k, bool manual) { changes.emplace_back(k, manual); });
        const Color32 text{255, 220, 0, 255};
        for (auto [key, label] : {std::pair{Board::Daily, "Daily"},
                                  {Board::Weekly, "Weekly"},
                                  {Board::Monthly, "Monthly"},
                                  {Board::AllTime, "All time"},
                                  {Board::Friends, "Friends"}})
            pills->Add(key, {label, text});
        Frames(2);
    }
    // Goes through the entry's Pill member, since Data holds more than the button for each key.
    ImageLabelButton& Pill(Board key) { return *pills->Data.at(key).Pill; }
    // The pill's centre in the scroll area's space.
    float CentreInView(Board key) {
        return UIExtensions::TransformBoundsTo(Rect(Pill(key).GetGameObject()),
                                               *Rect(scroll->GetGameObject()))
            .Center()
            .x;
    }
};
}  // namespace

TEST_F(PillsTest, SelectingAPillPaintsItAndScrollsItToTheCentre) {
    // Monthly is the third pill, at -400 + 200 x 2 = 0, so it needs no scrolling at all.
    pills->SetActive(Board::Monthly, false);
    host.RunFor(0.2);
    EXPECT_NEAR(CentreInView(Board::Monthly), 0, 0.5f) << "the middle pill sits in the middle";
    // Background first, then text: the active pill is white with the text colour given to Add, and
    // the others are faint black with white text.
    EXPECT_EQ(Pill(Board::Monthly).DefaultColors, (ButtonColors{{255, 255, 255, 255}, {255, 220, 0, 255}}));
    EXPECT_FALSE(Pill(Board::Monthly).Interactive());
    EXPECT_EQ(Pill(Board::Daily).DefaultColors, (ButtonColors{{0, 0, 0, 50}, {255, 255, 255, 255}}));
    EXPECT_TRUE(Pill(Board::Daily).Interactive());

    Click(Pill(Board::Weekly));
    EXPECT_EQ(changes.back(), (std::pair<Board, bool>{Board::Weekly, false}));
    host.RunFor(0.2);
    // Weekly lies at -200, within the 300 that can be scrolled, so it does reach the centre.
    EXPECT_NEAR(CentreInView(Board::Weekly), 0, 0.5f);

    Click(Pill(Board::Daily));  // the first pill can only come to the edge
    host.RunFor(0.2);
    // Daily lies at -400 and would need 400 of scrolling where only 300 are there, so the content
    // stops at its start, position 0.
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0, 1e-3f);

    // Started only now, so the count below covers nothing but the invalid key.
    TestSupport::LogCapture log;
    // 42 is a value with no pill. The controller must log it as a number, stay on Daily and not
    // throw.
    pills->SetActive(static_cast<Board>(42), false);
    EXPECT_EQ(pills->ActiveKey(), Board::Daily);
    const auto errors = log.Texts(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Tried setting active pill to invalid key '42'"), std::string::npos);
}

TEST_F(PillsTest, InputOffShowsEveryPillInItsDisabledColours) {
    pills->SetActive(Board::Weekly, true);
    pills->SetInputEnabled(false);
    // The grey of each pill's background colour, 200 for the active pill and
    // 20 for the others.
    EXPECT_EQ(Shown(*Pill(Board::Weekly).Target), (Color32{255, 255, 255, 200}));
    // Only the alpha drops, from 50 to 20, as the grey of black is black.
    EXPECT_EQ(Shown(*Pill(Board::Daily).Target), (Color32{0, 0, 0, 20}));
    EXPECT_FALSE(Pill(Board::Daily).Interactive());
    pills->SetInputEnabled(true);
    EXPECT_EQ(Shown(*Pill(Board::Weekly).Target), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(Shown(*Pill(Board::Daily).Target), (Color32{0, 0, 0, 50}));
    // Input coming back frees the other pills, but the active one goes on refusing taps.
    EXPECT_FALSE(Pill(Board::Weekly).Interactive());
    EXPECT_TRUE(Pill(Board::Friends).Interactive());
}
