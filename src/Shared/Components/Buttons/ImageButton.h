#pragma once
// ImageButton: a coloured button that paints entry 0 of a colour set onto
// its image.

#include "engine/ui/Image.h"
#include "src/Shared/Components/Buttons/ColorButton.h"

namespace Quorvel::Common::Components {

class ImageButton : public ColorButton<Engine::Image> {
public:
    // A button of `size` under `parent`: its image is the target.
    static ImageButton* Create(Engine::GameObject* parent, const std::string& name, Engine::Vector2 size);

    void ApplyColors(const ButtonColors& colors) override {
        if (Target && !colors.empty()) Target->SetColor(colors[0].ToColor());
    }
};

}  // namespace Quorvel::Common::Components
