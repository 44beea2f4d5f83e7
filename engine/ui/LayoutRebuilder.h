#pragma once
// Engine::LayoutRebuilder runs the layout of a rectangle's subtree in the
// engine's order: for the horizontal axis, every layout element computes
// its sizes (children before parents; an object's self controllers fit it
// to its sizes as soon as they are known, so a parent reads this pass's
// sizes), then every controller sets rectangles (parents before children,
// self controllers first on each object); then the same for the vertical
// axis, which may depend on widths.
//
// MarkLayoutForRebuild queues the topmost enclosing layout group (deferred:
// rebuilt before the next draw or raycast); ForceRebuildLayoutImmediate
// runs at once.

#include <cstdint>

#include "engine/ui/RectTransform.h"

namespace Engine {

class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform& rect);
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Rebuilds everything queued (the canvases call it before drawing).
    static void RebuildPending();
    static bool HasPending();
    // Subtree layouts run so far (ForceRebuildLayoutImmediate calls).
    static std::uint64_t RebuildCount();
};

}  // namespace Engine
