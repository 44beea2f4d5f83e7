/*
 * Builds the carousel dialog's object tree in code and registers the builder under the dialog's
 * name. BuildCarousel makes a full-size dimmed root, a masked page area with a row for the cards
 * inside it, and three pinned buttons, then hands the parts to a Carousel on the root. The card
 * template is not among them: it must be set on the Carousel before its Init, which otherwise
 * returns without building cards.
 */
#include "src/Shared/Views/Carousel/CarouselTemplates.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Views/Carousel/Carousel.h"

namespace Quorvel::Common::Views {

namespace {
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;

// Valid for objects created with a RectTransform, as the ones here are; the result is dereferenced
// without a null test.
RectTransform& RectOf(GameObject* go) {
    return *go->GetTransformAs<RectTransform>();
}

Engine::Button* PinnedButton(GameObject* parent, const std::string& name, const std::string& caption,
                             Engine::Vector2 corner, Engine::Vector2 at, Engine::Vector2 size) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto& rt = RectOf(go);
    // One corner serves as both anchors and the pivot, so at is the offset between matching
    // corners: {1, 1} with {-30, -30} puts the button's top right corner 30 left of and 30 below
    // the parent's.
    rt.SetAnchors(corner, corner);
    rt.SetPivot(corner);
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    auto* background = go->AddComponent<Engine::Image>();
    background->SetColor(Color::FromRgba32(70, 74, 96));
    auto* button = go->AddComponent<Engine::Button>();
    button->SetTargetGraphic(background);
    auto* label = GameObject::Create<RectTransform>("Label", go);
    RectOf(label).Stretch();
    auto* text = label->AddComponent<Engine::Text>();
    text->SetFontSize(48);
    text->SetColor(Color::White());
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetText(caption);
    return button;
}

GameObject* BuildCarousel(GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(CarouselTemplates::CAROUSEL_DIALOG, parent);
    RectOf(root).Stretch();
    root->AddComponent<Engine::Image>()->SetColor(Color{0, 0, 0, 0.6f});

    auto* pages = GameObject::Create<RectTransform>("Pages", root);
    RectOf(pages).Stretch();
    pages->AddComponent<Engine::RectMask>();
    auto* content = GameObject::Create<RectTransform>("Content", pages);
    auto& contentRect = RectOf(content);
    // Pinned to the left edge at full height with the pivot on the left, so the content widens to
    // the right as cards are added.
    contentRect.SetAnchors({0, 0}, {0, 1});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({0, 0});
    auto* row = content->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetChildAlignment(Engine::TextAnchor::MiddleLeft);
    // The row places the cards but leaves their size alone; Carousel::Init sets it from the view,
    // and a controlling layout would override that.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    content->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(Engine::FitMode::PreferredSize);
    auto* scroll = pages->AddComponent<PaginatedScrollRect>();
    scroll->SetContent(&contentRect);
    scroll->SetViewport(&RectOf(pages));
    scroll->SetMovementType(Engine::MovementType::Clamped);

    auto* previous = PinnedButton(root, "Previous", "<", {0, 0}, {40, 60}, {160, 120});
    auto* next = PinnedButton(root, "Next", ">", {1, 0}, {-40, 60}, {160, 120});
    auto* close = PinnedButton(root, "Close", "X", {1, 1}, {-30, -30}, {110, 110});

    auto* carousel = root->AddComponent<Carousel>();
    carousel->TransitionEffect = ViewTransition::Fade;
    carousel->TransitionDuration = 0.25f;
    carousel->scrollRect = scroll;
    carousel->previousButton = previous;
    carousel->nextButton = next;
    carousel->dismissButton = close;
    return root;
}
}  // namespace

void CarouselTemplates::Register() {
    Engine::Templates::Register(CAROUSEL_DIALOG, &BuildCarousel);
}

}  // namespace Quorvel::Common::Views
