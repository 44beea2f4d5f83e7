#pragma once
// Where a centred label's letters are on the screen: the laid-out text's
// size at the label's world scale, around its rectangle's centre. Layout
// tests compare these boxes, not the labels' rectangles, which are wider
// than what they show.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace SceneTests {

// The letters' box, or nothing when the label shows nothing: hidden,
// empty, transparent or scaled to nothing.
inline std::optional<Engine::Rect> InkBox(Engine::Text& text) {
    auto& go = text.GetGameObject();
    if (!go.ActiveInHierarchy() || !text.IsActiveAndEnabled() || text.GetText().empty() ||
        text.GetColor().a <= 0.01f)
        return std::nullopt;
    auto* rect = go.GetTransformAs<Engine::RectTransform>();
    if (!rect) return std::nullopt;
    const Engine::Vector3 scale = go.GetTransform().LossyScale();
    const Engine::Vector2 size = text.RenderedSize();
    const float w = size.x * std::abs(scale.x), h = size.y * std::abs(scale.y);
    if (w <= 0.5f || h <= 0.5f) return std::nullopt;
    const Engine::Vector2 c = rect->WorldRect().Center();
    return Engine::Rect(c.x - w / 2, c.y - h / 2, w, h);
}

inline bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

inline std::string Describe(const Engine::Rect& r) {
    return fmt::format("[{:.0f}..{:.0f} x {:.0f}..{:.0f}]", r.XMin(), r.XMax(), r.YMin(), r.YMax());
}

}  // namespace SceneTests
