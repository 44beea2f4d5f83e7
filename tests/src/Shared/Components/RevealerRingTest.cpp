// The reveal ring: its circle and counter, the sweep that ends on the chosen
// option, the highlights, and one completion per reveal.

#include <gtest/gtest.h>

#include "src/Shared/Components/Reveal/RevealerRing.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"

using namespace Quorvel::Common::Components;
using ComponentsTests::ComponentsTest;

TEST_F(ComponentsTest, RingPadsWithLockedOptionsAndKeepsTheCallersListAsItWas) {
    struct Row {
        int unlocked;
        int icons;
        const char* counter;
    } rows[] = {{2, 6, "2/6 GAMES UNLOCKED"}, {7, 7, "7/7 GAMES UNLOCKED"}, {0, 6, "0/6 GAMES UNLOCKED"}};
    // The ring has at least six places: 2 games get 4 locked ones, 0 games get 6, and 7 games need
    // no padding. The counter's second number is the padded size, so it reads 0/6 for an empty
    // list.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.unlocked);
        RevealerRing ring;
        std::vector<std::string> games;
        for (int i = 0; i < r.unlocked; ++i) games.push_back("game" + std::to_string(i));
        const auto given = games;
        ring.Init(games);
        EXPECT_EQ(games, given) << "the caller's list is not appended to";
        ASSERT_EQ(static_cast<int>(ring.Icons().size()), r.icons);
        ASSERT_EQ(static_cast<int>(ring.Options().size()), r.icons);
        EXPECT_EQ(ring.UnlockedText(), r.counter);
        for (int i = 0; i < r.icons; ++i) {
            // Padding goes behind the games, so the index alone tells the two kinds apart; with 2
            // games, indices 2 to 5 are locked.
            const bool locked = i >= r.unlocked;
            EXPECT_EQ(ring.Icons()[i].color, locked ? ring.lockedColor : ring.unlockedColor) << i;
            EXPECT_EQ(ring.Options()[i], locked ? ring.lockedOptionSprite : games[i]) << i;
        }
    }
}

TEST_F(ComponentsTest, TheSweepEndsOnTheChosenOptionAndCompletesOnce) {
    for (int loops = 1; loops <= 4; ++loops) {
        // Three games fill indices 0 to 2, so 4 and 5 land on locked padding. Option 0 is the case
        // where the sweep ends at the angle it started from.
        for (int chosen : {0, 1, 4, 5}) {
            SCOPED_TRACE(::testing::Message() << loops << " loops, option " << chosen);
            RevealerRing ring;
            int bips = 0, done = 0;
            ring.PlayBip = [&] { ++bips; };
            // Replaces the random draw, so each loop count is tested on purpose, and checks the
            // range the ring asks for.
            ring.DrawLoops = [loops](int lo, int hi) {
                EXPECT_EQ(lo, 1);
                EXPECT_EQ(hi, 5);
                return loops;
            };
            ring.Init({"a", "b", "c"});
            ring.RevealSelection(
                chosen, [&] { ++done; }, false);
            EXPECT_TRUE(ring.IsRevealing());
            Seconds(ring.spinDuration + 0.1);
            EXPECT_EQ(ring.Selected(), ring.Options()[chosen]);
            EXPECT_EQ(ring.SelectedColor(), RevealerRing::VISIBLE);
            // The ring turns through negative angles and may pass several full turns, so the angle
            // is negated and reduced to one turn. For option 4 an angle of -600 gives (600 + 360)
            // mod 360 = 240, which is 4 times 60.
            EXPECT_NEAR(std::fmod(-ring.SelectionRingAngle() + 360, 360), 60.0f * chosen, 0.01);
            EXPECT_GE(bips, 5) << "every icon the sweep enters is highlighted";
            EXPECT_EQ(done, 0) << "the burst still runs";
            Seconds(1.4);
            EXPECT_EQ(done, 1);
            EXPECT_FALSE(ring.IsRevealing());
            // The extra time would expose a second completion arriving late.
            Seconds(2);
            EXPECT_EQ(done, 1);
        }
    }
}

TEST_F(ComponentsTest, TheImmediateRevealShowsTheOptionAtOnceAndEndsAfterTheBurst) {
    RevealerRing ring;
    int done = 0;
    ring.Init({"a", "b"});
    ring.RevealSelection(
        1, [&] { ++done; }, true);
    EXPECT_EQ(ring.Selected(), "b");
    // The option is set within the call, but it is drawn at scale 0 and grows to full size in the
    // first 0.4 seconds.
    EXPECT_FLOAT_EQ(ring.SelectedScale(), 0);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(ring.SelectedScale(), 1);
    EXPECT_EQ(ring.SelectedColor(), RevealerRing::VISIBLE);
    // Full size is not the end: onComplete waits for the burst, which is over by 1.4 seconds after
    // the start.
    EXPECT_EQ(done, 0);
    Seconds(1.0);
    EXPECT_EQ(done, 1);
}

TEST_F(ComponentsTest, ReenteringAHighlightedIconRestartsItsHighlight) {
    RevealerRing ring;
    // With a straight curve, one loop and option 0 the whole sweep is 360 degrees, so progress
    // turns directly into an angle: 0.2 is 72 degrees, inside icon 1 (60 to 120).
    ring.resolutionCurve = [](float q) { return q; };
    ring.DrawLoops = [](int, int) { return 1; };
    // At 100 seconds for 360 degrees, icon 0 takes over 16 seconds to cross, far longer than this
    // test runs.
    ring.spinDuration = 100;  // the sweep itself stays on icon 0 meanwhile
    int bips = 0;
    ring.PlayBip = [&] { ++bips; };
    ring.Init({"a", "b"});  // six icons of 60 degrees
    // A null onComplete is accepted by the call.
    ring.RevealSelection(0, nullptr, false);
    // Drive the sweep by hand: into icon 1, back to 0, into 1 again, with
    // no frame between, so the first highlight of icon 1 still runs.
    ring.OnPickUpdate(0.2f);  // 72 degrees
    ring.OnPickUpdate(0.1f);  // 36 degrees
    ring.OnPickUpdate(0.2f);
    EXPECT_EQ(bips, 2) << "the re-entered icon restarts its highlight instead of starting another";
    // One running highlight each for icons 0 and 1; a second one on icon 1 would make it three and
    // have both change the same icon.
    EXPECT_EQ(ring.RunningHighlights(), 2);
    Frames(1);
    EXPECT_GT(ring.Icons()[1].scale, 1.4f) << "the highlight starts at 1.5 times the icon's size";
    Seconds(0.4);
    EXPECT_EQ(ring.Icons()[1].color, ring.unlockedColor) << "the highlight ends on the icon's own colour";
}

// Two reveals in a row, the second started while the first runs (during
// its burst, and during its sweep): each onComplete runs once; the cut-short
// one when the next starts, the next one after its own burst.
TEST_F(ComponentsTest, ASecondRevealCutsTheRunningOneShortAndEachCompletesOnce) {
    // `events` is the full expected log in order, so a missing, doubled or misplaced callback
    // fails the comparison.
    struct Case {
        const char* name;
        float firstRunsFor;  // seconds before the second reveal starts
        const char* events;
    } cases[] = {
        {"during the burst", 2.5f, "final A, done A, final B, done B"},
        {"during the sweep", 1.0f, "done A, final B, done B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RevealerRing ring;
        ring.DrawLoops = [](int, int) { return 2; };
        std::string events;
        char current = 'A';
        auto note = [&](std::string e) { events += (events.empty() ? "" : ", ") + e; };
        // OnFinalSelection does not say which reveal it belongs to, so the log reads `current`
        // when the event fires.
        auto sub = ring.OnFinalSelection.Add([&] { note(std::string("final ") + current); });
        ring.Init({"a", "b", "c"});
        ring.RevealSelection(
            1, [&] { note("done A"); }, false);
        Seconds(c.firstRunsFor);
        // Switched before the second call, so a late final selection from the first reveal would
        // be logged as an extra "final B".
        current = 'B';
        ring.RevealSelection(
            4, [&] { note("done B"); }, false);
        EXPECT_TRUE(ring.IsRevealing());
        Seconds(ring.spinDuration + 0.1);
        EXPECT_EQ(ring.Selected(), ring.Options()[4]);
        EXPECT_FALSE(events.ends_with("done B")) << "the second reveal's burst still runs: " << events;
        Seconds(1.4);
        EXPECT_FALSE(ring.IsRevealing());
        Seconds(3);
        // Cut short during its sweep, the first reveal never lands on an option: its onComplete
        // runs without a "final A" before it.
        EXPECT_EQ(events, c.events);
        // Highlights of the first reveal must be gone as well, not just those of the second.
        EXPECT_EQ(ring.RunningHighlights(), 0);
    }
}
