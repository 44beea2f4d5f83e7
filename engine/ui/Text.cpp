#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/TextTextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);  // keeps the buffer: a recycled label allocates nothing
    SetVerticesDirty();
}

void Text::SetFontSizeRange(float min, float max) {
    sizeMin_ = std::min(min, max);
    sizeMax_ = std::max(min, max);
    SetVerticesDirty();
}

void Text::FitOnOneLine(float minSize) {
    SetWrapping(false);
    SetAutoSize(true);
    SetFontSizeRange(minSize, fontSize_);
}

void Text::SetSprites(std::shared_ptr<SpriteAtlas> atlas) {
    sprites_ = std::move(atlas);
    SetVerticesDirty();
}

std::shared_ptr<SpriteAtlas>& Text::DefaultSpritesSlot() {
    static std::shared_ptr<SpriteAtlas> atlas;
    return atlas;
}

void Text::SetDefaultSprites(std::shared_ptr<SpriteAtlas> atlas) {
    DefaultSpritesSlot() = std::move(atlas);
}

void Text::OnEnable() {
    keepContentCaches_ = true;
    Graphic::OnEnable();
    keepContentCaches_ = false;
}

void Text::SetVerticesDirty() {
    Graphic::SetVerticesDirty();
    layoutDirty_ = true;
    if (!keepContentCaches_) {
        runsSize_ = -1;
        // A freed slot keeps its buffers, not its faces and sprites: the font
        // cache may close what no layout draws any more.
        for (auto& l : layouts_) {
            l.used = false;
            for (auto& item : l.result.items) {
                item.font.reset();
                item.sprite.reset();
            }
        }
    }
    auto* rt = GetGameObject().GetTransformAs<RectTransform>();
    if (!rt) return;
    // A layout pass reads nothing of a text but its preferred sizes: when
    // the last pass over it read none (a grid's cells), or those it read
    // stay, the layout around the text stands. (Layout groups, fitters and
    // layout elements queue a pass of their own when they switch on.)
    if (reported_.passSeen) {
        Reported last = reported_;
        bool same =
            (last.width < 0 || PreferredWidth() == last.width) &&
            (last.height < 0 || (rt->GetRect().width == last.forWidth && PreferredHeight() == last.height));
        reported_ = last;
        if (same) return;
    }
    LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void Text::CalculateLayoutInputHorizontal() {
    // A pass begins here (elements first): note what it reads of this text.
    reported_ = Reported{};
    reported_.passSeen = true;
}

std::vector<TextRun> Text::Runs() const {
    return RichText::Parse(text_, GetColor(), fontSize_, richText_);
}

float Text::PixelScale() const {
    if (auto* c = GetCanvas()) {
        float s = c->ScaleFactor();
        if (s > 0) return s;
    }
    return 1;
}

const std::vector<TextRun>& Text::ParsedRuns(float fontSize) const {
    // Parsed against white: the colour is applied when drawing.
    if (runsSize_ != fontSize) {
        if (runs_.capacity() == 0) runs_.reserve(kFirstRoom);  // as a layout slot's room
        RichText::ParseInto(text_, runs_, Color::White(), fontSize, richText_);
        runsSize_ = fontSize;
    }
    return runs_;
}

const TextLayoutSettings& Text::Settings(float fontSize, float wrapPixels, float pixelScale) const {
    // One record serves every layout: its family keeps its capacity.
    thread_local TextLayoutSettings st;
    st.fontFamily.assign(family_);
    st.measureOnly = false;
    st.fontSize = fontSize;
    st.pixelScale = pixelScale;
    st.wrapWidth = wrapPixels;
    st.lineSpacing = lineSpacing_ * pixelScale;
    st.sprites = sprites_.get();
    st.namedSprites = DefaultSpritesSlot().get();
    return st;
}

const TextLayoutResult& Text::Cached(float fontSize, float wrap, float scale) const {
    // The slot built into: a free one, the roomiest of them (a text laid out
    // again after a change reuses the buffers of its last layouts), else the
    // least recently used.
    CachedLayout* oldest = nullptr;
    for (auto& l : layouts_) {
        if (l.used && l.fontSize == fontSize && l.wrap == wrap && l.scale == scale) {
            l.lastUse = ++layoutClock_;
            return l.result;
        }
        if (!oldest) {
            oldest = &l;
        } else if (!l.used) {
            if (oldest->used || l.result.items.capacity() > oldest->result.items.capacity()) oldest = &l;
        } else if (oldest->used && l.lastUse < oldest->lastUse) {
            oldest = &l;
        }
    }
    // Built in the slot's own buffers, which keep their capacity.
    if (oldest->result.items.capacity() == 0) {
        // A slot's first layout makes room for a short label, so a text laid
        // out empty and given its words later (a banner, a score) fills the
        // room it has.
        oldest->result.items.reserve(kFirstRoom);
        oldest->result.lines.reserve(kFirstRoom);
    }
    TextLayout::BuildInto(ParsedRuns(fontSize), Settings(fontSize, wrap, scale), oldest->result);
    oldest->fontSize = fontSize;
    oldest->wrap = wrap;
    oldest->scale = scale;
    oldest->used = true;
    oldest->lastUse = ++layoutClock_;
    return oldest->result;
}

void Text::EnsureLayout(const Engine::Rect& rect, float pixelScale) {
    if (!layoutDirty_ && rect == layoutRect_ && pixelScale == layoutScale_) return;
    layoutDirty_ = false;
    if (layout_.items.capacity() == 0) {
        // The drawn copy and its textures get the same room as a slot.
        layout_.items.reserve(kFirstRoom);
        layout_.lines.reserve(kFirstRoom);
        textures_.reserve(kFirstRoom);
    }
    layoutRect_ = rect;
    layoutScale_ = pixelScale;
    textures_.clear();
    float wrap = wrapping_ ? rect.width * pixelScale : -1;
    if (!autoSize_) {
        renderedSize_ = fontSize_;
        layout_ = Cached(fontSize_, wrap, pixelScale);
        return;
    }
    // The largest whole size in range whose text fits the rectangle, tried
    // on the measuring faces.
    int lo = static_cast<int>(std::ceil(sizeMin_)), hi = static_cast<int>(std::floor(sizeMax_));
    if (hi < lo) hi = lo;
    auto fits = [&](const TextLayoutResult& r) {
        return r.size.y <= rect.height * pixelScale + 0.5f && r.size.x <= rect.width * pixelScale + 0.5f;
    };
    int best = lo;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        float size = static_cast<float>(mid);
        thread_local TextLayoutSettings st;
        thread_local TextLayoutResult trial;
        st = Settings(size, wrap, pixelScale);
        st.measureOnly = true;
        TextLayout::BuildInto(ParsedRuns(size), st, trial);
        if (fits(trial)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    renderedSize_ = static_cast<float>(best);
    layout_ = Cached(renderedSize_, wrap, pixelScale);
}

const TextLayoutResult& Text::Layout() {
    EnsureLayout(GetRectTransform().GetRect(), PixelScale());
    return layout_;
}

float Text::RenderedFontSize() {
    Layout();
    return renderedSize_;
}

Vector2 Text::RenderedSize() {
    float s = PixelScale();
    return Layout().size / s;
}

float Text::PreferredWidth() const {
    float s = PixelScale();
    reported_.width = Cached(fontSize_, -1, s).size.x / s;
    return reported_.width;
}

float Text::PreferredHeight() const {
    float s = PixelScale();
    float width = GetGameObject().GetTransformAs<RectTransform>()->GetRect().width;
    reported_.height = Cached(fontSize_, wrapping_ ? width * s : -1, s).size.y / s;
    reported_.forWidth = width;
    return reported_.height;
}

Vector2 Text::Origin(const Engine::Rect& rect, const TextLine& line, float s) const {
    int a = static_cast<int>(alignment_);
    float hx = (a % 3) * 0.5f, vy = (a / 3) * 0.5f;
    float x = rect.x + (rect.width - line.width / s) * hx;
    float top = rect.YMax() - (rect.height - layout_.size.y / s) * vy;
    return {x, top};
}

std::string Text::LinkAt(Vector2 local) {
    Engine::Rect rect = GetRectTransform().GetRect();
    float s = PixelScale();
    EnsureLayout(rect, s);
    for (auto& it : layout_.items) {
        if (it.link.empty()) continue;
        Vector2 o = Origin(rect, layout_.lines[it.line], s);
        float x0 = o.x + it.position.x / s, x1 = x0 + it.size.x / s;
        float y1 = o.y - it.position.y / s, y0 = y1 - it.size.y / s;
        if (local.x >= x0 && local.x <= x1 && local.y >= y0 && local.y <= y1) return it.link;
    }
    return {};
}

void Text::AddToDrawList(const UIDrawArgs& args, DrawList& out) {
    float s = args.pixelScale > 0 ? args.pixelScale : 1;
    EnsureLayout(args.rect, s);
    if (textures_.size() != layout_.items.size()) textures_.assign(layout_.items.size(), nullptr);
    thread_local Mesh quad;
    Color tint = TintColor() * Color(1, 1, 1, args.alpha);
    Color base = GetColor();
    // An upright map that scales both axes alike draws a text texture (made
    // at `s` pixels a unit) one texel to one screen pixel.
    const Affine2D& m = args.toScreen;
    const bool copiesPixels =
        m.IsAxisAligned() && std::fabs(m.a - s) <= 1e-3f * s && std::fabs(m.d - s) <= 1e-3f * s;
    for (std::size_t k = 0; k < layout_.items.size(); ++k) {
        const TextItem& it = layout_.items[k];
        Vector2 o = Origin(args.rect, layout_.lines[it.line], s);
        Vector2 min{o.x + it.position.x / s, o.y - (it.position.y + it.size.y) / s};
        Vector2 max{min.x + it.size.x / s, o.y - it.position.y / s};
        quad.Clear();
        Color32 c = Color32::From(TextRun::Resolve(it.color, it.inheritsColor, it.ownAlpha, base));
        if (it.sprite) {
            quad.AddRect(min, max, c, it.sprite->UV({0, 0}), it.sprite->UV(it.sprite->Size()));
            out.AddMesh(quad, args.toScreen, it.sprite->GetTexture().get(), tint);
            continue;
        }
        auto& tex = textures_[k];
        // Kept with the layout; asked again when its SDL texture died with a
        // renderer (the cache renders it again).
        if (!tex || !tex->Native()) tex = TextTextureCache::Get(*it.font, it.text);
        if (!tex) continue;
        // The texture's own size, so glyphs are copied pixel for pixel.
        Vector2 texMax{min.x + tex->Width() / s, max.y};
        Vector2 texMin{min.x, max.y - tex->Height() / s};
        if (copiesPixels) {
            // Placed on whole screen pixels at exactly the texture's size: a
            // fractional corner or a width a hair short of it would make the
            // renderer resample the glyphs, dropping or dimming columns.
            Vector2 topLeft = args.toScreen.Apply({texMin.x, texMax.y});
            float x0 = std::round(topLeft.x), y1 = std::round(topLeft.y);
            quad.AddRect({x0, y1 - static_cast<float>(tex->Height())},
                         {x0 + static_cast<float>(tex->Width()), y1}, c);
            out.AddMesh(quad, Affine2D::Identity(), tex.get(), tint);
        } else {
            quad.AddRect(texMin, texMax, c);
            out.AddMesh(quad, args.toScreen, tex.get(), tint);
        }
        if (it.underline) {
            float thickness = std::max(1.0f, it.font->PixelSize() / 14.0f) / s;
            float y = o.y - (it.baseline + 2) / s;
            quad.Clear();
            quad.AddRect({min.x, y - thickness}, {max.x, y}, c);
            out.AddMesh(quad, args.toScreen, nullptr, tint);
        }
    }
}

}  // namespace Engine
