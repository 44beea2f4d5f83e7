/*
 * Builds the two card templates in code and fills the cards made from them. RegisterTemplates
 * stores one factory per template; each creates a root object and lets Build add the shared parts,
 * and the second factory also hangs a hidden winner block on the root. On a live card OnStart ties
 * the button to HandleClick, and Init supplies the key that a click then reports, along with the
 * texts, colours and icon. The setters skip parts that are absent, so a card may lack some of
 * them.
 */
#include "src/Shared/Views/Bars/SuggestedActionCard.h"

#include "engine/scene/Templates.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Utils/TextBounds.h"

namespace Quorvel::Common::Views::Bars {

namespace {
Engine::GameObject* Child(const std::string& name, Engine::GameObject* parent, Engine::Vector2 min,
                          Engine::Vector2 max) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetAnchors(min, max);
    rt->SetSizeDelta({0, 0});
    return go;
}

// Labels ignore raycasts so that a tap on the text reaches the button's background behind it.
Engine::Text* Label(Engine::GameObject* go, float maxSize) {
    auto* text = go->AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    text->SetAutoSize(true);
    text->SetFontSizeRange(12, maxSize);
    text->SetRaycastTarget(false);
    return text;
}
}  // namespace

// TCard decides which component lands on the root, so both templates share one layout. Both
// instantiations are in RegisterTemplates below, which is why the definition can stay in this
// source file.
template <typename TCard>
TCard* SuggestedActionCard::Build(Engine::GameObject* root) {
    auto* rt = root->GetTransformAs<Engine::RectTransform>();
    rt->SetSizeDelta({460, 150});
    auto* layout = root->AddComponent<Engine::LayoutElement>();
    layout->SetPreferredWidth(460);
    layout->SetPreferredHeight(150);
    auto* card = root->AddComponent<TCard>();
    auto* background = root->AddComponent<Engine::Image>();
    card->gradientBackground = root->AddComponent<Engine::UIGradient>();
    card->button = root->AddComponent<Engine::Button>();
    card->button->SetTransition(Engine::Transition::None);
    card->button->SetTargetGraphic(background);
    auto* iconObject = Child("Icon", root, {0.03f, 0.15f}, {0.25f, 0.85f});
    card->icon = iconObject->AddComponent<Engine::Image>();
    card->icon->SetPreserveAspect(true);
    card->icon->SetRaycastTarget(false);
    // Starts hidden because there is no sprite yet; SetIcon shows it.
    iconObject->SetActive(false);
    card->header = Label(Child("Header", root, {0.28f, 0.5f}, {0.97f, 0.92f}), 34);
    card->subtext = Label(Child("Subtext", root, {0.28f, 0.08f}, {0.97f, 0.5f}), 28);
    return card;
}

void SuggestedActionCard::RegisterTemplates() {
    Engine::Templates::Register(TEMPLATE, [](Engine::GameObject* parent) {
        auto* root = Engine::GameObject::Create<Engine::RectTransform>(TEMPLATE, parent);
        Build<SuggestedActionCard>(root);
        return root;
    });
    Engine::Templates::Register(SuggestedActionCardSurgeInactive::TEMPLATE, [](Engine::GameObject* parent) {
        auto* root = Engine::GameObject::Create<Engine::RectTransform>(
            SuggestedActionCardSurgeInactive::TEMPLATE, parent);
        auto* card = Build<SuggestedActionCardSurgeInactive>(root);
        auto* winner = Child("Winner", root, {0.72f, 0.1f}, {0.97f, 0.9f});
        card->winnerProfile = winner;
        auto* picture = Child("Picture", winner, {0.2f, 0.35f}, {0.8f, 1});
        card->userIcon = picture->AddComponent<Engine::Image>();
        card->userIcon->SetPreserveAspect(true);
        card->userIcon->SetRaycastTarget(false);
        auto* name = Label(Child("Name", winner, {0, 0}, {1, 0.33f}), 20);
        name->SetAlignment(Engine::TextAnchor::MiddleCenter);
        card->userName = name;
        // Stays hidden until SetWinnerInfo gets a user with a name.
        winner->SetActive(false);
        return root;
    });
}

void SuggestedActionCard::OnStart() {
    if (!button) return;
    // The handler holds a Ref and tests it, so a click that arrives after the card is gone does
    // nothing.
    Engine::Ref<SuggestedActionCard> self(this);
    click = button->OnClick().Add([self] {
        if (self) self->HandleClick();
    });
}

void SuggestedActionCard::Init(SuggestedActionType newKey, const std::string& headerText,
                               std::shared_ptr<Engine::Sprite> iconSprite, const SuggestedActionData& data,
                               const std::string& subtextText) {
    key = newKey;
    SetHeader(headerText);
    SetSubtext(subtextText);
    if (header) header->SetColor(data.HeaderColor);
    if (subtext) subtext->SetColor(data.SubtextColor);
    // With fewer than two colours the card keeps the gradient, angle and weight it had; entries
    // past the second are ignored.
    if (data.BackgroundColors.size() > 1 && gradientBackground) {
        // Entry 0 on top, entry 1 at the bottom.
        gradientBackground->SetColors(data.BackgroundColors[1], data.BackgroundColors[0]);
        gradientBackground->SetAngle(data.BackgroundGradientAngle);
        gradientWeight = data.BackgroundGradientWeight;
    }
    // A null sprite leaves the current icon alone here, whereas SetIcon(nullptr) hides it.
    if (iconSprite) SetIcon(std::move(iconSprite));
}

void SuggestedActionCard::SetHeader(const std::string& text) {
    if (!header) return;
    header->GetGameObject().SetActive(!text.empty());
    header->SetText(Engine::RichText::Escape(text));
}

void SuggestedActionCard::SetSubtext(const std::string& text) {
    if (!subtext) return;
    subtext->GetGameObject().SetActive(!text.empty());
    subtext->SetText(Engine::RichText::Escape(text));
}

void SuggestedActionCard::SetIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (!icon) return;
    // Visibility is decided before the move below, which empties the pointer.
    icon->GetGameObject().SetActive(sprite != nullptr);
    icon->SetSprite(std::move(sprite));
}

// Before Init the key is still Week1PrizesAvailable, so a click that early reports that type.
void SuggestedActionCard::HandleClick() {
    OnActionSelected.Invoke(key);
}

void SuggestedActionCard::OnDestroy() {
    click.Reset();
    OnActionSelected.Clear();
}

// Both arguments are taken by value, so the coroutine owns them. A missing or empty name hides the
// whole winner block; a null sprite keeps the picture already shown.
Engine::Task<void> SuggestedActionCardSurgeInactive::SetWinnerInfo(
    Networking::NWLeaderboardUser user, std::shared_ptr<Engine::Sprite> profileSprite) {
    if (!winnerProfile) co_return;
    if (!user.Username || user.Username->empty()) {
        winnerProfile->SetActive(false);
        co_return;
    }
    winnerProfile->SetActive(true);
    if (userName) userName->SetText(Engine::RichText::Escape(Utils::TextBounds::PlayerName(*user.Username)));
    if (profileSprite && userIcon) userIcon->SetSprite(std::move(profileSprite));
}

// The base drops the click and the listeners first, then the card gives back its picture
// reference.
void SuggestedActionCardSurgeInactive::OnDestroy() {
    SuggestedActionCard::OnDestroy();
    winnerPicture.Release();
}

}  // namespace Quorvel::Common::Views::Bars
