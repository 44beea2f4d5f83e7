// The type selector's state machine over the leaderboard screen's own pill
// strip and tab row, without a server.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "src/Shared/Components/Leaderboards/LeaderboardTemplates.h"
#include "src/Shared/Components/Leaderboards/LeaderboardTypeSelector.h"
#include "src/Shared/Services/TemplateAsset.h"

namespace LeaderboardTests {
namespace {

using namespace Quorvel::Common::Components;
using Quorvel::Common::Networking::LeaderboardType;
using Pill = LeaderboardTypeSelector::PillType;
using Config = LeaderboardTypeSelector::Config;
using LT = LeaderboardType;

// Tests the type selector alone, with four pills configured in the constructor and no screen or
// server behind it. Taps and SetState calls go in; the types announced through OnTypeSelected
// collect in `raised`, and CurrentState, the active keys and the tab row show where the selector
// ended up. The log listener collects messages in `lines`, because a type that no pill holds is
// reported only there. Members are built in declaration order, so the host exists before the
// constructor body uses the engine and is destroyed last.
struct LeaderboardSelectorTest : ::testing::Test {
    Engine::TestHost host;
    std::vector<std::string> lines;
    Engine::LogListenerHandle listener;
    Engine::GameObject* canvas = nullptr;
    LeaderboardTypeSelector* selector = nullptr;
    std::vector<LT> raised;
    // Keeps the subscription whose callback captures this fixture and writes to `raised`.
    Engine::Subscription heard;

    // Sets up logging, then the headless renderer, then the canvas, and only then creates the
    // selector beneath it.
    LeaderboardSelectorTest() {
        Engine::Log::SetEchoToStderr(false);
        listener =
            Engine::Log::AddListener([this](const Engine::LogEntry& e) { lines.emplace_back(e.text); });
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
        // Built as a template copy, so its parts wake with their settings.
        Engine::Templates::Register("SelectorUnderTest", [](Engine::GameObject* parent) {
            auto* root = Engine::GameObject::Create<Engine::RectTransform>("SelectorUnderTest", parent);
            root->GetTransformAs<Engine::RectTransform>()->Stretch();
            LeaderboardTemplates::BuildSelector(root, 100);
            return root;
        });
        selector = Quorvel::Common::Services::TemplateAsset::Instantiate("SelectorUnderTest", canvas)
                       ->GetComponentInChildren<LeaderboardTypeSelector>();
        // Two forms of Config are used: a pill with its own type and no tabs, and a pill whose
        // types come from its list of tabs. The order of the Add calls is the order Pills reports
        // later.
        selector->Add(Config(LT::activity, Pill::Activity, {"FEED", {}}));
        selector->Add(Config(Pill::Winnings, {"MONEY WON", {}},
                             {{LT::winningsToday, "TODAY"},
                              {LT::winningsYesterday, "YESTERDAY"},
                              {LT::winningsThisWeek, "THIS WEEK"},
                              {LT::winningsLastWeek, "LAST WEEK"}}));
        selector->Add(Config(Pill::Balance, {"BALANCE", {}},
                             {{LT::highestBalance, "HIGHEST REACHED"}, {LT::currentBalance, "CURRENT"}}));
        selector->Add(Config(LT::surgeScore, Pill::Surge, {"SURGE", {}}));
        // Subscribed after the pills are added, so only types chosen from here on are recorded.
        heard = selector->OnTypeSelected.Add([this](LT t) { raised.push_back(t); });
        host.RunFrames(1);
    }
    // The canvas goes first, while the fixture's members are still alive. Templates and the log
    // echo are shared by the whole process, so both are put back for the next test.
    ~LeaderboardSelectorTest() override {
        Engine::GameObject::DestroyImmediate(canvas);
        Engine::Templates::Clear();
        Engine::Log::SetEchoToStderr(true);
    }

    void TapPill(Pill pill) { selector->pillController->Data.at(pill).Pill->OnClick().Invoke(); }
    // Works only while the tab's pill is active, since the tab controller holds the tabs of the
    // current pill; `at` throws for any other tab.
    void TapTab(LT tab) { selector->tabController->Data.at(tab)->OnClick().Invoke(); }
    std::vector<std::string> TabLabels() const {
        std::vector<std::string> labels;
        for (const auto& [key, button] : selector->tabController->Data) labels.push_back(button->Label());
        return labels;
    }
    // Reads the container's own active flag, because the row can be hidden without its controller
    // being cleared.
    bool TabRowShown() const { return selector->tabController->Container->GetGameObject().ActiveSelf(); }
    // Substring search over the messages collected since the constructor, so a match may come from
    // any earlier step of the test.
    bool Logged(const std::string& needle) const {
        for (const auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
};

struct SelectorCase {
    const char* name;
    std::function<void(LeaderboardSelectorTest&)> before;  // brings the selector to the case's start
    std::function<void(LeaderboardSelectorTest&)> act;
    // Types `act` must announce, in order; empty when the move must stay silent.
    std::vector<LT> raised;
    Pill pill;
    // The tab expected in CurrentState; unknown for a pill that has no tabs.
    LT tab;
    bool tabRow;
};

// The cases share one selector and run in sequence, so each `before` has to bring it to a known
// start whatever the last case left. Moves to the type already active, and to one that no pill
// holds, must raise nothing and leave the state alone.
TEST_F(LeaderboardSelectorTest, EachMoveRaisesTheChosenTypeOnce) {
    const std::vector<SelectorCase> cases{
        {"a tap on a pill with tabs selects its first tab",
         [](auto& t) { t.selector->SetState(LT::activity); },
         [](auto& t) { t.TapPill(Pill::Winnings); },
         {LT::winningsToday},
         Pill::Winnings,
         LT::winningsToday,
         true},
        {"SetState with a tab type selects the pill and that tab",
         [](auto& t) { t.selector->SetState(LT::activity); },
         [](auto& t) { t.selector->SetState(LT::winningsThisWeek); },
         {LT::winningsThisWeek},
         Pill::Winnings,
         LT::winningsThisWeek,
         true},
        {"SetState for the active pill and tab",
         [](auto& t) { t.selector->SetState(LT::winningsThisWeek); },
         [](auto& t) { t.selector->SetState(LT::winningsThisWeek); },
         {},
         Pill::Winnings,
         LT::winningsThisWeek,
         true},
        {"SetState for the active single pill",
         [](auto& t) { t.selector->SetState(LT::surgeScore); },
         [](auto& t) { t.selector->SetState(LT::surgeScore); },
         {},
         Pill::Surge,
         LT::unknown,
         false},
        {"a tap on the active pill",
         [](auto& t) { t.selector->SetState(LT::surgeScore); },
         [](auto& t) { t.TapPill(Pill::Surge); },
         {},
         Pill::Surge,
         LT::unknown,
         false},
        {"a tap on another tab of the pill",
         [](auto& t) { t.selector->SetState(LT::highestBalance); },
         [](auto& t) { t.TapTab(LT::currentBalance); },
         {LT::currentBalance},
         Pill::Balance,
         LT::currentBalance,
         true},
        {"a tap on the active tab",
         [](auto& t) { t.selector->SetState(LT::currentBalance); },
         [](auto& t) { t.TapTab(LT::currentBalance); },
         {},
         Pill::Balance,
         LT::currentBalance,
         true},
        {"from tabs to a single pill hides the tab row",
         [](auto& t) { t.selector->SetState(LT::winningsToday); },
         [](auto& t) { t.selector->SetState(LT::surgeScore); },
         {LT::surgeScore},
         Pill::Surge,
         LT::unknown,
         false},
        {"a pill to another pill's tab by code",
         [](auto& t) { t.selector->SetState(LT::winningsYesterday); },
         [](auto& t) { t.selector->SetState(LT::currentBalance); },
         {LT::currentBalance},
         Pill::Balance,
         LT::currentBalance,
         true},
        {"a type no pill or tab holds",
         [](auto& t) { t.selector->SetState(LT::surgeScore); },
         [](auto& t) { t.selector->SetState(LT::adHocScore); },
         {},
         Pill::Surge,
         LT::unknown,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(*this);
        host.RunFrames(2);  // buttons destroyed by a rebuild go at the frame's end
        // Drops whatever `before` raised, so the comparison sees the events of `act` alone. In the
        // first case that removes the activity type if it was announced and leaves winningsToday.
        raised.clear();
        c.act(*this);
        host.RunFrames(2);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(selector->CurrentState().PillType_, c.pill);
        EXPECT_EQ(selector->CurrentState().TabType, c.tab);
        EXPECT_EQ(selector->pillController->ActiveKey(), c.pill);
        EXPECT_EQ(TabRowShown(), c.tabRow);
    }
    // The line comes from the last case, where adHocScore is printed by its number. Messages pile
    // up across cases, so one check after the loop is enough.
    EXPECT_TRUE(Logged("Could not find LeaderboardType 11 in any tabs"));
}

// Selecting the last tab must not disturb the order: the labels still follow the configuration,
// and only the active key moves.
TEST_F(LeaderboardSelectorTest, APillWithTabsBuildsItsTabsInOrder) {
    selector->SetState(LT::winningsLastWeek);
    host.RunFrames(1);
    EXPECT_EQ(TabLabels(), (std::vector<std::string>{"TODAY", "YESTERDAY", "THIS WEEK", "LAST WEEK"}));
    EXPECT_EQ(selector->tabController->ActiveKey(), LT::winningsLastWeek);
    EXPECT_EQ(selector->Pills(),
              (std::vector<Pill>{Pill::Activity, Pill::Winnings, Pill::Balance, Pill::Surge}));
}

TEST_F(LeaderboardSelectorTest, MalformedConfigurationsFail) {
    // The pill type is the key, so a second Surge is refused even though it brings a different
    // leaderboard type.
    EXPECT_THROW(selector->Add(Config(LT::mostDonated, Pill::Surge, {"AGAIN", {}})), std::invalid_argument)
        << "a second Add of a pill type";
    // The refused Add must leave nothing behind, so the four pills from the constructor are still
    // the whole list.
    EXPECT_EQ(selector->Pills().size(), 4u);
    // A try block is used instead of EXPECT_THROW because the message is checked as well. Reaching
    // ADD_FAILURE means the constructor accepted the input.
    try {
        Config(LT::unknown, Pill::Donations, {"X", {}});
        ADD_FAILURE() << "a single pill without a type";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "pill LeaderboardType must be specified if there is no tab data");
    }
    try {
        // The opposite mistake: this form takes its types from the tabs, so an empty list would
        // leave the pill with nothing to select.
        Config(Pill::Donations, {"X", {}}, {});
        ADD_FAILURE() << "a tab pill without tabs";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "TabContent must have data if no pill LeaderboardType is specified");
    }
}

}  // namespace
}  // namespace LeaderboardTests
