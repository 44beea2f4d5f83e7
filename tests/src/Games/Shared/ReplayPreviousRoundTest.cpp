// When a game's board opens on the round played last.

#include <gtest/gtest.h>

#include <memory>

#include "MatchFixture.h"

namespace {

using namespace MatchTests;

// Checks the decision to open a board on the previous round as a table. Each row is written into
// the game record of a fresh manager, and ShouldReplayPreviousRound must then give the row's
// expected value. No match is started, so the answer rests on the record's fields alone.
struct ReplayCase {
    const char* name;
    bool live;
    int mainTimerMs;  // -1: the round's timers have not started
    bool answered;
    bool over;
    int round;
    bool expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReplayCase.
void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << c.name;
}

// Round 1 expects false in every row, even when over, as no round precedes it. From round 2 on, an
// unanswered round expects true only when not live, whatever its timer (-1 or 86400000), and an
// answered one only once the match is over.
const ReplayCase CASES[] = {
    // name                                          live   main ms    answered over   round  expected
    {"the player must answer now",                   true,  8000,      false,   false, 3,     false},
    {"round 1 must be answered now",                 true,  8000,      false,   false, 1,     false},
    {"not answered, no timer running",               false, -1,        false,   false, 3,     true},
    {"not answered, a live round with no timer yet", true,  -1,        false,   false, 3,     false},
    {"not answered, a long timer",                   false, 86400000,  false,   false, 3,     true},
    {"answered, waiting for the opponent",           true,  8000,      true,    false, 3,     false},
    {"answered, no timer running",                   false, -1,        true,    false, 3,     false},
    {"the match is over",                            true,  0,         true,    true,  4,     true},
    {"round 1, not answered",                        false, -1,        false,   false, 1,     false},
    {"round 1, over",                                true,  0,         true,    true,  1,     false},
    {"round 2, not answered",                        false, -1,        false,   false, 2,     true},
};

struct ShouldReplayPreviousRound : ::testing::TestWithParam<ReplayCase> {};

TEST_P(ShouldReplayPreviousRound, FollowsTheRecord) {
    const ReplayCase& c = GetParam();
    TestTemplateManager manager;
    auto& data = manager.CurrentGameData.Data;
    data.Player = std::make_shared<TestTemplateManager::Record::DataTree::Side>();
    data.Player->RequiresAction = !c.answered;
    data.CurrentRoundData = std::make_shared<TestTemplateManager::Record::DataTree::Round>();
    data.CurrentRoundData->RoundNumber = c.round;
    data.GameStatus.RoundNumber = c.round;
    data.GameStatus.IsLive = c.live;
    data.GameStatus.IsGameOver = c.over;
    data.GameStatus.MainTimer = c.mainTimerMs;
    // A main timer of -1 gives an alert of -1, and 8000 gives 5000; a finished match has its alert
    // overwritten with 0 below.
    data.GameStatus.AlertTimer = c.mainTimerMs < 0 ? -1 : 5000;
    if (c.over) data.GameStatus.AlertTimer = 0;
    EXPECT_EQ(manager.ShouldReplayPreviousRound(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ShouldReplayPreviousRound, ::testing::ValuesIn(CASES));

}  // namespace
