/*
 * Stores the priority and ignore flag, then queues a layout rebuild each time, even for an
 * unchanged value; without a RectTransform, nothing is queued.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Engine {

void LayoutElement::SetLayoutPriority(int p) {
    priority_ = p;
    SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool v) {
    ignoreLayout_ = v;
    SetDirty();
}

void LayoutElement::SetDirty() {
    if (auto* rt = GetGameObject().GetTransformAs<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

}  // namespace Engine
