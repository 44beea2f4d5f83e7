/*
 * Builds the two pieces the scenes are made of: a root canvas with a coloured backdrop, and a text
 * label placed by anchors. Canvas returns the root, which callers use as parent for labels or as
 * the object for their controller.
 */
#include "src/Shell/Scenes/SceneLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Views/TemplateLayout.h"

namespace Quorvel::Shell::Scenes {

Engine::GameObject* SceneLayout::Canvas(const std::string& name, Engine::Color background) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name);
    go->AddComponent<Engine::Canvas>();
    go->AddComponent<Engine::CanvasScaler>();
    go->AddComponent<Engine::GraphicRaycaster>();
    // The background is the canvas's first child, so whatever is added later draws over it.
    auto* bg = Engine::GameObject::Create<Engine::RectTransform>("Background", go);
    auto* rt = bg->GetTransformAs<Engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    bg->AddComponent<Engine::Image>()->SetColor(background);
    return go;
}

Engine::Text* SceneLayout::Label(Engine::GameObject* parent, const std::string& name,
                                 Engine::Vector2 anchorMin, Engine::Vector2 anchorMax, float fontSize,
                                 const std::string& text) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    // The width is the anchor box's less 80, which leaves 40 on either side: a box of 1080 gives
    // 1000 for the text. The height is the box's own.
    rt->SetSizeDelta({-80, 0});
    auto* label = Common::Views::Layout::TextOn(go, fontSize);
    label->SetRichTextEnabled(false);
    label->SetWrapping(true);
    label->SetText(text);
    return label;
}

}  // namespace Quorvel::Shell::Scenes
