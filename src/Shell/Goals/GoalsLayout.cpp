#include "src/Shell/Goals/GoalsLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"

namespace Quorvel::Shell::Goals::Layout {

Engine::RectTransform* Child(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position,
                             Engine::Vector2 size) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Engine::RectTransform* Fill(Engine::GameObject* parent, const std::string& name, float inset) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->Stretch();
    rt->SetOffsetMin({inset, inset});
    rt->SetOffsetMax({-inset, -inset});
    return rt;
}

Engine::Text* Label(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position,
                    Engine::Vector2 size, float fontSize, Engine::Color color) {
    auto* text = Child(parent, name, position, size)->GetGameObject().AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    return text;
}

Engine::Image* Panel(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position,
                     Engine::Vector2 size, Engine::Color color) {
    auto* image = Child(parent, name, position, size)->GetGameObject().AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

Engine::Component* BackBar(Engine::GameObject* root, Engine::GameObject* parent) {
    auto* canvas = parent ? parent->GetComponentInParent<Engine::Canvas>() : nullptr;
    auto* bar = Common::Components::NavigationBar::Create(root, canvas, {1080, 160});
    auto& rect = *bar->GetGameObject().GetTransformAs<Engine::RectTransform>();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, 160});
    if (bar->actionRoot) bar->actionRoot->SetActive(false);
    return bar;
}

void LogException(const Common::Utils::Logger& logger, Common::Utils::Logger::Level level,
                  const std::string& message, std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        logger.Log(level, message, {Common::Utils::FormatArg(e)});
    } catch (...) {
        logger.Log(level, message + "an unknown failure", {});
    }
}

}  // namespace Quorvel::Shell::Goals::Layout
