// Lays out and draws a canvas of 2,000 elements (images and short texts)
// headless, and draws the same rectangles and text textures straight with
// SDL in the same run; prints the ratio of the two and checks that no text
// texture was made again for unchanged text.
//
//     bench_ui [--benchmark_min_time=2]

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

using namespace Engine;

namespace {

constexpr int kElements = 2000;
constexpr int kColumns = 40;
constexpr float kCellW = 1080.0f / kColumns, kCellH = 1920.0f / (kElements / kColumns);

struct Scene {
    std::unique_ptr<TestHost> host;
    RectTransform* grid = nullptr;
    std::vector<SDL_FRect> rects;  // screen rectangles, SDL's y-down
    std::vector<SDL_Color> colors;
    std::vector<std::shared_ptr<Texture>> texts;  // null for images
    std::vector<std::string> labels;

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
                texts.push_back(nullptr);
            } else {
                auto font = Font::Get(Font::DefaultFamily, 8);
                auto tex = TextTextureCache::Get(*font, fmt::format("n{}", i % 1000));
                tex->Native();
                texts.push_back(tex);
                rects.back().w = static_cast<float>(tex->Width());
                rects.back().h = static_cast<float>(tex->Height());
            }
        }
    }
    ~Scene() {
        texts.clear();
        host.reset();
    }
};

Scene& TheScene() {
    static Scene s;
    return s;
}

void Report(benchmark::State& state, std::uint64_t renders0, std::uint64_t created0) {
    state.counters["text_renders"] = static_cast<double>(TextTextureCache::RenderCount() - renders0);
    state.counters["textures_made"] = static_cast<double>(Texture::CreatedCount() - created0);
}

// The canvas's frame: pending layout, the canvas walk and every draw.
void BM_CanvasFrame(benchmark::State& state) {
    TheScene();
    auto renders0 = TextTextureCache::RenderCount();
    auto created0 = Texture::CreatedCount();
    for (auto _ : state) Renderer::DrawFrame();
    Report(state, renders0, created0);
}

// The same with the whole grid laid out again every frame.
void BM_CanvasFrameWithRelayout(benchmark::State& state) {
    auto& s = TheScene();
    auto renders0 = TextTextureCache::RenderCount();
    auto created0 = Texture::CreatedCount();
    for (auto _ : state) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(*s.grid);
        Renderer::DrawFrame();
    }
    Report(state, renders0, created0);
}

// The baseline: the same rectangles and text textures drawn with SDL calls.
void BM_StraightSdl(benchmark::State& state) {
    auto& s = TheScene();
    SDL_Renderer* r = Renderer::Native();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (std::size_t i = 0; i < s.rects.size(); ++i) {
            if (auto& t = s.texts[i]) {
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
}

BENCHMARK(BM_StraightSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFrameWithRelayout)->Unit(benchmark::kMicrosecond);

// Prints the console report, then the ratios against the straight draw.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double base = times_["BM_StraightSdl"];
        if (base <= 0) return;
        for (const char* n : {"BM_CanvasFrame", "BM_CanvasFrameWithRelayout"}) {
            std::printf("%s / BM_StraightSdl = %.2fx (goal: at most 2x)\n", n, times_[n] / base);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
