#pragma once
// MaxLayoutElement: a layout element whose preferred width or height
// follows the other layout sources on its object (a text, a layout group)
// but never exceeds MaxWidth / MaxHeight. While it measures that content it
// reports priority -1 and no sizes, so the layout system passes it over.
// Each frame it queues a layout rebuild when its rectangle changed.

#include "engine/ui/LayoutElement.h"

namespace Quorvel::Common::Components {

class MaxLayoutElement : public Engine::LayoutElement {
public:
    float MaxWidth = -1;
    float MaxHeight = -1;
    bool UseMaxWidth = false;
    bool UseMaxHeight = false;

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    int LayoutPriority() const override;

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;

private:
    float Measured(int axis, float max) const;
    mutable bool forceLayoutPriority = false;
};

}  // namespace Quorvel::Common::Components
