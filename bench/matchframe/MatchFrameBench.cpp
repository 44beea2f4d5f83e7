// The frame of a mini-game's match while a round's reveal plays (its tokens
// flying), at 1080 x 1920 headless, through Runtime::RunFrame on the virtual
// clock against the local server's bot over real HTTP; and, paired with each
// such frame, the straight SDL drawing of the same quads (every visible
// graphic's rectangle filled in its colour, every text's texture copied),
// drawn a moment before it in the same run. The match's requests go through
// the shipped client's pipeline (QuorvelApi: the sign-in check, the headers,
// the retries and the version check) as the seeded player. Prints, per game, the median of
// the paired ratios over the reveals of the rounds after the first (goal: at
// most 1.2x) and the allocations of those frames (goal: 0 a frame).
//
// Another game joins with one line of kCases: its game type (the match
// asked of the server), its Register, how its player answers a round, and
// when a frame belongs to a reveal with its tokens flying.
//
//     bench_matchframe [--matches N] [--game TYPE] [--where]
//
// N matches per game (default 2); --game plays only that game type. --where also prints, per game, the call
// stacks of the measured frames' allocations, most frequent first (raw
// addresses: run them through llvm-symbolizer for a build with symbols).

#include <SDL.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/StraightDraw.h"
#include "bench/ThreadClock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/render/Font.h"
#include "engine/render/TextTextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Games/Drellion/Game/AsteroidGameManager.h"
#include "src/Games/Feldcrank/Game/MagnetGameManager.h"
#include "src/Games/Jabberlow/Game/ShootingGalleryManager.h"
#include "src/Games/Ombrith/Game/OmbrithManager.h"
#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "src/Shared/Services/Implementations/FakeAuthService.h"
#include "support/AllocationCounter.h"
#include "support/LocalServerProcess.h"
#include "support/MatchScene.h"
#include "support/RevealMatches.h"

using namespace Quorvel;

namespace {

// ---- the games ----------------------------------------------------------------

using TestSupport::RevealMatches::kCases;
using TestSupport::RevealMatches::MatchCase;

// ---- where the allocations come from (--where) ---------------------------------

struct Allocation {
    std::size_t size;
    bool mainThread;
    int depth;
    void* frames[24];
};
std::vector<Allocation> gAllocations;  // reserved up front: recording allocates nothing
std::thread::id gMainThread;

void RecordAllocation(std::size_t size) {
    if (gAllocations.size() == gAllocations.capacity()) return;
    Allocation& a = gAllocations.emplace_back();
    a.size = size;
    a.mainThread = std::this_thread::get_id() == gMainThread;
    a.depth = backtrace(a.frames, 24);
}

void PrintAllocations(const char* game) {
    using Key = std::pair<bool, std::vector<void*>>;  // made on the main thread, the call stack
    std::map<Key, std::pair<int, std::size_t>> byStack;
    for (const auto& a : gAllocations) {
        auto& entry = byStack[Key(a.mainThread, std::vector<void*>(a.frames + 2, a.frames + a.depth))];
        ++entry.first;
        entry.second = a.size;
    }
    std::vector<std::pair<int, const Key*>> order;
    for (auto& [key, n] : byStack) order.emplace_back(n.first, &key);
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::printf("%s: %zu allocations in the measured frames, %zu call stacks\n", game, gAllocations.size(),
                order.size());
    for (auto& [n, key] : order) {
        const auto& stack = key->second;
        std::printf("-- %d x %zu bytes%s\n", n, byStack[*key].second, key->first ? "" : " (another thread)");
        char** names = backtrace_symbols(stack.data(), static_cast<int>(stack.size()));
        for (std::size_t i = 0; i < stack.size(); ++i) std::printf("   %s\n", names ? names[i] : "?");
        std::free(names);
    }
    gAllocations.clear();
}

using BenchSupport::Collect;
using BenchSupport::DrawStraight;
using BenchSupport::Quad;
using BenchSupport::ThreadSeconds;

// ---- a match ----------------------------------------------------------------------

struct Figures {
    std::vector<double> ratios;     // paired, reveals after the first
    std::vector<long> allocations;  // of those frames
    int reveals = 0;
    int matches = 0;
    int quads = 0;
};

bool PlayMatch(Engine::TestHost& host, const MatchCase& game, Figures& figures) {
    std::vector<Quad> quads;
    const int reveals = TestSupport::RevealMatches::PlayMatch(host, game, [&] {
        quads.clear();
        for (auto* canvas : Engine::Canvas::ActiveCanvases()) Collect(canvas->GetGameObject(), quads);
        const double t0 = ThreadSeconds();
        DrawStraight(quads);
        const double t1 = ThreadSeconds();
        AllocationCounter::Start();
        Engine::Runtime::RunFrame();
        const long made = AllocationCounter::Stop();
        const double t2 = ThreadSeconds();
        if (t1 > t0) figures.ratios.push_back((t2 - t1) / (t1 - t0));
        figures.allocations.push_back(made);
        figures.quads = std::max(figures.quads, static_cast<int>(quads.size()));
        return true;
    });
    if (reveals < 0) return false;
    figures.reveals += reveals;
    ++figures.matches;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int matches = 2;
    bool where = false;
    const char* only = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--matches") == 0 && i + 1 < argc)
            matches = std::max(1, std::atoi(argv[++i]));
        if (std::strcmp(argv[i], "--where") == 0) where = true;
        if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) only = argv[++i];
    }
    if (where) {
        gMainThread = std::this_thread::get_id();
        gAllocations.reserve(200000);
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder before anything is counted
        AllocationCounter::observer = &RecordAllocation;
    }
    Engine::Log::SetEchoToStderr(false);
    int status = 0;
    for (const auto& game : kCases) {
        if (only && std::strcmp(only, game.gameType) != 0) continue;
        Engine::TestHost host;
        TestSupport::LocalServerOptions serverOptions;
        serverOptions.extraArgs = game.serverArgs;
        TestSupport::LocalServerProcess server(serverOptions);
        // The shipped client's pipeline, signed in as the seeded player.
        if (TestSupport::LocalServerProcess::SeedToken() != Common::Services::FakeAuthService::AUTH_TOKEN) {
            std::fprintf(stderr, "the local server's seeded player has another token\n");
            return 1;
        }
        TestSupport::SetUpMatchScene(TestSupport::RevealMatches::SeededClientApi(server, "bench-device"),
                                     1080, 1920, game.registerGame);
        Figures figures;
        for (int m = 0; m < matches; ++m)
            if (!PlayMatch(host, game, figures))
                std::fprintf(stderr, "%s: no match was started\n", game.gameType);
        TestSupport::TearDownMatchScene();
        if (figures.ratios.empty()) {
            std::printf("%s: no reveal frame was measured\n", game.gameType);
            status = 1;
            continue;
        }
        auto ratios = figures.ratios;
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
        const double median = ratios[ratios.size() / 2];
        long total = 0, most = 0, none = 0;
        for (long a : figures.allocations) {
            total += a;
            most = std::max(most, a);
            none += a == 0;
        }
        std::printf(
            "%s match frame / straight SDL (paired, median of %zu reveal frames of %d reveals in %d "
            "matches, up to %d quads) = %.2fx (goal: at most 1.2x)\n",
            game.gameType, figures.ratios.size(), figures.reveals, figures.matches, figures.quads, median);
        std::printf(
            "%s allocations a reveal frame after the first round: %.2f on average, %ld at most, none in %ld "
            "of "
            "%zu frames (goal: 0)\n",
            game.gameType, static_cast<double>(total) / static_cast<double>(figures.allocations.size()), most,
            none, figures.allocations.size());
        if (where) PrintAllocations(game.gameType);
    }
    return status;
}
