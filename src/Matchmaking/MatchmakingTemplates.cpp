#include "src/Matchmaking/MatchmakingTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Matchmaking/MatchmakingScreen.h"
#include "src/Matchmaking/PowerPlaySettingsContainer.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"

namespace Quorvel::Common::Views {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;

const Color PAGE = Color::FromRgba32(24, 28, 48);
const Color PANEL = Color::FromRgba32(44, 48, 72);
const Color ACCENT = Color::FromRgba32(8, 207, 180);

GameObject* Box(const std::string& name, GameObject* parent, Engine::Vector2 at, Engine::Vector2 size) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta(size);
    return go;
}

// A label; rich text only for our own texts (names from the server stay plain).
Engine::Text* Label(GameObject* parent, const std::string& name, Engine::Vector2 at, Engine::Vector2 size, float fontSize,
                    Color color = Color::White(), bool rich = false) {
    auto* text = Box(name, parent, at, size)->AddComponent<Engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetRichTextEnabled(rich);
    return text;
}

GameObject* Page(const std::string& key, GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(key, parent);
    root->GetTransformAs<RectTransform>()->Stretch();
    root->AddComponent<Engine::Image>()->SetColor(PAGE);
    return root;
}

void AddNavigationBar(ScreenView<>& screen) {
    auto* root = &screen.GetGameObject();
    auto* bar = Components::NavigationBar::Create(root, root->GetComponentInParent<Engine::Canvas>(), {1080, 160});
    auto* rect = bar->GetGameObject().GetTransformAs<RectTransform>();
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 160});
    if (bar->actionRoot) bar->actionRoot->SetActive(false);
    screen.SetNavigationBar(bar);
}

Components::GradientButton* MakeButton(GameObject* parent, const std::string& name, Engine::Vector2 at,
                                       Engine::Vector2 size, bool primary) {
    auto* button = Components::GradientButton::Create(parent, name);
    auto* rt = button->GetGameObject().GetTransformAs<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta(size);
    if (primary)
        button->SetColors({{8, 207, 180, 255}, {4, 160, 150, 255}, {255, 255, 255, 255}});
    else
        button->SetColors({{70, 74, 96, 255}, {56, 60, 82, 255}, {255, 255, 255, 255}});
    button->ApplyColors(button->DefaultColors);
    if (button->label) {
        button->label->SetFontSize(size.y * 0.34f);
        button->label->SetRichTextEnabled(false);
    }
    return button;
}

PowerPlaySettingsContainer* MakePowerPlayLine(GameObject* parent, const std::string& name, float y) {
    auto* go = Box(name, parent, {0, y}, {960, 90});
    auto* line = go->AddComponent<PowerPlaySettingsContainer>();
    auto* icon = Box("Icon", go, {-440, 0}, {60, 60})->AddComponent<Engine::Image>();
    icon->SetColor(Color::FromRgba32(255, 214, 64));
    line->powerPlayIcon = icon;
    line->powerPlayText = Label(go, "Text", {-60, 0}, {640, 80}, 40, Color::White(), true);
    line->powerPlayWinAmount = Label(go, "WinAmount", {360, 0}, {220, 80}, 44, ACCENT);
    return line;
}

GameObject* BuildMatchmaking(GameObject* parent) {
    auto* root = Page(MatchmakingScreen::TEMPLATE_KEY, parent);
    auto* s = root->AddComponent<MatchmakingScreen>();
    AddNavigationBar(*s);
    s->TransitionEffect = ViewTransition::Fade;
    s->TransitionDuration = 0.2f;
    s->AllowBackButtonDismissal = true;
    s->winAmountTitleFieldPrimary = Label(root, "TitlePrimary", {0, 700}, {1000, 110}, 64);
    s->winAmountTitleFieldSecondary = Label(root, "TitleSecondary", {0, 700}, {1000, 110}, 64, ACCENT);
    s->winAmountTitleFieldSecondary->GetGameObject().SetActive(false);
    s->powerPlaySettingsContainerPrimary = MakePowerPlayLine(root, "PowerPlayPrimary", 590);
    s->powerPlaySettingsContainerSecondary = MakePowerPlayLine(root, "PowerPlaySecondary", 590);
    s->powerPlaySettingsContainerSecondary->SetEnabled(false);
    Label(root, "WinCaption", {0, 470}, {600, 60}, 36, Color{1, 1, 1, 0.7f})->SetText("WIN");
    s->winAmountField = Label(root, "WinAmount", {0, 400}, {600, 90}, 72, ACCENT, true);

    // The player's side (left) and the opponent's (right).
    auto* player = Box("Player", root, {-260, 120}, {460, 520});
    player->AddComponent<Engine::Image>()->SetColor(PANEL);
    s->playerAvatar = Components::ProfilePictureAvatar::Create(player, "Avatar", 200);
    s->playerAvatar->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({0, 110});
    s->playerTextField = Label(player, "Name", {0, -40}, {440, 70}, 44);
    s->userBalanceField = Label(player, "Balance", {0, -120}, {440, 60}, 40, Color{1, 1, 1, 0.8f}, true);
    s->userDebitBalanceField = Label(player, "Debit", {0, -200}, {440, 60}, 40, Color::FromRgba32(255, 120, 140), true);

    auto* opponentSide = Box("Opponent", root, {260, 120}, {460, 520});
    opponentSide->AddComponent<Engine::Image>()->SetColor(PANEL);
    s->opponentTextField = Label(opponentSide, "Searching", {0, 0}, {440, 90}, 46, ACCENT);
    s->opponentTextField->SetText("?");
    auto* found = Box("Found", opponentSide, {0, 0}, {460, 520});
    s->opponentGroup = found;
    s->opponentAvatar = Components::ProfilePictureAvatar::Create(found, "Avatar", 200);
    s->opponentAvatar->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({0, 110});
    s->opponentNameField = Label(found, "Name", {0, -40}, {440, 70}, 44);
    s->opponentBalanceField = Label(found, "Balance", {0, -120}, {440, 60}, 40, Color{1, 1, 1, 0.8f}, true);
    s->opponentDebitBalanceField = Label(found, "Debit", {0, -200}, {440, 60}, 40, Color::FromRgba32(255, 120, 140), true);

    auto* ring = Components::RevealRingView::Create(root, 420);
    ring->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({0, -420});
    s->gameSelector = ring;

    auto* settings = Components::LabelButton::Create(root, "Settings", {420, 90});
    auto* rt = settings->GetGameObject().GetTransformAs<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition({0, -820});
    if (auto* label = settings->Target) {
        label->SetFontSize(40);
        label->SetColor(ACCENT);
        label->SetRaycastTarget(true);
    }
    settings->SetLabel("MATCH SETTINGS");
    s->settingsButton = settings;
    return root;
}

GameObject* BuildSummary(GameObject* parent) {
    auto* root = Page(GameSummaryScreen::TEMPLATE_KEY, parent);
    auto* s = root->AddComponent<GameSummaryScreen>();
    s->TransitionEffect = ViewTransition::Fade;
    s->TransitionDuration = 0.2f;
    s->background = root->GetComponent<Engine::Image>();
    s->headerText = Label(root, "Header", {0, 700}, {1000, 200}, 66, Color::White(), true);
    s->headerText->SetWrapping(true);
    s->levelText = Label(root, "Level", {0, 560}, {600, 70}, 42, Color{1, 1, 1, 0.8f});

    auto* player = Box("Player", root, {-260, 180}, {460, 520});
    player->AddComponent<Engine::Image>()->SetColor(Color{0, 0, 0, 0.25f});
    s->playerAvatar = Components::ProfilePictureAvatar::Create(player, "Avatar", 200);
    s->playerAvatar->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({0, 110});
    s->playerNameText = Label(player, "Name", {0, -40}, {440, 70}, 44);
    auto* playerWinner = Label(player, "WinnerBanner", {0, 240}, {300, 50}, 34, ACCENT);
    playerWinner->SetText("WINNER");
    s->playerBanner = &playerWinner->GetGameObject();
    s->amountContainer = Box("Amount", player, {0, -150}, {440, 100});
    s->amountText = Label(s->amountContainer.Get(), "Text", {0, 0}, {440, 100}, 60, ACCENT, true);

    auto* opponent = Box("Opponent", root, {260, 180}, {460, 520});
    opponent->AddComponent<Engine::Image>()->SetColor(Color{0, 0, 0, 0.25f});
    s->opponentAvatar = Components::ProfilePictureAvatar::Create(opponent, "Avatar", 200);
    s->opponentAvatar->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({0, 110});
    s->opponentNameText = Label(opponent, "Name", {0, -40}, {440, 70}, 44);
    auto* opponentWinner = Label(opponent, "WinnerBanner", {0, 240}, {300, 50}, 34, ACCENT);
    opponentWinner->SetText("WINNER");
    s->opponentBanner = &opponentWinner->GetGameObject();
    s->opponentAmountContainer = Box("Amount", opponent, {0, -150}, {440, 100});
    s->opponentAmountText = Label(s->opponentAmountContainer.Get(), "Text", {0, 0}, {440, 100}, 60, ACCENT, true);

    s->descriptionContainer = Box("Description", root, {0, -200}, {960, 160});
    s->descriptionText = Label(s->descriptionContainer.Get(), "Text", {0, 0}, {960, 160}, 38);
    s->descriptionText->SetWrapping(true);

    s->pvpStatsButton = MakeButton(root, "MatchupButton", {0, -420}, {860, 120}, false);
    s->button = MakeButton(root, "MainButton", {0, -580}, {860, 140}, true);
    auto* trust = Components::LabelButton::Create(root, "Fairness", {700, 80});
    auto* rt = trust->GetGameObject().GetTransformAs<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition({0, -760});
    if (auto* label = trust->Target) {
        label->SetFontSize(34);
        label->SetColor(Color{1, 1, 1, 0.8f});
        label->SetRaycastTarget(true);
    }
    s->trustButton = trust;
    for (auto& hidden : {s->playerBanner, s->opponentBanner, s->amountContainer, s->opponentAmountContainer,
                         s->descriptionContainer})
        hidden->SetActive(false);
    return root;
}

}  // namespace

void MatchmakingTemplates::Register() {
    Engine::Templates::Register(MatchmakingScreen::TEMPLATE_KEY, &BuildMatchmaking);
    Engine::Templates::Register(GameSummaryScreen::TEMPLATE_KEY, &BuildSummary);
}

}  // namespace Quorvel::Common::Views
