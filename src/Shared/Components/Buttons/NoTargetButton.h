/*
 * Tracks a press and stores an alpha value with nothing to paint. A press counts only while the
 * button is interactive, and Start re-applies whatever interactive state was held before it ran.
 */
#pragma once
// NoTargetButton: a button without colours: the tap sound and the guarded
// click only.

#include "src/Shared/Components/Buttons/ColorButtonBase.h"

namespace Quorvel::Common::Components {

class NoTargetButton : public ColorButtonBase {
public:
    std::uint8_t DisabledAlpha() const override { return disabledAlpha; }
    void SetDisabledAlpha(std::uint8_t value) override { disabledAlpha = value; }
    bool IsDown() const { return isDown; }

    void OnPointerDown(Engine::PointerEventData&) override {
        if (InteractiveInternal) isDown = true;
    }
    void OnPointerEnter(Engine::PointerEventData&) override {}
    void OnPointerExit(Engine::PointerEventData&) override {}
    // Clears the flag without testing InteractiveInternal, so a button disabled in the middle of a
    // press still ends up released.
    void OnPointerUp(Engine::PointerEventData&) override { isDown = false; }

protected:
    void Start() override { ApplyInteractive(InteractiveInternal); }
    void ApplyInteractive(bool value) override { InteractiveInternal = value; }

private:
    std::uint8_t disabledAlpha = 50;
    bool isDown = false;
};

}  // namespace Quorvel::Common::Components
