/*
 * Builds the object trees of the three challenge screens, the hub's cells and row, and the
 * head-to-head rows, directly in code. Each Build function creates a root under the parent it is
 * given, adds the screen or cell component to it, and stores the parts it makes in that
 * component's fields, which is how the component's own code later reaches its texts, buttons and
 * images. Small helpers make the shared pieces, such as a coloured button, a scrolling column or a
 * strip of fixed height. MatchupTemplates::Register ties the builders to their keys, so it has to
 * run before a screen, row or cell is loaded by one of those keys.
 */
#include "src/Shared/Views/Matchups/MatchupTemplates.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Components/Steppers/NumberStepperView.h"
#include "src/Shared/Components/Steppers/ObjectWheelView.h"
#include "src/Shared/Views/Cells/ActiveFriendThreadCell.h"
#include "src/Shared/Views/Cells/InactiveFriendThreadCell.h"
#include "src/Shared/Views/Lists/NestedScrollRect.h"
#include "src/Shared/Views/Lists/VirtualRow.h"
#include "src/Shared/Views/Matchups/EmptySearchResults.h"
#include "src/Shared/Views/Matchups/MatchupCells.h"
#include "src/Shared/Views/Matchups/MatchupSetupScreen.h"
#include "src/Shared/Views/Matchups/MatchupsScreen.h"
#include "src/Shared/Views/Matchups/PvPScreen.h"
#include "src/Shared/Views/TemplateLayout.h"

namespace Quorvel::Common::Views {

namespace {

using Components::ImageLabelButton;
using Components::ProfilePictureAvatar;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

// The palette the builders share. ACCENT is also the colour a Button gets when its caller names
// none, and MUTED is meant for secondary text such as captions, hints and placeholders.
const Color BACKGROUND = Color::FromRgba32(20, 22, 38);
const Color PANEL = Color::FromRgba32(34, 38, 64);
const Color ACCENT = Color::FromRgba32(8, 207, 180);
const Color MUTED = Color::FromRgba32(170, 176, 200);

using Layout::Box;
using Layout::Fill;
using Layout::Label;
using Layout::RectOf;

// A name or an amount: one line, smaller until it fits (a long name, a
// large amount), never over what lies below.
Engine::Text* OneLine(Engine::Text* text) {
    // Changes the text it is given and hands back the same pointer, so a Label call can be wrapped
    // in it and assigned to a field in one expression.
    text->FitOnOneLine(12);
    return text;
}

// Makes a labelled button and places it by anchor and offset like the other parts. The caption's
// size follows from the height: a button 110 high gets 44, one 64 high gets 25.6.
ImageLabelButton* Button(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 at,
                         Vector2 size, const std::string& caption, Color color = ACCENT) {
    auto* button = ImageLabelButton::Create(parent, name, size);
    Layout::Place(&button->GetGameObject(), at, anchor);
    // The first entry is the caller's colour and the second is opaque white. The colours are
    // applied by hand here because assigning the field alone does not call ApplyColors.
    button->DefaultColors = {Engine::Color32::From(color), {255, 255, 255, 255}};
    button->ColorIndex = 1;
    button->ApplyColors(button->DefaultColors);
    // TextField may be null, in which case the styling is skipped. Builders that copy it into a
    // cell's or screen's label field then pass that null on.
    if (button->TextField) {
        button->TextField->SetFontSize(size.y * 0.4f);
        button->TextField->SetWrapping(false);
    }
    button->SetLabel(caption);
    return button;
}

GameObject* ScreenRoot(const std::string& key, GameObject* parent) {
    return Layout::Page(key, parent, BACKGROUND);
}

// A vertical scroll area between `top` and `bottom` pixels from the screen's
// edges; its content stacks its children top down and grows with them.
Engine::ScrollRect* Column(GameObject* root, float top, float bottom, RectTransform*& contentRect) {
    // The caller gets the scroll rect as the result and the content through contentRect, which is
    // where children have to be added; a child put on the viewport would neither be stacked nor
    // scroll.
    auto* viewport = GameObject::Create<RectTransform>("Viewport", root);
    auto& viewRect = RectOf(viewport);
    viewRect.Stretch();
    // The lower corner moves up by `bottom` and the upper corner moves down by `top`. The hub's
    // 280 and 170 leave the area from 280 below the root's top edge to 170 above its bottom edge.
    viewRect.SetOffsetMin({0, bottom});
    viewRect.SetOffsetMax({0, -top});
    viewport->AddComponent<Engine::RectMask>();
    auto* content = GameObject::Create<RectTransform>("Content", viewport);
    contentRect = &RectOf(content);
    // The content hangs from the viewport's top edge and spans its width. With the pivot at the
    // top as well, added height extends it downwards and the first child stays in place.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, 0});
    auto* column = content->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(16);
    column->SetPadding({24, 24, 16, 16});
    // The column sets its children's width but leaves their height alone, so a child must bring
    // its own height, while a width of 0, as Strip and the head-to-head rows give, is filled in
    // here.
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    // Without the fitter the content would keep the height of 0 set above, and there would be
    // nothing to scroll.
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::FitMode::PreferredSize);
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(contentRect);
    scroll->SetViewport(&viewRect);
    scroll->SetHorizontal(false);
    return scroll;
}

// Makes an empty full-width block. Only the height matters: the width delta of 0 is either
// replaced by the column's layout or, as for the label in BuildRow, means the parent's full width
// once the anchors are stretched.
GameObject* Strip(const std::string& name, GameObject* parent, float height) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    RectOf(go).SetSizeDelta({0, height});
    return go;
}

// ---- cells

void UserCellParts(UserCell& cell, GameObject* root, const std::string& caption) {
    // Fills in what both kinds of hub cell have in common. The button's own text is also stored as
    // ButtonLabel, so the cell can change the caption without going through the button.
    Fill(root, PANEL);
    auto* avatarHolder = Box("Avatar", root, {0.5f, 1}, {0, -80}, {120, 120});
    cell.Avatar = ProfilePictureAvatar::Create(avatarHolder, "Avatar", 120);
    cell.UsernameField = Label(root, "Username", {0.5f, 1}, {0, -170}, {280, 44}, 30);
    auto* button = Button(root, "Button", {0.5f, 0}, {0, 45}, {240, 64}, caption);
    cell.Button = button;
    cell.ButtonLabel = button->TextField;
}

// The hub's cell for an opponent with a running challenge. Its button starts without a caption,
// and it has an amount, a detail line and a game icon on top of the shared parts.
GameObject* BuildActiveCell(GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(MatchupsScreen::ACTIVE_CELL_TEMPLATE, parent);
    RectOf(root).SetSizeDelta({300, 360});
    auto* cell = root->AddComponent<HubChallengeCell>();
    UserCellParts(*cell, root, "");
    cell->amountField = OneLine(Label(root, "Amount", {0.5f, 0}, {0, 150}, {280, 40}, 30, ACCENT));
    cell->detailText = Label(root, "Detail", {0.5f, 0}, {0, 105}, {280, 36}, 22, MUTED);
    // The icon starts with alpha 0, so the cell shows no white square while it has no picture to
    // show.
    cell->gameIcon =
        Fill(Box("GameIcon", root, {1, 1}, {-34, -34}, {48, 48}), Color::FromRgba32(255, 255, 255, 0));
    using S = CardState;
    // Lists the card states together with whether the card reacts in that state; only TheirMove
    // and Waiting do not. New states belong in this list, ahead of the SetTextOptionsMap call,
    // which takes no argument and so can only work from what the cell already holds.
    for (auto [state, interactive] :
         {std::pair{S::NewChallenge, true}, std::pair{S::YourMove, true}, std::pair{S::TheirMove, false},
          std::pair{S::GameOver, true}, std::pair{S::Waiting, false}, std::pair{S::Declined, true}}) {
        DetailTextOptions options;
        options.State = state;
        options.IsInteractive = interactive;
        cell->detailTextOptions.push_back(options);
    }
    cell->SetTextOptionsMap();
    return root;
}

GameObject* BuildUserCell(GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(MatchupsScreen::USER_CELL_TEMPLATE, parent);
    RectOf(root).SetSizeDelta({300, 360});
    auto* cell = root->AddComponent<HubUserCell>();
    UserCellParts(*cell, root, UserCell::CHALLENGE_LABEL);
    return root;
}

// A titled row that scrolls sideways. The heights depend on one another: the label takes 60, the
// list starts at 64 and is 370 high, so it ends at 434 within the row's 440. A cell of 360 plus
// the padding of 4 above and below needs 368, which still fits the list. Change the cell height
// and these numbers have to follow.
GameObject* BuildRow(GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(MatchupsScreen::ROW_TEMPLATE, parent);
    RectOf(root).SetSizeDelta({1032, 440});
    auto* row = root->AddComponent<VirtualRow>();
    auto* labelHolder = Strip("Label", root, 60);
    RectOf(labelHolder).SetAnchors({0, 1}, {1, 1});
    RectOf(labelHolder).SetPivot({0.5f, 1});
    row->Label = labelHolder->AddComponent<Engine::Text>();
    row->Label->SetFontSize(36);
    row->Label->SetAlignment(Engine::TextAnchor::MiddleLeft);
    row->Label->SetRaycastTarget(false);
    auto* list = GameObject::Create<RectTransform>("List", root);
    auto& listRect = RectOf(list);
    listRect.SetAnchors({0, 1}, {1, 1});
    listRect.SetPivot({0.5f, 1});
    listRect.SetAnchoredPosition({0, -64});
    listRect.SetSizeDelta({0, 370});
    list->AddComponent<Engine::RectMask>();
    auto* content = GameObject::Create<RectTransform>("Content", list);
    auto& c = RectOf(content);
    // The content is tied to the list's left edge over its full height, with the pivot on that
    // edge, so it extends to the right as it gets wider. Its width starts at 0 and no layout
    // component is added here to set it.
    c.SetAnchors({0, 0}, {0, 1});
    c.SetPivot({0, 0.5f});
    c.SetSizeDelta({0, 0});
    auto* scroll = list->AddComponent<NestedScrollRect>();
    scroll->SetContent(&c);
    scroll->SetViewport(&listRect);
    // The row moves only sideways, while the hub's column, which the row is placed in, moves only
    // up and down. The two scroll areas therefore never compete for the same axis.
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    auto* scroller = list->AddComponent<VirtualScroll>();
    scroller->ScrollRect = scroll;
    scroller->Axis = VirtualScroll::ScrollAxis::Horizontal;
    scroller->Spacing = 20;
    scroller->Padding = {4, 4, 4, 4};
    row->Scroller = scroller;
    row->FitToContent = false;
    return root;
}

// A head-to-head row: the amount, the time line and both scores.
template <typename TCell>
TCell* FriendRowParts(GameObject* root) {
    // Adds the cell component and the parts that history and challenge rows share. It is a
    // template because TCell can be any component with these text and canvas group fields. The
    // player's side is anchored to the left edge and the opponent's to the right, with mirrored
    // offsets, so the row stays symmetrical at whatever width the column gives it.
    Fill(root, PANEL);
    auto* cell = root->AddComponent<TCell>();
    cell->WinningsText = OneLine(Label(root, "Amount", {0.5f, 1}, {0, -40}, {400, 50}, 36, ACCENT));
    cell->TimestampText = Label(root, "Time", {0.5f, 1}, {0, -90}, {600, 40}, 26, MUTED);
    auto* playerToken = Box("PlayerToken", root, {0, 1}, {90, -70}, {120, 90});
    // The canvas group sits on the token's box, so it covers the background and the score inside
    // it as one unit.
    cell->PlayerTokenCanvasGroup = playerToken->AddComponent<Engine::CanvasGroup>();
    Fill(playerToken, Color::FromRgba32(60, 70, 120));
    cell->PlayerTokenText = Label(playerToken, "Score", {0.5f, 0.5f}, {0, 0}, {120, 90}, 40);
    auto* opponentToken = Box("OpponentToken", root, {1, 1}, {-90, -70}, {120, 90});
    cell->OpponentTokenCanvasGroup = opponentToken->AddComponent<Engine::CanvasGroup>();
    Fill(opponentToken, Color::FromRgba32(60, 70, 120));
    cell->OpponentTokenText = Label(opponentToken, "Score", {0.5f, 0.5f}, {0, 0}, {120, 90}, 40);
    return cell;
}

GameObject* BuildHistoryRow(GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(PvPScreen::HISTORY_ROW_TEMPLATE, parent);
    RectOf(root).SetSizeDelta({0, 140});
    auto* cell = FriendRowParts<InactiveFriendThreadCell>(root);
    // The arrows are ordinary labels, but the cell keeps their game objects, so it can switch a
    // whole arrow on or off. That is why their text is set through GetComponent below.
    cell->playerArrow = Label(root, "PlayerArrow", {0, 1}, {175, -70}, {40, 40}, 30, ACCENT)->GetGameObject();
    cell->opponentArrow =
        Label(root, "OpponentArrow", {1, 1}, {-175, -70}, {40, 40}, 30, ACCENT)->GetGameObject();
    cell->playerArrow->GetComponent<Engine::Text>()->SetText("<");
    cell->opponentArrow->GetComponent<Engine::Text>()->SetText(">");
    return root;
}

GameObject* BuildChallengeRow(GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(PvPScreen::CHALLENGE_ROW_TEMPLATE, parent);
    RectOf(root).SetSizeDelta({0, 230});
    auto* cell = FriendRowParts<ActiveFriendThreadCell>(root);
    // This button and the pair of answer buttons below occupy the same spot, 55 above the bottom
    // edge. The pair starts hidden, and whoever shows it has to hide this button, or the two would
    // overlap.
    auto* action = Button(root, "ActionButton", {0.5f, 0}, {0, 55}, {360, 80}, "");
    cell->actionButton = action;
    cell->actionLabel = action->TextField;
    // Decline and accept share one container so that they can be shown and hidden together. Their
    // centres are 380 apart and they are 340 wide, which leaves a gap of 40 between them.
    auto* received = Box("Received", root, {0.5f, 0}, {0, 55}, {760, 80});
    received->SetActive(false);
    cell->receivedChallengeButtonsContainer = received;
    auto* decline = Button(received, "DeclineButton", {0.5f, 0.5f}, {-190, 0}, {340, 80}, "DECLINE",
                           Color::FromRgba32(120, 70, 90));
    cell->declineButton = decline;
    cell->declineLabel = decline->TextField;
    auto* accept = Button(received, "AcceptButton", {0.5f, 0.5f}, {190, 0}, {340, 80}, "ACCEPT");
    cell->acceptButton = accept;
    cell->acceptLabel = accept->TextField;
    // The cancel control of a sent challenge (the screen shows it while the
    // challenge waits for the opponent's answer).
    auto* cancel =
        Button(root, "CancelButton", {1, 0}, {-110, 55}, {180, 64}, "CANCEL", Color::FromRgba32(120, 70, 90));
    cancel->GetGameObject().SetActive(false);
    // The handler holds a checked reference instead of a plain pointer. No field keeps the
    // subscription, so the cell cannot drop it, and a click that comes after the cell is gone must
    // find the reference empty.
    Engine::Ref<ActiveFriendThreadCell> self(cell);
    cancel->OnClick()
        .Add([self] {
            if (self) self->CancelOnClick();
        })
        .Release();
    return root;
}

// ---- screens

GameObject* BuildHub(GameObject* parent) {
    // The hub page: a search bar on top and a scrolling column below it. The column gets only its
    // headers and the empty-result panel here; MatchupsScreen adds the rows of cells when it
    // starts.
    auto* root = ScreenRoot(MatchupsScreen::SCREEN_KEY, parent);
    auto* screen = root->AddComponent<MatchupsScreen>();
    screen->ShowBottomBar = true;
    screen->TransitionEffect = ViewTransition::Fade;
    screen->TransitionDuration = 0.3f;
    // The back key goes where the back arrow goes (home).
    screen->AllowBackButtonDismissal = true;
    screen->SetNavigationBar(Layout::BackBar(root));

    // The search bar under the title.
    auto* barRoot = Box("SearchBar", root, {0.5f, 1}, {0, -220}, {1032, 90});
    Fill(barRoot, PANEL);
    auto* fieldObject = Box("Input", barRoot, {0, 0.5f}, {390, 0}, {760, 80});
    // The field's own graphic: a tap on it reaches the field and begins editing.
    Fill(fieldObject, Color::FromRgba32(46, 50, 78));
    auto* field = fieldObject->AddComponent<Engine::InputField>();
    auto* fieldText = Label(fieldObject, "Text", {0.5f, 0.5f}, {0, 0}, {740, 70}, 34, Color::White(),
                            Engine::TextAnchor::MiddleLeft);
    field->SetTextComponent(fieldText);
    auto* placeholder = Label(fieldObject, "Placeholder", {0.5f, 0.5f}, {0, 0}, {740, 70}, 34, MUTED,
                              Engine::TextAnchor::MiddleLeft);
    field->SetPlaceholder(placeholder);
    auto* bar = barRoot->AddComponent<SearchBar>();
    bar->inputField = field;
    // Makes one of the bar's two plain buttons. Both are 120 wide and placed from the right edge
    // at -200 and -70, so 10 remains between them.
    auto clearButton = [&](const std::string& name, float x, const std::string& caption) {
        auto* go = Box(name, barRoot, {1, 0.5f}, {x, 0}, {120, 70});
        Fill(go, Color::FromRgba32(70, 74, 96));
        Label(go, "Label", {0.5f, 0.5f}, {0, 0}, {120, 70}, 28)->SetText(caption);
        return go->AddComponent<Engine::Button>();
    };
    bar->clearButton = clearButton("Clear", -200, "X");
    bar->cancelButton = clearButton("Cancel", -70, "Cancel");
    screen->searchBar = bar;

    // Column sets this through its reference parameter; it must not be used before that call.
    RectTransform* content = nullptr;
    auto* scroll = Column(root, 280, 170, content);
    screen->scrollRect = scroll;
    // MatchupsScreen::SetInputEnabled switches this raycaster together with the screen's input. It
    // sits on the page's root, not on the scroll area.
    screen->scrollRaycaster = root->AddComponent<Engine::GraphicRaycaster>();

    // The order of creation is the order in the column: this header, the stake header, then the
    // empty-result panel. The rows are added after them, and MatchupsScreen::PlaceHeader moves a
    // header when it is to be shown. All three are hidden by the screen's OnStart, not here.
    auto* noMatches = Strip("NoMatchesHeader", &content->GetGameObject(), 160);
    screen->noMatchesHeader = noMatches;
    screen->emptyHeaderText = Label(noMatches, "Text", {0.5f, 0.5f}, {0, 0}, {1000, 150}, 32, MUTED);
    auto* active = Strip("ActiveMatchesHeader", &content->GetGameObject(), 130);
    screen->activeMatchesHeader = active;
    Fill(active, PANEL);
    screen->prizeMoneyHeader = Label(active, "Title", {0.5f, 1}, {0, -35}, {600, 50}, 30, MUTED);
    screen->prizeMoneyText = OneLine(Label(active, "Amount", {0.5f, 0}, {0, 40}, {600, 60}, 48, ACCENT));
    screen->learnMoreButton = Button(active, "LearnMore", {1, 0.5f}, {-110, 0}, {180, 64}, "Learn more",
                                     Color::FromRgba32(70, 74, 96));

    auto* empty = Strip("EmptySearchResults", &content->GetGameObject(), 330);
    Fill(empty, PANEL);
    auto* results = empty->AddComponent<EmptySearchResults>();
    results->title = Label(empty, "Title", {0.5f, 1}, {0, -45}, {1000, 60}, 40);
    results->message = Label(empty, "Message", {0.5f, 1}, {0, -145}, {1000, 120}, 30, MUTED);
    results->inviteButton = Button(empty, "InviteButton", {0.5f, 0}, {0, 60}, {400, 80}, "");
    screen->emptySearchResults = results;
    return root;
}

// The head-to-head page: a fixed header with both players, their scores and a meter, and a column
// for the game rows beneath it. It is registered under the route's key, so callers can open it
// without knowing PvPScreen.
GameObject* BuildPvP(GameObject* parent) {
    auto* root = ScreenRoot(PvpScreenRoute::SCREEN_KEY, parent);
    auto* screen = root->AddComponent<PvPScreen>();
    screen->TransitionEffect = ViewTransition::FromRight;
    screen->TransitionDuration = 0.3f;
    screen->AllowBackButtonDismissal = true;
    screen->SetNavigationBar(Layout::BackBar(root));

    auto* header = Box("Header", root, {0.5f, 1}, {0, -390}, {1032, 440});
    Fill(header, PANEL);
    screen->playerAvatar = ProfilePictureAvatar::Create(
        Box("PlayerAvatar", header, {0, 1}, {110, -100}, {140, 140}), "Avatar", 140);
    screen->opponentAvatar = ProfilePictureAvatar::Create(
        Box("OpponentAvatar", header, {1, 1}, {-110, -100}, {140, 140}), "Avatar", 140);
    screen->playerNameText = OneLine(Label(header, "PlayerName", {0, 1}, {110, -195}, {220, 40}, 28));
    screen->opponentNameText = OneLine(Label(header, "OpponentName", {1, 1}, {-110, -195}, {220, 40}, 28));
    screen->playerAccountText =
        OneLine(Label(header, "PlayerAccount", {0, 1}, {110, -235}, {220, 36}, 26, ACCENT));
    screen->opponentAccountText =
        OneLine(Label(header, "OpponentAccount", {1, 1}, {-110, -235}, {220, 36}, 26, ACCENT));
    screen->playerRatioText = Label(header, "PlayerRatio", {0.5f, 1}, {-200, -70}, {160, 70}, 52);
    screen->opponentRatioText = Label(header, "OpponentRatio", {0.5f, 1}, {200, -70}, {160, 70}, 52);
    Label(header, "GamesCaption", {0.5f, 1}, {0, -60}, {200, 36}, 24, MUTED)->SetText("GAMES");
    screen->totalGamesText = Label(header, "TotalGames", {0.5f, 1}, {0, -105}, {200, 60}, 48);
    auto* meter = Box("Meter", header, {0.5f, 0}, {0, 150}, {700, 36});
    Fill(meter, Color::FromRgba32(50, 54, 80));
    // Makes one of two bars that both cover the whole meter. Their fill origins, 0 and 1, are
    // opposite ends, so amounts of 0.6 and 0.4 would meet without overlapping. Both start at 0,
    // which leaves only the meter's background visible.
    auto meterPart = [&](const std::string& name, Color color, int origin) {
        auto* go = GameObject::Create<RectTransform>(name, meter);
        RectOf(go).Stretch();
        auto* image = Fill(go, color);
        image->SetType(Engine::ImageType::Filled);
        image->SetFillMethod(Engine::FillMethod::Horizontal);
        image->SetFillOrigin(origin);
        image->SetFillAmount(0);
        return image;
    };
    screen->winOMeterFillImage = meterPart("PlayerFill", Color::FromRgba32(0, 235, 161), 0);
    screen->winOMeterOpponentImage = meterPart("OpponentFill", Color::FromRgba32(254, 81, 176), 1);
    screen->winningsDeltaText = Label(header, "WinningsDelta", {0.5f, 0}, {0, 90}, {700, 50}, 34);
    // The hidden object is the holder, while the screen's field points at the button inside it. To
    // show the button, its parent has to be activated; activating the button alone changes nothing
    // on screen.
    auto* newChallengeHolder = Box("NewChallenge", header, {0.5f, 0}, {0, 40}, {520, 70});
    newChallengeHolder->SetActive(false);
    screen->newChallengeButton =
        Button(newChallengeHolder, "NewChallengeButton", {0.5f, 0.5f}, {0, 0}, {520, 70}, "NEW CHALLENGE");

    RectTransform* content = nullptr;
    // The scroll rect is not needed here, only the content, which the screen keeps so that rows
    // can be added to it. The info line is its first child, so rows appended later come below it.
    Column(root, 620, 20, content);
    screen->scrollContent = content;
    auto* info = Strip("ScrollInfo", &content->GetGameObject(), 60);
    screen->scrollInfoText = info->AddComponent<Engine::Text>();
    screen->scrollInfoText->SetFontSize(34);
    screen->scrollInfoText->SetColor(MUTED);
    screen->scrollInfoText->SetAlignment(Engine::TextAnchor::MiddleLeft);
    return root;
}

// The new-challenge page: both players with their balances, the stake stepper and the start
// button. The texts that depend on the opponent or the stake are left without content for
// MatchupSetupScreen to fill.
GameObject* BuildSetup(GameObject* parent) {
    auto* root = ScreenRoot(MatchupSetupScreen::SCREEN_KEY, parent);
    auto* screen = root->AddComponent<MatchupSetupScreen>();
    screen->TransitionEffect = ViewTransition::FromRight;
    screen->TransitionDuration = 0.3f;
    screen->AllowBackButtonDismissal = true;
    screen->SetNavigationBar(Layout::BackBar(root));
    auto* players = Box("Players", root, {0.5f, 1}, {0, -380}, {1032, 360});
    Fill(players, PANEL);
    screen->playerAvatar = ProfilePictureAvatar::Create(
        Box("PlayerAvatar", players, {0, 1}, {160, -110}, {160, 160}), "Avatar", 160);
    screen->opponentAvatar = ProfilePictureAvatar::Create(
        Box("OpponentAvatar", players, {1, 1}, {-160, -110}, {160, 160}), "Avatar", 160);
    Label(players, "Versus", {0.5f, 1}, {0, -110}, {120, 80}, 56, MUTED)->SetText("VS");
    screen->playerUsernameText = OneLine(Label(players, "PlayerName", {0, 1}, {160, -225}, {300, 44}, 30));
    screen->opponentUsernameText =
        OneLine(Label(players, "OpponentName", {1, 1}, {-160, -225}, {300, 44}, 30));
    screen->playerBalanceText =
        OneLine(Label(players, "PlayerBalance", {0, 1}, {160, -275}, {300, 40}, 28, ACCENT));
    screen->opponentBalanceText =
        OneLine(Label(players, "OpponentBalance", {1, 1}, {-160, -275}, {300, 40}, 28, ACCENT));
    screen->subHeaderText = Label(root, "SubHeader", {0.5f, 1}, {0, -620}, {1000, 60}, 40);
    // The holder and the stepper must be given the same size, since the holder only reserves the
    // place and the stepper is built to its own measure.
    auto* stepperHolder = Box("Stepper", root, {0.5f, 0.5f}, {0, -160}, {300, 480});
    auto* stepper = Components::NumberStepperView::Create(stepperHolder, {300, 480});
    // The stake labels are rich text ("<size=-8>FOR FUN</size>"); the drum has five slots.
    for (int i = 0; i < 5; ++i) stepper->Drum().Label(i).SetRichTextEnabled(true);
    screen->riskStepper = stepper;
    screen->riskText = Label(root, "Risk", {0.5f, 0}, {0, 330}, {1000, 60}, 28, MUTED);
    // The start button has no caption yet. Its text is handed to the screen as startGameLabel, so
    // the caption can change with the chosen stake.
    auto* start = Button(root, "StartGameButton", {0.5f, 0}, {0, 200}, {760, 110}, "");
    screen->startGameButton = start;
    screen->startGameLabel = start->TextField;
    return root;
}

}  // namespace

// The keys are the constants the loading code uses as well; MatchupsScreen::OnStart, for instance,
// asks the asset service for its two cells and its row by them. A new template needs a builder
// above and a line here.
void MatchupTemplates::Register() {
    Engine::Templates::Register(MatchupsScreen::SCREEN_KEY, &BuildHub);
    Engine::Templates::Register(PvpScreenRoute::SCREEN_KEY, &BuildPvP);
    Engine::Templates::Register(MatchupSetupScreen::SCREEN_KEY, &BuildSetup);
    Engine::Templates::Register(MatchupsScreen::ACTIVE_CELL_TEMPLATE, &BuildActiveCell);
    Engine::Templates::Register(MatchupsScreen::USER_CELL_TEMPLATE, &BuildUserCell);
    Engine::Templates::Register(MatchupsScreen::ROW_TEMPLATE, &BuildRow);
    Engine::Templates::Register(PvPScreen::HISTORY_ROW_TEMPLATE, &BuildHistoryRow);
    Engine::Templates::Register(PvPScreen::CHALLENGE_ROW_TEMPLATE, &BuildChallengeRow);
}

}  // namespace Quorvel::Common::Views
