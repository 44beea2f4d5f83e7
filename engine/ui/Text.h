#pragma once
// Engine::Text draws rich text (see RichText for the tags) in its rectangle
// with SDL2_ttf: alignment by TextAnchor, word wrapping, auto-size between
// FontSizeMin and FontSizeMax (the largest size whose lines fit), inline
// sprites from its SpriteAtlas (or the default set), underlines, and link regions (LinkAt).
//
// Glyphs are rendered at the screen's pixel size (the layout scale of the
// canvas) and kept in the TextTextureCache, so a text that does not change
// costs one texture copy per run and frame. The text is parsed once and its
// layouts are kept per (font size, wrap width, pixel scale) until the text
// or a setting changes; the colour is applied when drawing (runs without a
// colour tag take it then), so a colour change or a fade lays out nothing.
// As a layout element its preferred width is the unwrapped width and its
// preferred height the height wrapped to the current width; a change that
// keeps both as the last layout pass read them queues no layout.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

class Text : public Graphic, public ILayoutElement {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);
    const std::string& FontFamily() const { return family_; }
    void SetFontFamily(std::string family) { Set(family_, std::move(family)); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { Set(fontSize_, size); }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { Set(alignment_, a); }
    bool RichTextEnabled() const { return richText_; }
    void SetRichTextEnabled(bool v) { Set(richText_, v); }
    bool Wrapping() const { return wrapping_; }
    void SetWrapping(bool v) { Set(wrapping_, v); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { Set(autoSize_, v); }
    float FontSizeMin() const { return sizeMin_; }
    float FontSizeMax() const { return sizeMax_; }
    void SetFontSizeRange(float min, float max);
    // One line that shrinks to fit its rectangle: no wrapping, and auto-size
    // from the current font size down to `minSize` (a text too long even at
    // `minSize` is drawn at it, still on one line).
    void FitOnOneLine(float minSize);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float units) { Set(lineSpacing_, units); }
    const std::shared_ptr<SpriteAtlas>& Sprites() const { return sprites_; }
    void SetSprites(std::shared_ptr<SpriteAtlas> atlas);
    // The shared sprite set: a sprite tag by name that the text's own set
    // lacks (or every one, in a text without a set) is drawn from it; a tag by
    // index only ever means the text's own set. The app sets it once at
    // start-up, before texts are drawn, and clears it at exit.
    static const std::shared_ptr<SpriteAtlas>& DefaultSprites() { return DefaultSpritesSlot(); }
    static void SetDefaultSprites(std::shared_ptr<SpriteAtlas> atlas);

    // The size used after auto-size (FontSize without it).
    float RenderedFontSize();
    // The laid-out text for the current rectangle, in pixels.
    const TextLayoutResult& Layout();
    // Size of the laid-out text in layout units.
    Vector2 RenderedSize();
    // The link id under a point in local space, empty when none.
    std::string LinkAt(Vector2 localPoint);
    // The parsed runs of the current text.
    std::vector<TextRun> Runs() const;

    void CalculateLayoutInputHorizontal() override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }

    void AddToDrawList(const UIDrawArgs& args, DrawList& out) override;
    void SetVerticesDirty() override;

protected:
    void OnPopulateMesh(Mesh& mesh, const Engine::Rect& rect) override { (void)mesh, (void)rect; }
    // Re-enabling changes nothing of the content: the parsed runs and the
    // cached layouts stay (a recycled list row shows again without laying
    // its text out anew).
    void OnEnable() override;

private:
    template <typename T>
    void Set(T& field, T v) {
        if (field == v) return;
        field = std::move(v);
        SetVerticesDirty();
    }
    // Items and lines a layout's buffers have room for from their first use.
    static constexpr std::size_t kFirstRoom = 2;
    struct CachedLayout {
        float fontSize = 0, wrap = 0, scale = 0;
        std::uint64_t lastUse = 0;
        bool used = false;
        TextLayoutResult result;
    };
    float PixelScale() const;
    const std::vector<TextRun>& ParsedRuns(float fontSize) const;
    const TextLayoutSettings& Settings(float fontSize, float wrapPixels, float pixelScale) const;
    // The layout for these settings, from the cache or built into it.
    const TextLayoutResult& Cached(float fontSize, float wrapPixels, float pixelScale) const;
    void EnsureLayout(const Engine::Rect& rect, float pixelScale);
    Vector2 Origin(const Engine::Rect& rect, const TextLine& line, float pixelScale) const;

    std::string text_;
    std::string family_ = Font::DefaultFamily;
    float fontSize_ = 36;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    bool wrapping_ = true;
    bool autoSize_ = false;
    float sizeMin_ = 18, sizeMax_ = 72;
    float lineSpacing_ = 0;
    static std::shared_ptr<SpriteAtlas>& DefaultSpritesSlot();
    std::shared_ptr<SpriteAtlas> sprites_;

    // The preferred sizes the last layout pass over the text read (-1: not
    // read), and the width the height was for.
    struct Reported {
        float width = -1, height = -1, forWidth = -1;
        bool passSeen = false;  // a layout pass went over the text since
    };
    mutable Reported reported_;
    mutable std::vector<TextRun> runs_;
    mutable float runsSize_ = -1;  // the base size runs_ was parsed with; -1 none
    mutable std::array<CachedLayout, 3> layouts_;
    mutable std::uint64_t layoutClock_ = 0;
    std::vector<std::shared_ptr<Texture>> textures_;  // per item of layout_
    bool layoutDirty_ = true;
    bool keepContentCaches_ = false;
    Engine::Rect layoutRect_{0, 0, -1, -1};
    float layoutScale_ = 0;
    float renderedSize_ = 0;
    TextLayoutResult layout_;
};

}  // namespace Engine
