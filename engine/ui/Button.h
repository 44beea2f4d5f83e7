#pragma once
// Engine::Button raises OnClick when tapped while interactable (a press and
// a release on it, without a drag in between).

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<>& OnClick() { return onClick_; }
    void OnPointerClick(PointerEventData& e) override;

private:
    Event<> onClick_;
};

}  // namespace Engine
