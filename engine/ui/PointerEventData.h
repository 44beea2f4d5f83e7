#pragma once
// Engine::PointerEventData: what a pointer handler is told. Positions are
// screen pixels with y up. The objects are the ones the event system chose:
// PointerPress receives up and click, PointerDrag the drag events.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class GameObject;

struct PointerEventData {
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;  // where the pointer went down
    Vector2 scrollDelta;
    GameObject* pointerEnter = nullptr;  // topmost object under the pointer
    GameObject* pointerCurrentRaycast = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;  // what was hit at press time
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    bool used = false;

    void Use() { used = true; }
};

}  // namespace Engine
