#pragma once
// ExpandableButton<T>: an expandable look that takes pointer clicks and
// carries a datum; a click on an unlocked button raises OnClicked with it.

#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "src/Shell/Tower/ExpandableGraphic.h"

namespace Quorvel::Shell::Tower {

template <typename T>
class ExpandableButton : public ExpandableGraphic, public Engine::IPointerClickHandler {
public:
    Engine::Event<ExpandableButton<T>&> OnClicked;
    T Data{};

    virtual void OnPointerClick(Engine::PointerEventData&) override {
        if (locked) return;
        OnClicked.Invoke(*this);
    }

protected:
    void OnDestroy() override {
        OnClicked.Clear();
        ExpandableGraphic::OnDestroy();
    }
};

}  // namespace Quorvel::Shell::Tower
