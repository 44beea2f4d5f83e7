#pragma once
// Engine::EventSystem turns pointer input into handler calls on the UI.
//
// Raycast: every enabled canvas with an enabled GraphicRaycaster, highest
// SortingOrder first, is asked for graphics under the point; within a
// canvas the last drawn is topmost. Canvas groups that do not block
// raycasts, masks and switched-off raycasters hide graphics from it.
//
// Per pointer: down sends OnPointerDown (to the first handler up from the
// topmost hit; that object becomes the press, or the first click handler
// when none takes the down) and prepares a drag on the first drag handler;
// moving past DragThreshold pixels begins the drag (the press then loses its
// click); up sends OnPointerUp to the press, OnPointerClick when the pointer
// is released over the same click handler it went down on, and ends a drag.
// Enter and exit follow the object under the pointer.
//
// Input arrives from WindowEvents (mouse and touch) once Attach() ran (the
// first canvas does it), or from code: PointerDown/Move/Up, Click, Drag and
// Scroll take screen pixels (y up) and run the same path.

#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class GameObject;
class Graphic;
class Selectable;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
};

class EventSystem {
public:
    // Subscribes to the window's pointer events (once).
    static void Attach();

    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    static GameObject* RaycastTop(Vector2 screenPoint);

    static void PointerDown(Vector2 screen, int pointerId = -1);
    static void PointerMove(Vector2 screen, int pointerId = -1);
    static void PointerUp(Vector2 screen, int pointerId = -1);
    static void Scroll(Vector2 screen, Vector2 delta);
    // Down and up at one point.
    static void Click(Vector2 screen, int pointerId = -1);
    // Down at `from`, `steps` moves to `to`, up there (no frames between).
    static void Drag(Vector2 from, Vector2 to, int steps = 8, int pointerId = -1);

    static float DragThreshold();
    static void SetDragThreshold(float pixels);

    // The selected object (a focused input field); changes call its
    // selection handlers through Selectable.
    static GameObject* CurrentSelected();
    // `byUser`: the player's own action (a tap elsewhere), not code.
    static void SetSelected(GameObject* go, bool byUser = false);

    // Whether a pointer is down, and its data.
    static bool IsPointerDown(int pointerId = -1);
    static const PointerEventData* Pointer(int pointerId);
    // Forgets every pointer (tests, scene changes).
    static void Reset();

    // Any pointer down, with the object under it (null over nothing).
    static Event<GameObject*>& OnAnyPointerDown();
};

}  // namespace Engine
