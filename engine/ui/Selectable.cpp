/*
 * Turns interaction flags into one tint for a graphic. The setters and pointer handlers store
 * their flag and call UpdateVisual, which asks CurrentState for the state and pushes the matching
 * colour. The state is worked out afresh on each call and not stored, so selection and canvas
 * groups are read as they stand at that moment.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    UpdateVisual();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::SetTargetGraphic(Graphic* g) {
    target_ = g;
    UpdateVisual();
}

void Selectable::SetTransition(Transition t) {
    transition_ = t;
    UpdateVisual();
}

void Selectable::SetColors(const ColorBlock& c) {
    colors_ = c;
    UpdateVisual();
}

// The order of the tests is the priority: a selected widget under the pointer reports Selected,
// and Pressed while held down.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (IsSelected()) return SelectionState::Selected;
    if (inside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisual() {
    // With the transition at None nothing is pushed, so the graphic keeps the last tint it was
    // given.
    if (!target_ || transition_ != Transition::ColorTint) return;
    Color c = colors_.normal;
    switch (CurrentState()) {
        case SelectionState::Highlighted:
            c = colors_.highlighted;
            break;
        case SelectionState::Pressed:
            c = colors_.pressed;
            break;
        case SelectionState::Selected:
            c = colors_.selected;
            break;
        case SelectionState::Disabled:
            c = colors_.disabled;
            break;
        default:
            break;
    }
    target_->SetTintColor(c);
}

void Selectable::Update() {
    // Polled because a canvas group's answer can change without a call to SetInteractable; the
    // tint is redone only when the result flips.
    bool now = IsInteractable();
    if (now != lastInteractable_) {
        lastInteractable_ = now;
        UpdateVisual();
    }
}

void Selectable::Select() {
    EventSystem::SetSelected(&GetGameObject());
}

bool Selectable::IsSelected() const {
    return EventSystem::CurrentSelected() == &GetGameObject();
}

void Selectable::OnSelected(bool) {
    UpdateVisual();
}
void Selectable::OnDeselected(bool) {
    UpdateVisual();
}

void Selectable::OnDisable() {
    // OnEnable recomputes the tint from these flags, so a press or hover left set would show again
    // then.
    pressed_ = inside_ = false;
    UpdateVisual();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without the check made on press, so a widget switched off while held does not stay
    // pressed.
    pressed_ = false;
    UpdateVisual();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    UpdateVisual();
}

void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
    UpdateVisual();
}

}  // namespace Engine
