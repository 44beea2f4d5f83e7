#pragma once
// Engine::Toggle: an on/off switch. A tap flips it (a toggle in a group
// without switch-off stays on); its Graphic (a check mark) is shown while
// on; OnValueChanged reports each change.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    Graphic* CheckGraphic() const { return graphic_; }
    void SetCheckGraphic(Graphic* g);
    ToggleGroup* Group() const { return group_; }
    void SetGroup(ToggleGroup* g);
    Event<bool>& OnValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateCheck();
    bool isOn_ = false;
    Graphic* graphic_ = nullptr;
    ToggleGroup* group_ = nullptr;
    Event<bool> onValueChanged_;
};

}  // namespace Engine
