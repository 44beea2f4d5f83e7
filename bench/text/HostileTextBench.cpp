// A frame of a screen that shows server text of any length: a player's
// name in a HUD label and a server message in an alert's auto-sized body,
// each 10 MB (one word, nowhere to wrap), against the same frame with a
// short text; prints the CPU time of each frame and its ratio to the short
// one. The text changes every frame (as a name or a message set again
// would), so each frame bounds, lays out and draws it again.
//
//   BM_NameShort / BM_Name10MB    the HUD's name label (the name bounded
//                                 as the HUD bounds it)
//   BM_BodyShort / BM_Body10MB    an alert body: the message bounded,
//                                 escaped and auto-sized as the alert does
//   BM_UnboundedWord1MB           a 1 MB word laid out unbounded in the
//                                 body: what the bound saves, and that the
//                                 long-word break is linear (no hang)
//
//     bench_hostile_text [--benchmark_min_time=1]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/MedianReporter.h"
#include "engine/core/TestHost.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/Shared/Utils/TextBounds.h"

using namespace Engine;
using Quorvel::Common::Utils::TextBounds;

namespace {

struct Scene {
    std::unique_ptr<TestHost> host;
    Text* name = nullptr;
    Text* body = nullptr;
    // Two of each, told apart by their first letter, so each frame changes the text.
    std::string shortText[2] = {"localplayer", "Localplayer"};
    std::string hugeText[2];
    std::string mbWord[2];

    static Text* Label(GameObject* canvas, const char* name, Vector2 size, float fontSize) {
        auto* go = GameObject::Create<RectTransform>(name, canvas);
        auto* rt = go->GetTransformAs<RectTransform>();
        rt->SetSizeDelta(size);
        auto* t = go->AddComponent<Text>();
        t->SetFontSize(fontSize);
        return t;
    }

    Scene() {
        host = std::make_unique<TestHost>();
        Renderer::Init({.headless = true, .width = 540, .height = 960});
        auto* canvasGo = GameObject::Create<RectTransform>("Canvas");
        canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<CanvasScaler>();
        name = Label(canvasGo, "Name", {520, 60}, 36);
        name->SetRichTextEnabled(false);
        body = Label(canvasGo, "Body", {900, 1000}, 40);
        body->SetAutoSize(true);
        body->SetFontSizeRange(20, 40);
        for (int i = 0; i < 2; ++i) {
            hugeText[i] = std::string(1, "WV"[i]) + std::string(10u << 20, 'W');
            mbWord[i] = std::string(1, "WV"[i]) + std::string(1u << 20, 'W');
        }
        host->RunFrames(2);
    }
};

Scene& TheScene() {
    static Scene s;
    return s;
}

template <typename Set>
void Frames(benchmark::State& state, Set set) {
    auto& s = TheScene();
    int n = 0;
    const auto measured = Font::MeasuredBytes();
    for (auto _ : state) {
        set(s, n++ % 2);
        Renderer::DrawFrame();
    }
    state.counters["bytes_measured"] =
        static_cast<double>(Font::MeasuredBytes() - measured) / static_cast<double>(state.iterations());
}

void BM_NameShort(benchmark::State& state) {
    Frames(state, [](Scene& s, int k) { s.name->SetText(TextBounds::PlayerName(s.shortText[k])); });
}
void BM_Name10MB(benchmark::State& state) {
    Frames(state, [](Scene& s, int k) { s.name->SetText(TextBounds::PlayerName(s.hugeText[k])); });
}
std::string AlertBody(const std::string& message) {
    return TextBounds::DialogBody("HTTP Status: 400, Error Code: InternalError, Message: " +
                                  RichText::Escape(TextBounds::Message(message)));
}
void BM_BodyShort(benchmark::State& state) {
    Frames(state, [](Scene& s, int k) { s.body->SetText(AlertBody(s.shortText[k])); });
}
void BM_Body10MB(benchmark::State& state) {
    Frames(state, [](Scene& s, int k) { s.body->SetText(AlertBody(s.hugeText[k])); });
}
void BM_UnboundedWord1MB(benchmark::State& state) {
    Frames(state, [](Scene& s, int k) { s.body->SetText(s.mbWord[k]); });
}

BENCHMARK(BM_NameShort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Name10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodyShort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Body10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnboundedWord1MB)->Unit(benchmark::kMillisecond)->Iterations(2);

class RatioReporter : public BenchSupport::MedianReporter {
public:
    void Finalize() override {
        MedianReporter::Finalize();
        auto ms = [this](const char* n) { return times_.count(n) ? times_[n] : 0.0; };
        std::printf("CPU time of a frame (median), and its ratio to the same frame with a short text:\n");
        for (auto [huge, base] :
             {std::pair{"BM_Name10MB", "BM_NameShort"}, std::pair{"BM_Body10MB", "BM_BodyShort"},
              std::pair{"BM_UnboundedWord1MB", "BM_BodyShort"}}) {
            const double b = ms(base);
            std::printf("  %s: %.3f ms, %.2fx %s (%.3f ms)\n", huge, ms(huge), b > 0 ? ms(huge) / b : 0.0,
                        base, b);
        }
        std::printf("goal: a 10 MB text's frame stays under 50 ms of CPU\n");
    }
};

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::InitializeWithRepeats(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
