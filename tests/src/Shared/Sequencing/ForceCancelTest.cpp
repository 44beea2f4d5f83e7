/*
 * Tests the two forced cancels: one ends the tasks made from the calling source file, the other
 * ends all of them. Both must leave completion and cancel listeners unrun, so a shared counter
 * that stays at 0 is the proof.
 */
#include <gtest/gtest.h>

#include "src/Shared/Sequencing/Tasks.h"
#include "tests/src/Shared/Sequencing/OtherSourceFile.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"

using namespace Quorvel::Common::Sequencing;
using SequencingTests::SequencingTest;

namespace {
struct Listeners {
    int calls = 0;
    void Attach(FutureRef<> t) {
        t->Then([this] { ++calls; });
        t->OnCanceled([this](bool) { ++calls; });
    }
};
}  // namespace

TEST_F(SequencingTest, KillActiveTasksForSourceEndsOnlyTheTasksOfThatFile) {
    Listeners heard;
    auto mine = Tasks::Wait(5);
    auto theirs = SequencingTests::WaitMadeInOtherFile(5);
    heard.Attach(mine);
    heard.Attach(theirs);
    FutureRef<> mineRef = mine, theirsRef = theirs;
    Frames(1);

    SequencingTests::KillTasksOfOtherFile();  // the other file's own path
    EXPECT_TRUE(mineRef);
    EXPECT_FALSE(theirsRef);

    Tasks::KillActiveTasksForSource();  // this file
    EXPECT_FALSE(mineRef);
    EXPECT_EQ(heard.calls, 0);  // neither listeners ran
    // One line for each of the two killed tasks, although no listener heard of it.
    EXPECT_EQ(CountLines("Task force cancelled:"), 2);
}

TEST_F(SequencingTest, KillActiveTasksEndsEveryTaskSilentlyIncludingCompositesAndTheirParts) {
    Listeners heard;
    auto seq = Tasks::Sequence();
    auto a = Tasks::Wait(5);
    seq->Append(a)->Append(Tasks::Wait(5));
    auto other = SequencingTests::WaitMadeInOtherFile(5);
    // The Immediate part ends within the two frames below, while the five-second part keeps the
    // composite active until the kill.
    auto all = Tasks::All({Tasks::Wait(5), Tasks::Immediate()});
    for (FutureRef<> t : std::vector<FutureRef<>>{seq, a, other, all}) heard.Attach(t);
    Frames(2);
    Tasks::KillActiveTasks();
    EXPECT_EQ(Tasks::ActiveTaskCount(), 0u);
    EXPECT_EQ(heard.calls, 0);
    // Runs past the five seconds the waits asked for, so a completion that survived the kill would
    // show.
    Frames(5 * SequencingTests::kFps);
    EXPECT_EQ(heard.calls, 0);
}
