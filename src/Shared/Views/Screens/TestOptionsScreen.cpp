/*
 * Registers a factory that builds the screen's object tree: a full-size background, a text block
 * with version and platform at the top, and an empty container below it. The screen component goes
 * on the root and keeps a reference to the container.
 */
#include "src/Shared/Views/Screens/TestOptionsScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/system/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace Quorvel::Common::Views {

void TestOptionsScreen::RegisterTemplate() {
    Engine::Templates::Register(TEMPLATE_KEY, [](Engine::GameObject* parent) {
        using Engine::GameObject;
        using Engine::RectTransform;
        auto* root = GameObject::Create<RectTransform>(TEMPLATE_KEY, parent);
        root->GetTransformAs<RectTransform>()->Stretch();
        root->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(24, 28, 44));
        auto* facts = GameObject::Create<RectTransform>("BuildFacts", root);
        auto& rect = *facts->GetTransformAs<RectTransform>();
        rect.SetAnchors({0, 1}, {1, 1});
        rect.SetPivot({0.5f, 1});
        // The block starts 220 units below the top edge and is 200 high, so it ends at 420.
        rect.SetAnchoredPosition({0, -220});
        // The width delta of -120 leaves a margin of 60 on each side, in line with the container
        // below.
        rect.SetSizeDelta({-120, 200});
        auto* text = facts->AddComponent<Engine::Text>();
        text->SetFontSize(40);
        text->SetColor(Engine::Color::FromRgba32(220, 224, 238));
        text->SetAlignment(Engine::TextAnchor::UpperLeft);
        text->SetRaycastTarget(false);
        // Escaped so that a tag-like piece in either string is shown as text. Both are read once,
        // when the template is built.
        text->SetText(Engine::RichText::Escape("Version " + Engine::Application::Version() + "\nPlatform " +
                                               Engine::Application::Platform()));
        auto* content = GameObject::Create<RectTransform>("Content", root);
        auto& contentRect = *content->GetTransformAs<RectTransform>();
        contentRect.SetAnchors({0, 0}, {1, 1});
        contentRect.SetOffsetMin({60, 60});
        // The container begins 440 units below the top, 20 under the end of the text block.
        contentRect.SetOffsetMax({-60, -440});
        auto* screen = root->AddComponent<TestOptionsScreen>();
        screen->_content = content;
        screen->TransitionEffect = ViewTransition::FromRight;
        screen->TransitionDuration = 0.3f;
        screen->AllowBackButtonDismissal = true;
        return root;
    });
}

}  // namespace Quorvel::Common::Views
