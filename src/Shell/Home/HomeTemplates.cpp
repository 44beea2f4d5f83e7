/*
 * Builds the home screen and its two goal strips as object trees in code, and registers a builder
 * for them under their template keys. BuildScreen adds the HomeScreen component first and passes
 * it to the section builders, which create children and store pointers to them in its fields; that
 * component is the state they share. Rows are placed from the heights of the shell's bars:
 * downward from the top for the player count, featured area and goals, upward from the bottom for
 * the play area. The strips are separate templates that dress up an existing goal container, so
 * that container's template has to be registered before a strip is instantiated.
 */
#include "src/Shell/Home/HomeTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Matchmaking/PowerPlaySettingsContainer.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Components/Buttons/NoTargetButton.h"
#include "src/Shared/Components/Icons/AppIcons.h"
#include "src/Shared/Components/Leaderboards/LeaderboardTemplates.h"
#include "src/Shared/Components/Leaderboards/SpecialEventPanel.h"
#include "src/Shared/Components/SpecialEvents/TournamentCard.h"
#include "src/Shared/Components/SpecialEvents/TournamentTemplates.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shell/Goals/GoalCategoryContainer.h"
#include "src/Shell/Goals/GoalRewardAnimatorHomeScreenDaily.h"
#include "src/Shell/Goals/GoalRewardAnimatorHomeScreenSeason.h"
#include "src/Shell/Goals/GoalTemplates.h"
#include "src/Shell/Goals/GoalsLayout.h"
#include "src/Shell/Goals/SeasonGoalCategoryContainer.h"
#include "src/Shell/Home/HomeScreen.h"
#include "src/Shell/Tower/MatchInfo.h"

namespace Quorvel::Shell::Home {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using namespace Goals::Layout;

namespace {

// The accent and the darker teal beside it in the call to action are written out again as literals
// in the PLAY button's colours, so a change of accent has to be made in both places.
const Color PAGE = Color::FromRgba32(20, 22, 40);
const Color SURGE_PAGE = Color::FromRgba32(70, 24, 64);
const Color TEXT = Color::FromRgba32(240, 242, 250);
const Color DIM = Color::FromRgba32(170, 176, 200);
const Color ACCENT = Color::FromRgba32(8, 207, 180);

// A rectangle anchored to the top edge of `parent`, `top` units below it.
RectTransform* TopRow(GameObject* parent, const std::string& name, float top, Engine::Vector2 size) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<RectTransform>();
    // Anchor and pivot both sit at the middle of a top edge, so the offset runs from the parent's
    // top to this row's own top, whatever their heights. Up is positive, hence the minus: a `top`
    // of 120 becomes y = -120.
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetAnchoredPosition({0, -top});
    rt->SetSizeDelta(size);
    return rt;
}

// A rectangle anchored to the bottom edge of `parent`, `bottom` units above it.
RectTransform* BottomRow(GameObject* parent, const std::string& name, float bottom, Engine::Vector2 size) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<RectTransform>();
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    // With the pivot on the bottom edge a taller row grows upward, which lets callers stack rows
    // by adding to `bottom`.
    rt->SetPivot({0.5f, 0});
    rt->SetAnchoredPosition({0, bottom});
    rt->SetSizeDelta(size);
    return rt;
}

// Builds the tournament card and points the screen's fields at the card's own parts. The order of
// creation is the drawing order: the clear tap button lies over the card, and the call to action
// over both.
void BuildFeaturedCard(HomeScreen& s, GameObject* area) {
    auto* holder = Fill(area, "FeaturedEvent");
    auto* go = &holder->GetGameObject();
    s.eventCanvas = go->AddComponent<Engine::CanvasGroup>();
    s.eventContainerRoot = go;
    auto* card = Common::Components::TournamentTemplates::BuildDetailsCard(go);
    s.eventContainer = card;
    // The card's own texts are the ones the screen sets.
    s.prizeTitle = card->prizeTitle.Get();
    s.prizeAmount = card->prizeText.Get();
    s.participants = card->participants.Get();
    s.profileImageContainer = card->profileImageContainer.Get();
    // A tap anywhere on the card opens the event.
    auto* hit = Fill(go, "Button");
    auto* hitImage = hit->GetGameObject().AddComponent<Engine::Image>();
    // Alpha 0 keeps the image unseen while it still gives the button a surface for taps to land
    // on.
    hitImage->SetColor(Color::FromRgba32(0, 0, 0, 0));
    s.eventContainerButton = hit->GetGameObject().AddComponent<Common::Components::NoTargetButton>();
    // The call to action along the card's foot, coloured by the card state.
    auto* cta = GameObject::Create<RectTransform>("CallToAction", go);
    auto* crt = cta->GetTransformAs<RectTransform>();
    crt->SetAnchors({0.5f, 0}, {0.5f, 0});
    crt->SetPivot({0.5f, 0});
    crt->SetAnchoredPosition({0, 20});
    crt->SetSizeDelta({520, 80});
    s.ctaContainer = cta;
    auto* ctaImage = cta->AddComponent<Engine::Image>();
    ctaImage->SetColor(Color::White());
    // This image lies over the tap button, so it has to let taps through; as a raycast target it
    // would take those meant for the card.
    ctaImage->SetRaycastTarget(false);
    s.ctaBackground = cta->AddComponent<Engine::UIGradient>();
    s.ctaBackground->SetAngle(90);
    s.ctaBackground->SetColors(Color::FromRgba32(4, 160, 150), ACCENT);
    s.ctaText = Label(cta, "Text", {0, 0}, {500, 70}, 38, TEXT);
    s.ctaText->SetRichTextEnabled(false);
    // Hidden from the start, as its text is still empty here.
    s.ctaContainer->SetActive(false);
}

// Fills the same area as the featured card and is left inactive, so the card is what shows at
// first. The holder and its canvas group are set even when the panel template yields nothing;
// surgePanel is assigned only when there is an object, and is null if that object lacks the
// component.
void BuildSurge(HomeScreen& s, GameObject* area) {
    auto* holder = Fill(area, "Surge");
    auto* go = &holder->GetGameObject();
    s.surgeContainer = go;
    s.surgeCanvas = go->AddComponent<Engine::CanvasGroup>();
    auto* panelObject =
        Engine::Templates::Instantiate(Common::Components::LeaderboardTemplates::SPECIAL_EVENT_PANEL, go);
    if (panelObject) {
        auto* rt = panelObject->GetTransformAs<RectTransform>();
        // Centre anchors and no offset put the panel's pivot on the middle of the area, whatever
        // size the panel has.
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition({0, 0});
        // A scale, unlike a new size, shrinks the panel's text and spacing along with it: 460 x
        // 0.87 is 400.2.
        panelObject->GetTransform().SetLocalScale({0.87f, 0.87f, 1});  // 460 tall, in the 400 of the area
        s.surgePanel = panelObject->GetComponent<Common::Components::SpecialEventPanel>();
    }
    go->SetActive(false);
}

// Stacks the foot of the screen upward from `base`: the power-play line, the play button at +100,
// the match content at +280 and the training tag at +585. The offsets are fixed numbers, so making
// one row taller means moving the rows above it by hand.
void BuildPlayArea(HomeScreen& s, GameObject* root) {
    // Above the bottom bar and the strip of suggested actions the shell shows
    // over it (its cards would cover PLAY otherwise).
    using Common::Views::Bars::ShellBars;
    // The two 10s are gaps, one above the bottom bar and one above the suggested actions.
    const float base = ShellBars::BOTTOM_BAR_HEIGHT + 10 + ShellBars::SUGGESTED_BAR_HEIGHT + 10;
    // The power-play status line and its settings button.
    auto* line = BottomRow(root, "PowerPlay", base, {1000, 90});
    s.powerPlaySettingsContent = line;
    auto* container = line->GetGameObject().AddComponent<Common::Views::PowerPlaySettingsContainer>();
    auto* icon = Child(&line->GetGameObject(), "Icon", {-450, 0}, {56, 56})
                     ->GetGameObject()
                     .AddComponent<Engine::Image>();
    icon->SetColor(Color::FromRgba32(255, 214, 64));
    icon->SetSprite(Common::Components::AppIcons::Get(Common::Components::AppIcons::BOLT));
    icon->SetPreserveAspect(true);
    container->powerPlayIcon = icon;
    // The same yellow as the icon's colour above; the two are set separately and have to be
    // changed together.
    container->powerPlayColor = Engine::Color32::From(Color::FromRgba32(255, 214, 64));
    s.powerPlaySettingsContainer = container;
    s.powerPlayButton =
        Common::Components::LabelButton::Create(&line->GetGameObject(), "PowerPlayButton", {860, 80});
    // Counted from the middle of the 1000-wide line, the button runs from -390 to 470, which
    // clears the icon's right edge at -422.
    s.powerPlayButton->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({40, 0});
    if (s.powerPlayButton->Target) {
        s.powerPlayButton->Target->SetFontSize(38);
        // Its range of bets is one line, however large the amounts.
        s.powerPlayButton->Target->FitOnOneLine(12);
        // Markup is rendered in this text, unlike in the PLAY label below.
        s.powerPlayButton->Target->SetRichTextEnabled(true);
    }
    // The three colours are the same white, so the button looks alike whichever of them is
    // applied.
    s.powerPlayButton->SetColors({{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}});
    s.powerPlayButton->ApplyColors(s.powerPlayButton->DefaultColors);
    // The container gets the button's own text to work on, or null if the button has none.
    container->powerPlayText = s.powerPlayButton->Target;

    // The play button.
    auto* play = Common::Components::GradientButton::Create(root, HomeScreen::PLAY_BUTTON);
    auto* prt = play->GetGameObject().GetTransformAs<RectTransform>();
    // The button's factory creates the object itself, so the anchoring that BottomRow does is
    // repeated here.
    prt->SetAnchors({0.5f, 0}, {0.5f, 0});
    prt->SetPivot({0.5f, 0});
    // The power-play line is 90 tall, so 10 units stay free between it and this button, which in
    // turn ends at base + 270.
    prt->SetAnchoredPosition({0, base + 100});
    prt->SetSizeDelta({760, 170});
    play->SetColors({{8, 207, 180, 255}, {4, 160, 150, 255}, {255, 255, 255, 255}});
    play->ApplyColors(play->DefaultColors);
    if (play->label) {
        play->label->SetFontSize(72);
        play->label->SetRichTextEnabled(false);
    }
    play->SetLabel("PLAY");
    s.playButton = play;

    // The match content above it: the level's prize and stake (its own
    // play button is the tower's; here the screen's button plays).
    auto* match =
        BottomRow(root, "MatchContent", base + 280, {Tower::MatchInfo::WIDTH, Tower::MatchInfo::HEIGHT});
    // Scaling works about the pivot, here the middle of the bottom edge: the foot stays at base +
    // 280 while the top and sides draw in.
    match->SetLocalScale({0.7f, 0.7f, 1});
    s.matchContent = Tower::MatchInfo::Create(&match->GetGameObject());
    if (s.matchContent->playButton) s.matchContent->playButton->GetGameObject().SetActive(false);

    // The tag of a player still in training.
    auto* tag = BottomRow(root, "LowRankTag", base + 585, {420, 56});
    tag->GetGameObject().AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(255, 255, 255, 40));
    Label(&tag->GetGameObject(), "Text", {0, 0}, {420, 56}, 30, DIM)->SetText("TRAINING");
    // The tag is left active here, unlike the call to action and the surge area.
    s.lowRankTag = &tag->GetGameObject();
}

// Builds the whole screen under `parent` and returns its root. Siblings draw in the order they are
// made, so the backgrounds come first and the rows after them.
GameObject* BuildScreen(GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(HomeScreen::TEMPLATE_KEY, parent);
    root->GetTransformAs<RectTransform>()->Stretch();
    auto* s = root->AddComponent<HomeScreen>();
    s->ShowTopBar = true;
    s->ShowBottomBar = true;
    s->TransitionEffect = Common::Views::ViewTransition::Fade;
    s->TransitionDuration = 0.2f;
    s->backgroundMusic = "Sounds/ShellMusic";

    auto* background = Fill(root, "DefaultBackground");
    background->GetGameObject().AddComponent<Engine::Image>()->SetColor(PAGE);
    s->defaultBackground = &background->GetGameObject();
    auto* surgeBackground = Fill(root, "SurgeBackground");
    surgeBackground->GetGameObject().AddComponent<Engine::Image>()->SetColor(SURGE_PAGE);
    s->surgeBackground = &surgeBackground->GetGameObject();
    // Made after the default background and just as large, it would cover that one if it stayed
    // active.
    s->surgeBackground->SetActive(false);

    const float top = Common::Views::Bars::ShellBars::TOP_BAR_HEIGHT;
    // Active players.
    auto* players = TopRow(root, "ActivePlayers", top + 20, {1000, 60});
    // A round live dot.
    Panel(&players->GetGameObject(), "Dot", {-160, 0}, {24, 24}, Color::FromRgba32(90, 230, 120))
        ->SetSprite(Common::Components::AppIcons::Get(Common::Components::AppIcons::DISC));
    s->activeUsersText = Label(&players->GetGameObject(), "Count", {-70, 0}, {140, 60}, 40, TEXT);
    // The count's box ends at x = 0, where the caption's begins (110 - 220 / 2). Right alignment
    // keeps a short number next to the caption instead of leaving a gap.
    s->activeUsersText->SetAlignment(Engine::TextAnchor::MiddleRight);
    s->activeUsersText->FitOnOneLine(12);  // a count of a million thousands still fits before the caption
    s->activeUsersText->SetRichTextEnabled(false);
    Label(&players->GetGameObject(), "Caption", {110, 0}, {220, 60}, 34, DIM)->SetText("playing now");

    // The featured event: the tournament card, or the surge panel.
    auto* featured = TopRow(root, "Featured", top + 100, {1000, 400});
    BuildFeaturedCard(*s, &featured->GetGameObject());
    BuildSurge(*s, &featured->GetGameObject());

    // The goal strips.
    auto* goals = TopRow(root, "Goals", top + 520, {Goals::GoalTemplates::CARD_WIDTH, 0});
    auto* column = goals->GetGameObject().AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    // The column sets the strips' heights but leaves their widths alone. With expansion off, spare
    // room is not shared out among them.
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    column->SetSpacing(16);
    goals->GetGameObject().AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::FitMode::PreferredSize);
    // Stored while still empty; this builder adds no strips to it.
    s->goalContainer = &goals->GetGameObject();

    // The goals column grows downward with its content and has no limit here, so it can reach the
    // play area. Built last, the play area is drawn on top where they meet.
    BuildPlayArea(*s, root);
    return root;
}

// Turns a goal category container into the home screen's daily strip by adding a backing panel and
// an animator that resizes it. Returns null if the container template yields nothing. If the
// object has no GoalCategoryContainer, the animator is still added but stays unlinked.
GameObject* BuildDailyStrip(GameObject* parent) {
    auto* go = Engine::Templates::Instantiate(Goals::GoalTemplates::CATEGORY_CONTAINER, parent);
    if (!go) return nullptr;
    go->SetName(HomeTemplates::HOME_DAILY_STRIP);
    auto* strip = go->GetComponent<Goals::GoalCategoryContainer>();
    // The panel behind the strip that opens around a claim.
    auto* panel = Child(go, "Panel", {0, 0}, {Goals::GoalTemplates::CARD_WIDTH + 20, 32});
    // Keeps a layout group on the container from placing the panel as if it were one of the
    // strip's rows.
    panel->GetGameObject().AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    auto* image = panel->GetGameObject().AddComponent<Engine::Image>();
    image->SetColor(Color::FromRgba32(255, 255, 255, 18));
    image->SetRaycastTarget(false);
    // The panel is made after the container's contents and would draw over them; as first sibling
    // it goes behind.
    panel->GetGameObject().SetSiblingIndex(0);
    auto* animator = go->AddComponent<Goals::GoalRewardAnimatorHomeScreenDaily>();
    animator->backgroundPanel = panel;
    // The same size the panel is created with, so the animation starts without a jump. Only the
    // height differs at the end, 300 against 32.
    animator->sizeStart = {Goals::GoalTemplates::CARD_WIDTH + 20, 32};
    animator->sizeEnd = {Goals::GoalTemplates::CARD_WIDTH + 20, 300};
    if (strip) strip->Animator = animator;
    return go;
}

// Makes the season container float above the goals column instead of taking a slot in it. As with
// the daily strip, the result is null without a container, and the animator stays unlinked without
// the strip component.
GameObject* BuildSeasonStrip(GameObject* parent) {
    auto* go = Engine::Templates::Instantiate(Goals::GoalTemplates::SEASON_CONTAINER, parent);
    if (!go) return nullptr;
    go->SetName(HomeTemplates::HOME_SEASON_STRIP);
    auto* strip = go->GetComponent<Goals::SeasonGoalCategoryContainer>();
    auto* group = go->GetComponent<Engine::CanvasGroup>();
    // A group already on the container is reused, so the animator works on the one that governs
    // its contents.
    if (!group) group = go->AddComponent<Engine::CanvasGroup>();
    // Out of the strips' column: it rises over the featured event, just
    // above the daily strip, while a claim moves the season on.
    if (auto* element = go->GetComponent<Engine::LayoutElement>()) {
        element->SetIgnoreLayout(true);
    } else {
        go->AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    }
    auto* rt = go->GetTransformAs<RectTransform>();
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    // The pivot is on the strip's foot and the anchor on the column's top edge, so the strip
    // stands 10 units above the column. With the column at top + 520 it covers top + 90 to top +
    // 510, which takes in the whole featured area. These values hold only because the layout is
    // ignored.
    rt->SetPivot({0.5f, 0});
    rt->SetAnchoredPosition({0, 10});
    rt->SetSizeDelta({Goals::GoalTemplates::CARD_WIDTH, 420});
    go->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(30, 26, 60, 235));
    auto* animator = go->AddComponent<Goals::GoalRewardAnimatorHomeScreenSeason>();
    animator->container = group;
    // The end is the resting place set above; the start lies 200 units lower, so the strip rises
    // by that much.
    animator->endPosition = {0, 10, 0};
    animator->startPosition = {0, -190, 0};
    if (strip) strip->Animator = animator;
    return go;
}

}  // namespace

// Passes the builders on as function pointers; no object is built by this call itself.
void HomeTemplates::Register() {
    Engine::Templates::Register(HomeScreen::TEMPLATE_KEY, &BuildScreen);
    Engine::Templates::Register(HOME_DAILY_STRIP, &BuildDailyStrip);
    Engine::Templates::Register(HOME_SEASON_STRIP, &BuildSeasonStrip);
}

// Registers the two goal strips as well as the screen, since both are needed by name later.
void HomeScreen::RegisterTemplate() {
    HomeTemplates::Register();
}

}  // namespace Quorvel::Shell::Home
