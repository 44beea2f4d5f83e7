#pragma once
// Engine::RectMask clips what its children draw, and where they can be
// touched, to its own rectangle (the screen-aligned box around it when
// rotated). Its own graphic, if any, is not clipped by it.

#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

namespace Engine {

class RectMask : public Component {
protected:
    bool WantsUpdate() const override { return false; }
    void OnEnable() override { Canvas::MarkTreeChanged(); }
    void OnDisable() override { Canvas::MarkTreeChanged(); }
};

}  // namespace Engine
