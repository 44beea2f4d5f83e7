#pragma once
// CutoutMaskImage: an image that shows only outside the mask it sits in
// (the innermost RectMask above it), so that the mask's shape is cut out
// of it: a dimmed overlay with a window onto what lies under the mask, a
// frame around a masked picture. Masks further up still clip it, and it
// shows whole when no mask is above it. The cut-out follows the mask as it
// moves or changes size, and touches inside the cut-out pass through.

#include "engine/ui/Image.h"

namespace Quorvel::Common::Components {

class CutoutMaskImage : public Engine::Image {
public:
    bool DrawsOutsideMask() const override { return true; }
};

}  // namespace Quorvel::Common::Components
