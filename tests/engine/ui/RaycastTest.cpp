#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask.h"

using namespace Engine;
using UiTest::UiFixture;

namespace {

// Notes every pointer event it receives, as "name:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }

private:
    void Note(const char* e) { log_->push_back(GetGameObject().Name() + ":" + e); }
    std::vector<std::string>* log_;
};

}  // namespace

TEST_F(UiFixture, RaycastsPickTheTopmostTargetAndHonourGroupsMasksAndRaycasters) {
    auto* back = ImageBox(canvasObject, "back", 300, 300, 400, 400, Color::Blue());
    auto* front = ImageBox(canvasObject, "front", 300, 300, 200, 200, Color::Red());
    auto hit = [&](float x, float y) {
        GameObject* g = EventSystem::RaycastTop(Screen(x, y));
        return g ? g->Name() : std::string("none");
    };
    EXPECT_EQ(hit(300, 300), "front");  // later sibling is on top
    EXPECT_EQ(hit(150, 150), "back");
    EXPECT_EQ(hit(900, 900), "none");

    front->SetRaycastTarget(false);
    EXPECT_EQ(hit(300, 300), "back");
    front->SetRaycastTarget(true);

    auto* group = front->GetGameObject().AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(hit(300, 300), "back");
    group->SetBlocksRaycasts(true);

    // A child sticking out of a masked parent is only touchable inside it.
    back->GetGameObject().AddComponent<RectMask>();
    auto* inner = ImageBox(&back->GetGameObject(), "inner", 390, 200, 200, 100, Color::Green());
    (void)inner;
    // inner spans x 390..590 of the world; back (and its mask) ends at 500.
    EXPECT_EQ(hit(450, 300), "inner");
    EXPECT_EQ(hit(550, 300), "none");

    // A second canvas on top; switching its raycaster off locks its input.
    auto* overlayGo = GameObject::Create<RectTransform>("Overlay");
    auto* overlay = overlayGo->AddComponent<Canvas>();
    overlayGo->AddComponent<CanvasScaler>();
    auto* raycaster = overlayGo->AddComponent<GraphicRaycaster>();
    overlay->SetSortingOrder(5);
    ImageBox(overlayGo, "dialog", 300, 300, 100, 100, Color::White());
    EXPECT_EQ(hit(300, 300), "dialog");
    raycaster->SetEnabled(false);
    EXPECT_EQ(hit(300, 300), "front");
}

TEST_F(UiFixture, ClickIsDownAndUpOnTheSameTarget) {
    std::vector<std::string> log;
    auto* a = ImageBox(canvasObject, "a", 200, 200, 200, 200, Color::White());
    auto* b = ImageBox(canvasObject, "b", 600, 200, 200, 200, Color::White());
    a->GetGameObject().AddComponent<Recorder>(&log);
    b->GetGameObject().AddComponent<Recorder>(&log);
    // A child graphic without handlers passes events to its parent.
    auto* label = ImageBox(&a->GetGameObject(), "label", 100, 100, 50, 50, Color::Black());
    (void)label;

    EventSystem::Click(Screen(200, 200));
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:up", "a:click"}));
    log.clear();

    EventSystem::PointerDown(Screen(200, 200));
    EventSystem::PointerUp(Screen(600, 200));
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:exit", "b:enter", "a:up"}));
    log.clear();

    int clicks = 0;
    auto* button = b->GetGameObject().AddComponent<Button>();
    auto sub = button->OnClick().Add([&] { ++clicks; });
    EventSystem::Click(Screen(600, 200));
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    EventSystem::Click(Screen(600, 200));
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->SetInteractable(false);  // a locked view: touches land, buttons ignore them
    EventSystem::Click(Screen(600, 200));
    EXPECT_EQ(clicks, 1);
}
