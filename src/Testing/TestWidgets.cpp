/*
 * Assembles each widget from a new box under the given parent and returns the component the caller
 * will use, not the object. The interactive ones put a background Image and the control on that
 * box, add texts as child objects and then link those parts to the control. Texts all pass through
 * TextIn, which is what keeps tags from being parsed. Nothing is remembered between calls; the
 * colours are the only shared data.
 */
#include "src/Testing/TestWidgets.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/Shared/Views/TemplateLayout.h"

namespace Quorvel::Testing {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;

// Channels here run from 0 to 255, unlike the braced Color in Field, whose channels run from 0 to
// 1.
const Color TestWidgets::PAGE = Color::FromRgba32(24, 28, 48);
const Color TestWidgets::FIELD = Color::FromRgba32(44, 48, 72);
const Color TestWidgets::PRIMARY = Color::FromRgba32(8, 207, 180);
const Color TestWidgets::SECONDARY = Color::FromRgba32(70, 74, 96);

namespace {

// Developer pages show server and player texts: tags stay plain text.
Engine::Text* TextIn(GameObject* go, float size, Color color, Engine::TextAnchor alignment) {
    auto* text = Common::Views::Layout::TextOn(go, size, color, alignment);
    text->SetRichTextEnabled(false);
    return text;
}

// The corners are fractions of the parent, so the child covers all of it and needs no size of its
// own.
GameObject* Filling(const std::string& name, GameObject* parent) {
    return Common::Views::Layout::Span(name, parent, {0, 0}, {1, 1});
}

}  // namespace

GameObject* TestWidgets::Box(const std::string& name, GameObject* parent, Engine::Vector2 at, Engine::Vector2 size) {
    return Common::Views::Layout::Box(name, parent, at, size);
}

Engine::Text* TestWidgets::Label(GameObject* parent, const std::string& name, Engine::Vector2 at, Engine::Vector2 size,
                                 float fontSize, const std::string& text) {
    auto* label = TextIn(Box(name, parent, at, size), fontSize, Color::White(), Engine::TextAnchor::MiddleLeft);
    label->SetText(text);
    return label;
}

Engine::InputField* TestWidgets::Field(GameObject* parent, const std::string& name, Engine::Vector2 at,
                                       Engine::Vector2 size, const std::string& placeholder) {
    auto* go = Box(name, parent, at, size);
    go->AddComponent<Engine::Image>()->SetColor(FIELD);
    // Font sizes follow the box height: a field 100 high gets text at 45 and a hint at 40. Both
    // children cover the same area, and the hint is white at 0.4 opacity.
    auto* text = TextIn(Filling("Text", go), size.y * 0.45f, Color::White(), Engine::TextAnchor::MiddleCenter);
    auto* hint = TextIn(Filling("Placeholder", go), size.y * 0.4f, Color{1, 1, 1, 0.4f},
                        Engine::TextAnchor::MiddleCenter);
    auto* field = go->AddComponent<Engine::InputField>();
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    field->SetPlaceholderText(placeholder);
    return field;
}

Engine::Button* TestWidgets::Button(GameObject* parent, const std::string& name, Engine::Vector2 at,
                                    Engine::Vector2 size, const std::string& text, bool primary) {
    auto* go = Box(name, parent, at, size);
    auto* background = go->AddComponent<Engine::Image>();
    background->SetColor(primary ? PRIMARY : SECONDARY);
    // The Engine:: prefix is needed: inside this class a plain Button names the method. The same
    // holds for Dropdown below.
    auto* button = go->AddComponent<Engine::Button>();
    button->SetTargetGraphic(background);
    // The label grows with the button up to a cap: a height of 80 gives 32, while 150 would give
    // 60 and is held at 40.
    TextIn(Filling("Label", go), std::min(size.y * 0.4f, 40.0f), Color::White(), Engine::TextAnchor::MiddleCenter)
        ->SetText(text);
    return button;
}

Engine::Toggle* TestWidgets::Switch(GameObject* parent, const std::string& name, Engine::Vector2 at,
                                    const std::string& text) {
    auto* go = Box(name, parent, at, {90, 90});
    go->AddComponent<Engine::Image>()->SetColor(FIELD);
    // A 56 mark centred in the 90 box leaves a rim of 17 on each side, so the background stays
    // visible while the switch is on.
    auto* check = Box("Check", go, {0, 0}, {56, 56});
    auto* mark = check->AddComponent<Engine::Image>();
    mark->SetColor(PRIMARY);
    // The mark lies over the box, so it must not take the pointer hits meant for the toggle there.
    mark->SetRaycastTarget(false);
    auto* toggle = go->AddComponent<Engine::Toggle>();
    // Finds the box's own Image; the mark's Image sits on a child object and is not a candidate.
    toggle->SetTargetGraphic(go->GetComponent<Engine::Image>());
    toggle->SetCheckGraphic(mark);
    toggle->SetIsOnWithoutNotify(false);
    // Positions count from the box's centre. The label is 460 wide around x = 290, so it starts at
    // 60, which is 15 past the box's right edge at 45, and ends at 520. Callers need to leave that
    // room to the right of `at`.
    auto* label = TextIn(Box("Label", go, {290, 0}, {460, 90}), 40, Color::White(), Engine::TextAnchor::MiddleLeft);
    label->SetText(text);
    return toggle;
}

Engine::Dropdown* TestWidgets::Dropdown(GameObject* parent, const std::string& name, Engine::Vector2 at,
                                        Engine::Vector2 size) {
    auto* go = Box(name, parent, at, size);
    auto* background = go->AddComponent<Engine::Image>();
    background->SetColor(FIELD);
    auto* dropdown = go->AddComponent<Engine::Dropdown>();
    dropdown->SetTargetGraphic(background);
    auto* caption = TextIn(Filling("Caption", go), size.y * 0.45f, Color::White(), Engine::TextAnchor::MiddleCenter);
    dropdown->SetCaptionText(caption);
    // Each row of the open list is as high as the closed box, so one size sets both.
    dropdown->SetItemHeight(size.y);
    return dropdown;
}

}  // namespace Quorvel::Testing
