// A text's layouts are built into slots that keep their buffers: a layout
// built into a slot a former layout used places every glyph where a fresh
// text would, and a freed slot holds no font face the font cache's byte
// bound could otherwise close.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using namespace Engine;
using UiTest::UiFixture;

namespace {

struct TextSettings {
    std::string text;
    float width = 400;
    float fontSize = 36;
    bool wrapping = true;
    bool autoSize = false;
};

Text* MakeText(GameObject* canvas, const char* name) {
    auto* t = UiFixture::Box(canvas, name, 540, 960, 400, 600)->GetGameObject().AddComponent<Text>();
    t->SetFontSizeRange(12, 60);
    return t;
}

void Apply(Text& t, const TextSettings& s) {
    t.GetRectTransform().SetSizeDelta({s.width, 600});
    t.SetText(s.text);
    t.SetFontSize(s.fontSize);
    t.SetWrapping(s.wrapping);
    t.SetAutoSize(s.autoSize);
}

// Differences between two layouts, item by item and line by line ("" when none).
std::string Differences(const TextLayoutResult& got, const TextLayoutResult& want) {
    std::string out;
    auto note = [&](const std::string& what) { out += what + "; "; };
    if (got.size != want.size) note("size");
    if (got.items.size() != want.items.size()) {
        note("items " + std::to_string(got.items.size()) + " for " + std::to_string(want.items.size()));
        return out;
    }
    if (got.lines.size() != want.lines.size()) {
        note("lines " + std::to_string(got.lines.size()) + " for " + std::to_string(want.lines.size()));
        return out;
    }
    for (std::size_t k = 0; k < got.items.size(); ++k) {
        const TextItem& a = got.items[k];
        const TextItem& b = want.items[k];
        const std::string at = "item " + std::to_string(k) + " '" + b.text + "': ";
        if (a.text != b.text) note(at + "text '" + a.text + "'");
        if (a.position != b.position) note(at + "position");
        if (a.size != b.size) note(at + "size");
        if (a.baseline != b.baseline) note(at + "baseline");
        if (a.line != b.line) note(at + "line");
        if (a.link != b.link) note(at + "link");
        if (a.underline != b.underline || a.inheritsColor != b.inheritsColor || a.ownAlpha != b.ownAlpha ||
            a.color != b.color)
            note(at + "look");
        if (!a.font || !b.font || a.font->PixelSize() != b.font->PixelSize()) note(at + "font");
    }
    for (std::size_t k = 0; k < got.lines.size(); ++k) {
        const TextLine& a = got.lines[k];
        const TextLine& b = want.lines[k];
        if (a.top != b.top || a.width != b.width || a.height != b.height || a.firstItem != b.firstItem ||
            a.itemCount != b.itemCount)
            note("line " + std::to_string(k));
    }
    return out;
}

}  // namespace

// One text goes through changes that fill, hit, evict and free its slots;
// after each, it is laid out as a text made fresh with the same settings.
TEST_F(UiFixture, ALayoutBuiltIntoAReusedSlotPlacesItsGlyphsAsAFreshText) {
    const std::string longText =
        "a text long enough to wrap over several lines of the box, <b>bold</b> words and "
        "<color=#ff8800>orange</color> ones, <u>underlined</u>, a <link=\"id7\">link</link> and "
        "<size=20>small</size> print";
    const std::vector<std::pair<const char*, TextSettings>> steps = {
        {"a long wrapped text", {longText, 400}},
        {"narrower: a second slot", {longText, 200}},
        {"wider: the third slot", {longText, 700}},
        {"narrower again: a hit", {longText, 200}},
        {"another width: the least recently used slot", {longText, 300}},
        {"a short label: the roomiest free slot", {"#1", 300}},
        {"another short label", {"12 points", 300}},
        {"a long word broken between characters",
         {"Supercalifragilisticexpialidociousandthensomemorelettersstill", 150}},
        {"two lines given by a break", {"first line\nsecond, longer line", 300}},
        {"nothing", {"", 300}},
        {"the long text at another size", {longText, 400, 28}},
        {"without wrapping", {longText, 400, 28, false}},
        {"auto-sized", {"Fits the box", 300, 36, true, true}},
        {"the first text again", {longText, 400}},
    };
    Text* reused = MakeText(canvasObject, "reused");
    for (const auto& [what, settings] : steps) {
        Apply(*reused, settings);
        host.RunFrames(1);  // drawn, and read by a layout pass
        (void)reused->PreferredWidth();
        (void)reused->PreferredHeight();
        Text* fresh = MakeText(canvasObject, "fresh");
        Apply(*fresh, settings);
        host.RunFrames(1);
        EXPECT_EQ(Differences(reused->Layout(), fresh->Layout()), "") << what;
        EXPECT_EQ(reused->PreferredWidth(), fresh->PreferredWidth()) << what;
        EXPECT_EQ(reused->PreferredHeight(), fresh->PreferredHeight()) << what;
        GameObject::DestroyImmediate(&fresh->GetGameObject());
    }
}

// A text whose size changes keeps only the faces its current layouts use:
// the faces of its former sizes are left to the font cache, which closes
// them once it is past its bound.
TEST_F(UiFixture, ATextsFreedSlotsLeaveTheFacesOfItsFormerSizesToTheFontCache) {
    Text* text = MakeText(canvasObject, "counter");
    text->SetText("a counter's label, wrapped over two lines or so");
    std::vector<std::weak_ptr<Font>> former;
    for (int size = 20; size < 60; size += 2) {
        text->SetFontSize(static_cast<float>(size));
        // At some sizes the box takes other widths: all three slots fill,
        // and at the next size only one of them is built again.
        for (float width : size % 6 == 2 ? std::vector<float>{200, 300, 400} : std::vector<float>{400}) {
            text->GetRectTransform().SetSizeDelta({width, 600});
            host.RunFrames(1);
        }
        ASSERT_FALSE(text->Layout().items.empty());
        former.push_back(text->Layout().items.front().font);
    }
    const std::shared_ptr<Font> current = former.back().lock();
    former.pop_back();
    // Past its bound the cache closes every face nobody else holds.
    const std::size_t capacity = Font::CacheCapacityBytes();
    Font::SetCacheCapacityBytes(1);
    ASSERT_TRUE(Font::Get(Font::DefaultFamily, 97));
    Font::SetCacheCapacityBytes(capacity);
    std::vector<int> held;
    for (std::size_t k = 0; k < former.size(); ++k)
        if (!former[k].expired()) held.push_back(20 + 2 * static_cast<int>(k));
    EXPECT_EQ(held, std::vector<int>{}) << "sizes whose faces stay open";
    EXPECT_EQ(text->Layout().items.front().font, current);
}
