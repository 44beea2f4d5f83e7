/*
 * Turns a rectangle's changed flag into a queued layout rebuild; the overload for a plain
 * Transform narrows it and hands over to the rectangle's one.
 */
#include "src/Shared/Utils/TransformExtensions.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel::Common::Utils {

bool LayoutRectExtensions::RebuildLayoutIfChanged(Engine::RectTransform& layoutRect) {
    if (!layoutRect.HasChanged()) return false;
    Engine::LayoutRebuilder::MarkLayoutForRebuild(layoutRect);
    // Left set, the flag would queue another rebuild at the next call.
    layoutRect.SetHasChanged(false);
    return true;
}

bool TransformExtensions::RebuildLayoutIfChanged(Engine::Transform& transform) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(&transform);
    return rect && LayoutRectExtensions::RebuildLayoutIfChanged(*rect);
}

}  // namespace Quorvel::Common::Utils
