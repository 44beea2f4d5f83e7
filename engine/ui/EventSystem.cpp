/*
 * Turns raw pointer input into handler calls on scene objects. Each input first goes through
 * Begin, which updates the position, raycasts and sends enter and exit; press, drag, click and
 * scroll are then worked out from the object hit. State is kept per pointer id between calls, so a
 * down, its moves and its up must carry the same id. Handlers may destroy objects, so targets are
 * held as Refs and copied by Fill into the plain pointers that handlers read.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/render/WindowEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Engine {
namespace {

// The Refs are the lasting record; the matching pointers in data are copies that Fill renews.
struct PointerState {
    PointerEventData data;
    Ref<GameObject> press, rawPress, drag, enter;
    bool down = false;
};

// One state serves the whole process. Pointers live in a std::map, whose references survive the
// insertion of other ids, so a handler may feed in another pointer while one is being processed.
struct State {
    std::map<int, PointerState> pointers;
    float dragThreshold = 10;
    Ref<GameObject> selected;
    Subscription input;
    Event<GameObject*> anyDown;
};

State& S() {
    static State s;
    return s;
}

template <typename T>
bool HasHandler(GameObject* g) {
    for (auto& c : g->Components()) {
        if (dynamic_cast<T*>(c.get()) && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

template <typename T>
GameObject* FindHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->Parent()) {
        if (HasHandler<T>(g)) return g;
    }
    return nullptr;
}

// Collects the targets before calling any, so a handler may add or remove components without
// upsetting the loop over them. Each Ref is tested just before its call, in case an earlier
// handler destroyed that component.
template <typename T, typename F>
bool Execute(GameObject* g, F call) {
    if (!g) return false;
    std::vector<Ref<Component>> targets;
    for (auto& c : g->Components()) {
        if (dynamic_cast<T*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    }
    for (auto& t : targets) {
        if (t) call(*dynamic_cast<T*>(t.Get()));
    }
    return !targets.empty();
}

template <typename T, typename F>
GameObject* ExecuteHierarchy(GameObject* go, F call) {
    GameObject* h = FindHandler<T>(go);
    if (h) Execute<T>(h, call);
    return h;
}

bool IsAncestorOrSelf(GameObject* a, GameObject* of) {
    for (GameObject* g = of; g; g = g->Parent()) {
        if (g == a) return true;
    }
    return false;
}

// Must run again after a Ref changes and before handlers are called, or they would read old
// targets.
void Fill(PointerState& st) {
    st.data.pointerPress = st.press.Get();
    st.data.rawPointerPress = st.rawPress.Get();
    st.data.pointerDrag = st.drag.Get();
    st.data.pointerEnter = st.enter.Get();
}

// Only the part of the two parent chains that differs is told. Moving from B to C, both under A,
// sends exit to B and enter to C, and nothing to A. Both loops run from the child upwards and stop
// at the first common ancestor.
void EnterExit(PointerState& st, GameObject* now) {
    GameObject* old = st.enter.Get();
    if (old == now) return;
    st.enter = now;
    Fill(st);
    for (GameObject* g = old; g; g = g->Parent()) {
        if (now && IsAncestorOrSelf(g, now)) break;
        Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(st.data); });
    }
    Fill(st);
    for (GameObject* g = now; g; g = g->Parent()) {
        if (old && IsAncestorOrSelf(g, old)) break;
        Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(st.data); });
    }
}

Selectable* SelectableOf(GameObject* go) {
    for (GameObject* g = go; g; g = g->Parent()) {
        for (auto* s : g->GetComponents<Selectable>()) {
            if (s->IsActiveAndEnabled()) return s;
        }
    }
    return nullptr;
}

// The delta is measured from this pointer's last known position, so it must be taken before the
// position is overwritten.
void Begin(PointerState& st, Vector2 pos) {
    auto& d = st.data;
    d.delta = pos - d.position;
    d.position = pos;
    d.scrollDelta = {};
    d.used = false;
    GameObject* hit = EventSystem::RaycastTop(pos);
    d.pointerCurrentRaycast = hit;
    EnterExit(st, hit);
}

}  // namespace

void EventSystem::Attach() {
    auto& s = S();
    // A second subscription would deliver each input twice.
    if (s.input) return;
    s.input = WindowEvents::OnPointer().Add([](const PointerInput& in) {
        switch (in.action) {
            case PointerAction::Down:
                PointerDown(in.position, in.pointerId);
                break;
            case PointerAction::Up:
                PointerUp(in.position, in.pointerId);
                break;
            case PointerAction::Move:
                PointerMove(in.position, in.pointerId);
                break;
            case PointerAction::Scroll:
                Scroll(in.position, in.scrollDelta);
                break;
        }
    });
}

// Front to back: canvases come lowest order first and hits topmost last, so both are walked in
// reverse. Pending layout runs first, so the test uses current rectangles.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) {
    Canvas::ForceUpdateCanvases();
    std::vector<RaycastResult> out;
    auto canvases = Canvas::ActiveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<GraphicHit> hits;
        (*it)->Raycast(p, hits);
        for (auto h = hits.rbegin(); h != hits.rend(); ++h)
            out.push_back({&h->graphic->GetGameObject(), h->graphic});
    }
    return out;
}

GameObject* EventSystem::RaycastTop(Vector2 p) {
    auto all = RaycastAll(p);
    return all.empty() ? nullptr : all.front().gameObject;
}

void EventSystem::PointerDown(Vector2 pos, int id) {
    auto& s = S();
    auto& st = s.pointers[id];
    auto& d = st.data;
    d.pointerId = id;
    Begin(st, pos);
    // A press is no movement, and a new finger has no earlier position to measure from.
    d.delta = {};
    d.pressPosition = pos;
    d.eligibleForClick = true;
    d.dragging = false;
    GameObject* hit = d.pointerCurrentRaycast;

    Selectable* target = SelectableOf(hit);
    // Pressing outside the selected object deselects it, unless its selectable asks to keep the
    // selection. This comes before the press handlers, so a selection they make is not cleared by
    // the same press.
    if (auto* cur = s.selected.Get()) {
        auto* curSel = SelectableOf(cur);
        if ((!target || &target->GetGameObject() != cur) && !(curSel && curSel->KeepsSelection())) {
            SetSelected(nullptr, true);
        }
    }
    s.anyDown.Invoke(hit);

    Fill(st);
    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles only clicks still becomes the press target, as PointerUp needs one
    // for a click.
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    st.press = press;
    st.rawPress = hit;
    st.drag = FindHandler<IDragHandler>(hit);
    st.down = true;
    Fill(st);
    if (auto* drag = st.drag.Get()) {
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
}

void EventSystem::PointerMove(Vector2 pos, int id) {
    auto& st = S().pointers[id];
    auto& d = st.data;
    d.pointerId = id;
    Begin(st, pos);
    // Without a press a move only updates hover, which Begin has done.
    if (!st.down) return;
    GameObject* drag = st.drag.Get();
    // At the default threshold of 10, a pointer 9 pixels from the press point is not yet dragging
    // and one 10 pixels away is.
    if (drag && !d.dragging &&
        (!d.useDragThreshold || Vector2::Distance(pos, d.pressPosition) >= S().dragThreshold)) {
        Fill(st);
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // When the drag belongs to another object, such as a scrolling parent of a button, the
        // pressed one gets its up now and loses the click. Clearing press keeps PointerUp from
        // sending a second up. If one object takes both, its click stays possible.
        if (GameObject* press = st.press.Get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            st.press = nullptr;
            st.rawPress = nullptr;
        }
    }
    // Read again because the handlers above may have destroyed the drag target.
    if (d.dragging && (drag = st.drag.Get())) {
        Fill(st);
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::PointerUp(Vector2 pos, int id) {
    auto& s = S();
    auto& st = s.pointers[id];
    auto& d = st.data;
    d.pointerId = id;
    Begin(st, pos);
    if (!st.down) return;
    Fill(st);
    GameObject* press = st.press.Get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // A click needs the release to resolve to the same object as the press. The order is up,
    // click, then end of drag.
    GameObject* clickHandler = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast);
    if (press && press == clickHandler && d.eligibleForClick) {
        ++d.clickCount;
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (GameObject* drag = st.drag.Get(); drag && d.dragging) {
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    st.press = nullptr;
    st.rawPress = nullptr;
    st.drag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
    st.down = false;
    // Negative ids, such as the -1 used by Scroll, keep their entry and so their hover. The exit
    // must be sent before the erase, which ends the life of st and d.
    if (id >= 0) {  // a lifted finger leaves
        EnterExit(st, nullptr);
        s.pointers.erase(id);
    }
}

void EventSystem::Scroll(Vector2 pos, Vector2 delta) {
    auto& st = S().pointers[-1];
    Begin(st, pos);
    // Set after Begin, which zeroes it, and cleared again once the handlers have run.
    st.data.scrollDelta = delta;
    Fill(st);
    ExecuteHierarchy<IScrollHandler>(st.data.pointerCurrentRaycast,
                                     [&](IScrollHandler& h) { h.OnScroll(st.data); });
    st.data.scrollDelta = {};
}

void EventSystem::Click(Vector2 pos, int id) {
    PointerDown(pos, id);
    PointerUp(pos, id);
}

void EventSystem::Drag(Vector2 from, Vector2 to, int steps, int id) {
    PointerDown(from, id);
    steps = std::max(1, steps);
    // The last step lands exactly on the end point: 0 to 100 in 4 steps moves to 25, 50, 75 and
    // 100.
    for (int i = 1; i <= steps; ++i) PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / steps), id);
    PointerUp(to, id);
}

float EventSystem::DragThreshold() {
    return S().dragThreshold;
}
void EventSystem::SetDragThreshold(float px) {
    S().dragThreshold = px;
}

GameObject* EventSystem::CurrentSelected() {
    return S().selected.Get();
}

void EventSystem::SetSelected(GameObject* go, bool byUser) {
    auto& s = S();
    GameObject* old = s.selected.Get();
    if (old == go) return;
    // Stored before the callbacks, so they see the new selection through CurrentSelected.
    s.selected = go;
    if (old) {
        for (auto* sel : old->GetComponents<Selectable>()) sel->OnDeselected(byUser);
    }
    if (go) {
        for (auto* sel : go->GetComponents<Selectable>()) sel->OnSelected(byUser);
    }
}

bool EventSystem::IsPointerDown(int id) {
    // Uses find, since indexing would create an entry for an unknown id.
    auto it = S().pointers.find(id);
    return it != S().pointers.end() && it->second.down;
}

// Null for an unknown id. The result points into the map and is valid until that entry is erased
// by a finger lift or Reset.
const PointerEventData* EventSystem::Pointer(int id) {
    auto it = S().pointers.find(id);
    return it == S().pointers.end() ? nullptr : &it->second.data;
}

// Drops pointers and selection without sending up, exit or deselect; the input subscription, drag
// threshold and listeners stay.
void EventSystem::Reset() {
    auto& s = S();
    s.pointers.clear();
    s.selected = nullptr;
}

Event<GameObject*>& EventSystem::OnAnyPointerDown() {
    return S().anyDown;
}

}  // namespace Engine
