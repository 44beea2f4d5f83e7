#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "UiFixture.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextTextureCache.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

using namespace Engine;
using UiTest::UiFixture;

TEST(RichText, ParsesTagsIntoRuns) {
    struct Case {
        const char* input;
        std::vector<std::string> texts;  // "[s:name]" for sprites, "|" for breaks
    };
    const Case cases[] = {
        {"plain", {"plain"}},
        {"a<b>b</b>c", {"a", "b", "c"}},
        {"x<br>y\nz", {"x", "|", "y", "|", "z"}},
        {"<unknown>tag", {"<unknown>tag"}},
        {"a < b > c", {"a < b > c"}},
        {"open < without close", {"open < without close"}},
        {"<noparse><b>kept</b></noparse>", {"<b>kept</b>"}},
        {"coin <sprite name=\"coin\"> and <sprite=2>", {"coin ", "[s:coin]", " and ", "[s:#2]"}},
        {"<color=#zzzzzz>bad colour", {"<color=#zzzzzz>bad colour"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (auto& r : RichText::Parse(c.input)) {
            if (r.lineBreak) {
                got.push_back("|");
            } else if (r.isSprite) {
                got.push_back(r.spriteName.empty() ? "[s:#" + std::to_string(r.spriteIndex) + "]"
                                                   : "[s:" + r.spriteName + "]");
            } else {
                got.push_back(r.text);
            }
        }
        EXPECT_EQ(got, c.texts) << c.input;
    }
}

TEST(RichText, StylesColoursSizesAndLinks) {
    auto runs = RichText::Parse(
        "<color=#FF000080>red<b>bold <i>both</i></b></color><size=50%>half</size><u>under</u>"
        "<link=\"terms\">tap</link><alpha=#40>faint</alpha><sprite index=1 tint=1>",
        Color::White(), 40);
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs[0].color, Color::FromRgba32(255, 0, 0, 128));
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[1].italic);
    EXPECT_TRUE(runs[2].bold && runs[2].italic);
    EXPECT_EQ(runs[3].text, "half");
    EXPECT_FLOAT_EQ(runs[3].size, 20);
    EXPECT_EQ(runs[3].color, Color::White());  // </color> restored the base
    EXPECT_TRUE(runs[4].underline);
    EXPECT_EQ(runs[5].link, "terms");
    EXPECT_NEAR(runs[6].color.a, 0x40 / 255.0f, 1e-3);
    EXPECT_TRUE(runs[7].isSprite);
    EXPECT_EQ(runs[7].spriteIndex, 1);
    EXPECT_EQ(runs[7].spriteColor, Color::White());  // tinted with the text colour
}

// Each tag is read afresh: attributes of the tag before it, in the same
// text or an earlier parse, do not carry over.
TEST(RichText, ATagTakesNoAttributesFromTheTagsBeforeIt) {
    struct Case {
        const char* earlier;  // parsed first, on its own
        const char* input;
        std::string name;  // of the input's last sprite
        int index;
        Color color;
    };
    const Color red = Color::FromRgba32(255, 0, 0, 255);
    const Case cases[] = {
        {"", "<sprite name=\"a\" color=#FF0000FF index=3><sprite name=\"b\">", "b", -1, Color::White()},
        {"<sprite name=\"a\" color=#FF0000FF index=3>", "<sprite name=\"b\">", "b", -1, Color::White()},
        {"<sprite name=\"a\" index=3 tint=1 color=#FF0000FF>", "<sprite=2>", "", 2, Color::White()},
        {"<sprite name=\"a\">", "<sprite name=\"b\" color=#FF0000FF>", "b", -1, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.earlier) + " then " + c.input);
        (void)RichText::Parse(c.earlier);
        const auto runs = RichText::Parse(c.input);
        ASSERT_FALSE(runs.empty());
        const auto& last = runs.back();
        ASSERT_TRUE(last.isSprite);
        EXPECT_EQ(last.spriteName, c.name);
        EXPECT_EQ(last.spriteIndex, c.index);
        EXPECT_EQ(last.spriteColor, c.color);
    }
}

// A size tag is absolute, a percentage or a step ("+N", "-N") from the size
// around it; one that leaves no size is shown as written.
TEST(RichText, SizeTagsAbsoluteRelativeAndRefused) {
    struct Case {
        const char* text;
        float size;  // of the run "x"; 0: the tag is shown as written
    } cases[] = {
        {"<size=30>x</size>", 30},     {"<size=50%>x</size>", 20},  {"<size=-8>x</size>", 32},
        {"<size=+8>x</size>", 48},     {"<size=\"-8\">x</size>", 32}, {"<size=60><size=-8>x</size></size>", 52},
        {"<size=-40>x</size>", 0},     {"<size=-50>x</size>", 0},    {"<size=0>x</size>", 0},
        {"<size=abc>x</size>", 0},
    };
    for (const auto& c : cases) {
        const auto runs = RichText::Parse(c.text, Color::White(), 40);
        const auto x = std::find_if(runs.begin(), runs.end(), [](const auto& r) { return r.text == "x"; });
        if (c.size > 0) {
            ASSERT_NE(x, runs.end()) << c.text;
            EXPECT_FLOAT_EQ(x->size, c.size) << c.text;
        } else {
            EXPECT_EQ(x, runs.end()) << c.text << ": a refused tag is part of the shown text";
        }
    }
}

TEST(RichText, EscapeShowsUntrustedTextAsWritten) {
    const char* hostile[] = {"<b>not bold</b>", "</noparse><color=red>x", "<sprite=0>", "a<br>b", "<<>>"};
    for (const char* h : hostile) {
        auto runs = RichText::Parse(RichText::Escape(h));
        ASSERT_EQ(runs.size(), 1u) << h;
        EXPECT_EQ(runs[0].text, h);
        EXPECT_FALSE(runs[0].bold || runs[0].isSprite || runs[0].lineBreak);
    }
    EXPECT_EQ(RichText::StripTags("<b>a</b><sprite=1>b<br>c"), "ab\nc");
}

TEST_F(UiFixture, TextMeasuresWrapsAutoSizesAndFindsLinks) {
    auto* rt = Box(canvasObject, "label", 540, 960, 2000, 400);
    auto* text = rt->GetGameObject().AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("Hello world");
    // One line: as wide as SDL2_ttf measures it at the screen's pixel size.
    auto font = Font::Get(Font::DefaultFamily, 20);  // 40 units at scale 0.5
    ASSERT_TRUE(font);
    Vector2 px = font->Measure("Hello world");
    EXPECT_EQ(text->Layout().lines.size(), 1u);
    EXPECT_NEAR(text->RenderedSize().x, px.x * 2, 0.01);
    EXPECT_NEAR(text->PreferredWidth(), px.x * 2, 0.01);
    EXPECT_NEAR(text->RenderedSize().y, font->LineHeight() * 2, 2.1);

    rt->SetSizeDelta({px.x * 2 * 0.75f, 400});  // too narrow for both words
    EXPECT_EQ(text->Layout().lines.size(), 2u);
    EXPECT_EQ(text->Layout().items[0].text, "Hello ");
    EXPECT_EQ(text->Layout().items[1].text, "world");

    text->SetAutoSize(true);
    text->SetFontSizeRange(10, 200);
    rt->SetSizeDelta({150, 60});
    float fitted = text->RenderedFontSize();
    EXPECT_GE(fitted, 10);
    EXPECT_LT(fitted, 40);
    EXPECT_LE(text->RenderedSize().x, 150.5f);
    EXPECT_LE(text->RenderedSize().y, 60.5f);

    text->SetAutoSize(false);
    rt->SetSizeDelta({2000, 400});
    text->SetAlignment(TextAnchor::UpperLeft);
    text->SetText("read the <link=\"terms\">terms</link> now");
    Rect r = rt->GetRect();
    float lead = font->Measure("read the ").x * 2;
    float word = font->Measure("terms").x * 2;
    EXPECT_EQ(text->LinkAt({r.x + lead + word / 2, r.YMax() - 20}), "terms");
    EXPECT_EQ(text->LinkAt({r.x + 5, r.YMax() - 20}), "");
}

// A text fitted on one line stays one line in its rectangle: a short one at
// its own size, a long one smaller (never below the minimum), a word too long
// even at the minimum still on one line at it.
TEST_F(UiFixture, TextFittedOnOneLineShrinksFromItsSizeToTheMinimumAndNeverWraps) {
    struct Case {
        const char* text;
        float width;
        const char* expect;  // "own": drawn at its font size; "shrunk": between; "min": at the minimum
    };
    const Case cases[] = {
        {"$5.00", 400, "own"},
        {"$92,233,720,368,547,758.07", 400, "shrunk"},
        {"RISK $92,233,720,368,547,758.07 TO PLAY", 400, "shrunk"},
        {"$92,233,720,368,547,758.07 $92,233,720,368,547,758.07", 60, "min"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto* rt = Box(canvasObject, "label", 540, 960, c.width, 80);
        auto* text = rt->GetGameObject().AddComponent<Text>();
        text->SetFontSize(48);
        text->FitOnOneLine(12);
        text->SetText(c.text);
        EXPECT_FALSE(text->Wrapping());
        EXPECT_EQ(text->FontSizeMax(), 48);
        EXPECT_EQ(text->FontSizeMin(), 12);
        EXPECT_EQ(text->Layout().lines.size(), 1u);
        const float size = text->RenderedFontSize();
        const std::string expect = c.expect;
        if (expect == "own") EXPECT_EQ(size, 48);
        if (expect == "shrunk") {
            EXPECT_GT(size, 12);
            EXPECT_LT(size, 48);
        }
        if (expect == "min") EXPECT_EQ(size, 12);
        if (expect != "min") {
            EXPECT_LE(text->RenderedSize().x, c.width + 0.5f);
            EXPECT_LE(text->RenderedSize().y, 80.5f);
        }
        GameObject::DestroyImmediate(&rt->GetGameObject());
    }
}

TEST_F(UiFixture, UnchangedTextIsNeverRenderedAgain) {
    auto* text = Box(canvasObject, "label", 540, 960, 800, 200)->GetGameObject().AddComponent<Text>();
    text->SetText("Cached <b>label</b>");
    host.RunFrames(1);
    auto renders = TextTextureCache::RenderCount();
    auto textures = Texture::CreatedCount();
    host.RunFrames(5);
    EXPECT_EQ(TextTextureCache::RenderCount(), renders);
    EXPECT_EQ(Texture::CreatedCount(), textures);
    text->SetText("Changed");
    host.RunFrames(1);
    EXPECT_EQ(TextTextureCache::RenderCount(), renders + 1);
}

// A word longer than a line breaks into pieces that each fill a line, and
// finding them reads the word about once: a longer word costs in proportion,
// never the word again for each character.
TEST(TextLayoutTest, ALongWordBreaksInOnePassOverIt) {
    Renderer::Init({.headless = true, .width = 540, .height = 960});
    auto font = Font::Get(Font::DefaultFamily, 18);
    ASSERT_TRUE(font);
    TextLayoutSettings st;
    st.fontSize = 18;
    st.wrapWidth = 300;
    auto measured = [&](const std::string& word, TextLayoutResult& out) {
        const auto before = Font::MeasuredBytes();
        TextRun run;
        run.text = word;
        out = TextLayout::Build({run}, st);
        return Font::MeasuredBytes() - before;
    };
    const std::string unit = "abcdefghij\xC3\xA9";  // a two-byte code point among them
    std::string shortWord, longWord;
    for (int i = 0; i < 400; ++i) shortWord += unit;
    for (int i = 0; i < 8000; ++i) longWord += unit;
    TextLayoutResult shortOut, longOut;
    const auto shortCost = measured(shortWord, shortOut);
    const auto longCost = measured(longWord, longOut);

    std::string joined;
    for (std::size_t k = 0; k < longOut.items.size(); ++k) {
        const auto& item = longOut.items[k];
        joined += item.text;
        EXPECT_EQ(item.line, static_cast<int>(k));
        EXPECT_LE(item.size.x, st.wrapWidth);
        // Each line is full: its next character would not have fitted.
        if (k + 1 < longOut.items.size()) {
            const std::string& next = longOut.items[k + 1].text;
            std::size_t end = 1;
            while (end < next.size() && (static_cast<unsigned char>(next[end]) & 0xC0) == 0x80) ++end;
            EXPECT_GT(font->Measure(item.text + next.substr(0, end)).x, st.wrapWidth) << k;
        }
    }
    EXPECT_EQ(joined, longWord);
    EXPECT_GT(longOut.lines.size(), 100u);
    // 20 times the word, about 20 times the cost (and a few passes over it at most).
    EXPECT_LT(longCost, shortCost * 30) << shortCost << " " << longCost;
    EXPECT_LT(longCost, longWord.size() * 8);
}

TEST(TextLayoutTest, WithoutWrappingARunIsMeasuredOnce) {
    Renderer::Init({.headless = true, .width = 540, .height = 960});
    TextLayoutSettings st;
    st.fontSize = 18;
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "ab ";
    const auto before = Font::MeasuredBytes();
    TextRun run;
    run.text = text;
    auto out = TextLayout::Build({run}, st);
    EXPECT_LE(Font::MeasuredBytes() - before, text.size());
    ASSERT_EQ(out.items.size(), 1u);
    EXPECT_EQ(out.items[0].text, text);
}

TEST(Utf8Test, ClampCutsWholeCodePointsAndEndsInAnEllipsis) {
    struct Case {
        std::string in;
        int max;
        std::string out;
    };
    const Case cases[] = {
        {"", 5, ""},
        {"short", 5, "short"},
        {"longer", 5, "long\u2026"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\u2026"},
        {"abc", 0, ""},
        {"abc", 1, "\u2026"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8::Clamp(c.in, c.max), c.out) << c.in << " " << c.max;
    EXPECT_EQ(Utf8::Length(Utf8::Clamp(std::string(10 << 20, 'x'), 24)), 24);
}
