#pragma once
// Engine::GraphicRaycaster lets the pointer reach the graphics of the canvas
// on its object. Disabling it (or the component's object) locks that
// canvas's input while it still draws.

#include "engine/scene/Component.h"

namespace Engine {

class GraphicRaycaster : public Component {
protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Engine
