#pragma once
// GraphicButton: a coloured button that paints entry ColorIndex of a colour
// set onto any graphic.

#include "engine/ui/Graphic.h"
#include "src/Shared/Components/Buttons/ColorButton.h"

namespace Quorvel::Common::Components {

class GraphicButton : public ColorButton<Engine::Graphic> {
public:
    int ColorIndex = 0;
    void ApplyColors(const ButtonColors& colors) override {
        if (Target && ColorIndex >= 0 && ColorIndex < static_cast<int>(colors.size()))
            Target->SetColor(colors[ColorIndex].ToColor());
    }
};

}  // namespace Quorvel::Common::Components
