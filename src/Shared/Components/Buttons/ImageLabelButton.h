#pragma once
// ImageLabelButton: an image button with a label (and an optional second
// line): entry 0 paints the image, entry ColorIndex the label.

#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ImageButton.h"

namespace Quorvel::Common::Components {

class ImageLabelButton : public ImageButton {
public:
    // An image of `size` under `parent` with a centred label over it.
    static ImageLabelButton* Create(Engine::GameObject* parent, const std::string& name,
                                    Engine::Vector2 size);

    Engine::Text* TextField = nullptr;
    Engine::Text* SubTextField = nullptr;
    int ColorIndex = 0;

    Engine::Image* Icon() const { return Target; }
    std::string Label() const override { return TextField ? TextField->GetText() : std::string(); }
    void SetLabel(const std::string& value) override {
        if (TextField) TextField->SetText(value);
    }
    void SetSubTextLabel(const std::string& value) {
        if (SubTextField) SubTextField->SetText(value);
    }
    void ApplyColors(const ButtonColors& colors) override {
        ImageButton::ApplyColors(colors);
        if (TextField && ColorIndex >= 0 && ColorIndex < static_cast<int>(colors.size()))
            TextField->SetColor(colors[ColorIndex].ToColor());
    }
};

}  // namespace Quorvel::Common::Components
