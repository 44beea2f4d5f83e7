#include "src/Shared/Components/SpecialEvents/TournamentTemplates.h"

#include <string>

#include "engine/scene/Templates.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Buttons/ButtonParts.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/SpecialEvents/TournamentCard.h"
#include "src/Shared/Components/SpecialEvents/TournamentListView.h"

namespace Quorvel::Common::Components {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::TextAnchor;
using Engine::Vector2;

const Color CARD_FACE = Color::FromRgba32(36, 30, 74);
const Color INK_SOFT = Color::FromRgba32(255, 255, 255, 190);

RectTransform* Rect(GameObject* go) {
    return go->GetTransformAs<RectTransform>();
}

// An object stretched over the part of its parent between the two anchors.
GameObject* Area(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* rt = Rect(go);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    return go;
}

Engine::Text* Label(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, float size,
                    TextAnchor align = TextAnchor::MiddleCenter, Color color = Color::White()) {
    auto* text = Area(parent, name, anchorMin, anchorMax)->AddComponent<Engine::Text>();
    text->SetFontSize(size);
    text->SetAutoSize(true);
    text->SetFontSizeRange(14, size);
    text->SetAlignment(align);
    text->SetColor(color);
    text->SetWrapping(false);
    text->SetRichTextEnabled(true);
    text->SetRaycastTarget(false);
    return text;
}

Engine::UIGradient* Gradient(GameObject* go) {
    go->AddComponent<Engine::Image>()->SetRaycastTarget(false);
    auto* gradient = go->AddComponent<Engine::UIGradient>();
    gradient->SetAngle(90);
    return gradient;
}

// The parts of the list card, on `go`, sized by its parent: the logo on
// the left, the prize in the middle, the call to action along the bottom.
void ListCardParts(GameObject* go, TournamentCard* card, float ctaHeight) {
    go->AddComponent<Engine::Image>()->SetColor(CARD_FACE);
    auto* glowObject = Area(go, "Glow", {0, 0}, {1, 1});
    auto* glow = glowObject->AddComponent<GlowEffect>();
    auto* rim = glowObject->AddComponent<Engine::Image>();
    rim->SetRaycastTarget(false);
    rim->SetColor(Color::FromRgba32(255, 255, 255, 60));
    Rect(glowObject)->SetOffsetMin({-6, -6});
    Rect(glowObject)->SetOffsetMax({6, 6});
    glowObject->GetTransform().SetSiblingIndex(0);
    glow->rim = rim;
    glowObject->SetActive(false);
    card->glow = glow;

    auto* logoBg = Area(go, "LogoBackground", {0, 0}, {0.3f, 1});
    Rect(logoBg)->SetOffsetMin({12, ctaHeight + 12});
    Rect(logoBg)->SetOffsetMax({0, -12});
    card->tournamentLogoBG = Gradient(logoBg);
    auto* logo = Area(logoBg, "Logo", {0.15f, 0.15f}, {0.85f, 0.85f});
    auto* logoImage = logo->AddComponent<Engine::Image>();
    logoImage->SetPreserveAspect(true);
    logoImage->SetRaycastTarget(false);
    card->tournamentLogo = logoImage;

    auto* prizeArea = Area(go, "Prize", {0.32f, 0}, {1, 1});
    Rect(prizeArea)->SetOffsetMin({0, ctaHeight});
    Rect(prizeArea)->SetOffsetMax({-16, -8});
    auto* content = prizeArea->AddComponent<EventPrizeContent>();
    content->StandardPrizeFontSize = 56;
    content->SpecialPrizeFontSize = 40;
    card->eventPrizeContent = content;
    card->prizeTitle = Label(prizeArea, "PrizeTitle", {0, 0.72f}, {1, 1}, 28, TextAnchor::MiddleCenter, INK_SOFT);
    card->prizeTitle->SetText("WINNER GETS");
    card->prizeText = Label(prizeArea, "PrizeText", {0, 0.3f}, {1, 0.72f}, 56);

    auto* cta = Area(go, "CallToAction", {0, 0}, {1, 0});
    Rect(cta)->SetPivot({0.5f, 0});
    Rect(cta)->SetOffsetMax({0, ctaHeight});
    card->actionGradient = Gradient(cta);
    card->actionText = Label(cta, "ActionText", {0.03f, 0}, {0.6f, 1}, 34, TextAnchor::MiddleLeft);
    card->timerText = Label(cta, "TimerText", {0.6f, 0}, {0.97f, 1}, 28, TextAnchor::MiddleRight);
}

GameObject* BuildListCard(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(TournamentTemplates::CARD, parent);
    Rect(go)->Stretch();
    Rect(go)->SetSizeDelta({0, 0});
    auto* card = go->AddComponent<TournamentCard>();
    ListCardParts(go, card, 80);
    card->button = go->AddComponent<NoTargetButton>();
    return go;
}

// The large card's parts above a call-to-action strip of `ctaHeight`.
void LargeCardParts(GameObject* go, TournamentCardLarge* card, float ctaHeight) {
    ListCardParts(go, card, ctaHeight);
    // Logo on the upper left, prize to its right, details below.
    Rect(&card->tournamentLogoBG->GetGameObject())->SetAnchors({0, 0.45f}, {0.3f, 1});
    Rect(&card->tournamentLogoBG->GetGameObject())->SetOffsetMin({12, 0});
    auto* prizeArea = &card->eventPrizeContent->GetGameObject();
    Rect(prizeArea)->SetAnchors({0.32f, 0.45f}, {1, 1});
    Rect(prizeArea)->SetOffsetMin({0, 0});
    auto* icon = Area(prizeArea, "SpecialPrizeIcon", {0, 0.3f}, {0.25f, 0.72f});
    card->specialPrizeIcon = icon->AddComponent<Engine::Image>();
    card->specialPrizeIcon->SetPreserveAspect(true);
    icon->SetActive(false);
    auto* sub = Area(prizeArea, "SubPrize", {0, 0}, {1, 0.3f});
    card->eventPrizeContent->SubPrizeTextContent = sub;
    card->runnerUpPrizeText = Label(sub, "RunnerUp", {0, 0}, {1, 1}, 26, TextAnchor::MiddleCenter, INK_SOFT);
    card->tournamentTagLineText = Label(sub, "TagLine", {0, 0}, {1, 1}, 26, TextAnchor::MiddleCenter, INK_SOFT);

    auto* details = Area(go, "Details", {0, 0}, {1, 0.45f});
    Rect(details)->SetOffsetMin({24, ctaHeight});
    Rect(details)->SetOffsetMax({-24, -4});
    card->participants = Label(details, "Participants", {0, 0.66f}, {1, 1}, 30, TextAnchor::MiddleLeft);
    auto* sponsor = Area(details, "Sponsor", {0, 0.33f}, {1, 0.66f});
    card->sponsorContainer = sponsor;
    card->sponsorText = Label(sponsor, "SponsorText", {0, 0}, {1, 1}, 28, TextAnchor::MiddleLeft, INK_SOFT);
    auto* creator = Area(details, "CreatorIcon", {0, 0}, {0, 0.33f});
    Rect(creator)->SetOffsetMax({40, 0});
    card->creatorIcon = creator->AddComponent<Engine::Image>();
    card->creatorIcon->SetPreserveAspect(true);
    card->hostText = Label(details, "HostText", {0, 0}, {1, 0.33f}, 28, TextAnchor::MiddleLeft, INK_SOFT);
    Rect(&card->hostText->GetGameObject())->SetOffsetMin({50, 0});
    auto* badge = Area(details, "QuickFireBadge", {0.75f, 0.66f}, {1, 1});
    badge->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(255, 196, 40));
    Label(badge, "Text", {0, 0}, {1, 1}, 24, TextAnchor::MiddleCenter, Color::FromRgba32(18, 0, 55))
        ->SetText("QUICK FIRE");
    badge->SetActive(false);
    card->GameTypeBadge = badge;

    // The winner of an ended event, over the prize.
    auto* winner = Area(prizeArea, "EventWinner", {0, 0.3f}, {1, 1});
    auto* layout = winner->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    layout->SetSpacing(12);
    card->eventWinnerLayoutGroup = layout;
    auto* avatarBox = ButtonParts::Box(winner, "AvatarContainer", {90, 90});
    auto* avatarElement = avatarBox->AddComponent<Engine::LayoutElement>();
    avatarElement->SetPreferredWidth(90);
    avatarElement->SetPreferredHeight(90);
    card->avatarContainer = avatarBox;
    auto* avatar = ProfilePictureAvatar::Create(avatarBox, "WinnerAvatar", 90);
    avatar->SetAvatarColor(Color::FromRgba32(240, 180, 60));
    card->eventWinnerAvatar = avatar;
    auto* headerBox = ButtonParts::Box(winner, "WinnerHeader", {420, 90});
    auto* headerElement = headerBox->AddComponent<Engine::LayoutElement>();
    headerElement->SetPreferredWidth(420);
    headerElement->SetPreferredHeight(90);
    card->eventWinnerHeader = Label(headerBox, "Text", {0, 0}, {1, 1}, 40, TextAnchor::MiddleLeft);
    winner->SetActive(false);
}

GameObject* BuildLargeCard(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(TournamentTemplates::CARD_LARGE, parent);
    Rect(go)->Stretch();
    Rect(go)->SetSizeDelta({0, 0});
    auto* card = go->AddComponent<TournamentCardLarge>();
    LargeCardParts(go, card, 80);
    card->button = go->AddComponent<NoTargetButton>();
    return go;
}

GameObject* BuildDetailsCardObject(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(TournamentTemplates::CARD_DETAILS, parent);
    Rect(go)->Stretch();
    Rect(go)->SetSizeDelta({0, 0});
    auto* card = go->AddComponent<TournamentCardDetails>();
    LargeCardParts(go, card, 0);
    // No call to action and no glow: their parts are left out.
    GameObject::Destroy(&card->actionGradient->GetGameObject());
    card->actionGradient.Reset();
    card->actionText.Reset();
    card->timerText.Reset();
    GameObject::Destroy(&card->glow->GetGameObject());
    card->glow.Reset();
    return go;
}

GameObject* BuildHiddenCard(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(TournamentTemplates::CARD_HIDDEN, parent);
    Rect(go)->SetAnchors({0, 1}, {1, 1});
    Rect(go)->SetPivot({0.5f, 1});
    Rect(go)->SetSizeDelta({0, 260});
    auto* element = go->AddComponent<Engine::LayoutElement>();
    element->SetPreferredHeight(260);
    go->AddComponent<Engine::Image>()->SetColor(CARD_FACE);
    auto* card = go->AddComponent<TournamentCardHidden>();
    Label(go, "Title", {0.04f, 0.6f}, {0.96f, 0.95f}, 40)->SetText("PRIVATE TOURNAMENTS");
    auto button = [&](const char* name, const char* text, float x0, float x1) {
        auto* b = GradientButton::Create(go, name);
        auto* r = Rect(&b->GetGameObject());
        r->SetAnchors({x0, 0.12f}, {x1, 0.52f});
        r->SetOffsetMin({0, 0});
        r->SetOffsetMax({0, 0});
        b->SetLabel(text);
        return b;
    };
    card->joinEventButton = button("JoinEventButton", "ENTER ACCESS CODE", 0.04f, 0.49f);
    card->createEventButton = button("CreateEventButton", "CREATE TOURNAMENT", 0.51f, 0.96f);
    return go;
}

GameObject* BuildListView(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(TournamentTemplates::LIST_VIEW, parent);
    Rect(go)->SetAnchors({0, 1}, {1, 1});
    Rect(go)->SetPivot({0.5f, 1});
    auto* layout = go->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetSpacing(16);
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandHeight(false);
    auto* view = go->AddComponent<TournamentListView>();
    auto* headerBox = GameObject::Create<RectTransform>("Header", go);
    auto* headerElement = headerBox->AddComponent<Engine::LayoutElement>();
    headerElement->SetPreferredHeight(70);
    view->header = Label(headerBox, "Text", {0, 0}, {1, 1}, 40, TextAnchor::MiddleLeft);
    view->content = go;
    return go;
}

}  // namespace

TournamentCardDetails* TournamentTemplates::BuildDetailsCard(GameObject* parent) {
    return BuildDetailsCardObject(parent)->GetComponent<TournamentCardDetails>();
}

void TournamentTemplates::Register() {
    Engine::Templates::Register(CARD, BuildListCard);
    Engine::Templates::Register(CARD_LARGE, BuildLargeCard);
    Engine::Templates::Register(CARD_DETAILS, BuildDetailsCardObject);
    Engine::Templates::Register(CARD_HIDDEN, BuildHiddenCard);
    Engine::Templates::Register(LIST_VIEW, BuildListView);
}

}  // namespace Quorvel::Common::Components
