#pragma once
// Layout refresh helpers over the transforms' changed flag: when a layout
// rectangle moved or resized since the flag was last cleared, its layout
// is queued for rebuild and the flag cleared. A plain transform is left
// alone.

namespace Engine {
class RectTransform;
class Transform;
}  // namespace Engine

namespace Quorvel::Common::Utils {

class LayoutRectExtensions {
public:
    // Returns whether a rebuild was queued.
    static bool RebuildLayoutIfChanged(Engine::RectTransform& layoutRect);
};

class TransformExtensions {
public:
    static bool RebuildLayoutIfChanged(Engine::Transform& transform);
};

}  // namespace Quorvel::Common::Utils
