/*
 * Caps the preferred size of an object's content by asking the layout system for that size while
 * hiding this element from the question.
 */
#include "src/Shared/Components/Layout/MaxLayoutElement.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Utils/TransformExtensions.h"

namespace Quorvel::Common::Components {

float MaxLayoutElement::Measured(int axis, float max) const {
    const auto* rect = GetGameObject().GetTransformAs<Engine::RectTransform>();
    if (!rect) return -1;
    // GetPreferredSize can ask this same element again. The flag makes that inner call answer -1,
    // where it would otherwise measure again without end.
    forceLayoutPriority = true;
    const float content = Engine::LayoutUtility::GetPreferredSize(*rect, axis);
    forceLayoutPriority = false;
    // With a maximum of 200, content of 300 gives 200 and content of 120 stays 120.
    return std::min(content, max);
}

float MaxLayoutElement::PreferredWidth() const {
    if (forceLayoutPriority) return -1;
    return UseMaxWidth ? Measured(0, MaxWidth) : LayoutElement::PreferredWidth();
}

float MaxLayoutElement::PreferredHeight() const {
    if (forceLayoutPriority) return -1;
    return UseMaxHeight ? Measured(1, MaxHeight) : LayoutElement::PreferredHeight();
}

int MaxLayoutElement::LayoutPriority() const {
    return forceLayoutPriority ? -1 : LayoutElement::LayoutPriority();
}

void MaxLayoutElement::Update() {
    Utils::TransformExtensions::RebuildLayoutIfChanged(GetTransform());
}

}  // namespace Quorvel::Common::Components
