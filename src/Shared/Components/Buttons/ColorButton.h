#pragma once
// ColorButton<T>: a button that paints one of three colour sets (default,
// pressed, disabled) onto a target of type T as the pointer goes down,
// leaves, slides back and comes up. Members say how a set is painted
// (ApplyColors). SetColors(colors) makes `colors` the default set and
// derives one pressed and one disabled colour from its first entry.

#include "engine/ui/PointerEventData.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"

namespace Quorvel::Common::Components {

template <typename T>
class ColorButton : public ColorButtonBase {
public:
    T* Target = nullptr;
    ButtonColors DefaultColors{{8, 207, 180, 255}};
    ButtonColors PressedColors;
    ButtonColors DisabledColors;
    float PressedDarkness = 0.13f;
    bool AllColorsSet = false;

    std::uint8_t DisabledAlpha() const override { return disabledAlpha; }
    // Re-derives the disabled colour; what shows is repainted only by the
    // next interactive change.
    void SetDisabledAlpha(std::uint8_t value) override {
        disabledAlpha = value;
        if (!DefaultColors.empty()) UpdateDisabledColors(DefaultColors[0]);
    }

    void SetColors(const ButtonColors& colors) override {
        if (colors.empty()) return;
        DefaultColors = colors;
        PressedColors = {Darken(colors[0], PressedDarkness)};
        UpdateDisabledColors(colors[0]);
        AllColorsSet = true;
        ApplyColors(DefaultColors);
    }

    bool IsDown() const { return isDown; }

    void OnPointerDown(Engine::PointerEventData&) override {
        if (!InteractiveInternal) return;
        ApplyColors(PressedColors);
        isDown = true;
    }
    void OnPointerEnter(Engine::PointerEventData&) override {
        if (isDown && InteractiveInternal) ApplyColors(PressedColors);
    }
    void OnPointerExit(Engine::PointerEventData&) override {
        if (InteractiveInternal) ApplyColors(DefaultColors);
    }
    void OnPointerUp(Engine::PointerEventData&) override {
        if (InteractiveInternal) ApplyColors(DefaultColors);
        isDown = false;
    }

    // Paints one colour set onto the target.
    virtual void ApplyColors(const ButtonColors& colors) = 0;

protected:
    void Start() override {
        SetColors(DefaultColors);
        ApplyInteractive(InteractiveInternal);
    }
    void ApplyInteractive(bool value) override {
        InteractiveInternal = value;
        ApplyColors(value || !DisabledColorsOnNoninteractive ? DefaultColors : DisabledColors);
    }
    void UpdateDisabledColors(Engine::Color32 defaultColor) {
        DisabledColors.assign(1, Grey(defaultColor, disabledAlpha));
    }

    std::uint8_t disabledAlpha = 50;
    bool isDown = false;
};

}  // namespace Quorvel::Common::Components
