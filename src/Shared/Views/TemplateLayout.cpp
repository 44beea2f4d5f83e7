/*
 * Helper functions from which screen templates are assembled. Node creates a bare object with a
 * RectTransform; Box, Span and Pinned add a position and size to it, and the text, image, button
 * and switch helpers build on those. They return raw pointers to objects already attached to the
 * given parent, so a caller can go on adjusting them.
 */
#include "src/Shared/Views/TemplateLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Components/Buttons/ToggleButton.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"

namespace Quorvel::Common::Views::Layout {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

GameObject* Node(const std::string& name, GameObject* parent) {
    return GameObject::Create<RectTransform>(name, parent);
}

RectTransform& RectOf(GameObject* go) {
    return *go->GetTransformAs<RectTransform>();
}

// Anchored at the parent's centre, so `at` is an offset from the middle, with y upwards.
GameObject* Box(const std::string& name, GameObject* parent, Vector2 at, Vector2 size) {
    return Box(name, parent, {0.5f, 0.5f}, at, size);
}

// Both anchors share one point, so the size delta is the actual size and does not follow the
// parent's.
GameObject* Box(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 at, Vector2 size) {
    auto* go = Node(name, parent);
    auto& rt = RectOf(go);
    rt.SetAnchors(anchor, anchor);
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    return go;
}

// Stretches with the parent between two anchor points, less the inset on each side. With anchors
// {0, 0} and {1, 1} and an inset of 20, a 400 by 300 parent gives 360 by 260.
GameObject* Span(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, float inset) {
    auto* go = Node(name, parent);
    auto& rt = RectOf(go);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetOffsetMin({inset, inset});
    rt.SetOffsetMax({-inset, -inset});
    return go;
}

// The pivot equals the anchor, so `at` is the distance between the same corner of both rectangles:
// corner {1, 1} with at {-20, -20} keeps it 20 units inside the top right.
GameObject* Pinned(const std::string& name, GameObject* parent, Vector2 corner, Vector2 at, Vector2 size) {
    auto* go = Box(name, parent, corner, at, size);
    RectOf(go).SetPivot(corner);
    // Without this a layout group on the parent would move the object into its row or column.
    go->AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    return go;
}

// Moves an existing object and leaves its size and pivot alone, which suits widgets that were
// given a size when created.
void Place(GameObject* go, Vector2 at, Vector2 anchor) {
    auto& rt = RectOf(go);
    rt.SetAnchors(anchor, anchor);
    rt.SetAnchoredPosition(at);
}

Engine::Text* TextOn(GameObject* go, float fontSize, Color color, Engine::TextAnchor alignment) {
    auto* text = go->AddComponent<Engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetAlignment(alignment);
    // Text takes no pointer events, so a press on a caption reaches whatever lies behind it;
    // TextButtonAt turns this back on.
    text->SetRaycastTarget(false);
    return text;
}

Engine::Text* Label(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, float fontSize,
                    Color color, Engine::TextAnchor alignment) {
    return TextOn(Box(name, parent, at, size), fontSize, color, alignment);
}

Engine::Text* Label(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 at, Vector2 size,
                    float fontSize, Color color, Engine::TextAnchor alignment) {
    return TextOn(Box(name, parent, anchor, at, size), fontSize, color, alignment);
}

Engine::Image* Fill(GameObject* go, Color color) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    return image;
}

GameObject* Page(const std::string& key, GameObject* parent, Color color) {
    auto* root = Node(key, parent);
    RectOf(root).Stretch();
    Fill(root, color);
    return root;
}

// The root must already be under its canvas when this is called, because the canvas is looked up
// through its parents.
Components::NavigationBar* BackBar(GameObject* root) {
    auto* bar = Components::NavigationBar::Create(root, root->GetComponentInParent<Engine::Canvas>(), {1080, 160});
    auto& rect = RectOf(&bar->GetGameObject());
    rect.SetAnchors({0, 1}, {1, 1});
    // Pivot and anchors on the top edge make the strip hang down 160 units from it, across the
    // full width.
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, 160});
    // The action area is hidden, which leaves the bar with its way back; a caller that needs an
    // action must activate it again.
    if (bar->actionRoot) bar->actionRoot->SetActive(false);
    return bar;
}

Components::GradientButton* GradientButtonAt(GameObject* parent, const std::string& name, Vector2 at, Vector2 size,
                                             const Components::ButtonColors& colors, float fontSize) {
    auto* button = Components::GradientButton::Create(parent, name);
    auto& rt = RectOf(&button->GetGameObject());
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    button->SetColors(colors);
    // Applied at once so the button has its default look before any interaction changes its state.
    button->ApplyColors(button->DefaultColors);
    if (button->label) {
        button->label->SetFontSize(fontSize);
        // Server and player texts reach these labels: tags stay plain text.
        button->label->SetRichTextEnabled(false);
    }
    return button;
}

Components::LabelButton* TextButtonAt(GameObject* parent, const std::string& name, Vector2 at, Vector2 size,
                                      float fontSize, Color color) {
    auto* button = Components::LabelButton::Create(parent, name, size);
    Place(&button->GetGameObject(), at);
    // The label is optional here; without one the button is still placed and returned, and the
    // font size and colour are not used.
    if (auto* label = button->Target) {
        label->SetFontSize(fontSize);
        label->SetColor(color);
        // The label is what the pointer hits on this button, so it has to accept raycasts.
        label->SetRaycastTarget(true);
    }
    return button;
}

// Builds a track with a knob inside it and wires both to a ToggleButton on the track. The knob is
// anchored to the middle of the track's left edge, its starting side.
Components::ToggleButton* Switch(GameObject* parent, const std::string& name, Vector2 at, Vector2 trackSize,
                                 Vector2 knobSize, Vector2 knobPivot) {
    auto* track = Box(name, parent, at, trackSize);
    auto* trackImage = Fill(track, Color{0, 0, 0, 0.25f});
    auto* knob = Node("Knob", track);
    auto& knobRect = RectOf(knob);
    knobRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    knobRect.SetPivot(knobPivot);
    // The offset matches the Padding of 6 set below, so the two must change together. With a
    // knobPivot of {0, 0.5} the knob's left edge sits 6 units inside the track.
    knobRect.SetAnchoredPosition({6, 0});
    knobRect.SetSizeDelta(knobSize);
    auto* knobImage = Fill(knob, Color::White());
    // Presses on the knob fall through to the track, whose image takes them for the ToggleButton.
    knobImage->SetRaycastTarget(false);
    auto* toggle = track->AddComponent<Components::ToggleButton>();
    toggle->Target = knobImage;
    toggle->BackgroundElement = trackImage;
    toggle->Padding = 6;
    toggle->DefaultColors = {Engine::Color32{255, 255, 255, 255}};
    return toggle;
}

}  // namespace Quorvel::Common::Views::Layout
