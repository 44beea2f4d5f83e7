/*
 * Builds the goal widgets' object trees in code and registers each builder under its key, so
 * asking for a template runs the builder under a parent and gives back the root object. The
 * builders share small helpers: Sized gives an object its layout size, Bar and StateLook make
 * parts of a card, ContainerFrame and Column make the columns. A builder stores pointers to the
 * parts it made in the component on the root, which is how that component reaches them later.
 * Positions are offsets from the parent's centre, except where a layout group places the children.
 */
#include "src/Shell/Goals/GoalTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Icons/AppIcons.h"
#include "src/Shared/Components/Items/GameUnlockProgressIndicator.h"
#include "src/Shell/Goals/ArcadeScreen.h"
#include "src/Shell/Goals/AwardTokensScreen.h"
#include "src/Shell/Goals/DailyPrizeScreen.h"
#include "src/Shell/Goals/GameCard.h"
#include "src/Shell/Goals/GoalCardFull.h"
#include "src/Shell/Goals/GoalCardSeason.h"
#include "src/Shell/Goals/GoalCategoryContainer.h"
#include "src/Shell/Goals/GoalsLayout.h"
#include "src/Shell/Goals/RewardScreen.h"
#include "src/Shell/Goals/SeasonBoxProgressAnimator.h"
#include "src/Shell/Goals/SeasonGoalCategoryContainer.h"

namespace Quorvel::Shell::Goals {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using namespace Layout;

namespace {

const Color TEXT = Color::FromRgba32(240, 242, 250);
const Color DIM = Color::FromRgba32(170, 176, 200);

// A width or height of 0 or less leaves that axis unset, so the layout decides it; the container's
// title passes width 0 and height 60 because its column stretches it sideways.
void Sized(GameObject* go, float width, float height) {
    auto* element = go->AddComponent<Engine::LayoutElement>();
    if (width > 0) element->SetPreferredWidth(width);
    if (height > 0) element->SetPreferredHeight(height);
}

// Makes a faint track with a stretched fill over it and hands back both: the fill as the result,
// the track's object through barOut, which must not be null. The fill is drawn by amount and not
// resized, so 0.5 on a 500-unit track covers 250 units.
Engine::Image* Bar(GameObject* parent, Engine::Vector2 position, Engine::Vector2 size, GameObject** barOut) {
    auto* bar = Panel(parent, "ProgressBar", position, size, Color::FromRgba32(255, 255, 255, 40));
    auto* fill = Fill(&bar->GetGameObject(), "Fill")->GetGameObject().AddComponent<Engine::Image>();
    fill->SetColor(Color::FromRgba32(78, 229, 213));
    fill->SetType(Engine::ImageType::Filled);
    fill->SetFillMethod(Engine::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    fill->SetRaycastTarget(false);
    *barOut = &bar->GetGameObject();
    return fill;
}

// A state look: a label over the card (and a tint for the dimmed ones).
GameObject* StateLook(GameObject* parent, const char* name, const char* caption, Color tint, Color textColor,
                      Engine::Vector2 labelPosition, float fontSize) {
    auto* root = Fill(parent, name);
    if (tint.a > 0) root->GetGameObject().AddComponent<Engine::Image>()->SetColor(tint);
    // The look covers the whole content, so its tint must not take the tap meant for the card's
    // button below it.
    if (auto* image = root->GetGameObject().GetComponent<Engine::Image>()) image->SetRaycastTarget(false);
    // An empty caption makes no child. GOAL_CARD_FULL relies on the other case, where the caption
    // is the look's child 0.
    if (caption[0]) Label(&root->GetGameObject(), "Caption", labelPosition, {400, 50}, fontSize, textColor)->SetText(caption);
    return &root->GetGameObject();
}

// Builds the tree for both wide card types; TCard must have the fields set below. The root keeps
// the size, the tap area and the button, while the visible parts sit in a content child, so
// animating the content leaves the tap area and the layout slot as they are.
template <typename TCard>
TCard* BuildWideCard(GameObject* parent, const char* key) {
    const float w = GoalTemplates::CARD_WIDTH, h = GoalTemplates::CARD_HEIGHT;
    auto* root = Child(parent, key, {0, 0}, {w, h});
    Sized(&root->GetGameObject(), w, h);
    auto* hit = root->GetGameObject().AddComponent<Engine::Image>();
    hit->SetColor(Color::FromRgba32(0, 0, 0, 0));
    auto* button = root->GetGameObject().AddComponent<Engine::Button>();
    auto* card = root->GetGameObject().AddComponent<TCard>();
    card->panelButton = button;

    auto* content = Fill(&root->GetGameObject(), "Content", 6);
    card->animationContent = content;
    auto* go = &content->GetGameObject();
    go->AddComponent<Engine::Image>()->SetRaycastTarget(false);
    card->backgroundGradient = go->AddComponent<Engine::UIGradient>();
    card->backgroundGradient->SetColors(Color::FromRgba32(58, 64, 110), Color::FromRgba32(36, 40, 74));
    card->backgroundGradient->SetAngle(90);

    // With w = 980 the icon is centred at -490 + 90 = -400 and ends at -345, just before the
    // description and the bar, which both start at -340 (-40 - 300 and -90 - 250).
    card->goalIcon = Panel(go, "Icon", {-w / 2 + 90, 0}, {110, 110}, Color::FromRgba32(255, 255, 255));
    // A goal whose icon key names no picture keeps this one.
    card->goalIcon->SetSprite(Common::Components::AppIcons::Picture(Common::Components::AppIcons::GOAL));
    card->goalIcon->SetPreserveAspect(true);
    card->AnimationTarget = &card->goalIcon->GetGameObject().GetTransform();
    card->description = Label(go, "Description", {-40, 38}, {600, 56}, 36, TEXT);
    card->description->SetAlignment(Engine::TextAnchor::MiddleLeft);
    card->progressFill = Bar(go, {-90, -30}, {500, 26}, &card->progressBar);
    card->progressBackground = card->progressBar->template GetComponent<Engine::Image>();
    card->targetValueText = Label(go, "Target", {200, -30}, {90, 40}, 30, DIM);
    card->rewardIcon = Panel(go, "RewardIcon", {w / 2 - 150, 20}, {64, 64}, Color::FromRgba32(255, 255, 255));
    card->rewardText = Label(go, "Reward", {w / 2 - 150, -40}, {200, 44}, 32, TEXT);
    card->rewardText->FitOnOneLine(8);  // the server's amount, one line however many digits

    // The looks are added after the icon, bar and texts so that they lie over them. None is hidden
    // here, so the card has to pick the one for its state.
    card->activeStateObjects.push_back(StateLook(go, "Active", "", Color{0, 0, 0, 0}, TEXT, {0, 0}, 28));
    card->completeStateObjects.push_back(StateLook(go, "Complete", "TAP TO CLAIM", Color::FromRgba32(60, 200, 120, 70),
                                                   Color::FromRgba32(120, 255, 170), {200, 48}, 30));
    card->claimStateObjects.push_back(StateLook(go, "Claimed", "CLAIMED", Color::FromRgba32(0, 0, 0, 110),
                                                Color::FromRgba32(255, 214, 90), {200, 48}, 30));
    card->lockedStateObjects.push_back(
        StateLook(go, "Locked", "LOCKED", Color::FromRgba32(0, 0, 0, 140), DIM, {200, 48}, 30));
    return card;
}

// Uses the same two layers as the wide card, but stacks the parts in a 300 x 300 tile and adds
// notches and a second text line. A change to a part that both kinds have must be made in both
// builders.
GoalCardSeason* BuildSeasonCard(GameObject* parent) {
    const float w = GoalTemplates::SEASON_CARD_WIDTH, h = GoalTemplates::SEASON_CARD_HEIGHT;
    auto* root = Child(parent, GoalTemplates::GOAL_CARD_SEASON, {0, 0}, {w, h});
    Sized(&root->GetGameObject(), w, h);
    auto* hit = root->GetGameObject().AddComponent<Engine::Image>();
    hit->SetColor(Color::FromRgba32(0, 0, 0, 0));
    auto* card = root->GetGameObject().AddComponent<GoalCardSeason>();
    card->panelButton = root->GetGameObject().AddComponent<Engine::Button>();
    auto* content = Fill(&root->GetGameObject(), "Content", 6);
    card->animationContent = content;
    auto* go = &content->GetGameObject();
    go->AddComponent<Engine::Image>()->SetRaycastTarget(false);
    card->backgroundGradient = go->AddComponent<Engine::UIGradient>();
    card->backgroundGradient->SetColors(Color::FromRgba32(96, 60, 150), Color::FromRgba32(50, 34, 90));
    card->backgroundGradient->SetAngle(90);
    card->goalIcon = Panel(go, "Icon", {0, 90}, {80, 80}, Color::FromRgba32(255, 255, 255));
    card->goalIcon->SetSprite(Common::Components::AppIcons::Picture(Common::Components::AppIcons::GOAL));
    card->goalIcon->SetPreserveAspect(true);
    card->AnimationTarget = &card->goalIcon->GetGameObject().GetTransform();
    card->description = Label(go, "Description", {0, 25}, {270, 44}, 26, TEXT);
    card->progressFill = Bar(go, {0, -25}, {250, 20}, &card->progressBar);
    card->progressBackground = card->progressBar->template GetComponent<Engine::Image>();
    auto* notchRow = Child(go, "Notches", {0, -55}, {250, 14});
    for (int i = 0; i < GoalTemplates::MAX_NOTCHES; ++i) {
        const float step = 250.0f / GoalTemplates::MAX_NOTCHES;
        // step is 250 / 24, about 10.42, and i + 0.5 is the middle of slot i: the first notch
        // lands at about -119.8 and the last at 119.8, each about 7.4 wide with a gap of 3. The
        // full MAX_NOTCHES are made whatever the goal needs.
        auto* notch = Panel(&notchRow->GetGameObject(), "Notch", {-125 + step * (i + 0.5f), 0}, {step - 3, 12},
                            Color::FromRgba32(255, 255, 255, 120));
        card->notches.push_back(&notch->GetGameObject());
    }
    card->subText = Label(go, "SubText", {0, -85}, {270, 34}, 24, Color::FromRgba32(255, 214, 90));
    card->rewardIcon = Panel(go, "RewardIcon", {-50, -122}, {40, 40}, Color::FromRgba32(255, 255, 255));
    card->rewardText = Label(go, "Reward", {30, -122}, {160, 40}, 26, TEXT);
    card->rewardText->FitOnOneLine(8);
    card->targetValueText = Label(go, "Target", {110, 90}, {60, 34}, 24, DIM);
    card->activeStateObjects.push_back(StateLook(go, "Active", "", Color{0, 0, 0, 0}, TEXT, {0, 0}, 24));
    card->completeStateObjects.push_back(StateLook(go, "Complete", "TAP TO CLAIM", Color::FromRgba32(60, 200, 120, 70),
                                                   Color::FromRgba32(120, 255, 170), {0, 130}, 24));
    card->claimStateObjects.push_back(StateLook(go, "Claimed", "CLAIMED", Color::FromRgba32(0, 0, 0, 110),
                                                Color::FromRgba32(255, 214, 90), {0, 130}, 24));
    card->lockedStateObjects.push_back(
        StateLook(go, "Locked", "LOCKED", Color::FromRgba32(0, 0, 0, 140), DIM, {0, 130}, 24));
    return card;
}

// The parts every container has: a column with the title and timer lines.
template <typename TContainer>
TContainer* ContainerFrame(GameObject* parent, const char* key) {
    auto* root = Child(parent, key, {0, 0}, {GoalTemplates::CARD_WIDTH, 200});
    auto* go = &root->GetGameObject();
    // Children are stretched to the container's width and take their own preferred height, with
    // spare height left unshared, so each part has to bring a height.
    auto* column = go->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(10);
    auto* self = go->AddComponent<TContainer>();
    self->root = root;
    // The column places children in the order they are made: title, timer, then what the caller
    // adds. With both lines showing, that next part starts 60 + 10 + 40 + 10 = 120 units down.
    self->text = Label(go, "Title", {0, 0}, {GoalTemplates::CARD_WIDTH, 60}, 44, TEXT);
    self->text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    Sized(&self->text->GetGameObject(), 0, 60);
    self->timerText = Label(go, "Timer", {0, 0}, {GoalTemplates::CARD_WIDTH, 40}, 30, DIM);
    self->timerText->SetAlignment(Engine::TextAnchor::MiddleLeft);
    Sized(&self->timerText->GetGameObject(), 0, 40);
    return self;
}

// Makes an empty column for cards. It sets its children's heights but not their widths, so a card
// keeps its own width and is centred at the top. Three wide cards with spacing 12 need 3 x 170 + 2
// x 12 = 534 units of height.
GameObject* Column(GameObject* parent, const char* name, float spacing) {
    auto* go = &Child(parent, name, {0, 0}, {GoalTemplates::CARD_WIDTH, 0})->GetGameObject();
    auto* column = go->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    column->SetSpacing(spacing);
    return go;
}

GoalCategoryContainer* BuildContainer(GameObject* parent) {
    auto* self = ContainerFrame<GoalCategoryContainer>(parent, GoalTemplates::CATEGORY_CONTAINER);
    self->container = Column(&self->GetGameObject(), "Cards", 12);
    self->childRoot = Column(&self->GetGameObject(), "Children", 0);
    return self;
}

// Starts from the same frame as the plain container, but the cards go into a row that scrolls
// sideways inside a clipped viewport, and a box animator is attached.
SeasonGoalCategoryContainer* BuildSeasonContainer(GameObject* parent) {
    auto* self = ContainerFrame<SeasonGoalCategoryContainer>(parent, GoalTemplates::SEASON_CONTAINER);
    auto* go = &self->GetGameObject();
    auto* viewport = Child(go, "Strip", {0, 0}, {GoalTemplates::CARD_WIDTH, GoalTemplates::SEASON_CARD_HEIGHT});
    Sized(&viewport->GetGameObject(), GoalTemplates::CARD_WIDTH, GoalTemplates::SEASON_CARD_HEIGHT);
    // Alpha 1 of 255 is next to invisible, yet it gives the viewport an image for drags that start
    // between the cards.
    viewport->GetGameObject().AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(0, 0, 0, 1));
    viewport->GetGameObject().AddComponent<Engine::RectMask>();
    auto* content = GameObject::Create<RectTransform>("Cards", &viewport->GetGameObject());
    auto* contentRect = content->GetTransformAs<RectTransform>();
    // Anchors at x = 0 with y from 0 to 1 pin the row to the viewport's left edge at full height;
    // with the pivot at x = 0 it grows to the right as cards are added.
    contentRect->SetAnchors({0, 0}, {0, 1});
    contentRect->SetPivot({0, 0.5f});
    contentRect->SetSizeDelta({0, 0});
    auto* row = content->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetChildControlWidth(true);
    row->SetChildControlHeight(true);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetSpacing(16);
    // Makes the row as wide as its cards: three need 3 x 300 + 2 x 16 = 932 and fit in the 980
    // viewport, four need 1248 and leave 268 to scroll.
    content->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(Engine::FitMode::PreferredSize);
    auto* scroll = viewport->GetGameObject().AddComponent<Engine::ScrollRect>();
    scroll->SetContent(contentRect);
    scroll->SetViewport(viewport);
    scroll->SetVertical(false);
    scroll->SetHorizontal(true);
    self->goalsScrollRect = scroll;
    self->container = content;
    self->childRoot = Column(go, "Children", 0);

    // The box flight: a point that goes to the active card, and the box that
    // flies into it (both outside the layout).
    auto* flight = Child(go, "BoxFlight", {0, 0}, {10, 10});
    // Without this the frame's column would count the flight point as one more row and place it
    // there, against the animation that moves it.
    flight->GetGameObject().AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    auto* box = Panel(&flight->GetGameObject(), "Box", {0, 0}, {70, 70}, Color::FromRgba32(255, 190, 60));
    Panel(&box->GetGameObject(), "Lid", {0, 20}, {80, 22}, Color::FromRgba32(230, 120, 40));
    box->GetGameObject().SetActive(false);
    auto* animator = go->AddComponent<SeasonBoxProgressAnimator>();
    animator->boxAnimationContainer = &flight->GetGameObject().GetTransform();
    animator->boxContainer = &box->GetGameObject();
    animator->goalCategoryContainer = self;
    self->BoxProgressAnimator = animator;
    return self;
}

// Builds the card with both its locked and its unlocked parts. The stats and the lock texts share
// one area, so showing both sets at once would overlap them.
GameCard* BuildGameCard(GameObject* parent) {
    const float w = GoalTemplates::CARD_WIDTH, h = 220;
    auto* root = Child(parent, GoalTemplates::GAME_CARD, {0, 0}, {w, h});
    auto* go = &root->GetGameObject();
    Sized(go, w, h);
    go->AddComponent<Engine::Image>()->SetRaycastTarget(false);
    auto* card = go->AddComponent<GameCard>();
    card->background = go->AddComponent<Engine::UIGradient>();
    card->background->SetAngle(90);
    card->logo = Panel(go, "Logo", {-w / 2 + 120, 20}, {160, 120}, Color::FromRgba32(255, 255, 255));
    card->lockedIndicator = Common::Components::GameUnlockProgressIndicator::Build(
        &Child(go, "Lock", {-w / 2 + 120, 10}, {140, 140})->GetGameObject(), 140);
    auto* stats = Child(go, "Stats", {90, 40}, {700, 110});
    // Listing the one parent is enough to switch the three label and value pairs together.
    card->unlockedElements.push_back(&stats->GetGameObject());
    auto stat = [&](float x, Engine::Text** label, Engine::Text** value) {
        *label = Label(&stats->GetGameObject(), "Label", {x, 30}, {230, 36}, 24, DIM);
        *value = Label(&stats->GetGameObject(), "Value", {x, -20}, {230, 56}, 44, TEXT);
    };
    // The columns are 230 wide and 230 apart, so they touch at -115 and 115 without overlapping
    // and span 690 of the parent's 700 units.
    stat(-230, &card->winCountLabel, &card->winCountValueText);
    stat(0, &card->winRateLabel, &card->winRateValueText);
    stat(230, &card->streakLabel, &card->streakValueText);
    card->lockCountText = Label(go, "LockText", {90, 40}, {600, 50}, 34, TEXT);
    auto* rankParent = Child(go, "Rank", {90, -20}, {200, 60});
    card->unlockRankText = Label(&rankParent->GetGameObject(), "Value", {0, 0}, {200, 60}, 48, TEXT);
    auto* help = Panel(go, "RankHelp", {260, -20}, {56, 56}, Color::FromRgba32(255, 255, 255, 60));
    // Panel switches raycasts off for its image, so a panel that serves as a button has to switch
    // them on again.
    help->SetRaycastTarget(true);
    Label(&help->GetGameObject(), "Q", {0, 0}, {56, 56}, 36, TEXT)->SetText("?");
    card->rankHelpButton = help->GetGameObject().AddComponent<Engine::Button>();
    auto* bar = Child(go, "ActionBar", {0, -75}, {w - 20, 60});
    card->actionBar = &bar->GetGameObject();
    auto* play = Panel(&bar->GetGameObject(), "Play", {200, 0}, {300, 56}, Color::FromRgba32(60, 200, 120));
    play->SetRaycastTarget(true);
    Label(&play->GetGameObject(), "Label", {0, 0}, {300, 56}, 34, TEXT)->SetText("PLAY");
    card->playButton = play->GetGameObject().AddComponent<Engine::Button>();
    // This is a child of the card and not of the action bar, so it stays when the bar is hidden.
    auto* tutorial = Panel(go, "Tutorial", {w / 2 - 60, 70}, {70, 56}, Color::FromRgba32(255, 255, 255, 60));
    tutorial->SetRaycastTarget(true);
    Label(&tutorial->GetGameObject(), "Label", {0, 0}, {70, 56}, 30, TEXT)->SetText("i");
    card->tutorialButton = tutorial->GetGameObject().AddComponent<Engine::Button>();
    return card;
}

}  // namespace

// Stores builders under their keys; the object trees are made later, when a template is asked for.
void GoalTemplates::RegisterWidgets() {
    Engine::Templates::Register(GOAL_CARD, [](GameObject* parent) {
        return &BuildWideCard<GoalCard>(parent, GOAL_CARD)->GetGameObject();
    });
    Engine::Templates::Register(GOAL_CARD_FULL, [](GameObject* parent) {
        auto* card = BuildWideCard<GoalCardFull>(parent, GOAL_CARD_FULL);
        // front() is the one complete look BuildWideCard adds, and its child 0 is the TAP TO CLAIM
        // caption. An empty caption there, or another child ahead of it, would break this lookup.
        auto* look = card->completeStateObjects.front();
        card->completedPopup = look;
        card->completedMessage = look->GetChild(0)->GetComponent<Engine::Text>();
        return &card->GetGameObject();
    });
    Engine::Templates::Register(GOAL_CARD_SEASON,
                                [](GameObject* parent) { return &BuildSeasonCard(parent)->GetGameObject(); });
    Engine::Templates::Register(CATEGORY_CONTAINER,
                                [](GameObject* parent) { return &BuildContainer(parent)->GetGameObject(); });
    Engine::Templates::Register(SEASON_CONTAINER,
                                [](GameObject* parent) { return &BuildSeasonContainer(parent)->GetGameObject(); });
    Engine::Templates::Register(GAME_CARD, [](GameObject* parent) { return &BuildGameCard(parent)->GetGameObject(); });
}

void GoalTemplates::RegisterAll() {
    RegisterWidgets();
    ArcadeScreen::RegisterTemplate();
    RewardScreen::RegisterTemplate();
    AwardTokensScreen::RegisterTemplate();
    DailyPrizeScreen::RegisterTemplate();
}

}  // namespace Quorvel::Shell::Goals
