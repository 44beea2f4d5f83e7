/*
 * Holds one on/off state and pushes it to the check graphic, the group and the listeners. Taps and
 * both setters meet in Set, which drops a value equal to the current one.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

void Toggle::SetCheckGraphic(Graphic* g) {
    graphic_ = g;
    UpdateCheck();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_) group_->Unregister(this);
    group_ = g;
    if (group_) {
        group_->Register(this);
        if (isOn_) group_->NotifyToggleOn(this, false);
    }
}

void Toggle::UpdateCheck() {
    if (graphic_) graphic_->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    // isOn_ is already true here, so listeners of the toggles the group turns off see this one on.
    if (on && group_) group_->NotifyToggleOn(this, notify);
    UpdateCheck();
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (isOn_ && group_ && !group_->AllowSwitchOff()) return;  // the group keeps one on
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (group_) group_->Unregister(this);
    group_ = nullptr;
}

}  // namespace Engine
