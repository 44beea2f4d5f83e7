/*
 * Shows the lock state as a gradient and can hold back drawing. Gradient changes go through
 * ApplyGradient to the overridden SetVerticesDirty, so while drawing is off they are stored in
 * Background but ask for no redraw; switching it on again asks for one that picks them up.
 */
#include "src/Shell/Tower/LockableGraphic.h"

#include "engine/render/Mesh.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Shell::Tower {

using Common::Sequencing::Tasks;

void LockableGraphic::SetRenderingEnabled(bool value) {
    renderingEnabled = value;
    // The base is called directly because the override drops the mark once drawing is off, and
    // this redraw is the one that empties the mesh.
    Engine::Image::SetVerticesDirty();
}

void LockableGraphic::SetVerticesDirty() {
    if (renderingEnabled) Engine::Image::SetVerticesDirty();
}

void LockableGraphic::SetMaterialDirty() {
    if (renderingEnabled) Engine::Image::SetMaterialDirty();
}

void LockableGraphic::OnPopulateMesh(Engine::Mesh& mesh, const Engine::Rect& rect) {
    if (!renderingEnabled) {
        mesh.Clear();
        return;
    }
    Engine::Image::OnPopulateMesh(mesh, rect);
}

void LockableGraphic::OnDestroy() {
    if (lockTween.IsAlive()) lockTween->Kill();
    Engine::Image::OnDestroy();
}

void LockableGraphic::ApplyGradient(Engine::Color top, Engine::Color bottom, float angle) {
    if (!Background) return;
    Background->SetColors(bottom, top);
    Background->SetAngle(90 + angle);
    SetVerticesDirty();
}

void LockableGraphic::SetLocked(bool value, bool immediate) {
    locked = value;
    if (lockTween.IsAlive()) lockTween->Kill();
    if (immediate) {
        if (value)
            ApplyGradient(LOCKED_COLOR, LOCKED_COLOR, LOCKED_ANGLE);
        else
            ApplyGradient(UNLOCKED_TOP_COLOR, UNLOCKED_BOTTOM_COLOR, UNLOCKED_ANGLE);
        return;
    }
    Engine::Ref<LockableGraphic> self(this);
    lockTween = Tasks::Tween(self, TRANSITION_DURATION, [value](Engine::Ref<LockableGraphic>& g, float t) {
        // Locking runs from the unlocked look to the locked one; unlocking back.
        const float k = value ? t : 1 - t;
        // Halfway, k is 0.5 in both directions and the angle is 9 + (-180 - 9) * 0.5 = -85.5,
        // which ApplyGradient turns into 4.5.
        g->ApplyGradient(Engine::Color::Lerp(g->UNLOCKED_TOP_COLOR, g->LOCKED_COLOR, k),
                         Engine::Color::Lerp(g->UNLOCKED_BOTTOM_COLOR, g->LOCKED_COLOR, k),
                         UNLOCKED_ANGLE + (LOCKED_ANGLE - UNLOCKED_ANGLE) * k);
    });
}

void LockableGraphic::Alpha(float value) {
    if (!Background) return;
    // Color2 is the top colour, since ApplyGradient passes the bottom one first.
    Engine::Color top = Background->Color2();
    top.a = value;
    Background->SetColors(top, top);
    SetVerticesDirty();
}

}  // namespace Quorvel::Shell::Tower
