#pragma once
// Engine::Selectable: the base of the interactive widgets. It tracks the
// pointer (hover, pressed), tints its target graphic by state when the
// transition is ColorTint, and takes part in selection (the focused
// widget, EventSystem::CurrentSelected). A widget is interactable when its
// own flag is set and no enclosing canvas group forbids interaction.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint };

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return target_; }
    void SetTargetGraphic(Graphic* g);
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& c);
    SelectionState CurrentState() const;
    bool IsPointerInside() const { return inside_; }
    bool IsPressed() const { return pressed_; }

    void Select();
    bool IsSelected() const;
    // True keeps the selection when the player taps elsewhere.
    virtual bool KeepsSelection() const { return false; }
    virtual void OnSelected(bool byUser);
    virtual void OnDeselected(bool byUser);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void OnEnable() override { UpdateVisual(); }
    void OnDisable() override;
    void Update() override;
    void UpdateVisual();

private:
    bool interactable_ = true;
    bool lastInteractable_ = true;
    Graphic* target_ = nullptr;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    bool inside_ = false;
    bool pressed_ = false;
};

}  // namespace Engine
