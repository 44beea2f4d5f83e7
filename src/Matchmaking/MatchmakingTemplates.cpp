/*
 * Builds the object trees of the matchmaking pages and of the recent-games row in code, and
 * registers a builder for each under its template key. A page builder makes a root, adds the
 * screen component to it, creates the labels, avatars and buttons, and stores them in the screen's
 * public fields. The screens work through those fields, so a part that is created but not assigned
 * can't be reached that way. Some parts share one place on the page, and the screen decides which
 * of them shows.
 */
#include "src/Matchmaking/MatchmakingTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Matchmaking/MatchmakingScreen.h"
#include "src/Matchmaking/MatchmakingSettingsScreen.h"
#include "src/Matchmaking/PowerPlaySettingsContainer.h"
#include "src/Matchmaking/PowerPlaySettingsScreen.h"
#include "src/Matchmaking/RecentGamesDataCell.h"
#include "src/Matchmaking/RecentGamesScreen.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Buttons/ToggleButton.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Components/Icons/AppIcons.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Views/TemplateLayout.h"

namespace Quorvel::Common::Views {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;

// FromRgba32 takes channels from 0 to 255, while the Color{...} values further down run from 0 to
// 1: Color{1, 1, 1, 0.7f} is white at 70% alpha.
const Color PAGE = Color::FromRgba32(24, 28, 48);
const Color PANEL = Color::FromRgba32(44, 48, 72);
const Color ACCENT = Color::FromRgba32(8, 207, 180);

using Layout::Box;

// A label; rich text only for our own texts (names from the server stay plain).
Engine::Text* Label(GameObject* parent, const std::string& name, Engine::Vector2 at, Engine::Vector2 size, float fontSize,
                    Color color = Color::White(), bool rich = false) {
    auto* text = Layout::Label(parent, name, at, size, fontSize, color);
    // Set in both directions, so a label's rich text depends on the argument here and not on what
    // Layout::Label leaves behind.
    text->SetRichTextEnabled(rich);
    return text;
}

// Callers pass the TEMPLATE_KEY that Register uses for the same builder, so the two must change
// together.
GameObject* Page(const std::string& key, GameObject* parent) {
    return Layout::Page(key, parent, PAGE);
}

// Takes the ScreenView<> base so that MatchmakingScreen, a ScreenView with a config, can be passed
// as well. The bar is built under the screen's own game object, so the component must already have
// been added to the root.
void AddNavigationBar(ScreenView<>& screen) {
    screen.SetNavigationBar(Layout::BackBar(&screen.GetGameObject()));
}

// The label's size follows the height: 140 gives 47.6 and 120 gives 40.8. A button that isn't
// primary gets the dark colours written here instead of the shared gradient.
Components::GradientButton* MakeButton(GameObject* parent, const std::string& name, Engine::Vector2 at,
                                       Engine::Vector2 size, bool primary) {
    return Layout::GradientButtonAt(
        parent, name, at, size,
        primary ? Layout::PRIMARY_GRADIENT
                : Components::ButtonColors{{70, 74, 96, 255}, {56, 60, 82, 255}, {255, 255, 255, 255}},
        size.y * 0.34f);
}

// Builds one power-play line centred at height y and returns its container component with icon,
// text and amount assigned. The box is 960 wide, so its edges are at -480 and 480; the icon starts
// at -470 and the amount ends at 470, which leaves 10 on each side.
PowerPlaySettingsContainer* MakePowerPlayLine(GameObject* parent, const std::string& name, float y) {
    auto* go = Box(name, parent, {0, y}, {960, 90});
    auto* line = go->AddComponent<PowerPlaySettingsContainer>();
    auto* icon = Box("Icon", go, {-440, 0}, {60, 60})->AddComponent<Engine::Image>();
    icon->SetColor(Color::FromRgba32(255, 214, 64));
    icon->SetSprite(Components::AppIcons::Get(Components::AppIcons::BOLT));
    // Keeps the bolt's proportions inside the square 60 by 60 box, whatever the shape of the
    // sprite.
    icon->SetPreserveAspect(true);
    line->powerPlayIcon = icon;
    line->powerPlayText = Label(go, "Text", {-60, 0}, {640, 80}, 40, Color::White(), true);
    // The amount is our own currency text, which may carry its icon.
    line->powerPlayWinAmount = Label(go, "WinAmount", {360, 0}, {220, 80}, 44, ACCENT, true);
    return line;
}

// Lays out the search page from top to bottom: title, power-play line, win amount, the two players
// side by side, the game ring and the settings control. The fields filled here are the designer
// references of MatchmakingScreen, which changes their content as the search moves on.
GameObject* BuildMatchmaking(GameObject* parent) {
    auto* root = Page(MatchmakingScreen::TEMPLATE_KEY, parent);
    auto* s = root->AddComponent<MatchmakingScreen>();
    AddNavigationBar(*s);
    s->TransitionEffect = ViewTransition::Fade;
    s->TransitionDuration = 0.2f;
    s->AllowBackButtonDismissal = true;
    s->winAmountTitleFieldPrimary = Label(root, "TitlePrimary", {0, 700}, {1000, 110}, 64);
    s->winAmountTitleFieldSecondary = Label(root, "TitleSecondary", {0, 700}, {1000, 110}, 64, ACCENT);
    // Both titles stand at the same place, so the second starts inactive; showing it without
    // hiding the first would draw one text over the other.
    s->winAmountTitleFieldSecondary->GetGameObject().SetActive(false);
    s->powerPlaySettingsContainerPrimary = MakePowerPlayLine(root, "PowerPlayPrimary", 590);
    s->powerPlaySettingsContainerSecondary = MakePowerPlayLine(root, "PowerPlaySecondary", 590);
    // The same pairing as the titles: both lines are at 590. This one is switched off through the
    // container's SetEnabled, not by deactivating its game object, so it has to be switched on the
    // same way.
    s->powerPlaySettingsContainerSecondary->SetEnabled(false);
    Label(root, "WinCaption", {0, 500}, {600, 60}, 36, Color{1, 1, 1, 0.7f})->SetText("WIN");
    s->winAmountField = Label(root, "WinAmount", {0, 430}, {600, 90}, 72, ACCENT, true);

    // The player's side (left) and the opponent's (right).
    auto* player = Box("Player", root, {-260, 120}, {460, 520});
    player->AddComponent<Engine::Image>()->SetColor(PANEL);
    s->playerAvatar = Components::ProfilePictureAvatar::Create(player, "Avatar", 200);
    // Create is given a size but no position, so the avatar is moved afterwards, to the upper half
    // of the panel. The other avatars and the ring are placed in the same way.
    s->playerAvatar->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({0, 110});
    s->playerTextField = Label(player, "Name", {0, -40}, {440, 70}, 44);
    s->userBalanceField = Label(player, "Balance", {0, -120}, {440, 60}, 40, Color{1, 1, 1, 0.8f}, true);
    s->userDebitBalanceField = Label(player, "Debit", {0, -200}, {440, 60}, 40, Color::FromRgba32(255, 120, 140), true);

    // Mirrors the player's panel. Centres at -260 and 260 with widths of 460 put the inner edges
    // at -30 and 30, a gap of 60 between the sides.
    auto* opponentSide = Box("Opponent", root, {260, 120}, {460, 520});
    opponentSide->AddComponent<Engine::Image>()->SetColor(PANEL);
    s->opponentTextField = Label(opponentSide, "Searching", {0, 0}, {440, 90}, 46, ACCENT);
    s->opponentTextField->SetText("?");
    // Covers the same 460 by 520 area as the panel, so the avatar, name and balances of the
    // opponent can be shown or hidden with one call while the panel and the "Searching" label
    // stay. The builder leaves the group active; hiding it during the search is up to the screen.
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

    auto* settings = Layout::TextButtonAt(root, "Settings", {0, -820}, {420, 90}, 40, ACCENT);
    settings->SetLabel("MATCH SETTINGS");
    // The field holds the control as a ColorButtonBase, so the label is set first, through the
    // concrete button.
    s->settingsButton = settings;
    return root;
}

// Lays out the result page: header and level, the two players with their banners and amounts, the
// description, the special-event lines and the buttons. Unlike the search and settings pages it
// gets no navigation bar and leaves AllowBackButtonDismissal at its default.
GameObject* BuildSummary(GameObject* parent) {
    auto* root = Page(GameSummaryScreen::TEMPLATE_KEY, parent);
    auto* s = root->AddComponent<GameSummaryScreen>();
    s->TransitionEffect = ViewTransition::Fade;
    s->TransitionDuration = 0.2f;
    // Uses the page's own Image rather than adding another, so the field depends on Layout::Page
    // having put an Image on the root.
    s->background = root->GetComponent<Engine::Image>();
    s->headerText = Label(root, "Header", {0, 700}, {1000, 200}, 66, Color::White(), true);
    s->headerText->SetWrapping(true);
    s->levelText = Label(root, "Level", {0, 560}, {600, 70}, 42, Color{1, 1, 1, 0.8f});

    auto* player = Box("Player", root, {-260, 180}, {460, 520});
    player->AddComponent<Engine::Image>()->SetColor(Color{0, 0, 0, 0.25f});
    s->playerAvatar = Components::ProfilePictureAvatar::Create(player, "Avatar", 200);
    s->playerAvatar->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({0, 110});
    s->playerNameText = Label(player, "Name", {0, -40}, {440, 70}, 44);
    // Centred at 240 with a height of 50, the banner covers 215 to 265 and so sits across the
    // panel's top edge at 260. The field below keeps its game object, not the text, because the
    // banner's wording is fixed and just its visibility changes.
    auto* playerWinner = Label(player, "WinnerBanner", {0, 240}, {300, 50}, 34, ACCENT);
    playerWinner->SetText("WINNER");
    s->playerBanner = &playerWinner->GetGameObject();
    // The amount has a container of its own, so that it can be hidden as a unit; the text inside
    // fills it completely.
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

    s->descriptionContainer = Box("Description", root, {0, -135}, {960, 100});
    s->descriptionText = Label(s->descriptionContainer.Get(), "Text", {0, 0}, {960, 100}, 34);
    s->descriptionText->SetWrapping(true);
    // A special-event match's round lines, between the description and the buttons.
    auto* eventLines = Box("SpecialEvent", root, {0, -277}, {960, 156});
    // The box covers -199 to -355, between the description, which ends at -185, and the matchup
    // button, which starts at -360. Just 5 units are free below, so a taller block needs the
    // buttons moved. The four lines inside fill it from 78 down to -77.
    s->specialEventContainer = eventLines;
    s->specialEventHeader = Label(eventLines, "Header", {0, 58}, {960, 40}, 36, ACCENT);
    s->specialEventSubHeader = Label(eventLines, "SubHeader", {0, 19}, {960, 38}, 30);
    s->specialEventRoundNumber = Label(eventLines, "Round", {0, -19}, {960, 38}, 30, Color{1, 1, 1, 0.8f});
    s->specialEventPlayerCount = Label(eventLines, "Players", {0, -58}, {960, 38}, 28, Color{1, 1, 1, 0.8f}, true);
    // Puts the banner exactly where the side's "WINNER" banner is, so a side should show one of
    // the two at most.
    auto eliminated = [&](GameObject* side) {
        auto* banner = Label(side, "EliminatedBanner", {0, 240}, {300, 50}, 34, Color::FromRgba32(255, 120, 140));
        banner->SetText("ELIMINATED");
        return &banner->GetGameObject();
    };
    s->playerEliminatedBanner = eliminated(player);
    s->opponentEliminatedBanner = eliminated(opponent);

    // The matchup, main and fairness buttons get no SetLabel call here, unlike the buttons with
    // fixed texts on the other pages.
    s->pvpStatsButton = MakeButton(root, "MatchupButton", {0, -420}, {860, 120}, false);
    s->button = MakeButton(root, "MainButton", {0, -580}, {860, 140}, true);
    auto* trust = Layout::TextButtonAt(root, "Fairness", {0, -760}, {700, 80}, 34, Color{1, 1, 1, 0.8f});
    s->trustButton = trust;
    // Hides the optional parts, so that a new page shows none of them until the screen asks for
    // it. The list holds copies of the handles, which still point to the same objects. It has to
    // come after the last of the eight fields is assigned; a new optional part belongs in this
    // list too.
    for (auto& hidden : {s->playerBanner, s->opponentBanner, s->amountContainer, s->opponentAmountContainer,
                         s->descriptionContainer, s->specialEventContainer, s->playerEliminatedBanner,
                         s->opponentEliminatedBanner})
        hidden->SetActive(false);
    return root;
}

// A switch: a track the knob slides along, tapped anywhere.
Components::ToggleButton* MakeToggle(GameObject* parent, const std::string& name, Engine::Vector2 at) {
    // The knob is 78 high in a track of 90, which leaves 6 above and below when it is centred.
    return Layout::Switch(parent, name, at, {200, 90}, {78, 78}, {0.5f, 0.5f});
}

// The font size is 0.45 of the height: 90 gives 40.5 and 80 gives 36. Making a button taller
// therefore enlarges its text as well.
Components::LabelButton* MakeTextButton(GameObject* parent, const std::string& name, Engine::Vector2 at,
                                        Engine::Vector2 size, const std::string& text, Color color = ACCENT) {
    auto* button = Layout::TextButtonAt(parent, name, at, size, size.y * 0.45f, color);
    button->SetLabel(text);
    return button;
}

// Does the part common to the two settings pages: adds the screen component, the navigation bar,
// the fade and the title, and returns the screen so that the caller can fill in its fields. The
// caller makes the root first, with the template key of the same TScreen.
template <typename TScreen>
TScreen* SettingsPage(GameObject* root, const std::string& title) {
    auto* s = root->AddComponent<TScreen>();
    AddNavigationBar(*s);
    s->TransitionEffect = ViewTransition::Fade;
    s->TransitionDuration = 0.2f;
    s->AllowBackButtonDismissal = true;
    Label(root, "Title", {0, 700}, {1000, 110}, 60)->SetText(title);
    return s;
}

// The text button and the switch form one row: the button covers -430 to 130 and the switch 230 to
// 430, so the row is centred on the page. Both are needed as separate fields because the screen
// listens to each and disables both during an update.
GameObject* BuildMatchmakingSettings(GameObject* parent) {
    auto* root = Page(MatchmakingSettingsScreen::TEMPLATE_KEY, parent);
    auto* s = SettingsPage<MatchmakingSettingsScreen>(root, "Match Settings");
    s->includeBotsButton = MakeTextButton(root, "IncludeBots", {-150, 400}, {560, 90}, "Include bots", Color::White());
    s->includeBotsToggle = MakeToggle(root, "IncludeBotsToggle", {330, 400});
    s->powerPlaySettingsButton = MakeTextButton(root, "PowerPlaySettings", {0, 200}, {700, 90}, "POWER PLAY SETTINGS");
    return root;
}

// Builds the locked and unlocked variants of the page on top of each other and leaves both active,
// so the screen has to choose which to show. The limits, description and learn-more button below
// are shared by the two.
GameObject* BuildPowerPlaySettings(GameObject* parent) {
    auto* root = Page(PowerPlaySettingsScreen::TEMPLATE_KEY, parent);
    auto* s = SettingsPage<PowerPlaySettingsScreen>(root, "Power Play");
    auto* locked = Box("Locked", root, {0, 380}, {1000, 140});
    s->powerPlayLockedContainer = locked;
    Label(locked, "Text", {-150, 0}, {600, 90}, 44, Color{1, 1, 1, 0.5f})->SetText("Power Play (locked)");
    s->powerPlayLockedToggle = MakeToggle(locked, "LockedToggle", {330, 0});
    // A child of the root and not of the "Locked" box, so hiding that box leaves this button
    // visible. It covers 225 to 295 and overlaps the "Active" and "Inactive" lines, which cover
    // 215 to 285.
    s->powerPlayLockedButton = MakeTextButton(root, "LockedButton", {0, 260}, {600, 70}, "", Color{1, 1, 1, 0.5f});
    auto* unlocked = Box("Unlocked", root, {0, 380}, {1000, 140});
    s->powerPlayContainer = unlocked;
    s->powerPlayButton = MakeTextButton(unlocked, "PowerPlayButton", {-150, 0}, {600, 90}, "Power Play", Color::White());
    s->powerPlayToggle = MakeToggle(unlocked, "PowerPlayToggle", {330, 0});
    // The field keeps the line's game object, since the screen needs to show or hide it; the text
    // component is fetched again on the next line to set the fixed wording. "Inactive" is made the
    // same way at the same place, so one of the two should show at a time.
    s->powerPlayActiveContainer = &Label(root, "Active", {0, 250}, {900, 70}, 40, ACCENT)->GetGameObject();
    s->powerPlayActiveContainer->GetComponent<Engine::Text>()->SetText("Power Play is on");
    s->powerPlayInactiveContainer = &Label(root, "Inactive", {0, 250}, {900, 70}, 40, Color{1, 1, 1, 0.6f})->GetGameObject();
    s->powerPlayInactiveContainer->GetComponent<Engine::Text>()->SetText("Power Play is off");
    s->powerPlayMaxWinText = Label(root, "MaxWin", {0, 150}, {960, 70}, 42, Color::White(), true);
    s->powerPlayMaxBetText = Label(root, "MaxBet", {0, 50}, {960, 70}, 38, Color::White(), true);
    s->powerPlayMinBetText = Label(root, "MinBet", {0, -40}, {960, 70}, 36, Color::White(), true);
    s->powerPlayDescriptionText = Label(root, "Description", {0, -220}, {960, 200}, 38);
    s->powerPlayDescriptionText->SetWrapping(true);
    s->learnMoreButton = MakeTextButton(root, "LearnMore", {0, -420}, {500, 80}, "LEARN MORE");
    return root;
}

// A page with a single button and no navigation bar. The subtext and description are left for the
// screen to fill, while the title and the button's label are fixed here.
GameObject* BuildPowerPlayUnlocked(GameObject* parent) {
    auto* root = Page(PowerPlayUnlockedScreen::TEMPLATE_KEY, parent);
    auto* s = root->AddComponent<PowerPlayUnlockedScreen>();
    s->TransitionEffect = ViewTransition::Fade;
    s->TransitionDuration = 0.2f;
    Label(root, "Title", {0, 500}, {1000, 110}, 64, ACCENT)->SetText("Training Complete!");
    s->trainingCompleteSubtext = Label(root, "Subtext", {0, 300}, {1000, 100}, 52, Color::White(), true);
    s->trainingCompleteDescription = Label(root, "Description", {0, 80}, {960, 240}, 40, Color::White(), true);
    s->trainingCompleteDescription->SetWrapping(true);
    auto* button = MakeButton(root, "Continue", {0, -400}, {860, 140}, true);
    button->SetLabel("CONTINUE");
    s->continueButton = button;
    return root;
}

// Builds one row of the recent-games list, which is a plain object with a cell component and not a
// page.
GameObject* BuildRecentGamesRow(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(RecentGamesDataCell::TEMPLATE_KEY, parent);
    auto* rt = go->GetTransformAs<RectTransform>();
    // Stretches the row across its parent: with both anchors on the top edge and a width delta of
    // 0 it is as wide as the parent, and 180 high. The pivot on the top edge means that a row's
    // position is that of its top.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 180});
    go->AddComponent<Engine::Image>()->SetColor(PANEL);
    auto* cell = go->AddComponent<RecentGamesDataCell>();
    auto* avatar = Components::ProfilePictureAvatar::Create(go, "Avatar", 120);
    auto* art = avatar->GetGameObject().GetTransformAs<RectTransform>();
    // Anchors the avatar to the left edge, so it stays 90 from that edge at any row width. The
    // other parts are placed from the centre, so a narrower row brings them closer to the avatar.
    art->SetAnchors({0, 0.5f}, {0, 0.5f});
    art->SetAnchoredPosition({90, 0});
    cell->Avatar = avatar;
    auto* name = Label(go, "Name", {0, 20}, {560, 110}, 32, Color::White(), true);
    name->SetWrapping(true);
    name->GetGameObject().GetTransformAs<RectTransform>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Replaces the position given to Label above. It comes after the anchors because an anchored
    // position is measured from them.
    name->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({-60, 10});
    cell->NameField = name;
    auto* value = Label(go, "Value", {230, -50}, {200, 60}, 36, ACCENT, true);
    cell->ValueField = value;
    auto* backing = Box("GameIconBacking", go, {350, 20}, {90, 90});
    backing->AddComponent<Engine::Image>()->SetColor(Color::White());
    // The cell gets the gradient component and not the Image beside it, so that it can recolour
    // the backing for each game.
    cell->GameIconBacking = backing->AddComponent<Engine::UIGradient>();
    auto* icon = Box("GameIcon", backing, {0, 0}, {70, 70})->AddComponent<Engine::Image>();
    // The icon takes no raycasts, so a tap on it goes to whatever lies below.
    icon->SetRaycastTarget(false);
    cell->GameIcon = icon;
    auto* watch = Layout::TextButtonAt(go, "Watch", {440, -50}, {160, 60}, 30, ACCENT);
    watch->SetLabel("WATCH");
    cell->WatchGameButton = watch;
    return go;
}

// Sets up the scrolling list without rows: the row template is registered separately. The list
// object is the viewport, the mask and the holder of both scroll components, and "Content" is the
// part that moves within it.
GameObject* BuildRecentGames(GameObject* parent) {
    auto* root = Page(RecentGamesScreen::TEMPLATE_KEY, parent);
    auto* list = GameObject::Create<RectTransform>("List", root);
    auto& rect = *list->GetTransformAs<RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    // Insets the list by 20 at the sides, 40 at the bottom and 180 at the top. On a page of 1080
    // by 1920 that leaves a viewport of 1040 by 1700.
    rect.SetOffsetMin({20, 40});
    rect.SetOffsetMax({-20, -180});
    list->AddComponent<Engine::RectMask>();
    auto* content = GameObject::Create<RectTransform>("Content", list);
    auto& c = *content->GetTransformAs<RectTransform>();
    c.SetAnchors({0, 1}, {1, 1});
    // The pivot on the top edge makes the content grow downwards when its height changes, so the
    // first row stays at the top. It starts with no height because there are no rows yet.
    c.SetPivot({0.5f, 1});
    c.SetSizeDelta({0, 0});
    auto* scroll = list->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(&c);
    scroll->SetViewport(&rect);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    // VirtualScroll works with the ScrollRect on the same object, so the content and viewport are
    // set on that one before it is handed over.
    auto* virtualList = list->AddComponent<VirtualScroll>();
    virtualList->ScrollRect = scroll;
    auto* s = root->AddComponent<RecentGamesScreen>();
    s->scrollList = virtualList;
    AddNavigationBar(*s);
    s->TransitionEffect = ViewTransition::Fade;
    s->TransitionDuration = 0.2f;
    s->AllowBackButtonDismissal = true;
    return root;
}

}  // namespace

// Stores the key and builder pairs; no object is built here. It must run before one of these
// screens is requested by key, and a new builder can't be found until it has a line here.
void MatchmakingTemplates::Register() {
    Engine::Templates::Register(RecentGamesDataCell::TEMPLATE_KEY, &BuildRecentGamesRow);
    Engine::Templates::Register(RecentGamesScreen::TEMPLATE_KEY, &BuildRecentGames);
    // MatchmakingScreen opens this page through its own SETTINGS_TEMPLATE_KEY, a second copy of
    // the same string, so both constants must be changed together.
    Engine::Templates::Register(MatchmakingSettingsScreen::TEMPLATE_KEY, &BuildMatchmakingSettings);
    Engine::Templates::Register(PowerPlaySettingsScreen::TEMPLATE_KEY, &BuildPowerPlaySettings);
    Engine::Templates::Register(PowerPlayUnlockedScreen::TEMPLATE_KEY, &BuildPowerPlayUnlocked);
    Engine::Templates::Register(MatchmakingScreen::TEMPLATE_KEY, &BuildMatchmaking);
    Engine::Templates::Register(GameSummaryScreen::TEMPLATE_KEY, &BuildSummary);
}

}  // namespace Quorvel::Common::Views
