#pragma once
// LabelButton: a coloured button that paints entry ColorIndex of a colour
// set onto its own text; the label is that text.

#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ColorButton.h"

namespace Quorvel::Common::Components {

class LabelButton : public ColorButton<Engine::Text> {
public:
    // A text button of `size` under `parent`.
    static LabelButton* Create(Engine::GameObject* parent, const std::string& name, Engine::Vector2 size);

    int ColorIndex = 0;

    std::string Label() const override { return Target ? Target->GetText() : std::string(); }
    void SetLabel(const std::string& value) override {
        if (Target) Target->SetText(value);
    }
    void ApplyColors(const ButtonColors& colors) override {
        if (Target && ColorIndex >= 0 && ColorIndex < static_cast<int>(colors.size()))
            Target->SetColor(colors[ColorIndex].ToColor());
    }
};

}  // namespace Quorvel::Common::Components
