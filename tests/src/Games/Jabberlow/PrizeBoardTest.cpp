// The shooting gallery's prize board on the virtual clock: which stack
// stands in which column after a move, a mystery stack's "?" and its
// reveal, the pool over a long match whose conveyor moves two columns, and
// a layout the pool or the pile cannot hold whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Jabberlow/Game/PrizeManager.h"
#include "src/Games/Jabberlow/Game/ShootingGalleryArt.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "support/HostedTest.h"

using namespace Quorvel::Games::ShootingGallery;
using Quorvel::Common::Sequencing::Tasks;

namespace {

// Builds one board from its template on a bare canvas and steps it by hand, with no manager or
// server, so a test decides when each stage happens. A test sets the move distance, lays out
// entries with SetTargetNextPositions, and calls PlayRound to carry that layout through to the
// parking of its front stack; the next layout builds on the slots that round left. The checks read
// the board's own state between those calls: the column slots in usedPrizes, the free stacks up to
// openTopIndex, and the stack on display.
struct PrizeBoard : ::TestSupport::HostedTest {
    Engine::GameObject* root = nullptr;
    PrizeManager* board = nullptr;

    PrizeBoard() {
        ShootingGalleryArt::Register();
        root = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        root->AddComponent<Engine::Canvas>();
        root->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        auto* go = Engine::Templates::Instantiate("ShootingGallery/PrizeManager", root);
        board = go->GetComponent<PrizeManager>();
        board->Init();
    }
    ~PrizeBoard() override {
        Tasks::KillActiveTasks();
        Engine::GameObject::DestroyImmediate(root);
    }
    // Each entry is written as value, mystery flag and round number, so {4, true, 2} is a hidden 4
    // that is the prize of round 2.
    static Quorvel::List<ShootingGalleryPrizeData> Entries(std::vector<ShootingGalleryPrizeData> entries) {
        auto list = Quorvel::List<ShootingGalleryPrizeData>::Empty();
        for (auto& e : entries) list.Add(e);
        return list;
    }
    // One round of the board as the manager plays it: move, drop, fan out,
    // fly to a panel, park the front stack.
    // Runs until the task has completed (a completed task is recycled: its reference is not read again).
    bool Finish(Quorvel::Common::Sequencing::FutureRef<> task, double seconds = 10) {
        bool done = false;
        task->Then([&done] { done = true; });
        return host.RunUntil([&] { return done; }, seconds);
    }
    // The order matters: each stage starts from where the one before left the front stack, and by
    // the end column 0's slot is empty, ready for the next layout to fill it from the columns
    // behind.
    void PlayRound(int moveDistance) {
        ASSERT_TRUE(Finish(board->MovePrizesOver(moveDistance)));
        board->DropTopPrize();
        ASSERT_TRUE(host.RunUntil([&] { return board->PrizeDropped(); }, 10));
        ASSERT_TRUE(Finish(board->ShowPrizes()));
        ASSERT_TRUE(Finish(board->MovePrizeToHud({0, 900, 0})));
        board->ResetUseableTargets();
    }
    int Free() const {
        int n = 0;
        // openTopIndex is the last slot in use, not a count, so the loop includes it, and -1 would
        // give 0; a slot whose reference is empty is not counted as a free stack.
        for (int i = 0; i <= board->openTopIndex; ++i)
            n += board->openPrizes[static_cast<std::size_t>(i)] ? 1 : 0;
        return n;
    }
};

float X(const Prize& p) {
    return p.GetGameObject().GetTransform().Position().x;
}

TEST_F(PrizeBoard, AMoveOfOneBringsColumnsOneToThreeForwardAndAFreshStackFromColumnFour) {
    board->SetMoveDistance(1);
    board->SetTargetNextPositions(Entries({{1, false, 1}, {2, false, 2}, {3, false, 3}, {4, false, 4}}));
    PlayRound(1);
    // The references are copied because the next layout rewrites usedPrizes in place; entries 1 to
    // 3 are the stacks worth 2, 3 and 4.
    std::vector<Engine::Ref<Prize>> before(board->usedPrizes.begin(), board->usedPrizes.begin() + 4);
    ASSERT_FALSE(before[0]) << "the front stack was parked after its round";
    // Columns run towards smaller x from colStartPos, so column c stands at the start minus c
    // times the spacing, and column 4 lies one step behind the last of the four filled here.
    const float columnFour = board->colStartPos->Position().x - 4 * board->distanceBetweenCols;
    board->SetTargetNextPositions(Entries({{2, false, 2}, {3, false, 3}, {4, false, 4}, {5, false, 5}}));
    // No time has run since the layout: the slots and Col change at once, before MovePrizesOver is
    // called.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(board->usedPrizes[static_cast<std::size_t>(c)].Get(),
                  before[static_cast<std::size_t>(c) + 1].Get())
            << "column " << c << " takes the stack of column " << c + 1;
        EXPECT_EQ(board->usedPrizes[static_cast<std::size_t>(c)]->Col, c);
    }
    Prize& fresh = *board->usedPrizes[3];
    for (auto& old : before)
        if (old) EXPECT_NE(&fresh, old.Get());
    EXPECT_FLOAT_EQ(X(fresh), columnFour) << "a fresh stack comes in from the column behind its own";
    EXPECT_EQ(fresh.LabelText(), "5");
    EXPECT_EQ(board->currentDisplayedTarget.Get(), before[1].Get());
    // A second layout in the same round changes nothing.
    board->SetTargetNextPositions(Entries({{9, false, 9}}));
    EXPECT_EQ(board->usedPrizes[3].Get(), &fresh);
}

TEST_F(PrizeBoard, AMysteryStackShowsAQuestionMarkUntilItIsRevealedAtTheFront) {
    board->SetMoveDistance(1);
    board->SetTargetNextPositions(Entries({{2, false, 1}, {4, true, 2}}));
    Prize& mystery = *board->usedPrizes[1];
    EXPECT_EQ(mystery.LabelText(), "?");
    EXPECT_EQ(mystery.PileTokens().size(), 1u) << "one token stands for the hidden value";
    EXPECT_EQ(mystery.prizeText->GetColor(), mystery.sharedData->MysteryValueTextColor);
    EXPECT_FALSE(board->MysteryValueOnDeck());
    PlayRound(1);
    // The server may already show it revealed: it stays hidden until the flourish.
    board->SetTargetNextPositions(Entries({{4, false, 2}}));
    ASSERT_EQ(board->currentDisplayedTarget.Get(), &mystery);
    EXPECT_TRUE(board->MysteryValueOnDeck());
    EXPECT_EQ(mystery.LabelText(), "?");
    board->RevealMysteryValues();
    EXPECT_EQ(mystery.LabelText(), "4");
    EXPECT_EQ(mystery.PileTokens().size(), 4u);
    EXPECT_EQ(mystery.prizeText->GetColor(), mystery.sharedData->DefaultTextColor);
    // The stack's data keeps its mystery flag after the reveal, so being on deck depends on the
    // value still being hidden and not on the flag alone.
    EXPECT_TRUE(mystery.GetPrizeData().IsMystery);
    EXPECT_FALSE(board->MysteryValueOnDeck());
}

TEST_F(PrizeBoard, TwentyRoundsWithAMoveOfTwoLeakNoStack) {
    const int move = 2;
    const int pool = board->prizesPoolSize;
    // The server's conveyor: round r's list starts `move` stacks before its prize.
    std::vector<ShootingGalleryPrizeData> belt;
    // Every second stack is a prize: index 0 belongs to round 1, index 2 to round 2 and index 38
    // to round 20, and those between carry round 0. The last round reads up to index 42, inside
    // the 45 entries.
    for (int i = 0; i < 20 * move + 5; ++i)
        belt.push_back({1 + i % 5, i % 3 == 1, i % move == 0 ? i / move + 1 : 0});
    board->SetMoveDistance(move);
    for (int round = 1; round <= 20; ++round) {
        const int front = (round - 1) * move;
        const int from = round == 1 ? 0 : front - move;
        std::vector<ShootingGalleryPrizeData> list(belt.begin() + from, belt.begin() + front + 5);
        // Round 3 has its front at index 4 and a list from index 2 to 8; dropping the first two
        // leaves 4 to 8, five stacks with the prize first.
        if (round > 1) list.erase(list.begin(), list.begin() + move);  // the manager lays out from `move` on
        board->SetTargetNextPositions(Entries(list));
        ASSERT_TRUE(board->currentDisplayedTarget) << "round " << round;
        EXPECT_EQ(board->currentDisplayedTarget->GetPrizeData().RoundNumber, round);
        EXPECT_LE(board->StacksInPlay(), board->numberOfCols) << "round " << round;
        EXPECT_EQ(board->StacksInPlay() + Free(), pool)
            << "round " << round << ": every stack is on the board or free";
        PlayRound(move);
    }
    // The parked stacks are counted a second way, from the stacks themselves and not from the free
    // slots, so a stack that is freed but still shows its label or keeps a column breaks the sum.
    int parked = 0;
    for (auto& p : board->AllStacks())
        if (p->Col < 0 && !p->prizeText->GetGameObject().ActiveSelf()) ++parked;
    EXPECT_EQ(parked + board->StacksInPlay(), pool);
    EXPECT_EQ(board->StacksInPlay() + Free(), pool);
}

TEST_F(PrizeBoard, WhatThePoolOrThePileCannotHoldIsLeftOutWithTheTrueValueOnTheLabel) {
    board->SetMoveDistance(1);
    std::vector<ShootingGalleryPrizeData> many;
    for (int i = 0; i < 12; ++i) many.push_back({i == 0 ? 9 : 2, false, i + 1});
    board->SetTargetNextPositions(Entries(many));
    const int laidOut = board->StacksInPlay();
    // With a move of one, one stack of the pool is held back: the 7 in the log means a pool of 8.
    EXPECT_EQ(laidOut, board->prizesPoolSize - 1) << "room is kept for the stacks the move brings forward";
    EXPECT_TRUE(Logged("lays out 7 of 12 prizes"));
    Prize& front = *board->currentDisplayedTarget;
    EXPECT_EQ(front.LabelText(), "9");
    EXPECT_EQ(static_cast<int>(front.PileTokens().size()), front.sharedData->MaxPrizeTextures);
    PlayRound(1);
    EXPECT_EQ(front.Col, -1);
}

// A stack's label stays on one line inside its box however large its value,
// up to the largest a record can hold.
TEST_F(PrizeBoard, AStacksLabelStaysOnOneLineInItsBoxForAnyValue) {
    board->SetMoveDistance(1);
    // The last two have 19 digits, and the lowest adds a minus sign, which makes it the longest
    // whole number the type can hold.
    const std::int64_t values[] = {7, 123456789, INT64_MAX, INT64_MIN};
    std::vector<ShootingGalleryPrizeData> entries;
    for (int i = 0; i < 4; ++i) entries.push_back({values[i], false, i + 1});
    board->SetTargetNextPositions(Entries(entries));
    host.RunFor(0.2);
    int checked = 0;
    for (const auto& stack : board->usedPrizes) {
        // Empty slots and blank labels are skipped, so the count at the end is what keeps the loop
        // from passing with nothing measured.
        if (!stack || !stack->prizeText || stack->LabelText().empty()) continue;
        Engine::Text& label = *stack->prizeText;
        SCOPED_TRACE(label.GetText());
        auto* box = label.GetGameObject().GetTransformAs<Engine::RectTransform>();
        EXPECT_EQ(label.Layout().lines.size(), 1u);
        EXPECT_LE(label.RenderedSize().x, box->Size().x + 0.5f);
        EXPECT_LE(label.RenderedSize().y, box->Size().y + 0.5f);
        ++checked;
    }
    EXPECT_GE(checked, 4) << "every laid-out stack has its label";
}

}  // namespace
