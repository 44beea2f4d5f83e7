// The tower screen's layout (its template): background, balance widget, the
// surge panel, the invite and first-week prize buttons and the ladder.

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Leaderboards/LeaderboardTemplates.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shell/Goals/GoalsLayout.h"
#include "src/Shell/Tower/BalanceController.h"
#include "src/Shell/Tower/MatchInfo.h"
#include "src/Shell/Tower/TowerListController.h"
#include "src/Shell/Tower/TowerScreen.h"
#include "src/Shell/Tower/TowerTemplates.h"

namespace Quorvel::Shell::Tower {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using namespace Goals::Layout;

namespace {

// These heights stack the screen from the top down. The balance strip runs from TOP + 10 to TOP +
// 210, the action row from TOP + 210 to TOP + 360, and the ladder begins at TOP + 370. Both strips
// and the ladder's top offset are worked out from them, so changing one moves everything below it.
constexpr float TOP = Common::Views::Bars::ShellBars::TOP_BAR_HEIGHT;
constexpr float BOTTOM = Common::Views::Bars::ShellBars::BOTTOM_BAR_HEIGHT;
constexpr float BALANCE_HEIGHT = 200;
constexpr float ROW_HEIGHT = 150;

// Lays a full-width strip across the parent. With the anchors on both top corners, a width delta
// of 0 means exactly the parent's width, and the top pivot makes `fromTop` the distance down to
// the strip's upper edge. The size is set again after the anchors because its meaning depends on
// them.
RectTransform* TopStrip(GameObject* parent, const char* name, float fromTop, float height) {
    auto* rect = Child(parent, name, {0, 0}, {0, height});
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({0, -fromTop});
    rect->SetSizeDelta({0, height});
    return rect;
}

// Wires the balance widget and also creates the slot for the zero-balance panel. That slot is a
// child of the root, not of the balance strip, so it has to be ordered among the root's children
// separately.
BalanceController* BuildBalance(GameObject* root) {
    auto* rect = TopStrip(root, "Balance", TOP + 10, BALANCE_HEIGHT);
    auto* go = &rect->GetGameObject();
    auto* balance = go->AddComponent<BalanceController>();
    balance->RectTransform = rect;
    balance->canvasGroup = go->AddComponent<Engine::CanvasGroup>();
    balance->ProfilePicture = Common::Components::ProfilePictureAvatar::Create(go, "Avatar", 150);
    balance->ProfilePicture->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({-300, 0});
    balance->usernameTextField = Label(go, "Username", {80, 55}, {560, 60}, 40, Color::White());
    balance->usernameTextField->SetAlignment(Engine::TextAnchor::MiddleLeft);
    // The amount's box has the same x and width as the name's, so both begin at 80 - 280 = -200
    // and the two left-aligned texts line up.
    auto* amount = Child(go, "AmountButton", {80, -25}, {560, 110});
    auto* hit = amount->GetGameObject().AddComponent<Engine::Image>();
    // The image and the button's default colour both have zero alpha, so the tap area around the
    // amount draws nothing. Keep the two alike when changing either.
    hit->SetColor(Color::FromRgba32(0, 0, 0, 0));
    balance->balanceButton = amount->GetGameObject().AddComponent<Common::Components::GraphicButton>();
    balance->balanceButton->DefaultColors = {{0, 0, 0, 0}};
    balance->balanceButton->Target = hit;
    balance->amountTextField =
        Label(&amount->GetGameObject(), "Amount", {0, 0}, {560, 110}, 90, Color::White());
    balance->amountTextField->SetAlignment(Engine::TextAnchor::MiddleLeft);
    balance->amountTextField->FitOnOneLine(12);  // never over the name above or the row below
    // The slot has the size of the root that BuildZeroBalancePanel makes, 960 by 560. Change both
    // together.
    auto* placeholder = Child(root, "ZeroBalancePlaceholder", {0, 60}, {960, 560});
    balance->zeroBalancePanelPlaceholder = placeholder;
    return balance;
}

// Builds the scrolling ladder in the space between the action row and the bottom bar. One object
// serves as the clipping mask, the scroll viewport and the host of TowerListController. The level
// rows are not built here: the controller only receives the template keys for them.
TowerListController* BuildLadder(GameObject* root, GameObject* parent) {
    auto* area = Fill(root, "Ladder");
    area->SetOffsetMin({0, BOTTOM});
    area->SetOffsetMax({0, -(TOP + BALANCE_HEIGHT + ROW_HEIGHT + 20)});
    auto* ago = &area->GetGameObject();
    // An alpha of 1 out of 255 gives the viewport a graphic of its own while the background
    // gradient still shows through.
    ago->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(0, 0, 0, 1));
    ago->AddComponent<Engine::RectMask>();
    auto* list = ago->AddComponent<TowerListController>();
    list->listGroup = ago->AddComponent<Engine::CanvasGroup>();
    list->topBarHeight = TOP;
    // The canvas is looked up from the parent the template is built under, so a screen built
    // without a parent leaves rootCanvas null.
    list->rootCanvas = parent ? parent->GetComponentInParent<Engine::Canvas>() : nullptr;
    list->buttonTemplate = TowerTemplates::TOWER_BUTTON;
    list->levelDividerTemplate = TowerTemplates::LEVEL_DIVIDER;
    list->expandedButtonContentTemplate = MatchInfo::TEMPLATE_KEY;

    auto* content = Engine::GameObject::Create<RectTransform>("Levels", ago);
    auto* contentRect = content->GetTransformAs<RectTransform>();
    // The content hangs from the viewport's top edge with its pivot there too, so added rows make
    // it grow downwards and the first row keeps its place. Its height starts at 0 and is then set
    // by the size fitter from the column's preferred height.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, 0});
    auto* column = content->AddComponent<Engine::VerticalLayoutGroup>();
    // The column sets the children's heights but not their widths. A row therefore needs a
    // preferred height from its layout element, while its width stays that of its own rectangle,
    // centred in the column.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    column->SetSpacing(24);
    // The rows start 40 below the top. The bottom padding is read from the controller, which is
    // why the list component must exist before the column is set up, and its fraction is cut off
    // by the cast.
    column->SetPadding({0, 0, 40, static_cast<int>(list->ActivatedBottomPadding)});
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::FitMode::PreferredSize);
    auto* scroll = ago->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(contentRect);
    scroll->SetViewport(area);
    scroll->SetHorizontal(false);
    list->listScrollRect = scroll;

    // The banner below the closed levels, with the overlay above it.
    auto* banner = Child(content, "LockedBanner", {0, 0}, {TowerTemplates::BUTTON_WIDTH + 160, 170});
    auto* bgo = &banner->GetGameObject();
    // The banner is a row of the column like any level, so without this element it would have no
    // preferred height of its own to keep it at 170.
    auto* bannerLayout = bgo->AddComponent<Engine::LayoutElement>();
    bannerLayout->SetPreferredWidth(TowerTemplates::BUTTON_WIDTH + 160);
    bannerLayout->SetPreferredHeight(170);
    bgo->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(16, 10, 40, 230));
    list->blockedScreenBanner = banner;
    list->bannerCanvasGroup = bgo->AddComponent<Engine::CanvasGroup>();
    auto* overlay = Child(bgo, "Overlay", {0, 0}, {TowerTemplates::BUTTON_WIDTH + 160, 0});
    // The overlay's bottom edge is pinned to the banner's top edge and its height starts at 0, so
    // at first it covers nothing. Raising only its height extends it upwards: at 500 it would
    // cover the 500 units above the banner.
    overlay->SetAnchors({0.5f, 1}, {0.5f, 1});
    overlay->SetPivot({0.5f, 0});
    overlay->SetAnchoredPosition({0, 0});
    overlay->GetGameObject().AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(10, 6, 30, 150));
    list->blockScreen = overlay;
    // The text spans -420 to 300 across the banner and the rank box 325 to 435, which leaves a gap
    // of 25. A wider text would run under the rank.
    list->blockScreenLabelField = Label(bgo, "Text", {-60, 0}, {720, 150}, 34, Color::White());
    auto* rank = Panel(bgo, "Rank", {380, 20}, {110, 90}, Color::FromRgba32(255, 214, 90));
    list->blockScreenRankField =
        Label(&rank->GetGameObject(), "Value", {0, 0}, {110, 90}, 56, Color::FromRgba32(40, 20, 60));
    auto* help = Child(bgo, "RankHelp", {380, -50}, {110, 44});
    auto* helpImage = help->GetGameObject().AddComponent<Engine::Image>();
    list->bannerButton = help->GetGameObject().AddComponent<Common::Components::GraphicButton>();
    list->bannerButton->Target = helpImage;
    list->bannerButton->DefaultColors = {{255, 255, 255, 60}};
    Label(&help->GetGameObject(), "Label", {0, 0}, {110, 44}, 28, Color::White())->SetText("?");

    // Markers beside the ladder, following their levels.
    auto* markers = Fill(ago, "Markers");
    // The markers' parent fills the viewport and is a sibling of the scrolled content, so
    // scrolling alone does not move them: their positions have to be updated to follow the levels.
    // The viewport's mask still clips them.
    markers->GetGameObject().AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    // Returns the marker's rectangle and writes its label through `field`, so one call fills both
    // of the controller's fields for that marker.
    auto marker = [&](const char* name, Color color, Engine::Text** field) {
        auto* m = Child(&markers->GetGameObject(), name, {-470, 0}, {120, 60});
        m->GetGameObject().AddComponent<Engine::Image>()->SetColor(color);
        *field = Label(&m->GetGameObject(), "Label", {0, 0}, {120, 60}, 24, Color::FromRgba32(30, 20, 50));
        (*field)->FitOnOneLine(12);  // "CASH OUT" on one line inside the marker
        return m;
    };
    list->highScoreMarker = marker("BestMarker", Color::FromRgba32(120, 255, 200), &list->highScoreField);
    list->cashOutMarker = marker("CashOutMarker", Color::FromRgba32(255, 214, 90), &list->cashOutField);
    return list;
}

}  // namespace

// Only stores the builder under the key. The objects are made when the template is instantiated,
// and the component's fields are filled before the root is returned.
void TowerScreen::RegisterTemplate() {
    Engine::Templates::Register(TEMPLATE_KEY, [](GameObject* parent) {
        auto* root = Engine::GameObject::Create<RectTransform>(TEMPLATE_KEY, parent);
        root->GetTransformAs<RectTransform>()->Stretch();
        root->AddComponent<Engine::Image>();
        auto* background = root->AddComponent<Engine::UIGradient>();
        background->SetAngle(90);
        auto* screen = root->AddComponent<TowerScreen>();
        // The bottom colour goes first, as in BuildTowerButton, so the pair's `first` is the upper
        // colour. The screen component has to be added before this line because the colours are
        // read from it.
        background->SetColors(screen->PrimaryPair.second, screen->PrimaryPair.first);
        screen->backgroundGradient = background;
        screen->ShowTopBar = true;
        screen->ShowBottomBar = true;
        screen->TransitionEffect = Common::Views::ViewTransition::Fade;
        screen->TransitionDuration = 0.3f;
        // The shell's one loop, so moving between the home screen and the
        // tower does not restart it.
        screen->towerBackgroundMusic = "Sounds/ShellMusic";

        screen->balanceController = BuildBalance(root);
        // The row starts where the balance strip ends. Across it the invite button takes -510 to
        // -210 and the prize button -190 to 110, and the scaled surge holder is centred at 330.
        auto* row = TopStrip(root, "Actions", TOP + BALANCE_HEIGHT + 10, ROW_HEIGHT);
        auto* invite = Common::Components::GradientButton::Create(&row->GetGameObject(), "Invite");
        auto* inviteRect = invite->GetGameObject().GetTransformAs<RectTransform>();
        inviteRect->SetSizeDelta({300, 100});
        inviteRect->SetAnchoredPosition({-360, 0});
        invite->SetColors({{90, 70, 220, 255}, {60, 40, 170, 255}, {255, 255, 255, 255}});
        invite->ApplyColors(invite->DefaultColors);
        invite->SetLabel("INVITE");
        screen->inviteButton = invite;
        screen->inviteCanvasGroup = invite->CanvasGroup();
        auto* prize =
            Common::Components::ImageButton::Create(&row->GetGameObject(), "DailyPrize", {300, 100});
        prize->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({-40, 0});
        prize->DefaultColors = {{255, 150, 60, 255}};
        screen->dailyPrizeButton = prize;
        screen->dailyPrizeStatusText =
            Label(&prize->GetGameObject(), "Status", {0, 0}, {290, 90}, 30, Color::White());
        auto* sparkle =
            Panel(&prize->GetGameObject(), "Sparkle", {140, 40}, {30, 30}, Color::FromRgba32(255, 255, 160));
        screen->dailyPrizeParticles = &sparkle->GetGameObject();
        auto* panelHolder = Child(&row->GetGameObject(), "SurgeHolder", {330, 0}, {400, 140});
        // The scale also applies to the panel placed inside, so it shrinks to 0.4 of its width and
        // 0.3 of its height. The holder itself covers 160 by 42 instead of 400 by 140.
        panelHolder->SetLocalScale({0.4f, 0.3f, 1});
        // The surge panel is optional. If its template is not registered or yields no object, both
        // panel fields stay null and the rest of the screen is still built, so users of these
        // fields must check them. A canvas group already on the panel is reused, and one is added
        // only when it is lacking.
        if (Engine::Templates::Has(Common::Components::LeaderboardTemplates::SPECIAL_EVENT_PANEL))
            if (auto* go = Common::Services::TemplateAsset::Instantiate(
                    Common::Components::LeaderboardTemplates::SPECIAL_EVENT_PANEL,
                    &panelHolder->GetGameObject())) {
                screen->specialEventPanel = go->GetComponent<Common::Components::SpecialEventPanel>();
                screen->specialEventPanelCanvas = go->GetComponent<Engine::CanvasGroup>();
                if (!screen->specialEventPanelCanvas)
                    screen->specialEventPanelCanvas = go->AddComponent<Engine::CanvasGroup>();
            }
        screen->listController = BuildLadder(root, parent);
        // The balance and its panel stand in front of the ladder.
        screen->balanceController->GetGameObject().SetSiblingIndex(root->ChildCount() - 1);
        // Later siblings draw in front, so the slot is moved after the balance. The order goes
        // from balance, slot, actions, ladder to actions, ladder, balance, slot, and the
        // zero-balance panel ends up above everything else. Swapping the two moves would put the
        // balance over the panel.
        if (auto* placeholder = screen->balanceController->zeroBalancePanelPlaceholder)
            placeholder->GetGameObject().SetSiblingIndex(root->ChildCount() - 1);
        return root;
    });
}

}  // namespace Quorvel::Shell::Tower
