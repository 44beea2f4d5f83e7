/*
 * Exercises pointer input from raycast to handler, and the meshes that graphics generate. Touches
 * enter either through direct event system calls at converted screen points or as SDL mouse events
 * picked up by a running frame. A recording component writes what it receives into a list owned by
 * the test, so the order of events can be compared as a whole. Custom graphics show that catching
 * touches does not depend on drawing something, and a table of image settings checks vertex counts
 * and extents.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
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
    // The list is borrowed, not owned, and has to live for as long as events can reach this
    // component.
    Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }

private:
    // The object's name goes first, so two recorders can share one list and still be told apart,
    // as in "a:down".
    void Note(const char* e) { log_->push_back(GetGameObject().Name() + ":" + e); }
    std::vector<std::string>* log_;
};

}  // namespace

TEST_F(UiFixture, RaycastsPickTheTopmostTargetAndHonourGroupsMasksAndRaycasters) {
    auto* back = ImageBox(canvasObject, "back", 300, 300, 400, 400, Color::Blue());
    auto* front = ImageBox(canvasObject, "front", 300, 300, 200, 200, Color::Red());
    // Takes canvas units, and turns a miss into "none" so that hits and misses compare alike.
    auto hit = [&](float x, float y) {
        GameObject* g = EventSystem::RaycastTop(Screen(x, y));
        return g ? g->Name() : std::string("none");
    };
    EXPECT_EQ(hit(300, 300), "front");  // later sibling is on top
    // Inside the back image, which spans 100..500, but outside the front one at 200..400.
    EXPECT_EQ(hit(150, 150), "back");
    EXPECT_EQ(hit(900, 900), "none");

    // With the target switched off the touch falls through to the image behind. It is switched on
    // again so that the group check below starts from the same state.
    front->SetRaycastTarget(false);
    EXPECT_EQ(hit(300, 300), "back");
    front->SetRaycastTarget(true);

    auto* group = front->GetGameObject().AddComponent<CanvasGroup>();
    // The same fall-through, this time caused by the group while the image itself remains a
    // raycast target.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(hit(300, 300), "back");
    group->SetBlocksRaycasts(true);

    // A child sticking out of a masked parent is only touchable inside it.
    back->GetGameObject().AddComponent<RectMask>();
    // Its centre is 390 from the back image's left edge at 100, so it spans 490 - 100 = 390 to 590
    // across and 250..350 upwards.
    auto* inner = ImageBox(&back->GetGameObject(), "inner", 390, 200, 200, 100, Color::Green());
    (void)inner;
    // inner spans x 390..590 of the world; back (and its mask) ends at 500.
    EXPECT_EQ(hit(450, 300), "inner");
    // Within the inner rectangle but beyond the mask's edge at 500, and the front image ends at
    // 400, so nothing is hit.
    EXPECT_EQ(hit(550, 300), "none");

    // A second canvas on top; switching its raycaster off locks its input.
    auto* overlayGo = GameObject::Create<RectTransform>("Overlay");
    auto* overlay = overlayGo->AddComponent<Canvas>();
    overlayGo->AddComponent<CanvasScaler>();
    auto* raycaster = overlayGo->AddComponent<GraphicRaycaster>();
    // The higher sorting order puts this canvas above the fixture's, so its dialog wins over the
    // front image at the same point.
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

    // The point lies on the label, whose centre is 100 + 100 = 200 on both axes. The events still
    // arrive at its parent, which has the handlers.
    EventSystem::Click(Screen(200, 200));
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:up", "a:click"}));
    log.clear();

    // No second enter is expected here, because the pointer is still over the same object after
    // the click.
    EventSystem::PointerDown(Screen(200, 200));
    // The move is handled before the release: exit and enter come first, then the up goes to the
    // object that was pressed. Press and release ended on different objects, so there is no click.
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
    // The button itself is interactable again by now, so the unchanged count comes from the group
    // on its ancestor.
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->SetInteractable(false);  // a locked view: touches land, buttons ignore them
    EventSystem::Click(Screen(600, 200));
    EXPECT_EQ(clicks, 1);
}

namespace {

// Draws nothing, takes touches.
class TouchOnly : public Graphic {
protected:
    // Leaves the mesh empty. The rectangle still takes part in raycasts, which go by the area and
    // not by the triangles.
    void OnPopulateMesh(Mesh&, const Engine::Rect&) override {}
};

// A custom mesh: one triangle over the lower-left half of the rectangle.
class Triangle : public Graphic {
protected:
    // Vertex 0 is the lower-left corner, 1 the lower-right and 2 the upper-left. The order 0, 2, 1
    // runs clockwise with y up.
    void OnPopulateMesh(Mesh& m, const Engine::Rect& r) override {
        Color32 c = Color32::From(GetColor());
        m.AddVert(r.Min(), c, {0, 0});
        m.AddVert({r.XMax(), r.y}, c, {1, 0});
        m.AddVert({r.x, r.YMax()}, c, {0, 1});
        m.AddTriangle(0, 2, 1);
    }
};

}  // namespace

TEST_F(UiFixture, GraphicsThatDrawNothingStillCatchTouchesAndCustomMeshesDraw) {
    int clicks = 0;
    auto* under = ImageBox(canvasObject, "button", 540, 960, 400, 400, Color::Blue());
    auto sub = under->GetGameObject().AddComponent<Button>()->OnClick().Add([&] { ++clicks; });
    // Created after the button and of the same size, so it lies on top. It is a sibling, not a
    // child, so the click it catches does not pass on to the button.
    auto* cover = Box(canvasObject, "cover", 540, 960, 400, 400);
    cover->GetGameObject().AddComponent<TouchOnly>();
    EventSystem::Click(Screen(540, 960));
    EXPECT_EQ(clicks, 0);
    Renderer::DrawFrame();
    EXPECT_EQ(Renderer::ReadPixel(270, 480), (Color32{0, 0, 255, 255}));  // the cover shows nothing

    auto* tri = Box(canvasObject, "tri", 200, 200, 200, 200);
    tri->GetGameObject().AddComponent<Triangle>()->SetColor(Color::Red());
    Renderer::DrawFrame();
    // Rect spans 100..300 units = 50..150 px; y image = 960 - y.
    EXPECT_EQ(Renderer::ReadPixel(60, 960 - 60), (Color32{255, 0, 0, 255}));
    // Counted from the rectangle's corner at 50 px, the sloping edge is x + y = 100. The red
    // sample has 10 + 10 = 20 and lies inside, while this one has 90 + 90 = 180 and shows the
    // background.
    EXPECT_EQ(Renderer::ReadPixel(140, 960 - 140), (Color32{0, 0, 0, 255}));
}

TEST(ImageMesh, TypesAndFills) {
    TestHost host;
    auto* root = GameObject::Create<RectTransform>("root");
    auto* rt = root->GetTransformAs<RectTransform>();
    rt->SetSizeDelta({100, 100});
    auto* img = root->AddComponent<Image>();
    auto tex = Texture::Create(10, 10, {255, 255, 255, 255});
    auto sprite = std::make_shared<Sprite>(tex, Rect(0, 0, 10, 10), SpriteBorder{2, 2, 2, 2}, "s");
    img->SetSprite(sprite);
    struct Case {
        const char* name;
        std::function<void()> setup;
        int vertices;
        // The rectangle is centred on its pivot, so a 100-unit width runs from -50 to 50.
        float maxX;  // rightmost vertex
    };
    // The cases share one image and run in order, each starting from the settings the previous one
    // left. Some change a single property, so moving or removing a case alters the ones after it.
    // A sliced image has nine parts of four vertices, 36 in total, and 32 without the centre.
    const Case cases[] = {
        {"simple", [&] { img->SetType(ImageType::Simple); }, 4, 50},
        {"sliced", [&] { img->SetType(ImageType::Sliced); }, 36, 50},
        {"sliced without centre", [&] { img->SetFillCenter(false); }, 32, 50},
        {"tiled 40 px tiles",
         [&] {
             img->SetType(ImageType::Tiled);
             // A 10-pixel sprite becomes 10 / 0.25 = 40 units, so a 100-unit side needs 2.5 tiles,
             // which makes 3 with the cut one: 3 * 3 * 4 = 36 vertices.
             img->SetPixelsPerUnit(0.25f);
         },
         36, 50},
        {"filled horizontally by 0.3",
         [&] {
             img->SetType(ImageType::Filled);
             img->SetFillMethod(FillMethod::Horizontal);
             // The fill starts at the left edge: -50 + 0.3 * 100 = -20.
             img->SetFillAmount(0.3f);
         },
         4, -20},
        {"filled radially by a quarter",
         [&] {
             img->SetFillMethod(FillMethod::Radial360);
             // A quarter needs the centre, two edge midpoints and the corner between them, 4
             // vertices. A half takes in a second corner for 5. The full turn has the centre, the
             // start point, four corners and the start point again, 7.
             img->SetFillAmount(0.25f);
         },
         4, 0},
        {"filled radially by a half", [&] { img->SetFillAmount(0.5f); }, 5, 0},
        {"filled radially all round", [&] { img->SetFillAmount(1.0f); }, 7, 50},
        {"preserve aspect in a wide rect",
         [&] {
             img->SetType(ImageType::Simple);
             img->SetPreserveAspect(true);
             // The square sprite keeps its shape at 100 x 100 in the middle of the wide rectangle,
             // so the right edge stays at 50 instead of 100.
             rt->SetSizeDelta({200, 100});
         },
         4, 50},
    };
    for (auto& c : cases) {
        c.setup();
        const Mesh& m = img->GetMesh();
        EXPECT_EQ(m.VertexCount(), c.vertices) << c.name;
        float maxX = -1e9f;
        for (auto& v : m.Vertices()) maxX = std::max(maxX, v.position.x);
        EXPECT_NEAR(maxX, c.maxX, 0.01f) << c.name;
    }
}

TEST_F(UiFixture, MouseEventsFromTheWindowReachTheCanvas) {
    int clicks = 0;
    auto* img = ImageBox(canvasObject, "button", 540, 960, 400, 400, Color::Blue());
    auto sub = img->GetGameObject().AddComponent<Button>()->OnClick().Add([&] { ++clicks; });
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 270;  // window pixels, y down
    e.button.y = 480;
    SDL_PushEvent(&e);
    // SDL copies an event when it is pushed, so the same struct can be reused. Button and position
    // carry over to the release.
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    // One frame takes both events from the queue, so press and release make a click within it.
    host.RunFrames(1);
    EXPECT_EQ(clicks, 1);
}
