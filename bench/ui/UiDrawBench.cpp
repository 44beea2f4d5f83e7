// Lays out and draws a canvas of 2,000 elements (images and short texts)
// headless, and draws the same rectangles and text textures straight with
// SDL in the same run; prints the ratio of each canvas case to the straight
// draw, the allocations of an idle canvas frame, and the layouts a fade
// costs.
//
//   BM_StraightSdl               the baseline: the same quads, one SDL call each
//   BM_CanvasFrame               an unchanged canvas: pending layout (none), the
//                                tree check and the draw list's batches
//   BM_CanvasFrameChangingText   one text of the grid changes every frame: its
//                                layout group lays out again, the text is laid
//                                out, rendered and rewritten in the list
//   BM_CanvasFrameWithRelayout   the whole grid laid out again every frame
//   BM_CanvasFrameFade100        100 texts change their colour every frame
//   BM_CanvasFrameMovingImage    one image moves every frame: the canvas walks
//                                its tree again and rebuilds its list
//
// Each case runs five times, interleaved at random with the others, and the
// ratios compare the medians' CPU times (pass --benchmark_repetitions=N to
// choose). Then each case runs again paired frame by frame with the straight
// draw, and the median of those ratios is printed: on a busy machine the
// paired figure is the steadier one.
//
//     bench_ui [--benchmark_min_time=2]

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "engine/core/TestHost.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextTextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/support/AllocationCounter.h"

using namespace Engine;

namespace {

constexpr int kElements = 2000;
constexpr int kColumns = 40;
constexpr int kFading = 100;
constexpr float kCellW = 1080.0f / kColumns, kCellH = 1920.0f / (kElements / kColumns);

struct Scene {
    std::unique_ptr<TestHost> host;
    RectTransform* grid = nullptr;
    std::vector<Text*> texts;
    std::vector<SDL_FRect> rects;  // screen rectangles, SDL's y-down
    std::vector<SDL_Color> colors;
    std::vector<std::shared_ptr<Texture>> textures;  // null for images

    Scene() {
        host = std::make_unique<TestHost>();
        Renderer::Init({.headless = true, .width = 540, .height = 960});
        auto* canvasGo = GameObject::Create<RectTransform>("Canvas");
        canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<CanvasScaler>();
        auto* gridGo = GameObject::Create<RectTransform>("Grid", canvasGo);
        grid = gridGo->GetTransformAs<RectTransform>();
        grid->Stretch();
        auto* layout = gridGo->AddComponent<GridLayoutGroup>();
        layout->SetCellSize({kCellW, kCellH});
        layout->SetConstraint(GridConstraint::FixedColumnCount);
        layout->SetConstraintCount(kColumns);
        for (int i = 0; i < kElements; ++i) {
            auto* cell = GameObject::Create<RectTransform>("cell", gridGo);
            if (i % 2 == 0) {
                auto* img = cell->AddComponent<Image>();
                img->SetColor(Color::FromRgba32(static_cast<std::uint8_t>(i * 7), 120, 200));
            } else {
                auto* t = cell->AddComponent<Text>();
                t->SetFontSize(16);
                t->SetWrapping(false);
                t->SetText(fmt::format("n{}", i % 1000));
                texts.push_back(t);
            }
        }
        host->RunFrames(2);  // lay out, render the text textures once

        // The same rectangles and texts, for the straight SDL draw.
        for (int i = 0; i < kElements; ++i) {
            auto* cell = gridGo->GetChild(i)->GetTransformAs<RectTransform>();
            Rect w = cell->WorldRect();
            rects.push_back({w.x, 960 - w.YMax(), w.width, w.height});
            colors.push_back({static_cast<Uint8>(i * 7), 120, 200, 255});
            if (i % 2 == 0) {
                textures.push_back(nullptr);
            } else {
                auto font = Font::Get(Font::DefaultFamily, 8);
                auto tex = TextTextureCache::Get(*font, fmt::format("n{}", i % 1000));
                tex->Native();
                textures.push_back(tex);
                rects.back().w = static_cast<float>(tex->Width());
                rects.back().h = static_cast<float>(tex->Height());
            }
        }
    }
    ~Scene() {
        textures.clear();
        host.reset();
    }
};

Scene& TheScene() {
    static Scene s;
    return s;
}

struct Counts {
    std::uint64_t renders = TextTextureCache::RenderCount();
    std::uint64_t made = Texture::CreatedCount();
    std::uint64_t layouts = TextLayout::BuildCount();
    std::uint64_t relayouts = LayoutRebuilder::RebuildCount();
    long allocations = AllocationCounter::Now();

    void Report(benchmark::State& state) const {
        double n = static_cast<double>(state.iterations());
        if (n <= 0) return;
        state.counters["text_renders"] = static_cast<double>(TextTextureCache::RenderCount() - renders) / n;
        state.counters["textures_made"] = static_cast<double>(Texture::CreatedCount() - made) / n;
        state.counters["text_layouts"] = static_cast<double>(TextLayout::BuildCount() - layouts) / n;
        state.counters["relayouts"] = static_cast<double>(LayoutRebuilder::RebuildCount() - relayouts) / n;
        state.counters["allocs"] = static_cast<double>(AllocationCounter::Now() - allocations) / n;
    }
};

// The baseline: the same rectangles and text textures drawn with SDL calls.
void DrawStraight(Scene& s) {
    SDL_Renderer* r = Renderer::Native();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (std::size_t i = 0; i < s.rects.size(); ++i) {
        if (auto& t = s.textures[i]) {
            SDL_Texture* native = t->Native();
            SDL_SetTextureColorMod(native, 255, 255, 255);
            SDL_SetTextureAlphaMod(native, 255);
            SDL_RenderCopyF(r, native, nullptr, &s.rects[i]);
        } else {
            auto c = s.colors[i];
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r, &s.rects[i]);
        }
    }
}

// One frame of each canvas case.

// An unchanged canvas: pending layout (none), the tree check, the batches.
void IdleFrame(Scene&) {
    Renderer::DrawFrame();
}

// One text of the grid changes every frame (a counter).
void ChangingTextFrame(Scene& s) {
    static int n = 0;
    s.texts[s.texts.size() / 2]->SetText(fmt::format("{}", n++ % 1000));
    Renderer::DrawFrame();
}

// The whole grid laid out again every frame.
void RelayoutFrame(Scene& s) {
    LayoutRebuilder::ForceRebuildLayoutImmediate(*s.grid);
    Renderer::DrawFrame();
}

// 100 texts fade: their colour's alpha changes every frame.
void FadeFrame(Scene& s) {
    static int step = 0;
    float a = 0.5f + 0.5f * static_cast<float>(step++ % 50) / 50.0f;
    for (int i = 0; i < kFading; ++i) s.texts[i]->SetColor(Color(1, 1, 1, a));
    Renderer::DrawFrame();
}

// One image of the grid moves every frame (the canvas walks its tree again).
void MovingFrame(Scene& s) {
    static int step = 0;
    auto* cell = s.grid->GetGameObject().GetChild(0)->GetTransformAs<RectTransform>();
    Vector2 p = cell->AnchoredPosition();
    cell->SetAnchoredPosition({p.x + ((step++ % 2) ? 1.0f : -1.0f), p.y});
    Renderer::DrawFrame();
}

struct Case {
    const char* name;
    void (*frame)(Scene&);
    double goal;  // at most this ratio to the straight draw; 0 for none
};
const Case kCases[] = {{"BM_CanvasFrame", IdleFrame, 1.2},
                       {"BM_CanvasFrameChangingText", ChangingTextFrame, 1.3},
                       {"BM_CanvasFrameWithRelayout", RelayoutFrame, 1.6},
                       {"BM_CanvasFrameFade100", FadeFrame, 0},
                       {"BM_CanvasFrameMovingImage", MovingFrame, 0}};

void RunCase(benchmark::State& state, void (*frame)(Scene&)) {
    auto& s = TheScene();
    frame(s);
    Counts c;
    for (auto _ : state) frame(s);
    c.Report(state);
}

void BM_CanvasFrame(benchmark::State& state) {
    RunCase(state, IdleFrame);
    // Allocations of 100 idle frames, counted apart from the timing loop
    // (whose own bookkeeping allocates now and then).
    long before = AllocationCounter::Now();
    for (int i = 0; i < 100; ++i) IdleFrame(TheScene());
    state.counters["idle_allocs"] = static_cast<double>(AllocationCounter::Now() - before) / 100;
}
void BM_CanvasFrameChangingText(benchmark::State& state) {
    RunCase(state, ChangingTextFrame);
}
void BM_CanvasFrameWithRelayout(benchmark::State& state) {
    RunCase(state, RelayoutFrame);
}
void BM_CanvasFrameFade100(benchmark::State& state) {
    RunCase(state, FadeFrame);
    for (int i = 0; i < kFading; ++i) TheScene().texts[i]->SetColor(Color::White());
    Renderer::DrawFrame();
}

void BM_CanvasFrameMovingImage(benchmark::State& state) {
    RunCase(state, MovingFrame);
}

void BM_StraightSdl(benchmark::State& state) {
    auto& s = TheScene();
    for (auto _ : state) DrawStraight(s);
}

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The median over `rounds` of (a case's frame / the straight draw just
// before it), both in this thread's CPU time: pairing each frame with a
// baseline taken a moment before cancels most of what a busy machine adds.
double PairedRatio(void (*frame)(Scene&), int rounds) {
    auto& s = TheScene();
    std::vector<double> ratios;
    ratios.reserve(static_cast<std::size_t>(rounds));
    for (int i = 0; i < rounds; ++i) {
        double t0 = ThreadSeconds();
        DrawStraight(s);
        double t1 = ThreadSeconds();
        frame(s);
        double t2 = ThreadSeconds();
        if (t1 > t0) ratios.push_back((t2 - t1) / (t1 - t0));
    }
    if (ratios.empty()) return 0;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    return ratios[ratios.size() / 2];
}

// Pixels where the canvas's frame and the straight draw differ (the two
// must draw the same picture for the ratio to mean anything).
int DifferingPixels() {
    auto& s = TheScene();
    Renderer::SetClearColor(Color::Black());
    Renderer::DrawFrame();
    auto canvas = Renderer::ReadPixels();
    DrawStraight(s);
    auto straight = Renderer::ReadPixels();
    int differ = 0;
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    for (std::size_t i = 0; i < canvas.size() && i < straight.size(); ++i) {
        if (d(canvas[i].r, straight[i].r) > 8 || d(canvas[i].g, straight[i].g) > 8 ||
            d(canvas[i].b, straight[i].b) > 8)
            ++differ;
    }
    return differ;
}

BENCHMARK(BM_StraightSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFrameChangingText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFrameWithRelayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFrameFade100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFrameMovingImage)->Unit(benchmark::kMicrosecond);

// Prints the console report, then each case's ratio to the straight draw
// (medians of the repetitions, CPU time), its goal and the counters that
// have goals.
class RatioReporter : public BenchSupport::MedianReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        double base = times_["BM_StraightSdl"];
        if (base <= 0) return;
        for (auto& c : kCases) {
            if (!times_.count(c.name)) continue;
            std::printf("%s / BM_StraightSdl = %.2fx", c.name, times_[c.name] / base);
            if (c.goal > 0) std::printf(" (goal: at most %.1fx)", c.goal);
            std::printf("\n");
        }
        if (counters_.count("BM_CanvasFrame"))
            std::printf("idle canvas frame: %.2f allocations (goal: 0)\n",
                        counters_["BM_CanvasFrame"]["idle_allocs"]);
        if (counters_.count("BM_CanvasFrameFade100")) {
            auto& f = counters_["BM_CanvasFrameFade100"];
            std::printf("100-text fade frame: %.2f relayouts, %.2f text layouts (goal: 0)\n", f["relayouts"],
                        f["text_layouts"]);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    AllocationCounter::Start();
    BenchSupport::InitializeWithRepeats(argc, argv);
    std::printf("pixels where the canvas and the straight draw differ: %d of %d\n", DifferingPixels(),
                540 * 960);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The same cases, each frame paired with a straight draw just before it.
    constexpr int kRounds = 300;
    std::printf("paired, median of %d rounds of (case frame / straight draw), thread CPU time:\n", kRounds);
    for (auto& c : kCases) {
        std::printf("  %s: %.2fx", c.name, PairedRatio(c.frame, kRounds));
        if (c.goal > 0) std::printf(" (goal: at most %.1fx)", c.goal);
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
