/*
 * Builds the bars from plain scene objects and wires their parts into the bar components. Strip
 * places a full-width band at the parent's top or bottom edge, and Area places a part inside it by
 * fractions of the parent, so the bars follow the width of the canvas. Attach runs the three
 * Create methods, passes the results to the screen manager and leaves them inactive. TopBarOf and
 * BottomBarOf later find the bars again from the manager.
 */
#include "src/Shared/Views/Bars/ShellBars.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Icons/AppIcons.h"
#include "src/Shared/Components/Texts/TextSprites.h"
#include "src/Shared/Services/BottomBarScreens.h"

namespace Quorvel::Common::Views::Bars {

using Services::BottomBarScreens;

namespace {

// A strip across the parent, `height` high, its lower edge `bottom` above
// the parent's bottom (or below its top when `fromTop`).
Engine::GameObject* Strip(const std::string& name, Engine::GameObject* parent, float height, float offset,
                          bool fromTop) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    if (fromTop) {
        rt->SetAnchors({0, 1}, {1, 1});
        // The pivot sits on the same edge as the anchors, so the offset is measured from edge to
        // edge and a change of height leaves that edge in place. Y grows upwards, hence the minus
        // sign for a strip hung from the top.
        rt->SetPivot({0.5f, 1});
        rt->SetAnchoredPosition({0, -offset});
    } else {
        rt->SetAnchors({0, 0}, {1, 0});
        rt->SetPivot({0.5f, 0});
        rt->SetAnchoredPosition({0, offset});
    }
    // The anchors already span the parent's width, so 0 means exactly as wide as the parent, while
    // y is the real height because both anchors share one y.
    rt->SetSizeDelta({0, height});
    return go;
}

Engine::GameObject* Area(const std::string& name, Engine::GameObject* parent, Engine::Vector2 min,
                         Engine::Vector2 max) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetAnchors(min, max);
    // With no size added, the rectangle is exactly the span between its anchors: x from 0.17 to
    // 0.47 takes 30% of the parent's width.
    rt->SetSizeDelta({0, 0});
    return go;
}

// A balance: one line, from 44 down to `minSize` until it fits its place.
Engine::Text* Label(Engine::GameObject* go, Engine::TextAnchor anchor, float minSize) {
    auto* text = go->AddComponent<Engine::Text>();
    text->SetAlignment(anchor);
    text->SetFontSize(44);
    text->FitOnOneLine(minSize);
    // A balance is for reading only and must not catch taps meant for what lies behind it.
    text->SetRaycastTarget(false);
    return text;
}

Components::ImageLabelButton* BarColorButton(const std::string& name, Engine::GameObject* parent,
                                             Engine::Vector2 min, Engine::Vector2 max,
                                             const std::string& caption) {
    auto* button = Components::ImageLabelButton::Create(parent, name, {0, 0});
    auto* rt = button->GetGameObject().GetTransformAs<Engine::RectTransform>();
    // The button is created with no size of its own; the anchors give it its place, as in Area.
    rt->SetAnchors(min, max);
    rt->SetSizeDelta({0, 0});
    button->DefaultColors = {{60, 70, 120, 255}, {255, 255, 255, 255}};
    button->ColorIndex = 1;
    button->TextField->SetFontSize(44);
    button->TextField->FitOnOneLine(16);
    button->SetLabel(caption);
    return button;
}

}  // namespace

std::vector<BottomBarItem> ShellBars::DefaultItems() {
    using Components::AppIcons;
    // The keys matter beyond opening a screen: BottomBar finds the badges to fill by ARCADE,
    // CHALLENGES and EVENTS, so a tab with another key gets no count from it.
    return {
        {"Home", AppIcons::Get(AppIcons::HOME), std::string(BottomBarScreens::HOME)},
        {"Tower", AppIcons::Get(AppIcons::TOWER), std::string(BottomBarScreens::TOWER)},
        {"Goals", AppIcons::Get(AppIcons::GOALS), std::string(BottomBarScreens::ARCADE)},
        {"Match-ups", AppIcons::Get(AppIcons::MATCHUPS), std::string(BottomBarScreens::CHALLENGES)},
        {"Events", AppIcons::Get(AppIcons::EVENTS), std::string(BottomBarScreens::EVENTS)},
    };
}

TopBar* ShellBars::CreateTopBar(Engine::GameObject* parent) {
    auto* root = Strip("TopBar", parent, TOP_BAR_HEIGHT, 0, true);
    root->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(18, 24, 56));
    auto* bar = root->AddComponent<TopBar>();
    auto* avatarHolder = Area("Avatar", root, {0.02f, 0.08f}, {0.14f, 0.92f});
    // 150 * 0.8 gives 120, which fits the holder's height of 0.84 * 150 = 126.
    bar->avatar = Components::ProfilePictureAvatar::Create(avatarHolder, "Avatar", TOP_BAR_HEIGHT * 0.8f);
    bar->userAccountTokensValue =
        Label(Area("Balance", root, {0.17f, 0.15f}, {0.47f, 0.85f}), Engine::TextAnchor::MiddleLeft, 16);
    // The secondary balance stands after the secondary currency's icon.
    auto* secondaryIcon =
        Area("SecondaryIcon", root, {0.5f, 0.3f}, {0.5f, 0.7f})->AddComponent<Engine::Image>();
    auto* iconRect = secondaryIcon->GetGameObject().GetTransformAs<Engine::RectTransform>();
    // Both x anchors are 0.5, so the width comes from the size alone: 150 * 0.4 = 60, growing
    // right from the middle. The height is 0.4 of the bar, also 60, which makes the icon's place
    // square.
    iconRect->SetPivot({0, 0.5f});
    iconRect->SetSizeDelta({TOP_BAR_HEIGHT * 0.4f, 0});
    secondaryIcon->SetSprite(Components::TextSprites::Get(Components::TextSprites::SECONDARY_CURRENCY));
    secondaryIcon->SetPreserveAspect(true);
    secondaryIcon->SetRaycastTarget(false);
    bar->userSecondaryAccountValue =
        Label(Area("SecondaryBalance", root, {0.56f, 0.15f}, {0.66f, 0.85f}), Engine::TextAnchor::MiddleLeft,
              // its place is narrow: the largest count a record can hold fits at about 6
              6);
    bar->walletButton = BarColorButton("WalletButton", root, {0.68f, 0.15f}, {0.83f, 0.85f}, "Wallet");
    bar->settingsButton = BarColorButton("SettingsButton", root, {0.85f, 0.15f}, {0.98f, 0.85f}, "Settings");
    return bar;
}

BottomBar* ShellBars::CreateBottomBar(Engine::GameObject* parent, std::vector<BottomBarItem> items) {
    auto* root = Strip("BottomBar", parent, BOTTOM_BAR_HEIGHT, 0, false);
    auto* bar = root->AddComponent<BottomBar>();
    // The group sits on the root, above the row, so one switch of input or alpha covers all the
    // buttons.
    bar->canvasGroup = root->AddComponent<Engine::CanvasGroup>();
    // The row stands on the bottom edge, so it collapses downwards when BottomBar shrinks its
    // height.
    auto* row = Strip("Buttons", root, BOTTOM_BAR_HEIGHT, 0, false);
    row->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(14, 18, 40));
    auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetSpacing(8);
    layout->SetPadding({8, 8, 8, 8});
    layout->SetChildControlWidth(true);
    // The layout sets the buttons' height from the row, so they shrink with it; at full height
    // each gets 190 - 8 - 8 = 174.
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(true);
    bar->buttonsContainer = row->GetTransformAs<Engine::RectTransform>();
    bar->items = std::move(items);
    // Init comes last: it returns without building when there is no container, and it reads the
    // row's height and the items.
    bar->Init();
    return bar;
}

SuggestedActionBar* ShellBars::CreateSuggestedActionBar(Engine::GameObject* parent) {
    // The lower edge is at 190 + 10 = 200, which leaves a gap of 10 above the bottom bar; the
    // strip reaches up to 370.
    auto* root = Strip("SuggestedActionBar", parent, SUGGESTED_BAR_HEIGHT, BOTTOM_BAR_HEIGHT + 10, false);
    auto* bar = root->AddComponent<SuggestedActionBar>();
    auto* content = Area("Content", root, {0, 0}, {1, 1});
    auto* layout = content->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetSpacing(16);
    layout->SetPadding({20, 20, 10, 10});
    // Unlike the tab row, this layout only positions its children: the cards keep their own size
    // and are not stretched to fill the strip.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    bar->content = content->GetTransformAs<Engine::RectTransform>();
    return bar;
}

ShellBarsSet ShellBars::Attach(ScreenManager& manager, Engine::GameObject* root,
                               std::vector<BottomBarItem> items) {
    SuggestedActionCard::RegisterTemplates();
    ShellBarsSet set;
    set.suggestedActionBar = CreateSuggestedActionBar(root);
    set.bottomBar = CreateBottomBar(root, std::move(items));
    set.topBar = CreateTopBar(root);
    manager.suggestedActionBar = set.suggestedActionBar;
    manager.bottomBar = set.bottomBar;
    // The manager holds the top bar as a plain object, not as a component, which is why TopBarOf
    // has to look the component up again.
    manager.topBar = &set.topBar->GetGameObject();
    // The bars are switched off only after they are fully built and handed over, so the manager
    // can show each one when a screen needs it.
    set.topBar->GetGameObject().SetActive(false);
    set.bottomBar->GetGameObject().SetActive(false);
    set.suggestedActionBar->GetGameObject().SetActive(false);
    return set;
}

TopBar* ShellBars::TopBarOf(const ScreenManager& manager) {
    auto* go = manager.topBar.Get();
    return go ? go->GetComponent<TopBar>() : nullptr;
}

BottomBar* ShellBars::BottomBarOf(const ScreenManager& manager) {
    // The manager knows the bar through an interface, so the cast gives null for another kind of
    // bar as well as for none.
    return dynamic_cast<BottomBar*>(manager.bottomBar.Component());
}

}  // namespace Quorvel::Common::Views::Bars
