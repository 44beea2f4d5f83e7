// The per-frame cost of a scrolling recycling list of 100,000 rows against
// one of 100 rows, in the same run, through the product's frame: the
// frame's update and late update (where the scroll area reports the move
// and the list rebuilds its visible range), the canvas and the headless
// draw. Each frame moves the content 37 layout units, back and forth over
// the same 7,500 units (the long list far down, around row 40,000), so
// both lists do the same work apart from their length. Each row is an image
// and a short label set from its index, as a cell's SetData does.
//
//   BM_ScrollFrame100      the short list
//   BM_ScrollFrame100000   the long list
//
// Each case also times the list's own step in every frame: the frame's
// update and late update (thread CPU time from the end of the network phase
// to the end of the late-update routines), without the canvas and the draw.
//
// Printed afterwards: the ratio of the steps of the two lists (goal: at
// most 1.2x) and of whole frames, the median of frame-by-frame paired
// ratios of both (steadier on a busy machine), and the allocations of a
// warm scrolling frame (goal: 0).
//
//     bench_lists [--benchmark_min_time=2]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "bench/ScrollBench.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Views/Lists/VirtualScroll.h"

using namespace Engine;
using BenchSupport::MedianOf;
using BenchSupport::ScrollCase;
using BenchSupport::StepClock;
using BenchSupport::ThreadSeconds;
using Quorvel::Common::Services::TemplateAsset;
using Quorvel::Common::Views::VirtualItem;
using Quorvel::Common::Views::VirtualScroll;

namespace {

constexpr float kRow = 100;
constexpr float kStep = 37;
// The short list's 100 rows are 10,000 units and the viewport 1,920: past
// 8,080 its viewport would not be full and it would do less than the long one.
constexpr float kRange = 7500;

class BenchRow : public VirtualItem {
public:
    Ref<Image> background;
    Ref<Text> label;
};

// Shows the row's index: a colour and a label (short enough to stay in the
// string's own buffer).
class RowProvider : public VirtualScroll::IDataProvider {
public:
    // Off: rows only recolour (their labels keep the text they have).
    static inline bool labels = true;
    explicit RowProvider(int count) : count_(count) {}
    bool IsDataModified() const override { return modified_; }
    void SetIsDataModified(bool value) override { modified_ = value; }
    int Count() override { return count_; }
    void InitItem(GameObject&) override {}
    void SetData(int index, GameObject& item) override {
        auto* row = item.GetComponent<BenchRow>();
        if (!row) return;
        row->background->SetColor(Color::FromRgba32(static_cast<std::uint8_t>(index * 37), 90, 160));
        char text[16];
        std::snprintf(text, sizeof text, "#%d", index % 1000);
        if (labels && row->label->GetText() != text) row->label->SetText(text);
    }

private:
    int count_;
    bool modified_ = true;
};

struct ListCase {
    VirtualScroll* list = nullptr;
    ScrollCase scroll;
};

struct Scene {
    std::unique_ptr<TestHost> host;
    std::shared_ptr<TemplateAsset> rowTemplate;
    ListCase shortList, longList;
    std::unique_ptr<StepClock> steps;

    Scene() {
        host = std::make_unique<TestHost>();
        Renderer::Init({.headless = true, .width = 540, .height = 960});
        Templates::Register("BenchRow", [](GameObject* parent) {
            auto* go = GameObject::Create<RectTransform>("BenchRow", parent);
            go->GetTransformAs<RectTransform>()->SetSizeDelta({1000, kRow - 4});
            auto* row = go->AddComponent<BenchRow>();
            row->background = go->AddComponent<Image>();
            auto* labelGo = GameObject::Create<RectTransform>("Label", go);
            labelGo->GetTransformAs<RectTransform>()->Stretch();
            auto* label = labelGo->AddComponent<Text>();
            label->SetFontSize(40);
            label->SetWrapping(false);
            label->SetRaycastTarget(false);
            row->label = label;
            return go;
        });
        rowTemplate = TemplateAsset::Load("BenchRow");
        auto* canvasGo = GameObject::Create<RectTransform>("Canvas");
        canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<CanvasScaler>();
        shortList = Make(canvasGo, 100, 0);
        longList = Make(canvasGo, 100'000, 4'000'000);
        host->RunFrames(2);
        steps = std::make_unique<StepClock>();
    }
    ~Scene() {
        steps.reset();
        host.reset();
    }

    ListCase Make(GameObject* canvas, int rows, float base) {
        auto* go = GameObject::Create<RectTransform>("List", canvas);
        auto* rect = go->GetTransformAs<RectTransform>();
        rect->Stretch();
        go->AddComponent<Image>()->SetColor(Color::FromRgba32(20, 20, 30));
        go->AddComponent<RectMask>();
        auto* contentGo = GameObject::Create<RectTransform>("Content", go);
        auto* content = contentGo->GetTransformAs<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* scroll = go->AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->SetViewport(rect);
        scroll->SetHorizontal(false);
        scroll->SetInertia(false);
        scroll->SetMovementType(MovementType::Unrestricted);
        auto* list = go->AddComponent<VirtualScroll>();
        list->ScrollRect = scroll;
        list->ItemTemplate = rowTemplate->Component<VirtualItem>();
        list->SetDataProvider(std::make_shared<RowProvider>(rows));
        content->SetAnchoredPosition({0, base});
        go->SetActive(false);
        return {list, {content, base}};
    }
};

Scene& TheScene() {
    static Scene s;
    return s;
}

// One frame of the list: move the content one step (back and forth over
// the range) and run the product's frame.
void Frame(ListCase& c) {
    c.scroll.Frame(*TheScene().host, kStep, kRange);
}

void Activate(ListCase& on, ListCase& off) {
    off.list->GetGameObject().SetActive(false);
    on.list->GetGameObject().SetActive(true);
}

void RunCase(benchmark::State& state, ListCase& on, ListCase& off) {
    Activate(on, off);
    // Warms the list up: one full pass over its range (every label it will
    // show rendered once, its pool filled).
    on.scroll.Warm(*TheScene().host, kStep, kRange);
    constexpr int kCounted = 200;
    BenchSupport::TimeFrames(state, *TheScene().steps, [&] { Frame(on); }, kCounted);
    // The same frames with rows that only recolour: what the list and the
    // frame cost apart from laying out a label's new text.
    RowProvider::labels = false;
    const long before = AllocationCounter::Now();
    for (int i = 0; i < kCounted; ++i) Frame(on);
    state.counters["allocs_recolour_only"] =
        static_cast<double>(AllocationCounter::Now() - before) / static_cast<double>(kCounted);
    RowProvider::labels = true;
    state.counters["active_rows"] = on.list->ActiveCount();
    state.counters["made_rows"] = on.list->MadeCount();
}

void BM_ScrollFrame100(benchmark::State& state) {
    auto& s = TheScene();
    RunCase(state, s.shortList, s.longList);
}
void BM_ScrollFrame100000(benchmark::State& state) {
    auto& s = TheScene();
    RunCase(state, s.longList, s.shortList);
}
BENCHMARK(BM_ScrollFrame100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollFrame100000)->Unit(benchmark::kMicrosecond);

struct Paired {
    double frame = 0;
    double step = 0;
};

// The medians over `rounds` of (a long-list frame / a short-list frame just
// before it) and of (its step / the short list's step), all in this thread's
// CPU time. One list is active at a time, each scrolled in turn.
Paired PairedRatios(int rounds) {
    auto& s = TheScene();
    auto& steps = *s.steps;
    s.shortList.list->GetGameObject().SetActive(true);
    s.longList.list->GetGameObject().SetActive(false);
    std::vector<double> ratios, stepRatios;
    ratios.reserve(static_cast<std::size_t>(rounds));
    stepRatios.reserve(static_cast<std::size_t>(rounds));
    for (int i = 0; i < rounds; ++i) {
        s.longList.list->GetGameObject().SetActive(false);
        s.shortList.list->GetGameObject().SetActive(true);
        TheScene().host->RunFrames(1);
        double t0 = ThreadSeconds();
        Frame(s.shortList);
        double t1 = ThreadSeconds();
        double shortStep = steps.last;
        s.shortList.list->GetGameObject().SetActive(false);
        s.longList.list->GetGameObject().SetActive(true);
        TheScene().host->RunFrames(1);
        double t2 = ThreadSeconds();
        Frame(s.longList);
        double t3 = ThreadSeconds();
        if (t1 > t0) ratios.push_back((t3 - t2) / (t1 - t0));
        if (shortStep > 0) stepRatios.push_back(steps.last / shortStep);
    }
    return {MedianOf(ratios), MedianOf(stepRatios)};
}

class RatioReporter : public BenchSupport::MedianReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        BenchSupport::PrintStepRatio(counters_, "list step", "BM_ScrollFrame100", "100 rows",
                                     "BM_ScrollFrame100000", "100,000 rows");
        double base = times_["BM_ScrollFrame100"];
        if (base > 0 && times_.count("BM_ScrollFrame100000"))
            std::printf("whole frame with the draw, BM_ScrollFrame100000 / BM_ScrollFrame100 = %.2fx\n",
                        times_["BM_ScrollFrame100000"] / base);
        for (const char* name : {"BM_ScrollFrame100", "BM_ScrollFrame100000"})
            if (counters_.count(name))
                std::printf(
                    "%s: %.2f allocations a warm frame with labels that change, %.2f with rows that "
                    "only recolour (goal: 0), %.0f rows made\n",
                    name, counters_[name]["allocs_per_frame"], counters_[name]["allocs_recolour_only"],
                    counters_[name]["made_rows"]);
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    BenchSupport::RunCases(argc, argv, reporter);
    constexpr int kRounds = 300;
    const Paired paired = PairedRatios(kRounds);
    std::printf(
        "paired, median of %d rounds, thread CPU time: list step (100,000 rows / 100 rows) %.2fx (goal: at "
        "most 1.2x); whole frame %.2fx\n",
        kRounds, paired.step, paired.frame);
    benchmark::Shutdown();
    return 0;
}
