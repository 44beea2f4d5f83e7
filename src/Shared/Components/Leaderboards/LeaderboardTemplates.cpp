/*
 * Builds the leaderboard objects in code and hands the builders to the engine's template registry
 * under the keys of LeaderboardTemplates. Small helpers (TopBox, Label, Gradient, PlayerRow) make
 * the common pieces, the row builders adjust what PlayerRow made, and BuildScreen and
 * BuildTournamentBoard assemble whole views around lists that load their row template by key. The
 * builders wire components together by filling their public fields; the data shown comes later
 * from those components. Order matters in places: PlayerRow overwrites the size of the object it
 * is given, font sizes have to be final before KeepOnOneLine, and a list's keeper has to hold the
 * asset before its item template is read.
 */
#include "src/Shared/Components/Leaderboards/LeaderboardTemplates.h"

#include <memory>
#include <type_traits>

#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Buttons/ButtonParts.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Components/Leaderboards/AdhocEventFeedDataCell.h"
#include "src/Shared/Components/Leaderboards/AdhocLeaderboardRankedView.h"
#include "src/Shared/Components/Leaderboards/LeaderboardScreen.h"
#include "src/Shared/Components/Leaderboards/TournamentRankedDataCell.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Views/TemplateLayout.h"

namespace Quorvel::Common::Components {

namespace {

using Engine::Color;
using Engine::Color32;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

const Color PAGE = Color::FromRgba32(20, 16, 44);
const Color ROW = Color::FromRgba32(44, 38, 84);

// Keeps a row template's prototype loaded while its list lives.
class RowTemplateKeeper : public Engine::Component {
public:
    // Filled by List before it takes the item template out of the asset. The keeper sits on the
    // same object as the list, so both go away together.
    std::shared_ptr<Services::TemplateAsset> asset;

protected:
    // The component has no work per frame; it exists to own the pointer.
    bool WantsUpdate() const override { return false; }
};

// Callers use the result without a null test, so pass objects created with a RectTransform, as all
// those built here are.
RectTransform* Rect(GameObject* go) {
    return go->GetTransformAs<RectTransform>();
}

// A box anchored to the top of its parent: `top` units down, `height` tall,
// `inset` in from each side.
GameObject* TopBox(GameObject* parent, const std::string& name, float top, float height, float inset = 0) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* rt = Rect(go);
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    // Offsets count upwards from the parent's top edge, hence the minus signs. The screen's title,
    // with top 150 and height 90, gets -240 for its lower edge and -150 for its upper one.
    rt->SetOffsetMin({inset, -top - height});
    rt->SetOffsetMax({-inset, -top});
    return go;
}

// The text fills the part of the parent between the two anchors, given as fractions. Wrapping is
// turned off here, so a caller that wants several lines has to turn it on again, as the feed rows
// and the push note do.
Engine::Text* Label(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                    float size, Engine::TextAnchor align = Engine::TextAnchor::MiddleLeft,
                    Color color = Color::White()) {
    auto* text = Views::Layout::TextOn(Views::Layout::Span(name, parent, anchorMin, anchorMax), size, color, align);
    text->SetWrapping(false);
    return text;
}

// A background image with a gradient on it. The image takes no raycasts, so it does not catch taps
// meant for what lies around it. The colours are left to the view that receives the gradient.
Engine::UIGradient* Gradient(GameObject* parent, const std::string& name, Vector2 anchorMin,
                             Vector2 anchorMax) {
    auto* go = Views::Layout::Span(name, parent, anchorMin, anchorMax);
    go->AddComponent<Engine::Image>()->SetRaycastTarget(false);
    auto* gradient = go->AddComponent<Engine::UIGradient>();
    gradient->SetAngle(90);
    return gradient;
}

// The parts every player row has: background, rank, avatar, name, value.
template <typename TCell>
TCell* PlayerRow(GameObject* go, float height, bool withRank) {
    // Replaces whatever size the caller set. On an object with stretched anchors the 1000 is added
    // to the parent's width, so such callers set the size delta again after this call.
    Rect(go)->SetSizeDelta({1000, height});
    go->AddComponent<Engine::Image>()->SetColor(ROW);
    auto* cell = go->AddComponent<TCell>();
    float x = 20;
    // Decided at compile time, so a cell type that does not derive from RankedDataCell needs no
    // RankField. For those types withRank has no effect and x stays 20.
    if constexpr (std::is_base_of_v<RankedDataCell, TCell>) {
        if (withRank) {
            cell->RankField = Label(go, "Rank", {0, 0}, {0, 1}, 40, Engine::TextAnchor::MiddleCenter);
            auto* rr = Rect(&cell->RankField->GetGameObject());
            rr->SetOffsetMin({10, 0});
            rr->SetOffsetMax({110, 0});
            x = 120;
        }
    }
    // The avatar is 24 less than the row, 12 free above and below. In a 120 high row with a rank,
    // it is 96 wide, its centre is at 120 + 48 = 168 and it covers 120 to 216.
    auto* avatar = ProfilePictureAvatar::Create(go, "Avatar", height - 24);
    auto* ar = Rect(&avatar->GetGameObject());
    ar->SetAnchors({0, 0.5f}, {0, 0.5f});
    ar->SetAnchoredPosition({x + (height - 24) / 2, 0});
    avatar->SetAvatarColor(Color::FromRgba32(240, 180, 60));
    cell->Avatar = avatar;
    cell->NameField = Label(go, "Name", {0, 0}, {1, 1}, 38);
    // Starts 24 to the right of the avatar, since x + height is the avatar's right edge plus that
    // 24: 240 with a rank in a 120 high row, 140 without.
    Rect(&cell->NameField->GetGameObject())->SetOffsetMin({x + height, 0});
    Rect(&cell->NameField->GetGameObject())->SetOffsetMax({-260, 0});
    cell->ValueField = Label(go, "Value", {1, 0}, {1, 1}, 38, Engine::TextAnchor::MiddleRight);
    // The value takes the strip from 250 to 24 units off the right edge, and the name stops at
    // 260, which leaves 10 between them. Builders that move one of the two have to move the other
    // to match.
    Rect(&cell->ValueField->GetGameObject())->SetOffsetMin({-250, 0});
    Rect(&cell->ValueField->GetGameObject())->SetOffsetMax({-24, 0});
    return cell;
}

// The smallest size a row's text shrinks to.
constexpr float ROW_TEXT_MIN_SIZE = 12;

// The rank, the name and the value each stay on one line inside their own
// rectangle, shrinking from the size the row gave them: a huge amount does
// not run left over the name, nor a long name right over the amount. Called
// once a row's font sizes are final (the fit shrinks from the size it finds).
template <typename TCell>
void KeepOnOneLine(TCell* cell, bool name = true) {
    // A row built without a rank leaves RankField null, so it is tested; the value is tested as
    // well because a cell may have had it removed.
    if constexpr (std::is_base_of_v<RankedDataCell, TCell>)
        if (cell->RankField) cell->RankField->FitOnOneLine(ROW_TEXT_MIN_SIZE);
    if (name && cell->NameField) cell->NameField->FitOnOneLine(ROW_TEXT_MIN_SIZE);
    if (cell->ValueField) cell->ValueField->FitOnOneLine(ROW_TEXT_MIN_SIZE);
}

// The row is 120 high, ROW_HEIGHT less 10, and List sets the same 10 as its spacing, so one row
// and its gap together take ROW_HEIGHT.
GameObject* BuildRankedCell(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(LeaderboardTemplates::RANKED_CELL, parent);
    KeepOnOneLine(PlayerRow<RankedDataCell>(go, LeaderboardTemplates::ROW_HEIGHT - 10, true));
    return go;
}

// Makes room for a wider rank and a prize box in the common row. The rank now runs from 10 to 200,
// the avatar from 222 to 318 and the name from 340 up to 420 off the right edge. The prize, 150
// wide around -340, covers -415 to -265 and so fits between the name and the value, which begins
// at -250.
GameObject* BuildTournamentCell(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(LeaderboardTemplates::TOURNAMENT_CELL, parent);
    auto* cell = PlayerRow<TournamentRankedDataCell>(go, LeaderboardTemplates::ROW_HEIGHT - 10, true);
    Rect(&cell->RankField->GetGameObject())->SetOffsetMax({200, 0});
    Rect(&cell->Avatar->GetGameObject())->SetAnchoredPosition({270, 0});
    Rect(&cell->NameField->GetGameObject())->SetOffsetMin({340, 0});
    Rect(&cell->NameField->GetGameObject())->SetOffsetMax({-420, 0});
    // Has to come before KeepOnOneLine, which shrinks from the size it finds; set afterwards, it
    // would undo the fit.
    cell->RankField->SetFontSize(30);
    KeepOnOneLine(cell);
    auto* prize = ButtonParts::Box(go, "Prize", {150, 80});
    auto* pr = Rect(prize);
    pr->SetAnchors({1, 0.5f}, {1, 0.5f});
    pr->SetAnchoredPosition({-340, 0});
    prize->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(70, 60, 130));
    cell->prizeText = Label(prize, "PrizeText", {0, 0}, {1, 1}, 32, Engine::TextAnchor::MiddleCenter);
    // The prize text is a child of this box, so showing or hiding the box does the same to the
    // text.
    cell->prizeDisplayObjects.push_back(Engine::Ref<GameObject>(prize));
    return go;
}

// Adds the right-hand end shared by the two feed rows: the game icon on its gradient square, then
// the watch button. Measured from the right edge, the square covers 245 to 155 and the button 140
// to 20, so the row's own texts have to end before 245.
template <typename TCell>
void FeedParts(GameObject* go, TCell* cell) {
    auto* backing = ButtonParts::Box(go, "GameBacking", {90, 90});
    auto* br = Rect(backing);
    br->SetAnchors({1, 0.5f}, {1, 0.5f});
    br->SetAnchoredPosition({-200, 0});
    backing->AddComponent<Engine::Image>()->SetRaycastTarget(false);
    cell->GameIconBacking = backing->AddComponent<Engine::UIGradient>();
    cell->GameIconBacking->SetAngle(90);
    auto* icon = ButtonParts::Box(backing, "GameIcon", {70, 70});
    cell->GameIcon = icon->AddComponent<Engine::Image>();
    cell->GameIcon->SetRaycastTarget(false);
    auto* watch = ImageLabelButton::Create(go, "Watch", {120, 70});
    auto* wr = Rect(&watch->GetGameObject());
    wr->SetAnchors({1, 0.5f}, {1, 0.5f});
    wr->SetAnchoredPosition({-80, 0});
    watch->DefaultColors = {{8, 207, 180, 255}, {18, 0, 55, 255}};
    // Picks the second colour for the label, dark on the teal button. Set it, like DefaultColors,
    // before SetColors applies the list.
    watch->ColorIndex = 1;
    watch->SetColors(watch->DefaultColors);
    watch->SetLabel("WATCH");
    if (watch->TextField) watch->TextField->SetFontSize(26);
    cell->WatchGameButton = watch;
}

GameObject* BuildWinningsFeedCell(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(LeaderboardTemplates::WINNINGS_FEED_CELL, parent);
    auto* cell = PlayerRow<Views::WinningsFeedDataCell>(go, LeaderboardTemplates::ROW_HEIGHT - 10, false);
    cell->NameField->SetFontSize(30);
    cell->NameField->SetWrapping(true);
    // The value moves left to make way for FeedParts: it now lies between 470 and 260 off the
    // right edge, 15 clear of the icon square. The name ends at 480, which leaves it 1000 - 140 -
    // 480 = 380 units in a 1000 wide row.
    Rect(&cell->NameField->GetGameObject())->SetOffsetMax({-480, 0});
    Rect(&cell->ValueField->GetGameObject())->SetOffsetMin({-470, 0});
    Rect(&cell->ValueField->GetGameObject())->SetOffsetMax({-260, 0});
    KeepOnOneLine(cell, false);  // the feed's line of text wraps in its place
    FeedParts(go, cell);
    return go;
}

GameObject* BuildAdhocFeedCell(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(LeaderboardTemplates::ADHOC_FEED_CELL, parent);
    auto* cell = PlayerRow<AdhocEventFeedDataCell>(go, LeaderboardTemplates::ROW_HEIGHT - 10, false);
    cell->NameField->SetFontSize(28);
    cell->NameField->SetWrapping(true);
    // Two avatars stand before the text: the player's covers 20 to 116 and the opponent's, 90 wide
    // around 180, covers 135 to 225. The text begins 15 after that.
    Rect(&cell->NameField->GetGameObject())->SetOffsetMin({240, 0});
    Rect(&cell->NameField->GetGameObject())->SetOffsetMax({-260, 0});
    // PlayerRow makes a value for any cell type, but here its strip is where FeedParts puts the
    // icon and button. The object is destroyed through the reference first, and then the reference
    // is cleared so that the cell does not point at a destroyed text.
    Engine::GameObject::Destroy(&cell->ValueField->GetGameObject());
    cell->ValueField.Reset();
    auto* opponent = ProfilePictureAvatar::Create(go, "Opponent", 90);
    auto* orr = Rect(&opponent->GetGameObject());
    orr->SetAnchors({0, 0.5f}, {0, 0.5f});
    orr->SetAnchoredPosition({180, 0});
    opponent->SetAvatarColor(Color::FromRgba32(200, 80, 90));
    cell->opponentAvatar = opponent;
    FeedParts(go, cell);
    return go;
}

// A scrolling list of one row template filling `area`.
Views::VirtualScroll* List(GameObject* area, const char* rowKey) {
    // Clips the rows to the area, as the content can be taller than it.
    area->AddComponent<Engine::RectMask>();
    auto* content = GameObject::Create<RectTransform>("Content", area);
    auto* cr = Rect(content);
    // The content hangs from the top edge with its pivot there and starts with no height, so added
    // height extends it downwards and the first row stays at the top.
    cr->SetAnchors({0, 1}, {1, 1});
    cr->SetPivot({0.5f, 1});
    cr->SetSizeDelta({0, 0});
    auto* scroll = area->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(cr);
    scroll->SetViewport(Rect(area));
    scroll->SetHorizontal(false);
    scroll->SetMovementType(Engine::MovementType::Clamped);
    auto* keeper = area->AddComponent<RowTemplateKeeper>();
    keeper->asset = Services::TemplateAsset::Load(rowKey);
    auto* list = area->AddComponent<Views::VirtualScroll>();
    list->ScrollRect = scroll;
    list->Spacing = 10;
    // If the asset did not load, the list is still returned, but with no item template.
    if (keeper->asset) list->ItemTemplate = keeper->asset->Component<Views::VirtualItem>();
    return list;
}

// Fills an object the caller has already created and placed, so the same panel serves as a
// template of its own and as a part of the leaderboard screen. The background image is added first
// because the button at the end fetches it as its target.
SpecialEventPanel* BuildPanelInto(GameObject* go, int rows) {
    const Color32 gold{255, 196, 40, 255};
    go->AddComponent<Engine::Image>()->SetColor(gold.ToColor());
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    // The panel and all its children start fully transparent; the group is handed to the panel so
    // that it can raise the alpha.
    group->SetAlpha(0);
    auto* panel = go->AddComponent<SpecialEventPanel>();
    panel->canvasGroup = group;
    const Color ink = Color::FromRgba32(18, 0, 55);
    panel->displayName =
        Label(go, "Name", {0.04f, 0.72f}, {0.5f, 0.96f}, 52, Engine::TextAnchor::MiddleLeft, ink);
    panel->titleText =
        Label(go, "Title", {0.5f, 0.72f}, {0.96f, 0.96f}, 44, Engine::TextAnchor::MiddleRight, ink);
    panel->timerTitle =
        Label(go, "TimerTitle", {0.04f, 0.52f}, {0.5f, 0.72f}, 32, Engine::TextAnchor::MiddleLeft, ink);
    auto* timerText =
        Label(go, "Timer", {0.5f, 0.52f}, {0.96f, 0.72f}, 36, Engine::TextAnchor::MiddleRight, ink);
    auto* timer = go->AddComponent<CountdownTimer>();
    timer->textField = timerText;
    // Looked up once, while the panel is being built, and then kept by the timer.
    timer->timeService = Services::ServiceLocator::Get<Services::ITimeService>();
    panel->countdownTimer = timer;
    panel->playerCountText =
        Label(go, "Players", {0.04f, 0.40f}, {0.96f, 0.52f}, 28, Engine::TextAnchor::MiddleLeft, ink);
    for (int i = 0; i < rows; ++i) {
        auto* row = GameObject::Create<RectTransform>("TopUser" + std::to_string(i), go);
        auto* rr = Rect(row);
        // The rows share the band from 0.02 to 0.40 of the panel's height, right below the player
        // count. With three rows h is about 0.127: row 0 gets 0.273 to 0.40 and row 2 gets 0.02 to
        // 0.147. Anchors count from the bottom, so the index is reversed to put the first row on
        // top.
        const float h = 0.38f / static_cast<float>(rows);
        rr->SetAnchors({0.03f, 0.02f + h * static_cast<float>(rows - 1 - i)},
                       {0.97f, 0.02f + h * static_cast<float>(rows - i)});
        rr->SetOffsetMin({0, 2});
        rr->SetOffsetMax({0, -2});
        auto* cell = PlayerRow<RankedDataCell>(row, 60, true);
        // PlayerRow has just set 1000 by 60, which on these stretched anchors would be added to
        // the row's band. Zero makes the row exactly as large as the band.
        rr->SetSizeDelta({0, 0});
        // These rows show no picture, so the name moves left into its place, from 180 to 120, just
        // after the rank's end at 110.
        cell->Avatar->GetGameObject().SetActive(false);
        Rect(&cell->NameField->GetGameObject())->SetOffsetMin({120, 0});
        cell->NameField->SetFontSize(30);
        cell->RankField->SetFontSize(30);
        cell->ValueField->SetFontSize(30);
        KeepOnOneLine(cell);  // a leader's large winnings stay clear of the name
        panel->topUserSlots.push_back(Engine::Ref<RankedDataCell>(cell));
    }
    auto* hit = go->AddComponent<GraphicButton>();
    hit->Target = go->GetComponent<Engine::Image>();
    // The tap target is the panel's own background: it keeps the panel's colour.
    hit->DefaultColors = {gold};
    hit->SetColors(hit->DefaultColors);
    panel->hitArea = hit;
    return panel;
}

// The stand-alone panel has a fixed size, while the one inside the screen takes its size from
// anchors.
GameObject* BuildPanel(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(LeaderboardTemplates::SPECIAL_EVENT_PANEL, parent);
    Rect(go)->SetSizeDelta({1000, 460});
    BuildPanelInto(go, 3);
    return go;
}

GameObject* BuildTournamentBoard(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(LeaderboardTemplates::TOURNAMENT_BOARD, parent);
    Rect(go)->Stretch();
    auto* view = go->AddComponent<AdhocLeaderboardRankedView>();
    view->TopGradient = Gradient(go, "TopGradient", {0, 0.5f}, {1, 1});
    view->BottomGradient = Gradient(go, "BottomGradient", {0, 0}, {1, 0.5f});
    auto* listArea = GameObject::Create<RectTransform>("List", go);
    auto* lar = Rect(listArea);
    lar->SetAnchors({0, 0}, {1, 1});
    lar->SetOffsetMin({40, 40});
    lar->SetOffsetMax({-40, -40});
    view->ScrollList = List(listArea, LeaderboardTemplates::TOURNAMENT_CELL);
    // Created after the gradients and the list so that it is drawn over them. It is left active,
    // so a new board shows the loading text until the view hides it.
    auto* loading = GameObject::Create<RectTransform>("Loading", go);
    Rect(loading)->Stretch();
    loading->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(0, 0, 0, 140));
    Label(loading, "Text", {0, 0.45f}, {1, 0.55f}, 48, Engine::TextAnchor::MiddleCenter)
        ->SetText("Loading...");
    view->loading = loading;
    return go;
}

// Tabs are 250 wide and 265 apart, a gap of 15. Tab 0 is centred at 140 and covers 15 to 265; tab
// 1 is centred at 405 and covers 280 to 530.
LabelButton* MakeTab(GameObject& parent, std::size_t index) {
    auto* b = LabelButton::Create(&parent, "Tab", {250, 70});
    auto* r = Rect(&b->GetGameObject());
    r->SetAnchors({0, 0.5f}, {0, 0.5f});
    r->SetAnchoredPosition({140.0f + 265.0f * static_cast<float>(index), 0});
    if (b->Target) b->Target->SetFontSize(32);
    return b;
}

// Works from the back to the front, since later children are drawn over earlier ones: title and
// selector, the two views, then the push offer. The containers, views and offer that depend on the
// chosen board are left inactive, with references on the screen to switch them on.
GameObject* BuildScreen(GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(LeaderboardTemplates::LEADERBOARD_SCREEN, parent);
    Rect(root)->Stretch();
    root->AddComponent<Engine::Image>()->SetColor(PAGE);
    auto* screen = root->AddComponent<LeaderboardScreen>();
    screen->TransitionEffect = Views::ViewTransition::Fade;
    screen->TransitionDuration = 0.2f;
    screen->ShowBottomBar = true;
    screen->ShowTopBar = true;
    screen->activityColors = {{90, 30, 120, 255}, {40, 20, 80, 255}, {70, 40, 140, 255}};
    screen->winningsColors = {{60, 20, 140, 255}, {30, 16, 70, 255}, {90, 50, 170, 255}};
    screen->balanceColors = {{10, 110, 80, 255}, {12, 40, 50, 255}, {20, 120, 90, 255}};
    screen->mostCashoutColors = {{130, 20, 100, 255}, {50, 16, 50, 255}, {150, 40, 120, 255}};
    screen->donorColors = {{120, 40, 90, 255}, {50, 20, 50, 255}, {140, 60, 110, 255}};
    screen->surgeColors = {{200, 140, 20, 255}, {60, 30, 20, 255}, {180, 120, 30, 255}};
    screen->loyaltyPointsColors = {{20, 120, 150, 255}, {16, 40, 60, 255}, {30, 130, 160, 255}};

    auto* title = TopBox(root, "Title", 150, 90);
    Label(title, "Text", {0, 0}, {1, 1}, 60, Engine::TextAnchor::MiddleCenter)->SetText("LEADERBOARDS");

    // The selector is 200 high and so ends at 450, 10 above the two views, which start 460 below
    // the top. Change one of these numbers and the others have to follow.
    screen->typeSelector = LeaderboardTemplates::BuildSelector(root, 250);

    // The ranked view.
    auto* rankedObject = GameObject::Create<RectTransform>("RankedView", root);
    auto* rvr = Rect(rankedObject);
    rvr->SetAnchors({0, 0}, {1, 1});
    rvr->SetOffsetMin({0, 200});
    rvr->SetOffsetMax({0, -460});
    auto* ranked = rankedObject->AddComponent<LeaderboardScreenRankedView>();
    ranked->TopGradient = Gradient(rankedObject, "TopGradient", {0, 0.5f}, {1, 1});
    ranked->BottomGradient = Gradient(rankedObject, "BottomGradient", {0, 0}, {1, 0.5f});
    // The board's parts stand in one column above the player's own row: the
    // mode strip, the heroes (the surge panel or the gems' text), the podium
    // and the list. A part that is hidden takes no room, so the podium moves
    // down under the surge panel instead of covering it.
    auto* column = GameObject::Create<RectTransform>("Column", rankedObject);
    Rect(column)->SetAnchors({0, 0}, {1, 1});
    // Leaves the lowest 150 units to the player's own row, which covers 10 to 140.
    Rect(column)->SetOffsetMin({0, 150});
    Rect(column)->SetOffsetMax({0, 0});
    auto* stack = column->AddComponent<Engine::VerticalLayoutGroup>();
    stack->SetPadding({40, 40, 0, 0});
    stack->SetSpacing(10);
    // The group sets the size and place of its children from their layout elements, so the top and
    // height given to TopBox inside the column are just starting values.
    stack->SetChildControlWidth(true);
    stack->SetChildControlHeight(true);
    stack->SetChildForceExpandWidth(true);
    // Spare height is not shared out among the fixed parts; it goes to the child with a flexible
    // height, the list.
    stack->SetChildForceExpandHeight(false);
    auto height = [](GameObject* go, float preferred, float flexible = 0) {
        auto* element = go->AddComponent<Engine::LayoutElement>();
        // A fixed part has its preferred height as its minimum too, so a short screen does not
        // squash it. A flexible part may shrink to nothing. The same object is returned so that
        // the call can wrap TopBox.
        element->SetMinHeight(flexible > 0 ? 0 : preferred);
        element->SetPreferredHeight(preferred);
        element->SetFlexibleHeight(flexible);
        return go;
    };
    auto strip = [&](const char* name, const char* text) {
        auto* go = height(TopBox(column, name, 0, 60), 60);
        Label(go, "Text", {0, 0}, {1, 1}, 30, Engine::TextAnchor::MiddleCenter,
              Color::FromRgba32(255, 255, 255, 170))
            ->SetText(text);
        go->SetActive(false);
        return go;
    };
    screen->winningsContainer = strip("WinningsContainer", "Money won at the tables");
    screen->balanceContainer = strip("BalanceContainer", "Token balances");
    screen->mostCashoutContainer = strip("CashoutContainer", "Cashed out");
    screen->donorContainer = strip("DonorContainer", "Donated to charity");
    auto* heroes = height(TopBox(column, "Heroes", 0, 470), 470);
    ranked->heroesContainer = heroes;
    // The heroes block and the two containers inside it are each switched off. To show the surge
    // panel or the gems' text, both the block and the right container have to be activated.
    heroes->SetActive(false);
    ranked->heroTitle = Label(heroes, "HeroTitle", {0, 0.8f}, {1, 1}, 40);
    ranked->heroBody = Label(heroes, "HeroBody", {0, 0.6f}, {1, 0.8f}, 30);
    auto* surge = GameObject::Create<RectTransform>("SurgeContainer", heroes);
    Rect(surge)->Stretch();
    surge->SetActive(false);
    auto* panelObject = GameObject::Create<RectTransform>("SurgePanel", surge);
    auto* por = Rect(panelObject);
    // The block is 470 high, so the panel gets the upper 88 percent, about 414 units. The previous
    // winnings' line uses the lowest 11 percent, about 52, with a thin gap between.
    por->SetAnchors({0, 0.12f}, {1, 1});
    por->SetOffsetMin({0, 0});
    por->SetOffsetMax({0, 0});
    auto* panel = BuildPanelInto(panelObject, 3);
    ranked->specialEventPanel = panel;
    // The same text object as the panel's countdown, not a second one: a change of size or wording
    // made by the view shows in the panel. Its size here, 36, matches the view's
    // timerTextSizeDefault.
    ranked->timerText = panel->countdownTimer->textField;
    ranked->previousTitleText = Label(surge, "PreviousTitle", {0, 0}, {0.6f, 0.11f}, 30);
    ranked->previousAmountText =
        Label(surge, "PreviousAmount", {0.6f, 0}, {1, 0.11f}, 30, Engine::TextAnchor::MiddleRight);
    ranked->previousTitleText->GetGameObject().SetActive(false);
    ranked->previousAmountText->GetGameObject().SetActive(false);
    auto* loyalty = GameObject::Create<RectTransform>("LoyaltyContainer", heroes);
    Rect(loyalty)->Stretch();
    loyalty->SetActive(false);
    ranked->loyaltyPointsDescriptionText = Label(loyalty, "Description", {0, 0}, {1, 1}, 34);
    ranked->loyaltyPointsDescriptionText->SetWrapping(true);
    auto* loyaltyButton = loyalty->AddComponent<GraphicButton>();
    ranked->loyaltyPointsDescription = loyaltyButton;
    screen->surgeContainer = surge;
    screen->loyaltyPointsContainer = loyalty;
    // The podium, the list below it and the player's own row at the bottom.
    auto* podium = height(TopBox(column, "Podium", 0, 3 * 125.0f), 3 * 125.0f);
    for (int i = 0; i < 3; ++i) {
        auto* row = TopBox(podium, "Top" + std::to_string(i + 1), 125.0f * static_cast<float>(i), 115);
        auto* cell = PlayerRow<RankedDataCell>(row, 115, true);
        KeepOnOneLine(cell);
        // The row spans the podium's width (a list row's width would put its texts off screen).
        Rect(row)->SetSizeDelta({0, 115});
        row->GetComponent<Engine::Image>()->SetColor(Color::FromRgba32(70, 56, 120));
        // Kept in order from the top down, so index 0 is the highest row.
        ranked->topUsers.push_back(Engine::Ref<RankedDataCell>(cell));
    }
    // Asks for no height of its own and takes what is left. In a column 1000 high with just the
    // podium and the list showing, it gets 1000 - 375 - 10 = 615; with the heroes block as well,
    // 1000 - 470 - 375 - 20 = 135.
    auto* listArea = height(TopBox(column, "List", 0, 0), 0, 1);
    ranked->ScrollList = List(listArea, LeaderboardTemplates::RANKED_CELL);
    auto* own = GameObject::Create<RectTransform>("OwnRow", rankedObject);
    auto* orr = Rect(own);
    orr->SetAnchors({0, 0}, {1, 0});
    orr->SetPivot({0.5f, 0});
    orr->SetOffsetMin({20, 10});
    orr->SetOffsetMax({-20, 140});
    auto* ownCell = PlayerRow<RankedDataCell>(own, 130, true);
    KeepOnOneLine(ownCell);
    // Restores the size that the offsets above gave, 20 in from each side and 130 high, after
    // PlayerRow replaced it with 1000 by 130.
    orr->SetSizeDelta({-40, 130});
    own->AddComponent<Engine::UIGradient>()->SetAngle(90);
    ranked->currentUserCell = ownCell;
    screen->rankedViewController = ranked;

    // The winnings feed view.
    auto* feedObject = GameObject::Create<RectTransform>("FeedView", root);
    auto* fvr = Rect(feedObject);
    fvr->SetAnchors({0, 0}, {1, 1});
    fvr->SetOffsetMin({0, 200});
    // The same rectangle as the ranked view, so that one can take the other's place.
    fvr->SetOffsetMax({0, -460});
    auto* feed = feedObject->AddComponent<LeaderboardWinningsFeedView>();
    feed->topGradient = Gradient(feedObject, "TopGradient", {0, 0.5f}, {1, 1});
    feed->bottomGradient = Gradient(feedObject, "BottomGradient", {0, 0}, {1, 0.5f});
    auto* feedList = GameObject::Create<RectTransform>("List", feedObject);
    auto* flr = Rect(feedList);
    flr->SetAnchors({0, 0}, {1, 1});
    flr->SetOffsetMin({40, 20});
    flr->SetOffsetMax({-40, -20});
    feed->scrollList = List(feedList, LeaderboardTemplates::WINNINGS_FEED_CELL);
    screen->feedViewController = feed;
    rankedObject->SetActive(false);
    feedObject->SetActive(false);

    // The surge push offer.
    auto* push = GameObject::Create<RectTransform>("PushNote", root);
    auto* pr = Rect(push);
    pr->SetAnchors({0.05f, 0.35f}, {0.95f, 0.6f});
    pr->SetOffsetMin({0, 0});
    pr->SetOffsetMax({0, 0});
    push->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(36, 30, 70, 245));
    screen->pushNoteText =
        Label(push, "Text", {0.05f, 0.45f}, {0.95f, 0.95f}, 40, Engine::TextAnchor::MiddleCenter);
    screen->pushNoteText->SetWrapping(true);
    auto* yes = GradientButton::Create(push, "Yes");
    Rect(&yes->GetGameObject())->SetAnchors({0.55f, 0.1f}, {0.95f, 0.4f});
    Rect(&yes->GetGameObject())->SetOffsetMin({0, 0});
    Rect(&yes->GetGameObject())->SetOffsetMax({0, 0});
    yes->SetLabel("YES");
    screen->pushNoteYesButton = yes;
    auto* no = ImageLabelButton::Create(push, "No", {300, 100});
    Rect(&no->GetGameObject())->SetAnchors({0.05f, 0.1f}, {0.45f, 0.4f});
    // Zero offsets make the button fill its anchors, so the 300 by 100 it was created with no
    // longer counts.
    Rect(&no->GetGameObject())->SetOffsetMin({0, 0});
    Rect(&no->GetGameObject())->SetOffsetMax({0, 0});
    // Entry 0 paints the button, entry 1 its label (one colour for both hid the label).
    no->DefaultColors = {{60, 54, 110, 255}, {255, 255, 255, 255}};
    no->ColorIndex = 1;
    no->SetColors(no->DefaultColors);
    if (no->TextField) no->TextField->SetFontSize(40);
    no->SetLabel("NOT NOW");
    screen->pushNoteNoButton = no;
    screen->pushNoteWidget = push;
    push->SetActive(false);
    return root;
}

}  // namespace

// Stacks two strips in a box 200 high: the pills from 0 to 96 and the tabs from 110 to 190. The
// result is a selector with both controllers attached but without any pills or tabs yet; the
// controllers make those through the templates set here.
LeaderboardTypeSelector* LeaderboardTemplates::BuildSelector(GameObject* parent, float top) {
    auto* selectorObject = TopBox(parent, "Selector", top, 200);
    auto* selector = selectorObject->AddComponent<LeaderboardTypeSelector>();
    auto* pillArea = TopBox(selectorObject, "Pills", 0, 96, 20);
    pillArea->AddComponent<Engine::RectMask>();
    auto* pillContent = GameObject::Create<RectTransform>("Content", pillArea);
    auto* pcr = Rect(pillContent);
    pcr->SetAnchors({0, 0}, {0, 1});
    pcr->SetPivot({0, 0.5f});
    // Room for seven pills. They are 220 wide and 230 apart, so the seventh is centred at 120 + 6
    // * 230 = 1500 and ends at 1610, within the 1630. Raise the 7 when adding more pill types, or
    // the last would reach past the content that can be scrolled.
    pcr->SetSizeDelta({7 * 230 + 20, 0});
    auto* pillScroll = pillArea->AddComponent<Engine::ScrollRect>();
    pillScroll->SetContent(pcr);
    pillScroll->SetViewport(Rect(pillArea));
    pillScroll->SetHorizontal(true);
    pillScroll->SetVertical(false);
    pillScroll->SetMovementType(Engine::MovementType::Clamped);
    auto* pills = pillArea->AddComponent<PillController<LeaderboardTypeSelector::PillType>>();
    pills->Container = pcr;
    pills->ScrollRect = pillScroll;
    pills->OtherBackgroundColor = {255, 255, 255, 40};
    Engine::Ref<PillController<LeaderboardTypeSelector::PillType>> pillRef(pills);
    pills->Template = [pillRef](GameObject& container) {
        // The number of entries in Data at the time of the call decides the place, so a pill has
        // to be made before its own entry is added. With two entries present the new pill is
        // centred at 120 + 2 * 230 = 580.
        const std::size_t i = pillRef ? pillRef->Data.size() : 0;
        auto* b = ImageLabelButton::Create(&container, "Pill", {220, 80});
        b->ColorIndex = 1;
        b->DisabledColorsOnNoninteractive = false;
        auto* r = Rect(&b->GetGameObject());
        r->SetAnchors({0, 0.5f}, {0, 0.5f});
        r->SetAnchoredPosition({120.0f + 230.0f * static_cast<float>(i), 0});
        if (b->TextField) b->TextField->SetFontSize(30);
        return b;
    };
    auto* tabRow = TopBox(selectorObject, "TabRow", 110, 80, 20);
    auto* lineObject = ButtonParts::Box(tabRow, "Line", {10, 6});
    // A pivot of 7 lies seven line heights, or 42 units, above the line's lower edge. Put at the
    // centre of a tab 70 high, the line is drawn from 36 to 42 below it, just under the tab's
    // lower edge at 35. Changing the line's height or the tab's means working this out again.
    Rect(lineObject)->SetPivot({0.5f, 7});
    lineObject->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(255, 200, 0));
    lineObject->SetActive(false);
    auto* tabContainer = GameObject::Create<RectTransform>("Tabs", tabRow);
    Rect(tabContainer)->Stretch();
    auto* tabs = tabRow->AddComponent<TabController<LeaderboardType>>();
    tabs->Container = Rect(tabContainer);
    tabs->selectionLine = Rect(lineObject);
    Engine::Ref<TabController<LeaderboardType>> tabRef(tabs);
    // Counts the same way as the pill template: the tab's place follows from the entries already
    // in Data.
    tabs->Template = [tabRef](GameObject& container) {
        return MakeTab(container, tabRef ? tabRef->Data.size() : 0);
    };
    selector->pillController = pills;
    selector->tabController = tabs;
    return selector;
}

// Ties the keys to the builders. The row keys are also the ones List loads while a screen or board
// is being built, so call this before creating either.
void LeaderboardTemplates::Register() {
    Engine::Templates::Register(RANKED_CELL, &BuildRankedCell);
    Engine::Templates::Register(TOURNAMENT_CELL, &BuildTournamentCell);
    Engine::Templates::Register(WINNINGS_FEED_CELL, &BuildWinningsFeedCell);
    Engine::Templates::Register(ADHOC_FEED_CELL, &BuildAdhocFeedCell);
    Engine::Templates::Register(SPECIAL_EVENT_PANEL, &BuildPanel);
    Engine::Templates::Register(LEADERBOARD_SCREEN, &BuildScreen);
    Engine::Templates::Register(TOURNAMENT_BOARD, &BuildTournamentBoard);
}

}  // namespace Quorvel::Common::Components
