#pragma once
// Small builders shared by the buttons' Create functions.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quorvel::Common::Components::ButtonParts {

// A UI object of `size` under `parent`.
inline Engine::GameObject* Box(Engine::GameObject* parent, const std::string& name, Engine::Vector2 size) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    go->GetTransformAs<Engine::RectTransform>()->SetSizeDelta(size);
    return go;
}

// A centred label that fills `parent` and lets touches through.
inline Engine::Text* FillLabel(Engine::GameObject* parent, float fontSize) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>("Label", parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* text = go->AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetFontSize(fontSize);
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace Quorvel::Common::Components::ButtonParts
