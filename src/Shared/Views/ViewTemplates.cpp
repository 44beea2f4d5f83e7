/*
 * Builds, in code, the object trees of the dialog, its two button styles and the loading screen,
 * and registers a builder for each under its key. A builder makes the root, hangs the visible
 * parts below it, adds the view component and stores pointers to those parts in the component's
 * public fields. The dialog refers to its buttons by template key, so the keys set here and those
 * registered in RegisterDefaults must stay the same. RegisterDefaults also calls the registration
 * functions of the other shared views.
 */
#include "src/Shared/Views/ViewTemplates.h"

#include <cmath>
#include <string>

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
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Items/ItemView.h"
#include "src/Shared/Views/Carousel/CarouselTemplates.h"
#include "src/Shared/Views/Dialogs/DialogButton.h"
#include "src/Shared/Views/Dialogs/HelpDialogTemplates.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/Screens/LoadingScreen.h"
#include "src/Shared/Views/Screens/ServerAssetScreen.h"
#include "src/Shared/Views/Screens/TestOptionsScreen.h"
#include "src/Shared/Views/Spinner.h"
#include "src/Shared/Views/TemplateLayout.h"

namespace Quorvel::Common::Views {

namespace {
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;

using Layout::Box;
using Layout::Fill;
using Layout::Node;
using Layout::Pinned;
using Layout::RectOf;
using Layout::TextOn;

// Serves both button templates: `primary` picks the fill colour and is kept in PrimaryStyle. The
// Button and the DialogButton share one background graphic, so a change made through either shows
// on the same image.
GameObject* BuildButton(GameObject* parent, const std::string& name, bool primary) {
    auto* root = Box(name, parent, {0, 0}, {380, 130});
    auto* background = Fill(root, primary ? Color::FromRgba32(8, 207, 180) : Color::FromRgba32(70, 74, 96));
    auto* button = root->AddComponent<Engine::Button>();
    button->SetTargetGraphic(background);
    auto* textObject = Node("Label", root);
    RectOf(textObject).Stretch();
    auto* text = TextOn(textObject, 48, Color::White(), Engine::TextAnchor::MiddleCenter);
    auto* dialogButton = root->AddComponent<DialogButton>();
    dialogButton->PrimaryStyle = primary;
    dialogButton->button = button;
    dialogButton->background = background;
    dialogButton->label = text;
    return root;
}

}  // namespace

// Builds the whole tree first and calls `addDialog` last. The callback must return the component
// it added to the root, because its result is used at once to take the references.
GameObject* ViewTemplates::BuildDialogLayout(GameObject* parent, const std::string& name,
                                             const std::function<SimpleDialog*(GameObject&)>& addDialog) {
    auto* root = Node(name, parent);
    RectOf(root).Stretch();
    // The backdrop takes every touch meant for what lies below.
    Fill(root, Color{0, 0, 0, 0.6f});
    // The panel is a column (title, body, extra line, child, buttons) as
    // tall as its content; the body grows with its text up to the dialog's
    // MaxBodyHeight, so nothing runs over the title.
    auto* panel = Box("Panel", root, {0, 0}, {920, 760});
    Fill(panel, Color::FromRgba32(32, 36, 58));
    // Widths are left alone, so each part keeps the width given to its Box; heights are set by the
    // column. The side padding leaves 920 - 50 - 50 = 820, which is the width of the title, body
    // and extra line.
    auto* column = panel->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetPadding({.left = 50, .right = 50, .top = 60, .bottom = 50});
    column->SetSpacing(30);
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    // The fitter takes its height from the column, so the 760 given to the panel is only a
    // starting value.
    panel->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::FitMode::PreferredSize);

    auto* title = Box("Title", panel, {0, 0}, {820, 110});
    auto* titleText = TextOn(title, 60, Color::White(), Engine::TextAnchor::MiddleCenter);
    // The body's viewport clips a text that does not fit even at its
    // smallest size; the text shrinks (auto-size) before that.
    auto* body = Box("Body", panel, {0, 0}, {820, 250});
    body->AddComponent<Engine::RectMask>();
    // No height is set on this element here. The dialog receives it as bodyLayout and can size the
    // body through it.
    auto* bodyLayout = body->AddComponent<Engine::LayoutElement>();
    auto* bodyTextObject = Node("Text", body);
    RectOf(bodyTextObject).Stretch();
    auto* bodyText =
        TextOn(bodyTextObject, 42, Color::FromRgba32(210, 214, 230), Engine::TextAnchor::MiddleCenter);
    // The upper end of the range equals the font size given to TextOn, so a short text stays at 42
    // and a long one can go down to 26.
    bodyText->SetAutoSize(true);
    bodyText->SetFontSizeRange(26, 42);
    auto* extra = Box("Extra", panel, {0, 0}, {820, 60});
    auto* extraText = TextOn(extra, 36, Color::FromRgba32(255, 210, 90), Engine::TextAnchor::MiddleCenter);
    // The child area starts with no height and switched off, so a dialog without extra content
    // gets no empty block from it.
    auto* child = Box("Child", panel, {0, 0}, {820, 0});
    child->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(0);
    child->SetActive(false);

    // The row starts empty. Two template buttons fit its width: 380 + 40 + 380 = 800 of 840; a
    // third would need 1220.
    auto* group = Box("Buttons", panel, {0, 0}, {840, 140});
    group->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(140);
    auto* groupAlpha = group->AddComponent<Engine::CanvasGroup>();
    auto* row = group->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(40);
    row->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);

    // Over the button row (the last of the column).
    auto* waiting = Pinned("Waiting", panel, {0.5f, 0}, {0, 50}, {840, 140});
    // The text starts with zero alpha on an inactive object, so showing it takes two changes:
    // activating the object and raising the alpha.
    auto* waitingText = TextOn(waiting, 42, Color{1, 1, 1, 0}, Engine::TextAnchor::MiddleCenter);
    waitingText->SetAutoSize(true);
    waitingText->SetFontSizeRange(24, 42);
    waiting->SetActive(false);

    auto* close = Pinned("Close", panel, {1, 1}, {-5, -5}, {90, 90});
    auto* closeBackground = Fill(close, Color::FromRgba32(70, 74, 96));
    auto* closeButton = close->AddComponent<Engine::Button>();
    closeButton->SetTargetGraphic(closeBackground);
    auto* cross = Node("X", close);
    RectOf(cross).Stretch();
    auto* crossText = TextOn(cross, 52, Color::White(), Engine::TextAnchor::MiddleCenter);
    crossText->SetText("X");
    // Wired like the result of BuildButton, with the cross as its label, so the dialog can treat
    // it as another DialogButton. It stays hidden until something activates it.
    auto* closeDialogButton = close->AddComponent<DialogButton>();
    closeDialogButton->PrimaryStyle = false;
    closeDialogButton->button = closeButton;
    closeDialogButton->background = closeBackground;
    closeDialogButton->label = crossText;
    close->SetActive(false);

    // The fields below are filled after the component is added, so code that runs while it is
    // being added cannot rely on them yet.
    auto* dialog = addDialog(*root);
    dialog->TransitionEffect = ViewTransition::Scale;
    dialog->TransitionDuration = 0.25f;
    // Only the keys are stored; no button is created at this point.
    dialog->PrimaryButtonTemplate = ViewTemplates::PRIMARY_BUTTON;
    dialog->SecondaryButtonTemplate = ViewTemplates::SECONDARY_BUTTON;
    dialog->titleField = titleText;
    dialog->bodyField = bodyText;
    dialog->bodyLayout = bodyLayout;
    dialog->extra = extra;
    dialog->extraField = extraText;
    dialog->childContainer = child;
    dialog->buttonsContainer = group;
    dialog->buttonGroup = groupAlpha;
    dialog->waitingTextField = waitingText;
    dialog->closeButton = closeDialogButton;
    return root;
}

namespace {

GameObject* BuildLoadingScreen(GameObject* parent) {
    auto* root = Node(ViewTemplates::LOADING_SCREEN, parent);
    RectOf(root).Stretch();
    Fill(root, Color::FromRgba32(20, 22, 38));
    auto* spinner = Box("Spinner", root, {0, 80}, {160, 160});
    // Eight dots stand on a circle of radius 60, 45 degrees apart: dot 0 at (60, 0), dot 2 at
    // about (0, 60). Alpha climbs from 0.25 at dot 0 to 1 at dot 7, hence the division by 7 and
    // not 8, which gives the ring a bright head and a fading tail.
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 4;
        auto* dot = Box("Dot", spinner, {60 * std::cos(angle), 60 * std::sin(angle)}, {26, 26});
        Fill(dot, Color{1, 1, 1, 0.25f + 0.75f * static_cast<float>(i) / 7});
    }
    spinner->AddComponent<Spinner>();
    auto* text = Box("Text", root, {0, -100}, {900, 120});
    auto* label = TextOn(text, 48, Color::White(), Engine::TextAnchor::MiddleCenter);
    auto* screen = root->AddComponent<LoadingScreen>();
    screen->TransitionEffect = ViewTransition::Fade;
    screen->TransitionDuration = 0.3f;
    screen->textElement = label;
    return root;
}
}  // namespace

// Stores builders only; a tree is made when a builder is called with a parent. The lambdas supply
// the name and style that the shared builders need, while BuildLoadingScreen already has the right
// signature and is passed directly.
void ViewTemplates::RegisterDefaults() {
    Engine::Templates::Register(SIMPLE_DIALOG, [](GameObject* parent) {
        return BuildDialogLayout(parent, SIMPLE_DIALOG,
                                 [](GameObject& root) { return root.AddComponent<SimpleDialog>(); });
    });
    Engine::Templates::Register(PRIMARY_BUTTON,
                                [](GameObject* parent) { return BuildButton(parent, PRIMARY_BUTTON, true); });
    Engine::Templates::Register(
        SECONDARY_BUTTON, [](GameObject* parent) { return BuildButton(parent, SECONDARY_BUTTON, false); });
    Engine::Templates::Register(LOADING_SCREEN, &BuildLoadingScreen);
    HelpDialogTemplates::Register();
    ServerAssetScreen::RegisterTemplate();
    TestOptionsScreen::RegisterTemplate();
    CarouselTemplates::Register();
    Components::ItemView::RegisterTemplate();
}

}  // namespace Quorvel::Common::Views
