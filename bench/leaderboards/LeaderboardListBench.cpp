// The leaderboard screen's list step while scrolling a board of 10,000 rows
// against one of 100 rows, in the same run: the frame's update and late
// update (thread CPU time from the end of the network phase to the end of
// the late-update routines: the scroll area reports the move, the list
// rebuilds its visible range and fills the rows that come into view), no
// draw. Each screen is the real "LeaderboardScreen" template on its ranked
// view (the balance board), with its rows filled in place of a fetch; each
// frame moves the list 37 layout units, back and forth over the same 7,500
// units (the long board far down, around row 5,000).
//
//   BM_LeaderboardStep100      the short board
//   BM_LeaderboardStep10000    the long board
//
// Printed afterwards: the ratio of the two steps (goal: at most 1.2x), the
// median of frame-by-frame paired ratios, and the allocations of a warm
// scrolling frame (goal: 0).
//
//     bench_leaderboards [--benchmark_min_time=2]
//     bench_leaderboards --where     the call stacks of a warm frame's allocations

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationSites.h"
#include "bench/MedianReporter.h"
#include "bench/ScrollBench.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ScrollRect.h"
#include "src/Shared/Components/Leaderboards/LeaderboardScreen.h"
#include "src/Shared/Components/Leaderboards/LeaderboardTemplates.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/Implementations/ResourcesAssetService.h"
#include "src/Shared/Services/ScopedExecutionService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Services/TimeService.h"

using namespace Engine;
using namespace Quorvel::Common;
using namespace Quorvel::Common::Components;
using BenchSupport::MedianOf;
using BenchSupport::ScrollCase;
using BenchSupport::StepClock;

namespace {

constexpr float kStep = 37;
constexpr float kRange = 7500;

struct BoardCase {
    GameObject* screen = nullptr;
    LeaderboardScreenRankedView* view = nullptr;
    ScrollCase scroll;
};

struct Scene {
    std::unique_ptr<TestHost> host;
    GameObject* canvas = nullptr;
    BoardCase shortBoard, longBoard;
    std::unique_ptr<StepClock> steps;

    Scene() {
        host = std::make_unique<TestHost>();
        Log::SetEchoToStderr(false);
        Renderer::Init({.headless = true, .width = 540, .height = 960});
        using Services::ServiceLocator;
        ServiceLocator::Bind<Services::CurrencyService>(std::make_shared<Services::CurrencyService>());
        ServiceLocator::Bind<Services::IScopedExecutionService, Services::ScopedExecutionService>(
            Services::Lifecycle::Singleton);
        ServiceLocator::Bind<Services::ITimeService>(std::make_shared<Services::TimeService>());
        ServiceLocator::Bind<Services::IAssetService>(std::make_shared<Services::ResourcesAssetService>());
        StateData::Init();
        Networking::NWUser me{};
        me.ResetState();
        me.Username = "localplayer";
        StateData::SetLastUser(me);
        LeaderboardTemplates::Register();
        canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        shortBoard = Make(100, 0);
        longBoard = Make(10'000, 5000 * LeaderboardTemplates::ROW_HEIGHT);
        host->RunFrames(2);
        steps = std::make_unique<StepClock>();
    }
    ~Scene() {
        steps.reset();
        host.reset();
    }

    BoardCase Make(int rows, float base) {
        auto* go = Services::TemplateAsset::Instantiate(LeaderboardTemplates::LEADERBOARD_SCREEN, canvas);
        host->RunFrames(3);  // the screen starts (its feed has no server and stays empty)
        auto* screen = go->GetComponent<LeaderboardScreen>();
        auto* view = screen->rankedViewController.Get();
        screen->feedViewController->Disable();
        view->Enable();
        view->Current = Networking::LeaderboardType::highestBalance;
        view->Users.clear();
        for (int i = 0; i < rows; ++i) {
            Networking::NWLeaderboardUser user{};
            user.ResetState();
            user.Username = "player" + std::to_string(i % 1000);
            user.Score = 1000 + i;
            user.Rank = i + 4;
            view->Users.push_back(user);
        }
        view->SetIsDataModified(true);
        view->ScrollList->FullRebuild();
        auto* scroll = view->ScrollList->ScrollRect.Get();
        scroll->SetInertia(false);
        scroll->SetMovementType(MovementType::Unrestricted);
        auto* content = scroll->Content();
        content->SetAnchoredPosition({0, base});
        go->SetActive(false);
        return {go, view, {content, base}};
    }
};

Scene& TheScene() {
    static Scene s;
    return s;
}

void Frame(BoardCase& c) {
    c.scroll.Frame(*TheScene().host, kStep, kRange);
}

void Activate(BoardCase& on, BoardCase& off) {
    off.screen->SetActive(false);
    on.screen->SetActive(true);
}

void RunCase(benchmark::State& state, BoardCase& on, BoardCase& off) {
    Activate(on, off);
    on.scroll.Warm(*TheScene().host, kStep, kRange);
    BenchSupport::TimeFrames(state, *TheScene().steps, [&] { Frame(on); });
    state.counters["active_rows"] = on.view->ScrollList->ActiveCount();
    state.counters["made_rows"] = on.view->ScrollList->MadeCount();
}

void BM_LeaderboardStep100(benchmark::State& state) {
    auto& s = TheScene();
    RunCase(state, s.shortBoard, s.longBoard);
}
void BM_LeaderboardStep10000(benchmark::State& state) {
    auto& s = TheScene();
    RunCase(state, s.longBoard, s.shortBoard);
}
BENCHMARK(BM_LeaderboardStep100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeaderboardStep10000)->Unit(benchmark::kMicrosecond);

// The median over `rounds` of (a long-board step / the short board's step
// just before it), in this thread's CPU time.
double PairedStepRatio(int rounds) {
    auto& s = TheScene();
    auto& steps = *s.steps;
    std::vector<double> ratios;
    ratios.reserve(static_cast<std::size_t>(rounds));
    for (int i = 0; i < rounds; ++i) {
        Activate(s.shortBoard, s.longBoard);
        s.host->RunFrames(1);
        Frame(s.shortBoard);
        const double shortStep = steps.last;
        Activate(s.longBoard, s.shortBoard);
        s.host->RunFrames(1);
        Frame(s.longBoard);
        if (shortStep > 0) ratios.push_back(steps.last / shortStep);
    }
    return MedianOf(ratios);
}

class RatioReporter : public BenchSupport::MedianReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        BenchSupport::PrintStepRatio(counters_, "leaderboard list step", "BM_LeaderboardStep100", "100 rows",
                                     "BM_LeaderboardStep10000", "10,000 rows");
        for (const char* name : {"BM_LeaderboardStep100", "BM_LeaderboardStep10000"})
            if (counters_.count(name))
                std::printf("%s: %.2f allocations a warm scrolling frame (goal: 0), %.0f rows made\n", name,
                            counters_[name]["allocs_per_frame"], counters_[name]["made_rows"]);
    }
};

// The call stacks of the allocations of warm frames on each board.
void PrintAllocationSites() {
    constexpr int kFrames = 200;
    AllocationCounter::Start();
    auto& s = TheScene();
    BenchSupport::AllocationSites sites(100'000);
    for (auto* c : {&s.shortBoard, &s.longBoard}) {
        Activate(*c, c == &s.shortBoard ? s.longBoard : s.shortBoard);
        c->scroll.Warm(*s.host, kStep, kRange);
        sites.Record();
        for (int i = 0; i < kFrames; ++i) Frame(*c);
        sites.Stop();
        sites.Print(c == &s.shortBoard ? "100 rows" : "10,000 rows", kFrames);
    }
    AllocationCounter::Stop();
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--where") == 0) {
            PrintAllocationSites();
            return 0;
        }
    RatioReporter reporter;
    BenchSupport::RunCases(argc, argv, reporter);
    constexpr int kRounds = 300;
    std::printf(
        "paired, median of %d rounds, thread CPU time: leaderboard list step (10,000 rows / 100 rows) %.2fx "
        "(goal: at most 1.2x)\n",
        kRounds, PairedStepRatio(kRounds));
    benchmark::Shutdown();
    return 0;
}
