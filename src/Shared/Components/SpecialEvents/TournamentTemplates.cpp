/*
 * Builds the tournament screens, cards, rows and badges in code and registers the builders under
 * their template keys. A builder makes a root under the given parent, adds its parts through Area
 * and Label, and stores references to them in the fields of the component it serves. Placement
 * uses anchors as fractions of the parent and offsets in units, and siblings made later are drawn
 * over earlier ones, so the order of creation matters. The large card starts from the list card's
 * parts, and the details card starts from the large card's and takes some away. Register connects
 * this to the rest of the program.
 */
#include "src/Shared/Components/SpecialEvents/TournamentTemplates.h"

#include <string>

#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Buttons/ButtonParts.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Leaderboards/LeaderboardTemplates.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Components/SpecialEvents/CreateTournamentScreen.h"
#include "src/Shared/Components/SpecialEvents/EventInviteCodeEntryScreen.h"
#include "src/Shared/Components/SpecialEvents/EventsScreen.h"
#include "src/Shared/Components/SpecialEvents/MultipleChoiceQuestion.h"
#include "src/Shared/Components/SpecialEvents/TournamentCard.h"
#include "src/Shared/Components/SpecialEvents/TournamentListView.h"
#include "src/Shared/Components/SpecialEvents/TournamentScreen.h"
#include "src/Shared/Components/SpecialEvents/WinnerCelebrationScreen.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Lists/VirtualScroll.h"
#include "src/Shared/Views/Screens/SingleInputFormScreen.h"
#include "src/Shared/Views/TemplateLayout.h"

namespace Quorvel::Common::Components {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::TextAnchor;
using Engine::Vector2;

const Color CARD_FACE = Color::FromRgba32(36, 30, 74);
// White at 190 of 255, about 75 percent, so secondary text takes on some of the colour behind it.
const Color INK_SOFT = Color::FromRgba32(255, 255, 255, 190);

// Callers use the result directly, so the object must have been created with a RectTransform.
RectTransform* Rect(GameObject* go) {
    return go->GetTransformAs<RectTransform>();
}

// An object stretched over the part of its parent between the two anchors.
GameObject* Area(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
    // With both offsets at zero the anchors alone give the size: from 0.3 to 0.7 of a parent 1000
    // wide is 400. Callers add margins afterwards, where a positive OffsetMin and a negative
    // OffsetMax shrink the area and the opposite signs enlarge it.
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* rt = Rect(go);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    return go;
}

// Makes a text that shrinks to stay on one line, down to size 14. Callers that want several lines
// turn wrapping on, and fields for typed text turn rich text off again. It is no raycast target,
// so a tap on it goes through to what lies below.
Engine::Text* Label(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                    float size, TextAnchor align = TextAnchor::MiddleCenter, Color color = Color::White()) {
    auto* text = Area(parent, name, anchorMin, anchorMax)->AddComponent<Engine::Text>();
    text->SetFontSize(size);
    text->FitOnOneLine(14);
    text->SetAlignment(align);
    text->SetColor(color);
    text->SetRichTextEnabled(true);
    text->SetRaycastTarget(false);
    return text;
}

// Adds the image that the gradient colours. Like the labels it lets taps through, so a button
// around or below it still gets them.
Engine::UIGradient* Gradient(GameObject* go) {
    go->AddComponent<Engine::Image>()->SetRaycastTarget(false);
    auto* gradient = go->AddComponent<Engine::UIGradient>();
    gradient->SetAngle(90);
    return gradient;
}

// The parts of the list card, on `go`, sized by its parent: the logo on
// the left, the prize in the middle, the call to action along the bottom.
void ListCardParts(GameObject* go, TournamentCard* card, float ctaHeight) {
    // The glow is a rim just outside the face, drawn before it.
    auto* glowObject = Area(go, "Glow", {0, 0}, {1, 1});
    auto* glow = glowObject->AddComponent<GlowEffect>();
    auto* rim = glowObject->AddComponent<Engine::Image>();
    rim->SetRaycastTarget(false);
    rim->SetColor(Color::FromRgba32(255, 255, 255, 60));
    // Offsets pointing outward make the rim 6 units larger on each side: on a 900 by 300 card it
    // measures 912 by 312. The face covers the middle, which leaves a 6 unit border to be seen.
    Rect(glowObject)->SetOffsetMin({-6, -6});
    Rect(glowObject)->SetOffsetMax({6, 6});
    glow->rim = rim;
    glowObject->SetActive(false);
    card->glow = glow;
    // In this function the face alone keeps its raycast target; the other images and the labels
    // turn theirs off. Taps anywhere on the card therefore land on the face, and the card's button
    // relies on that.
    Area(go, "Face", {0, 0}, {1, 1})->AddComponent<Engine::Image>()->SetColor(CARD_FACE);

    auto* logoBg = Area(go, "LogoBackground", {0, 0}, {0.3f, 1});
    // Keeps the logo clear of the strip along the bottom: with a strip of 80 the logo area starts
    // 92 units up.
    Rect(logoBg)->SetOffsetMin({12, ctaHeight + 12});
    Rect(logoBg)->SetOffsetMax({0, -12});
    card->tournamentLogoBG = Gradient(logoBg);
    auto* logo = Area(logoBg, "Logo", {0.15f, 0.15f}, {0.85f, 0.85f});
    auto* logoImage = logo->AddComponent<Engine::Image>();
    logoImage->SetPreserveAspect(true);
    logoImage->SetRaycastTarget(false);
    card->tournamentLogo = logoImage;

    auto* prizeArea = Area(go, "Prize", {0.32f, 0}, {1, 1});
    // The prize area stops at the top of the strip, so prize and call to action do not overlap
    // whatever ctaHeight is.
    Rect(prizeArea)->SetOffsetMin({0, ctaHeight});
    Rect(prizeArea)->SetOffsetMax({-16, -8});
    auto* content = prizeArea->AddComponent<EventPrizeContent>();
    content->StandardPrizeFontSize = 56;
    content->SpecialPrizeFontSize = 40;
    card->eventPrizeContent = content;
    card->prizeTitle =
        Label(prizeArea, "PrizeTitle", {0, 0.72f}, {1, 1}, 28, TextAnchor::MiddleCenter, INK_SOFT);
    card->prizeTitle->SetText("WINNER GETS");
    card->prizeText = Label(prizeArea, "PrizeText", {0, 0.3f}, {1, 0.72f}, 56);

    // Both vertical anchors are at the bottom edge, so the strip's height comes from the offset
    // alone: 80 gives a strip 80 units tall, and 0 gives none.
    auto* cta = Area(go, "CallToAction", {0, 0}, {1, 0});
    Rect(cta)->SetPivot({0.5f, 0});
    Rect(cta)->SetOffsetMax({0, ctaHeight});
    card->actionGradient = Gradient(cta);
    card->actionText = Label(cta, "ActionText", {0.03f, 0}, {0.6f, 1}, 34, TextAnchor::MiddleLeft);
    card->timerText = Label(cta, "TimerText", {0.6f, 0}, {0.97f, 1}, 28, TextAnchor::MiddleRight);
}

// The card fills its parent, so whoever places it decides its size. The button sits on the root
// and has no graphic of its own; the face inside catches the taps for it.
GameObject* BuildListCard(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(TournamentTemplates::CARD, parent);
    Rect(go)->Stretch();
    Rect(go)->SetSizeDelta({0, 0});
    auto* card = go->AddComponent<TournamentCard>();
    ListCardParts(go, card, 80);
    card->button = go->AddComponent<NoTargetButton>();
    return go;
}

// The large card's parts above a call-to-action strip of `ctaHeight`.
void LargeCardParts(GameObject* go, TournamentCardLarge* card, float ctaHeight) {
    // Makes the list card's parts first and then moves them, so a part added to the list card
    // turns up here too and may need a new place.
    ListCardParts(go, card, ctaHeight);
    // Logo on the upper left, prize to its right, details below.
    Rect(&card->tournamentLogoBG->GetGameObject())->SetAnchors({0, 0.45f}, {0.3f, 1});
    // The lower anchor at 0.45 is already above the strip, so the lift that ListCardParts gave the
    // logo is taken back to 0. The 12 unit left margin is repeated because the call sets both
    // axes.
    Rect(&card->tournamentLogoBG->GetGameObject())->SetOffsetMin({12, 0});
    auto* prizeArea = &card->eventPrizeContent->GetGameObject();
    Rect(prizeArea)->SetAnchors({0.32f, 0.45f}, {1, 1});
    // Same correction for the prize: its bottom lift goes, while the right and top margins set by
    // ListCardParts stay.
    Rect(prizeArea)->SetOffsetMin({0, 0});
    // Takes the left quarter of the band the prize text uses, and stays hidden until there is a
    // special prize to picture.
    auto* icon = Area(prizeArea, "SpecialPrizeIcon", {0, 0.3f}, {0.25f, 0.72f});
    card->specialPrizeIcon = icon->AddComponent<Engine::Image>();
    card->specialPrizeIcon->SetPreserveAspect(true);
    icon->SetActive(false);
    // The runner-up text and the tag line fill the same box, so they are readable just one at a
    // time.
    auto* sub = Area(prizeArea, "SubPrize", {0, 0}, {1, 0.3f});
    card->eventPrizeContent->SubPrizeTextContent = sub;
    card->runnerUpPrizeText = Label(sub, "RunnerUp", {0, 0}, {1, 1}, 26, TextAnchor::MiddleCenter, INK_SOFT);
    card->tournamentTagLineText =
        Label(sub, "TagLine", {0, 0}, {1, 1}, 26, TextAnchor::MiddleCenter, INK_SOFT);

    // The lower 45 percent of the card, split into three rows of a third each: participants,
    // sponsor, host. It ends at the top of the strip, like the parts above it.
    auto* details = Area(go, "Details", {0, 0}, {1, 0.45f});
    Rect(details)->SetOffsetMin({24, ctaHeight});
    Rect(details)->SetOffsetMax({-24, -4});
    card->participants = Label(details, "Participants", {0, 0.66f}, {1, 1}, 30, TextAnchor::MiddleLeft);
    auto* sponsor = Area(details, "Sponsor", {0, 0.33f}, {1, 0.66f});
    card->sponsorContainer = sponsor;
    card->sponsorText = Label(sponsor, "SponsorText", {0, 0}, {1, 1}, 28, TextAnchor::MiddleLeft, INK_SOFT);
    // Both horizontal anchors are at the left edge, so the icon is as wide as its offset, 40
    // units. The host text starts at 50, which leaves a gap of 10.
    auto* creator = Area(details, "CreatorIcon", {0, 0}, {0, 0.33f});
    Rect(creator)->SetOffsetMax({40, 0});
    card->creatorIcon = creator->AddComponent<Engine::Image>();
    card->creatorIcon->SetPreserveAspect(true);
    card->hostText = Label(details, "HostText", {0, 0}, {1, 0.33f}, 28, TextAnchor::MiddleLeft, INK_SOFT);
    Rect(&card->hostText->GetGameObject())->SetOffsetMin({50, 0});
    // Lies over the right quarter of the participants row, so a long participants text runs under
    // it while it is shown.
    auto* badge = Area(details, "QuickFireBadge", {0.75f, 0.66f}, {1, 1});
    badge->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(255, 196, 40));
    Label(badge, "Text", {0, 0}, {1, 1}, 24, TextAnchor::MiddleCenter, Color::FromRgba32(18, 0, 55))
        ->SetText("QUICK FIRE");
    badge->SetActive(false);
    card->GameTypeBadge = badge;

    // The winner of an ended event, in the prize title's place (the ended
    // state hides the title) above the prize, which stays shown.
    auto* winner = Area(prizeArea, "EventWinner", {0, 0.72f}, {1, 1});
    // The layout group centres avatar and header as one piece: 40 for the picture, 10 of spacing
    // and 260 for the text make 310 units.
    auto* layout = winner->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    layout->SetSpacing(10);
    card->eventWinnerLayoutGroup = layout;
    auto* avatarBox = ButtonParts::Box(winner, "AvatarContainer", {40, 40});
    // The layout element repeats the box's size as its preferred size, so a layout group that
    // controls its children keeps it at 40.
    auto* avatarElement = avatarBox->AddComponent<Engine::LayoutElement>();
    avatarElement->SetPreferredWidth(40);
    avatarElement->SetPreferredHeight(40);
    card->avatarContainer = avatarBox;
    auto* avatar = ProfilePictureAvatar::Create(avatarBox, "WinnerAvatar", 40);
    avatar->SetAvatarColor(Color::FromRgba32(240, 180, 60));
    card->eventWinnerAvatar = avatar;
    auto* headerBox = ButtonParts::Box(winner, "WinnerHeader", {260, 40});
    auto* headerElement = headerBox->AddComponent<Engine::LayoutElement>();
    headerElement->SetPreferredWidth(260);
    headerElement->SetPreferredHeight(40);
    card->eventWinnerHeader = Label(headerBox, "Text", {0, 0}, {1, 1}, 28, TextAnchor::MiddleLeft, INK_SOFT);
    // Hidden to begin with, since it shares its place with the prize title and the two would
    // overlap.
    winner->SetActive(false);
}

// Same frame as the list card, with the larger component and the extra parts. The strip keeps the
// list card's height of 80.
GameObject* BuildLargeCard(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(TournamentTemplates::CARD_LARGE, parent);
    Rect(go)->Stretch();
    Rect(go)->SetSizeDelta({0, 0});
    auto* card = go->AddComponent<TournamentCardLarge>();
    LargeCardParts(go, card, 80);
    card->button = go->AddComponent<NoTargetButton>();
    return go;
}

// Builds the large card with a strip of height 0, so the details reach down to the card's bottom
// edge, and then removes the strip and the glow.
GameObject* BuildDetailsCardObject(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(TournamentTemplates::CARD_DETAILS, parent);
    Rect(go)->Stretch();
    Rect(go)->SetSizeDelta({0, 0});
    auto* card = go->AddComponent<TournamentCardDetails>();
    LargeCardParts(go, card, 0);
    // No call to action and no glow: their parts are left out.
    GameObject::Destroy(&card->actionGradient->GetGameObject());
    // The references are emptied along with the destruction, so the card's code finds no part
    // there and not one that is going away. The two texts are children of the strip and go with
    // it, which is why they need no Destroy of their own.
    card->actionGradient.Reset();
    card->actionText.Reset();
    card->timerText.Reset();
    GameObject::Destroy(&card->glow->GetGameObject());
    card->glow.Reset();
    return go;
}

// A card with a fixed height of 260 that hangs from its parent's top edge. The height is set on
// the rect and again as the preferred height, so it holds with and without a layout group around
// it.
GameObject* BuildHiddenCard(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(TournamentTemplates::CARD_HIDDEN, parent);
    Rect(go)->SetAnchors({0, 1}, {1, 1});
    Rect(go)->SetPivot({0.5f, 1});
    Rect(go)->SetSizeDelta({0, 260});
    auto* element = go->AddComponent<Engine::LayoutElement>();
    element->SetPreferredHeight(260);
    go->AddComponent<Engine::Image>()->SetColor(CARD_FACE);
    auto* card = go->AddComponent<TournamentCardHidden>();
    Label(go, "Title", {0.04f, 0.6f}, {0.96f, 0.95f}, 40)->SetText("PRIVATE TOURNAMENTS");
    // Places a button by its left and right fractions. The two calls below use 0.04 to 0.49 and
    // 0.51 to 0.96, which gives equal outer margins and a gap of 2 percent in the middle.
    auto button = [&](const char* name, const char* text, float x0, float x1) {
        auto* b = GradientButton::Create(go, name);
        auto* r = Rect(&b->GetGameObject());
        r->SetAnchors({x0, 0.12f}, {x1, 0.52f});
        r->SetOffsetMin({0, 0});
        r->SetOffsetMax({0, 0});
        b->SetLabel(text);
        // One line that shrinks to fit the half-width button.
        if (auto* label = b->GetGameObject().GetComponentInChildren<Engine::Text>(true)) {
            label->SetFontSize(28);
            label->FitOnOneLine(16);
        }
        return b;
    };
    card->joinEventButton = button("JoinEventButton", "ENTER ACCESS CODE", 0.04f, 0.49f);
    card->createEventButton = button("CreateEventButton", "CREATE TOURNAMENT", 0.51f, 0.96f);
    return go;
}

// A column that hangs from the top and grows with its rows. The layout group controls the rows'
// heights, so a row has to bring a preferred height, as the header does with 70; a row without one
// would collapse.
GameObject* BuildListView(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(TournamentTemplates::LIST_VIEW, parent);
    Rect(go)->SetAnchors({0, 1}, {1, 1});
    Rect(go)->SetPivot({0.5f, 1});
    auto* layout = go->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetSpacing(16);
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandHeight(false);
    // Sets the column's own height to the sum its layout asks for, which is what lets a scrolling
    // parent measure it.
    go->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::FitMode::PreferredSize);
    auto* view = go->AddComponent<TournamentListView>();
    auto* headerBox = GameObject::Create<RectTransform>("Header", go);
    auto* headerElement = headerBox->AddComponent<Engine::LayoutElement>();
    headerElement->SetPreferredHeight(70);
    view->header = Label(headerBox, "Text", {0, 0}, {1, 1}, 40, TextAnchor::MiddleLeft);
    // Cards go into the same object that holds the header, so they line up below it. Code that
    // empties the content must leave the header in place.
    view->content = go;
    return go;
}

const Color PAGE = Color::FromRgba32(20, 16, 44);

// A scroll area's viewport takes the wheel and drags everywhere in it, not
// only over its rows: an invisible graphic for the hit test to find in the
// gaps between the rows and below the last.
void CatchPointerOverViewport(GameObject* viewport) {
    viewport->AddComponent<Engine::Image>()->SetColor(Color{1, 1, 1, 0});
}

// A one-field form: header, body, the field with its placeholder, the
// feedback line and the submit button.
template <typename TScreen>
GameObject* BuildFormScreen(GameObject* parent, const char* key) {
    // TScreen is used by field name: header, bodyText, inputText, inputFeedbackText, button and
    // buttonLabel, next to the common screen settings. A type that lacks one of them does not
    // compile. The key also becomes the root object's name.
    auto* root = GameObject::Create<RectTransform>(key, parent);
    Rect(root)->Stretch();
    root->AddComponent<Engine::Image>()->SetColor(PAGE);
    auto* screen = root->AddComponent<TScreen>();
    screen->TransitionEffect = Views::ViewTransition::Fade;
    screen->TransitionDuration = 0.2f;
    screen->ShowTopBar = false;
    screen->ShowBottomBar = false;
    // No bars: the back arrow and the back key lead back to the screen below.
    screen->AllowBackButtonDismissal = true;
    screen->SetNavigationBar(Views::Layout::BackBar(root));
    screen->header = Label(root, "Header", {0.05f, 0.78f}, {0.95f, 0.86f}, 56);
    screen->bodyText =
        Label(root, "Body", {0.07f, 0.56f}, {0.93f, 0.77f}, 34, TextAnchor::UpperCenter, INK_SOFT);
    // Overrides the single line that Label sets up; the body is the one text here that may run
    // over several lines.
    screen->bodyText->SetWrapping(true);
    auto* field = Area(root, "Field", {0.07f, 0.46f}, {0.93f, 0.53f});
    field->AddComponent<Engine::Image>()->SetColor(CARD_FACE);
    auto* text = Label(field, "Text", {0.03f, 0}, {0.97f, 1}, 46);
    // Typed text is shown as typed: with rich text on, an entry such as <b> would be taken as
    // markup and vanish from the field.
    text->SetRichTextEnabled(false);
    // Lies in the same box as the typed text, because the input field shows one or the other.
    auto* hint = Label(field, "Placeholder", {0.03f, 0}, {0.97f, 1}, 42, TextAnchor::MiddleCenter,
                       Color{1, 1, 1, 0.4f});
    auto* input = field->AddComponent<Engine::InputField>();
    // The field works through the two labels made above, so they have to exist before they are
    // handed over.
    input->SetTextComponent(text);
    input->SetPlaceholder(hint);
    screen->inputText = input;
    screen->inputFeedbackText =
        Label(root, "Feedback", {0.05f, 0.40f}, {0.95f, 0.45f}, 32, TextAnchor::MiddleCenter, INK_SOFT);
    auto* buttonObject = Area(root, "Submit", {0.2f, 0.28f}, {0.8f, 0.36f});
    auto* face = buttonObject->AddComponent<Engine::Image>();
    face->SetColor(Color::FromRgba32(32, 192, 96));
    auto* button = buttonObject->AddComponent<Engine::Button>();
    // The button shows its pressed and disabled looks on the face, which is also the graphic that
    // catches the tap.
    button->SetTargetGraphic(face);
    screen->button = button;
    screen->buttonLabel = Label(buttonObject, "Label", {0, 0}, {1, 1}, 44);
    return root;
}

// The events screen: a title and the scrolling column its card lists go into.
GameObject* BuildEventsScreen(GameObject* parent) {
    // The root fills the parent, while the scrolling part leaves 170 units at the bottom and 160
    // at the top, where the bars that this screen turns on are shown.
    auto* root = GameObject::Create<RectTransform>(EventsScreen::TEMPLATE_KEY, parent);
    Rect(root)->Stretch();
    root->AddComponent<Engine::Image>()->SetColor(PAGE);
    auto* screen = root->AddComponent<EventsScreen>();
    screen->TransitionEffect = Views::ViewTransition::Fade;
    screen->TransitionDuration = 0.2f;
    screen->ShowTopBar = true;
    screen->ShowBottomBar = true;
    auto* viewport = Area(root, "Viewport", {0, 0}, {1, 1});
    Rect(viewport)->SetOffsetMin({0, 170});
    Rect(viewport)->SetOffsetMax({0, -160});
    viewport->AddComponent<Engine::RectMask>();
    CatchPointerOverViewport(viewport);
    auto* content = GameObject::Create<RectTransform>("Content", viewport);
    // Anchors and pivot are at the top edge, so the column grows downward as lists are added and
    // its first row stays in place.
    auto* cr = Rect(content);
    cr->SetAnchors({0, 1}, {1, 1});
    cr->SetPivot({0.5f, 1});
    cr->SetSizeDelta({0, 0});
    auto* column = content->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(24);
    column->SetPadding({40, 40, 16, 40});
    column->SetChildControlWidth(true);
    // Unlike in the list view, the heights are left to the children. A list put in here has to
    // size itself, which BuildListView does with its own size fitter.
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::FitMode::PreferredSize);
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(cr);
    scroll->SetViewport(Rect(viewport));
    scroll->SetHorizontal(false);
    screen->scrollRect = scroll;
    // The raycaster sits on the root and not on the viewport, so it covers the whole page, and the
    // screen gets it to switch.
    screen->scrollRaycaster = root->AddComponent<Engine::GraphicRaycaster>();
    return root;
}

// Keeps a row template's prototype loaded while its list lives.
class FeedRowKeeper : public Engine::Component {
public:
    // Empty if the template could not be loaded; BuildFeedView then leaves the list without a row
    // template. The component owns the reference, so it is released when the list's object goes.
    std::shared_ptr<Services::TemplateAsset> asset;

protected:
    bool WantsUpdate() const override { return false; }
};

ImageLabelButton* ActionButton(GameObject* parent, const std::string& name, Vector2 anchorMin,
                               Vector2 anchorMax) {
    // The 10 by 10 size is just a start value: the anchors and zero offsets below replace it, so
    // the button's size follows the panel.
    auto* b = ImageLabelButton::Create(parent, name, {10, 10});
    auto* r = Rect(&b->GetGameObject());
    r->SetAnchors(anchorMin, anchorMax);
    r->SetOffsetMin({0, 0});
    r->SetOffsetMax({0, 0});
    b->ColorIndex = 1;
    if (b->TextField) b->TextField->SetFontSize(40);
    return b;
}

// The tap area of a waiting text: the text's own box, with an invisible
// graphic for the hit test to find, shown and hidden with the text.
NoTargetButton* WaitingTapArea(Engine::Text* waitingText) {
    // Made as a child of the text, which is what ties the two together: hiding the text takes the
    // tap area with it, and moving the text's anchors moves it too.
    auto* tap = Area(&waitingText->GetGameObject(), "WaitingTap", {0, 0}, {1, 1});
    tap->AddComponent<Engine::Image>()->SetColor(Color{1, 1, 1, 0});
    return tap->AddComponent<NoTargetButton>();
}

// The action panels: the button, the current match and the final standing.
void BuildActionPanels(GameObject* panel, TournamentScreen* screen) {
    // The background sits on the shared panel and not on the single views, so one gradient serves
    // all three and the screen recolours it in one place.
    screen->actionGradientBackground = Gradient(panel);
    // Fills the parts common to the button view and the match view. From the top: knockout from
    // 0.98 to 0.82, info from 0.82 to 0.62, and the button from 0.6 to 0.3. The button and the
    // no-action text take the same slot, so a view shows one of them at a time.
    auto parts = [&](GameObject* go, ActionPanelParts& p) {
        p.knockoutCountDown =
            Label(go, "Knockout", {0.03f, 0.82f}, {0.97f, 0.98f}, 28, TextAnchor::MiddleCenter);
        p.knockoutCountDown->GetGameObject().SetActive(false);
        p.infoText = Label(go, "Info", {0.03f, 0.62f}, {0.97f, 0.82f}, 32, TextAnchor::MiddleCenter);
        p.button = ActionButton(go, "ActionButton", {0.15f, 0.3f}, {0.85f, 0.6f});
        p.noActionText = Label(go, "NoAction", {0.05f, 0.3f}, {0.95f, 0.6f}, 36, TextAnchor::MiddleCenter);
    };
    auto* buttonObject = Area(panel, "ButtonAction", {0, 0}, {1, 1});
    auto* bv = buttonObject->AddComponent<TournamentButtonActionView>();
    parts(buttonObject, *bv);
    // Needs noActionText, so it has to follow the call to parts.
    bv->waitingMatchButton = WaitingTapArea(bv->noActionText.Get());
    auto* share = GradientButton::Create(buttonObject, "ShareButton");
    auto* sr = Rect(&share->GetGameObject());
    sr->SetAnchors({0.05f, 0.04f}, {0.48f, 0.26f});
    sr->SetOffsetMin({0, 0});
    sr->SetOffsetMax({0, 0});
    bv->shareButton = share;
    auto* code = Area(buttonObject, "InviteCode", {0.52f, 0.04f}, {0.95f, 0.26f});
    bv->inviteCodeObject = code;
    bv->inviteCodeText = Label(code, "Text", {0, 0}, {1, 1}, 28, TextAnchor::MiddleCenter);
    // The code copies itself when tapped: an invisible graphic for the hit test.
    code->AddComponent<Engine::Image>()->SetColor(Color{1, 1, 1, 0});
    bv->inviteCodeCopyButton = code->AddComponent<NoTargetButton>();
    // Covers the row that the share button and the invite code divide between them. It is made
    // after them and so lies on top, which means a shown banner hides both.
    auto* banner = Area(buttonObject, "Banner", {0.05f, 0.04f}, {0.95f, 0.26f});
    banner->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(255, 196, 40));
    bv->bannerPanel = banner;
    bv->bannerText = Label(banner, "Text", {0.02f, 0}, {0.98f, 1}, 28, TextAnchor::MiddleCenter,
                           Color::FromRgba32(18, 0, 55));
    // The tap area is the banner's last child, above its text, and has an object of its own so
    // that tapping can be switched off while the banner stays visible.
    auto* bannerTap = Area(banner, "Tap", {0, 0}, {1, 1});
    bv->bannerButtonPanel = bannerTap;
    bv->bannerButton = bannerTap->AddComponent<NoTargetButton>();
    bannerTap->AddComponent<Engine::Image>()->SetColor(Color{1, 1, 1, 0});
    // The three views fill the same panel, so they start hidden, and SetDynamicState in the screen
    // brings up the one that fits the state.
    buttonObject->SetActive(false);
    screen->buttonActionView = bv;

    auto* roundObject = Area(panel, "ActiveRound", {0, 0}, {1, 1});
    auto* rv = roundObject->AddComponent<TournamentActiveRoundActionView>();
    parts(roundObject, *rv);
    // Moves the common parts down to make room for the two players, who take the band from 0.44 to
    // 0.82. The info line ends at 0.42 just below them, and the button and the no-action text
    // share the slot under it.
    Rect(&rv->infoText->GetGameObject())->SetAnchors({0.03f, 0.3f}, {0.97f, 0.42f});
    Rect(&rv->button->GetGameObject())->SetAnchors({0.2f, 0.04f}, {0.8f, 0.28f});
    Rect(&rv->noActionText->GetGameObject())->SetAnchors({0.05f, 0.04f}, {0.95f, 0.28f});
    // Builds one player's half and writes the results into the view's fields through the
    // references. The avatar is pinned to a point 60 percent up the box and keeps its size of 110,
    // while the name fills the lowest quarter.
    auto side = [&](const char* name, float x0, float x1, Engine::Ref<Engine::GameObject>& container,
                    Engine::Ref<ProfilePictureAvatar>& avatar, Engine::Ref<Engine::Text>& label) {
        auto* box = Area(roundObject, name, {x0, 0.44f}, {x1, 0.82f});
        container = box;
        auto* a = ProfilePictureAvatar::Create(box, "Avatar", 110);
        Rect(&a->GetGameObject())->SetAnchors({0.5f, 0.6f}, {0.5f, 0.6f});
        avatar = a;
        label = Label(box, "Name", {0, 0}, {1, 0.25f}, 30, TextAnchor::MiddleCenter);
    };
    side("Player", 0.05f, 0.45f, rv->playerContainer, rv->player, rv->playerName);
    side("Opponent", 0.55f, 0.95f, rv->opponentContainer, rv->opponent, rv->opponentName);
    // Gives the opponent a different avatar colour, so the two sides can be told apart without
    // pictures.
    rv->opponent->SetAvatarColor(Color::FromRgba32(200, 80, 90));
    Label(roundObject, "Versus", {0.45f, 0.55f}, {0.55f, 0.75f}, 40, TextAnchor::MiddleCenter)->SetText("VS");
    rv->waitingOpponentButton = WaitingTapArea(rv->noActionText.Get());
    roundObject->SetActive(false);
    screen->activeRoundActionView = rv;

    auto* rankObject = Area(panel, "Rank", {0, 0}, {1, 1});
    auto* kv = rankObject->AddComponent<TournamentRankActionView>();
    // As wide as the board's rows, so the row's name fits as it does there.
    auto* row = Area(rankObject, "Row", {0.01f, 0.4f}, {0.99f, 0.85f});
    auto* cellObject = Services::TemplateAsset::Instantiate(LeaderboardTemplates::TOURNAMENT_CELL, row);
    // The cell comes from a template and can be missing. The panel is built all the same, with its
    // info line and claim button but without a row.
    if (cellObject) {
        Rect(cellObject)->Stretch();
        kv->dataCell = cellObject->GetComponent<TournamentRankedDataCell>();
    }
    kv->infoText = Label(rankObject, "Info", {0.03f, 0.25f}, {0.97f, 0.4f}, 30, TextAnchor::MiddleCenter);
    auto* claim = GradientButton::Create(rankObject, "ClaimCode");
    // Anchors with zero offsets stretch the button over the middle half of the panel, below the
    // info line.
    auto* cr = Rect(&claim->GetGameObject());
    cr->SetAnchors({0.25f, 0.04f}, {0.75f, 0.22f});
    cr->SetOffsetMin({0, 0});
    cr->SetOffsetMax({0, 0});
    kv->claimCodeButton = claim;
    rankObject->SetActive(false);
    screen->rankActionView = kv;
}

// Builds the activity feed: a clipped viewport, an empty content rect, and a virtual list that
// makes rows from a template. The loading cover comes last so that it lies over the list.
GameObject* BuildFeedView(GameObject* parent) {
    auto* go = Area(parent, "FeedView", {0, 0}, {1, 1});
    auto* view = go->AddComponent<LeaderboardAdhocFeedView>();
    auto* listArea = Area(go, "List", {0, 0}, {1, 1});
    Rect(listArea)->SetOffsetMin({40, 20});
    Rect(listArea)->SetOffsetMax({-40, -20});
    listArea->AddComponent<Engine::RectMask>();
    CatchPointerOverViewport(listArea);
    auto* content = GameObject::Create<RectTransform>("Content", listArea);
    auto* cr = Rect(content);
    // Pinned to the top edge with no height of its own yet, so rows run downward from the first
    // one.
    cr->SetAnchors({0, 1}, {1, 1});
    cr->SetPivot({0.5f, 1});
    cr->SetSizeDelta({0, 0});
    auto* scroll = listArea->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(cr);
    scroll->SetViewport(Rect(listArea));
    scroll->SetHorizontal(false);
    // Clamped stops a drag at the ends of the list, so the rows do not swing past them.
    scroll->SetMovementType(Engine::MovementType::Clamped);
    auto* keeper = listArea->AddComponent<FeedRowKeeper>();
    // The keeper must hold the asset before ItemTemplate is taken from it, because the list gets a
    // plain reference into the loaded prototype.
    keeper->asset = Services::TemplateAsset::Load(LeaderboardTemplates::ADHOC_FEED_CELL);
    auto* list = listArea->AddComponent<Views::VirtualScroll>();
    list->ScrollRect = scroll;
    list->Spacing = 10;
    if (keeper->asset) list->ItemTemplate = keeper->asset->Component<Views::VirtualItem>();
    view->scrollList = list;
    auto* loading = Area(go, "Loading", {0, 0}, {1, 1});
    loading->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(0, 0, 0, 140));
    Label(loading, "Text", {0, 0.45f}, {1, 0.55f}, 48)->SetText("Loading...");
    // Starts hidden. The cover spans the whole feed, so leaving it on would dim the rows.
    loading->SetActive(false);
    view->loading = loading;
    return go;
}

// Sizes the button and also the space the prize leaves for it, so changing it here keeps the two
// in step.
constexpr Vector2 HEADER_BUTTON_SIZE{108, 86};

// Puts the tournament screen together in horizontal bands, from the top: the card from 0.9 to
// 0.74, the action panel from 0.735 to 0.5, the pills from 0.495 to 0.44 and the content below
// 0.435. Moving one border means moving its neighbour as well.
GameObject* BuildTournamentScreen(GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(TournamentScreen::TEMPLATE_KEY, parent);
    Rect(root)->Stretch();
    root->AddComponent<Engine::Image>()->SetColor(PAGE);
    // The parts first, the screen last: it takes them when it is made.
    auto* cardArea = Area(root, "Details", {0, 0.74f}, {1, 0.9f});
    Rect(cardArea)->SetOffsetMin({30, 0});
    Rect(cardArea)->SetOffsetMax({-30, 0});
    auto* card = TournamentTemplates::BuildDetailsCard(cardArea);
    // The header's button sits in the card's top right corner; the prize
    // stops short of it, and a prize too long even at its smallest size is
    // cut at that edge rather than running under the button.
    auto* header = GradientButton::Create(cardArea, "HeaderAction");
    if (auto* label = header->GetGameObject().GetComponentInChildren<Engine::Text>()) label->SetFontSize(34);
    auto* hr = Rect(&header->GetGameObject());
    // Anchor and pivot are both the top right corner, so the button keeps its fixed size and hangs
    // 10 units below that corner whatever the card's width.
    hr->SetAnchors({1, 1}, {1, 1});
    hr->SetPivot({1, 1});
    hr->SetSizeDelta({HEADER_BUTTON_SIZE.x, HEADER_BUTTON_SIZE.y});
    hr->SetAnchoredPosition({0, -10});
    if (auto* prize = card->eventPrizeContent.Get()) {
        auto* pr = Rect(&prize->GetGameObject());
        // Moves the prize's right edge in by 108 + 24 = 132 units, where the list card had 16,
        // which leaves 24 between prize and button. The top margin is read back and kept.
        pr->SetOffsetMax({-(HEADER_BUTTON_SIZE.x + 24), pr->OffsetMax().y});
        prize->GetGameObject().AddComponent<Engine::RectMask>();
    }
    auto* panel = Area(root, "ActionPanel", {0, 0.5f}, {1, 0.735f});
    Rect(panel)->SetOffsetMin({30, 0});
    Rect(panel)->SetOffsetMax({-30, 0});
    auto* pillArea = Area(root, "Pills", {0, 0.44f}, {1, 0.495f});
    pillArea->AddComponent<Engine::RectMask>();
    CatchPointerOverViewport(pillArea);
    auto* pillContent = GameObject::Create<RectTransform>("Content", pillArea);
    auto* pcr = Rect(pillContent);
    pcr->SetAnchors({0, 0}, {0, 1});
    pcr->SetPivot({0, 0.5f});
    // Wide enough for three pills at a step of 330 plus 40 to spare, 1030 units in all. The
    // content does not grow by itself, so a fourth pill needs a larger number here.
    pcr->SetSizeDelta({3 * 330 + 40, 0});
    auto* pillScroll = pillArea->AddComponent<Engine::ScrollRect>();
    pillScroll->SetContent(pcr);
    pillScroll->SetViewport(Rect(pillArea));
    pillScroll->SetHorizontal(true);
    pillScroll->SetVertical(false);
    auto* pills = pillArea->AddComponent<TournamentDynamicContentSelector>();
    pills->Container = pcr;
    pills->ScrollRect = pillScroll;
    pills->OtherBackgroundColor = {255, 255, 255, 40};
    // The selector keeps the function below as its own member. It therefore captures a Ref that
    // can be tested, and not the bare pointer.
    Engine::Ref<TournamentDynamicContentSelector> pillRef(pills);
    pills->Template = [pillRef](GameObject& container) {
        // The number of entries already in the selector serves as the new pill's index, so pills
        // line up in the order in which the screen adds them.
        const std::size_t i = pillRef ? pillRef->Data.size() : 0;
        auto* b = ImageLabelButton::Create(&container, "Pill", {310, 70});
        b->ColorIndex = 1;
        b->DisabledColorsOnNoninteractive = false;
        auto* r = Rect(&b->GetGameObject());
        r->SetAnchors({0, 0.5f}, {0, 0.5f});
        // Gives positions 190, 520 and 850 for the indexes 0, 1 and 2. The step of 330 against a
        // width of 310 leaves 20 units between neighbours.
        r->SetAnchoredPosition({190.0f + 330.0f * static_cast<float>(i), 0});
        if (b->TextField) b->TextField->SetFontSize(32);
        return b;
    };
    auto* contentArea = Area(root, "Content", {0, 0}, {1, 0.435f});
    // The pills' content ends above the bottom bar the screen shows.
    Rect(contentArea)->SetOffsetMin({0, Views::Bars::ShellBars::BOTTOM_BAR_HEIGHT + 10});
    // Can be missing, in which case the screen gets no ranked board at the assignment further
    // down.
    auto* board = Services::TemplateAsset::Instantiate(LeaderboardTemplates::TOURNAMENT_BOARD, contentArea);
    // The board, the feed, the prizes and the results note all fill the same content area; the
    // screen's pill handler decides which of them is visible.
    auto* feed = BuildFeedView(contentArea);
    auto* details = Area(contentArea, "EventDetails", {0, 0}, {1, 1});
    auto* dv = details->AddComponent<TournamentEventDetailsView>();
    dv->rules = Label(details, "Rules", {0.05f, 0.45f}, {0.95f, 1}, 24, TextAnchor::UpperLeft, INK_SOFT);
    // Rules are long text: they wrap and keep their size of 24, and do not shrink to one line as
    // other labels do.
    dv->rules->SetWrapping(true);
    dv->rules->SetAutoSize(false);
    // The ladder scrolls inside its own box, above the bottom bar; only the
    // rows in view are built.
    auto* prizes = Area(details, "Prizes", {0.05f, 0}, {0.95f, 0.43f});
    prizes->AddComponent<Engine::RectMask>();
    CatchPointerOverViewport(prizes);
    auto* prizeRows = GameObject::Create<RectTransform>("Content", prizes);
    auto* rowsRect = Rect(prizeRows);
    // Pinned to the top edge like the feed's content, so the ladder starts with its first row in
    // view.
    rowsRect->SetAnchors({0, 1}, {1, 1});
    rowsRect->SetPivot({0.5f, 1});
    rowsRect->SetSizeDelta({0, 0});
    auto* prizeScroll = prizes->AddComponent<Engine::ScrollRect>();
    prizeScroll->SetContent(rowsRect);
    prizeScroll->SetViewport(Rect(prizes));
    prizeScroll->SetHorizontal(false);
    prizeScroll->SetVertical(true);
    auto* prizeList = prizes->AddComponent<Views::VirtualScroll>();
    prizeList->ScrollRect = prizeScroll;
    prizeList->Spacing = 4;
    // The view gets both the list that manages the rows and the object the rows live in.
    dv->prizesList = prizeList;
    dv->prizesContainer = prizeRows;
    details->SetActive(false);
    // Made last in the content area, so its solid face covers whatever lies beneath it while it is
    // shown.
    auto* ack = Area(contentArea, "Results", {0, 0}, {1, 1});
    ack->AddComponent<Engine::Image>()->SetColor(CARD_FACE);
    Label(ack, "Text", {0.05f, 0.3f}, {0.95f, 0.7f}, 40)->SetText("SEE THE RESULTS OF YOUR ROUND ABOVE");
    ack->SetActive(false);

    auto* screen = root->AddComponent<TournamentScreen>();
    screen->TransitionEffect = Views::ViewTransition::Fade;
    screen->TransitionDuration = 0.2f;
    screen->ShowTopBar = true;
    screen->ShowBottomBar = true;
    // Stacked over the screen it was opened from: the back key goes back there.
    screen->AllowBackButtonDismissal = true;
    screen->tournamentCardDetails = card;
    screen->headerActionButton = header;
    // Has to wait until the screen exists, because it writes the finished views into the screen's
    // fields.
    BuildActionPanels(panel, screen);
    screen->contentSelector = pills;
    // Without a board the field stays empty. The screen then registers no leaderboard, and
    // choosing that pill logs an error and leaves the current view alone.
    screen->rankedViewController = board ? board->GetComponent<AdhocLeaderboardRankedView>() : nullptr;
    screen->feedViewController = feed->GetComponent<LeaderboardAdhocFeedView>();
    screen->eventDetailsView = dv;
    screen->ackResultsView = ack;
    screen->topUsersColors = {{70, 56, 120, 255}, {44, 38, 84, 255}, {90, 70, 150, 255}};
    screen->feedColors = {{44, 38, 84, 255}, {30, 26, 60, 255}, {60, 50, 110, 255}};
    // Listing the raycaster here is what lets SetInputEnabled cut off taps on the page; one that
    // is not in the list would stay on during a refresh or an action.
    screen->raycasters.push_back(root->AddComponent<Engine::GraphicRaycaster>());
    return root;
}

// One row of the prize ladder, 52 units high: the round takes the left 60 percent and the prize
// the right 40. The divider is made from its own template, so that key has to be registered by the
// time a row is built.
GameObject* BuildPrizeRow(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(TournamentEventDetailsView::PRIZE_ROW_TEMPLATE, parent);
    Rect(go)->SetSizeDelta({0, 52});
    auto* row = go->AddComponent<EventPrizeRow>();
    row->RoundText = Label(go, "Round", {0, 0}, {0.6f, 1}, 30, TextAnchor::MiddleLeft);
    row->PrizeText = Label(go, "Prize", {0.6f, 0}, {1, 1}, 30, TextAnchor::MiddleRight);
    auto* divider = Services::TemplateAsset::Instantiate(TournamentEventDetailsView::DIVIDER_TEMPLATE, go);
    auto* dr = Rect(divider);
    // Stretches the line along the row's bottom edge. With the pivot at the bottom, its thickness
    // grows upward and stays inside the row.
    dr->SetAnchors({0, 0}, {1, 0});
    dr->SetPivot({0.5f, 0});
    dr->SetAnchoredPosition({0, 0});
    row->Divider = divider;
    return go;
}

GameObject* BuildDivider(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(TournamentEventDetailsView::DIVIDER_TEMPLATE, parent);
    // The thickness of 2 is set on the rect for use inside a prize row and repeated as a preferred
    // height for use in a layout group.
    Rect(go)->SetSizeDelta({0, 2});
    go->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(2);
    go->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(255, 255, 255, 60));
    return go;
}

// Builds the form for a private tournament from top to bottom: title, description, prize field,
// timer tabs, confirm button. The bars are off, so the back bar and the back key are the ways out
// without creating.
GameObject* BuildCreateScreen(GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(CreateTournamentScreen::TEMPLATE_KEY, parent);
    Rect(root)->Stretch();
    root->AddComponent<Engine::Image>()->SetColor(PAGE);
    auto* screen = root->AddComponent<CreateTournamentScreen>();
    screen->TransitionEffect = Views::ViewTransition::Fade;
    screen->TransitionDuration = 0.2f;
    screen->ShowTopBar = false;
    screen->ShowBottomBar = false;
    screen->AllowBackButtonDismissal = true;
    screen->SetNavigationBar(Views::Layout::BackBar(root));
    screen->header = Label(root, "Header", {0.05f, 0.86f}, {0.95f, 0.93f}, 56);
    screen->header->SetText("CREATE A PRIVATE TOURNEY");
    screen->description =
        Label(root, "Description", {0.06f, 0.72f}, {0.94f, 0.85f}, 30, TextAnchor::MiddleCenter, INK_SOFT);
    screen->description->SetWrapping(true);
    screen->prizeHeader =
        Label(root, "PrizeHeader", {0.06f, 0.64f}, {0.94f, 0.69f}, 38, TextAnchor::MiddleLeft);
    screen->prizeHeader->SetText("PRIZE");
    screen->prizeDescription =
        Label(root, "PrizeDescription", {0.06f, 0.6f}, {0.94f, 0.64f}, 26, TextAnchor::MiddleLeft, INK_SOFT);
    screen->prizeDescription->SetText("What does the winner get?");
    auto* field = Area(root, "PrizeInput", {0.06f, 0.52f}, {0.94f, 0.59f});
    field->AddComponent<Engine::Image>()->SetColor(CARD_FACE);
    auto* text = Label(field, "Text", {0.03f, 0}, {0.97f, 1}, 40);
    // As in the one-field form, the prize is shown exactly as typed, with markup left unread.
    text->SetRichTextEnabled(false);
    auto* hint = Label(field, "Placeholder", {0.03f, 0}, {0.97f, 1}, 36, TextAnchor::MiddleCenter,
                       Color{1, 1, 1, 0.4f});
    auto* input = field->AddComponent<Engine::InputField>();
    input->SetTextComponent(text);
    input->SetPlaceholder(hint);
    // The default prize appears as the hint and not as entered text, so the field itself still
    // counts as empty until the player types.
    input->SetPlaceholderText(CreateTournamentScreen::DEFAULT_PRIZE);
    screen->prizeInput = input;
    screen->timerHeader =
        Label(root, "TimerHeader", {0.06f, 0.44f}, {0.94f, 0.49f}, 38, TextAnchor::MiddleLeft);
    screen->timerHeader->SetText("TIMER");
    // The key does three jobs: object name, visible label, and the name stored beside the button
    // in timerTabs. Renaming a key therefore changes what the player reads. The tabs are stored in
    // the order of the calls, casual first.
    auto tab = [&](const char* key, float x0, float x1) {
        auto* b = ImageLabelButton::Create(root, key, {10, 10});
        auto* r = Rect(&b->GetGameObject());
        r->SetAnchors({x0, 0.36f}, {x1, 0.43f});
        r->SetOffsetMin({0, 0});
        r->SetOffsetMax({0, 0});
        b->ColorIndex = 1;
        b->SetLabel(key);
        if (b->TextField) b->TextField->SetFontSize(36);
        screen->timerTabs.emplace_back(key, Engine::Ref<ColorButtonBase>(b));
    };
    tab(CreateTournamentScreen::CASUAL, 0.06f, 0.48f);
    tab(CreateTournamentScreen::REAL_TIME, 0.52f, 0.94f);
    screen->timerDescription = Label(root, "TimerDescription", {0.06f, 0.28f}, {0.94f, 0.35f}, 26,
                                     TextAnchor::MiddleCenter, INK_SOFT);
    screen->timerDescription->SetWrapping(true);
    auto* confirm = GradientButton::Create(root, "Confirm");
    auto* cr = Rect(&confirm->GetGameObject());
    cr->SetAnchors({0.2f, 0.14f}, {0.8f, 0.22f});
    cr->SetOffsetMin({0, 0});
    cr->SetOffsetMax({0, 0});
    confirm->SetLabel("CREATE");
    screen->confirmButton = confirm;
    return root;
}

// Builds the winner's page on a nearly opaque backdrop: 235 of 255 leaves about 8 percent of the
// screen below showing through. It fades in over a full second, where the other screens here take
// 0.2.
GameObject* BuildCelebration(GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(WinnerCelebrationScreen::TEMPLATE_KEY, parent);
    Rect(root)->Stretch();
    root->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(10, 6, 30, 235));
    auto* screen = root->AddComponent<WinnerCelebrationScreen>();
    screen->TransitionEffect = Views::ViewTransition::Fade;
    screen->TransitionDuration = 1.0f;
    // Makes a picture slot that keeps its image's proportions within the given anchors, so a wide
    // or tall picture is not stretched to the slot's shape.
    auto picture = [&](const char* name, Vector2 a0, Vector2 a1) {
        auto* go = Area(root, name, a0, a1);
        auto* image = go->AddComponent<Engine::Image>();
        image->SetPreserveAspect(true);
        image->SetColor(Color::FromRgba32(240, 180, 60));
        return image;
    };
    screen->HostImage = picture("HostImage", {0.4f, 0.8f}, {0.6f, 0.9f});
    screen->HostText =
        Label(root, "HostText", {0.05f, 0.74f}, {0.95f, 0.79f}, 34, TextAnchor::MiddleCenter, INK_SOFT);
    // The winner's slot is 0.4 of the page wide against 0.2 for the host, and the player's name
    // below it is set in the page's largest text, 60.
    screen->PlayerImage = picture("PlayerImage", {0.3f, 0.5f}, {0.7f, 0.72f});
    screen->PlayerText = Label(root, "PlayerText", {0.05f, 0.43f}, {0.95f, 0.5f}, 60);
    screen->EventStatsText =
        Label(root, "Stats", {0.05f, 0.38f}, {0.95f, 0.43f}, 34, TextAnchor::MiddleCenter, INK_SOFT);
    screen->WinnerGetsText =
        Label(root, "WinnerGets", {0.05f, 0.32f}, {0.95f, 0.37f}, 30, TextAnchor::MiddleCenter, INK_SOFT);
    screen->PrizeText = Label(root, "Prize", {0.05f, 0.25f}, {0.95f, 0.32f}, 52);
    screen->DisclaimerText =
        Label(root, "Disclaimer", {0.05f, 0.2f}, {0.95f, 0.25f}, 26, TextAnchor::MiddleCenter, INK_SOFT);
    auto* next = GradientButton::Create(root, "Continue");
    auto* nr = Rect(&next->GetGameObject());
    nr->SetAnchors({0.25f, 0.08f}, {0.75f, 0.16f});
    nr->SetOffsetMin({0, 0});
    nr->SetOffsetMax({0, 0});
    next->SetLabel("CONTINUE");
    screen->ContinueButton = next;
    return root;
}

// A round badge with a glyph, the picture of a dialog.
GameObject* BuildBadge(GameObject* parent, const char* key, Color color, const char* glyph) {
    // The outer box is 220 and the disc 200, which leaves room around the disc. The layout element
    // repeats the 220, so a layout group that sizes its children does not squeeze the badge.
    auto* go = ButtonParts::Box(parent, key, {220, 220});
    auto* element = go->AddComponent<Engine::LayoutElement>();
    element->SetPreferredHeight(220);
    element->SetPreferredWidth(220);
    auto* disc = ButtonParts::Box(go, "Disc", {200, 200});
    disc->AddComponent<Engine::Image>()->SetColor(color);
    Label(disc, "Glyph", {0, 0}, {1, 1}, 120, TextAnchor::MiddleCenter, Color::FromRgba32(18, 0, 55))
        ->SetText(glyph);
    return go;
}

}  // namespace

// Builds the card directly, without a lookup by key, and returns the component so that
// BuildTournamentScreen can go on adjusting its parts. It shares its builder with the CARD_DETAILS
// template, so a change there reaches both.
TournamentCardDetails* TournamentTemplates::BuildDetailsCard(GameObject* parent) {
    return BuildDetailsCardObject(parent)->GetComponent<TournamentCardDetails>();
}

// Has to run before one of these keys is instantiated. Builders that take just a parent are passed
// as they are; those that need a key, a colour or a glyph are wrapped in lambdas that supply the
// extra arguments.
void TournamentTemplates::Register() {
    Engine::Templates::Register(CARD, BuildListCard);
    Engine::Templates::Register(CARD_LARGE, BuildLargeCard);
    Engine::Templates::Register(CARD_DETAILS, BuildDetailsCardObject);
    Engine::Templates::Register(CARD_HIDDEN, BuildHiddenCard);
    Engine::Templates::Register(LIST_VIEW, BuildListView);
    // The same form builder serves this screen and the email form below; the screen type and the
    // key are what differ.
    Engine::Templates::Register(EventInviteCodeEntryScreen::TEMPLATE_KEY, [](GameObject* parent) {
        return BuildFormScreen<EventInviteCodeEntryScreen>(parent, EventInviteCodeEntryScreen::TEMPLATE_KEY);
    });
    Engine::Templates::Register(EventsScreen::TEMPLATE_KEY, BuildEventsScreen);
    Engine::Templates::Register(TournamentScreen::TEMPLATE_KEY, BuildTournamentScreen);
    Engine::Templates::Register(TournamentEventDetailsView::PRIZE_ROW_TEMPLATE, BuildPrizeRow);
    Engine::Templates::Register(TournamentEventDetailsView::DIVIDER_TEMPLATE, BuildDivider);
    Engine::Templates::Register(CreateTournamentScreen::TEMPLATE_KEY, BuildCreateScreen);
    Engine::Templates::Register(WinnerCelebrationScreen::TEMPLATE_KEY, BuildCelebration);
    Engine::Templates::Register(EMAIL_FORM, [](GameObject* parent) {
        return BuildFormScreen<Views::SingleInputFormScreen>(parent, EMAIL_FORM);
    });
    // The three badges share one builder and differ in disc colour and glyph: green with a
    // question mark, red with an X, yellow with an exclamation mark.
    Engine::Templates::Register(MultipleChoiceQuestion::CORRECT_ASSET, [](GameObject* parent) {
        return BuildBadge(parent, MultipleChoiceQuestion::CORRECT_ASSET, Color::FromRgba32(32, 192, 96), "?");
    });
    Engine::Templates::Register(MultipleChoiceQuestion::INCORRECT_ASSET, [](GameObject* parent) {
        return BuildBadge(parent, MultipleChoiceQuestion::INCORRECT_ASSET, Color::FromRgba32(230, 70, 80),
                          "X");
    });
    Engine::Templates::Register(FINISH_TRAINING, [](GameObject* parent) {
        return BuildBadge(parent, FINISH_TRAINING, Color::FromRgba32(255, 196, 40), "!");
    });
}

}  // namespace Quorvel::Common::Components
