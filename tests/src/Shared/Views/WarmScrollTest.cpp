// A recycling list scrolled back and forth through the product's frame (the
// scroll area reports the move, the list rebuilds its visible range and
// fills the rows coming into view, the canvas lays them out and the
// headless renderer draws them): once every row of the range has been shown,
// a frame takes nothing from the heap, on a short list and a long one.

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <string_view>

#include "engine/ui/ScrollRect.h"
#include "tests/src/Shared/Views/ListsFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/BackAndForth.h"

namespace ViewsTest {
namespace {

// Labels each row with its index, written into a kept buffer, as a cell's
// SetData does with its reused strings.
class LabelProvider : public VirtualScroll::IDataProvider {
public:
    int count = 0;
    bool modified = true;
    bool IsDataModified() const override { return modified; }
    void SetIsDataModified(bool value) override { modified = value; }
    int Count() override { return count; }
    void InitItem(Engine::GameObject&) override {}
    void SetData(int index, Engine::GameObject& item) override {
        auto* row = item.GetComponent<TestRow>();
        if (!row || !row->label) return;
        char text[24] = "Row ";
        const auto end = std::to_chars(text + 4, text + sizeof text, index).ptr;
        row->label->SetText(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
};

using WarmScrollTest = ListsFixture;

TEST_F(WarmScrollTest, AWarmScrollingFrameAllocatesNothing) {
    for (const int rows : {100, 100'000}) {
        SCOPED_TRACE(rows);
        auto* list = MakeList();
        auto provider = std::make_shared<LabelProvider>();
        provider->count = rows;
        list->SetDataProvider(provider);
        Frames(1);
        // Back and forth over 75 rows from the middle of the list, 37 units a frame.
        const float base = (rows / 2) * ROW_HEIGHT - 40 * ROW_HEIGHT;
        Quorvel::TestSupport::BackAndForth sweep{.step = 37, .range = 75 * ROW_HEIGHT};
        auto frame = [&] { ScrollTo(*list, base + sweep.Next()); };
        const int pass = sweep.Pass();
        for (int i = 0; i < pass; ++i) frame();
        ASSERT_GT(list->ActiveCount(), 5) << "rows are shown";
        for (int i = 0; i < pass; ++i) {
            AllocationCounter::Start();
            frame();
            const long made = AllocationCounter::Stop();
            ASSERT_EQ(made, 0) << "warm frame " << i << " at " << base + sweep.offset;
        }
        Engine::GameObject::DestroyImmediate(&list->GetGameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace ViewsTest
