#pragma once
// The small builders the screen templates lay themselves out with: bare and
// placed rectangles, labels, fills, a screen's page and back bar, and the
// placed buttons and switch of the shared components. Every builder sets
// only what it names; a template sets the rest (rich text, wrapping, texts).

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace Engine

namespace Quorvel::Common::Components {
class GradientButton;
class LabelButton;
class NavigationBar;
class ToggleButton;
}  // namespace Quorvel::Common::Components

namespace Quorvel::Common::Views::Layout {

// The gradient, pressed gradient and label colours of the call-to-action button.
inline const Components::ButtonColors PRIMARY_GRADIENT{{8, 207, 180, 255}, {4, 160, 150, 255}, {255, 255, 255, 255}};

// A bare rectangle under `parent`.
Engine::GameObject* Node(const std::string& name, Engine::GameObject* parent);
Engine::RectTransform& RectOf(Engine::GameObject* go);

// A box of `size` centred `at` from the parent's centre.
Engine::GameObject* Box(const std::string& name, Engine::GameObject* parent, Engine::Vector2 at,
                        Engine::Vector2 size);
// A box of `size` centred `at` from the parent's point `anchor` (fractions of the parent).
Engine::GameObject* Box(const std::string& name, Engine::GameObject* parent, Engine::Vector2 anchor,
                        Engine::Vector2 at, Engine::Vector2 size);
// A rectangle spanning the parent between the anchors, inset by `inset` on every side.
Engine::GameObject* Span(const std::string& name, Engine::GameObject* parent, Engine::Vector2 anchorMin,
                         Engine::Vector2 anchorMax, float inset = 0);
// Pinned to a corner or edge of the parent (anchor and pivot at `corner`),
// left out of the parent's layout group.
Engine::GameObject* Pinned(const std::string& name, Engine::GameObject* parent, Engine::Vector2 corner,
                           Engine::Vector2 at, Engine::Vector2 size);
// Moves an object built elsewhere: anchored at the parent's point `anchor`, centred `at` from it.
void Place(Engine::GameObject* go, Engine::Vector2 at, Engine::Vector2 anchor = {0.5f, 0.5f});

// A text on `go` that takes no touches.
Engine::Text* TextOn(Engine::GameObject* go, float fontSize, Engine::Color color = Engine::Color::White(),
                     Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
// A text in a new box (see Box).
Engine::Text* Label(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at, Engine::Vector2 size,
                    float fontSize, Engine::Color color = Engine::Color::White(),
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
Engine::Text* Label(Engine::GameObject* parent, const std::string& name, Engine::Vector2 anchor, Engine::Vector2 at,
                    Engine::Vector2 size, float fontSize, Engine::Color color = Engine::Color::White(),
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
// A plain image of `color` on `go`.
Engine::Image* Fill(Engine::GameObject* go, Engine::Color color);

// A screen's root named `key`: stretched over the parent, filled with `color`.
Engine::GameObject* Page(const std::string& key, Engine::GameObject* parent, Engine::Color color);
// A navigation bar along the top of a screen's root, with only the way back.
Components::NavigationBar* BackBar(Engine::GameObject* root);

// A gradient button of `size` centred `at`, in `colors`, its label plain text of `fontSize`.
Components::GradientButton* GradientButtonAt(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                                             Engine::Vector2 size, const Components::ButtonColors& colors,
                                             float fontSize);
// A text button (the label is the button) of `size` centred `at`.
Components::LabelButton* TextButtonAt(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                                      Engine::Vector2 size, float fontSize, Engine::Color color);
// A switch: a track of `trackSize` the knob slides along, tapped anywhere;
// the knob starts 6 units in from the left with its pivot at `knobPivot`.
Components::ToggleButton* Switch(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                                 Engine::Vector2 trackSize, Engine::Vector2 knobSize,
                                 Engine::Vector2 knobPivot = {0, 0.5f});

}  // namespace Quorvel::Common::Views::Layout
