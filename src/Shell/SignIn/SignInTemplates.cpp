// The layouts of the sign-in screens: a dark page with the screen's texts in
// a column, a field where the screen takes text, and its buttons below.

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Components/Icons/AppIcons.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shell/SignIn/SignInScreens.h"
#include "src/Shared/Views/TemplateLayout.h"

namespace Quorvel::Shell::SignIn {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;

// Opaque colours shared by the builders below. PRIMARY fills the main buttons and also tints texts
// and icons. SECONDARY fills the other buttons and also draws the letters of the marks.
const Color PAGE = Color::FromRgba32(24, 28, 48);
const Color PRIMARY = Color::FromRgba32(8, 207, 180);
const Color SECONDARY = Color::FromRgba32(70, 74, 96);
const Color FIELD = Color::FromRgba32(44, 48, 72);

namespace Layout = Common::Views::Layout;

// The sign-in screens stand in a centred column: a box's place is its height.
GameObject* Box(const std::string& name, GameObject* parent, float y, Engine::Vector2 size) {
    // The horizontal offset is fixed at 0 here, so anything that must stand off centre has to be
    // moved after it is built, as the skip button is.
    return Layout::Box(name, parent, {0, y}, size);
}

// Label, MakeButton, AddMark and MakeField make their texts through here, so the plain-text rule
// covers them. MakeLabelButton and MakeSubmit get their labels from Layout and bypass it.
Engine::Text* TextIn(GameObject* go, float size, Color color = Color::White()) {
    auto* text = Layout::TextOn(go, size, color);
    // Server and player texts reach these labels: tags stay plain text.
    text->SetRichTextEnabled(false);
    return text;
}

// Only the height and place vary; the width stays 960. Two labels need a distance in y of at least
// their height: the instruction steps are 200 high and 250 apart, which leaves 50 units between
// them.
Engine::Text* Label(GameObject* parent, const std::string& name, float y, float height, float size,
                    Color color = Color::White()) {
    return TextIn(Box(name, parent, y, {960, height}), size, color);
}

// A button and its caption travel together because many captions are set later by the screen.
// Where the caption is fixed, as on the paste buttons, the caller keeps only the button.
struct ButtonParts {
    Engine::Button* button;
    Engine::Text* label;
};

// The image is added first because the button needs it as its target graphic. With no text given
// the caption starts blank, and the caller stores the label in a screen field so that it can be
// filled later.
ButtonParts MakeButton(GameObject* parent, const std::string& name, float y, bool primary,
                       const std::string& text = {}, float width = 860) {
    auto* go = Box(name, parent, y, {width, 140});
    auto* background = go->AddComponent<Engine::Image>();
    background->SetColor(primary ? PRIMARY : SECONDARY);
    auto* button = go->AddComponent<Engine::Button>();
    button->SetTargetGraphic(background);
    auto* labelObject = GameObject::Create<RectTransform>("Label", go);
    // Stretched over the button, so the caption follows whatever width the caller passed.
    labelObject->GetTransformAs<RectTransform>()->Stretch();
    auto* label = TextIn(labelObject, 46);
    label->SetText(text);
    return {button, label};
}

// A sign-up choice's mark at the left of its button: a white disc with a
// letter of the choice (our own plain mark, no provider's logo), or with
// the picture `icon`.
void AddMark(const ButtonParts& parts, const std::string& letter, const char* icon = nullptr) {
    using Common::Components::AppIcons;
    auto* go = GameObject::Create<RectTransform>("Mark", &parts.button->GetGameObject());
    auto* rt = go->GetTransformAs<RectTransform>();
    // Both anchors sit at the middle of the button's left edge, so the mark keeps its distance of
    // 90 from that edge at any button width. With a centred pivot, the 96-wide disc covers 42 to
    // 138.
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetAnchoredPosition({90, 0});
    rt->SetSizeDelta({96, 96});
    auto* disc = go->AddComponent<Engine::Image>();
    disc->SetSprite(AppIcons::Get(AppIcons::DISC));
    // The disc, and the picture or letter on it, stay out of hit testing so that a touch on the
    // mark lands on the button's own graphic.
    disc->SetRaycastTarget(false);
    // A picture wins over the letter: this branch returns before the letter is made, which is why
    // the phone choice can pass an empty one.
    if (icon) {
        auto* picture = GameObject::Create<RectTransform>("Icon", go);
        picture->GetTransformAs<RectTransform>()->SetSizeDelta({64, 64});
        auto* image = picture->AddComponent<Engine::Image>();
        image->SetSprite(AppIcons::Get(icon));
        image->SetColor(PRIMARY);
        image->SetRaycastTarget(false);
        return;
    }
    auto* letterObject = GameObject::Create<RectTransform>("Letter", go);
    letterObject->GetTransformAs<RectTransform>()->Stretch();
    // The letter takes the fill colour of the provider buttons, so it looks cut out of the white
    // disc. The phone picture does the same with PRIMARY.
    auto* text = TextIn(letterObject, 58, SECONDARY);
    text->SetText(letter);
    text->SetRaycastTarget(false);
}

// A text button: the label is the button.
Common::Components::LabelButton* MakeLabelButton(GameObject* parent, const std::string& name, float y,
                                                 Engine::Vector2 size, Color color) {
    // The font size is half the button's height: 90 high gives 45.
    return Layout::TextButtonAt(parent, name, {0, y}, size, size.y * 0.5f, color);
}

// The form's call to action.
Common::Components::GradientButton* MakeSubmit(GameObject* parent, float y, const std::string& text = {}) {
    // Size and font match MakeButton's defaults, so both kinds of button line up in one column.
    auto* button = Layout::GradientButtonAt(parent, "Submit", {0, y}, {860, 140}, Layout::PRIMARY_GRADIENT, 46);
    button->SetLabel(text);
    return button;
}

// The form's call to action, wired to the form.
template <typename TForm>
void AddSubmit(TForm& form, GameObject* root, float y, const std::string& text = {}) {
    auto* submit = MakeSubmit(root, y, text);
    // The form gets the button and its caption separately. TForm must therefore have both fields,
    // and a screen without a submit caption calls MakeSubmit itself.
    form.SubmitButton = submit;
    form.SubmitLabel = submit->label;
}

// Builds a field from a background and two texts laid over each other in the same area: the typed
// text, and a smaller hint at 40% white. Phone number and code use the integer content type, user
// names the standard one.
Engine::InputField* MakeField(GameObject* parent, const std::string& name, float y,
                              const std::string& placeholder, Engine::ContentType type) {
    auto* go = Box(name, parent, y, {860, 150});
    go->AddComponent<Engine::Image>()->SetColor(FIELD);
    auto* textObject = GameObject::Create<RectTransform>("Text", go);
    textObject->GetTransformAs<RectTransform>()->Stretch();
    auto* text = TextIn(textObject, 60);
    auto* placeholderObject = GameObject::Create<RectTransform>("Placeholder", go);
    placeholderObject->GetTransformAs<RectTransform>()->Stretch();
    auto* hint = TextIn(placeholderObject, 52, Color{1, 1, 1, 0.4f});
    auto* field = go->AddComponent<Engine::InputField>();
    // Both texts are attached before the hint's words are set through the field.
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    field->SetPlaceholderText(placeholder);
    field->SetContentType(type);
    return field;
}

GameObject* Page(const std::string& key, GameObject* parent) {
    return Layout::Page(key, parent, PAGE);
}

// Gives each sign-in screen the back arrow the player can see; the form
// dims it while it is busy.
void AddBackControl(Common::Views::ScreenView<>& screen) {
    // The bar is built under the screen's own object, so it lives and moves with that screen.
    screen.SetNavigationBar(Layout::BackBar(&screen.GetGameObject()));
}

template <typename TScreen>
TScreen* Screen(GameObject* root) {
    // The shared start of every builder: it adds the screen component, the back bar and the common
    // transition. TScreen must convert to ScreenView<>. The builder can still override these
    // settings afterwards, since it gets the screen back before filling it.
    auto* screen = root->AddComponent<TScreen>();
    AddBackControl(*screen);
    screen->TransitionEffect = Common::Views::ViewTransition::Fade;
    screen->TransitionDuration = 0.2f;
    screen->AllowBackButtonDismissal = true;
    return screen;
}

GameObject* BuildInstructions(GameObject* parent) {
    auto* root = Page(SignInTemplates::INSTRUCTIONS, parent);
    auto* s = Screen<InstructionsScreen>(root);
    s->titleText = Label(root, "Title", 700, 140, 80);
    s->firstStepTextfield = Label(root, "StepOne", 400, 200, 52);
    s->secondStepTextfield = Label(root, "StepTwo", 150, 200, 52);
    s->thirdStepTextfield = Label(root, "StepThree", -100, 200, 52);
    s->watchVideoButton = MakeLabelButton(root, "WatchVideo", -340, {860, 90}, PRIMARY);
    AddSubmit(*s, root, -600, "CONTINUE");

    // The video over the whole page, on a dark backdrop that takes the touches.
    auto* group = GameObject::Create<RectTransform>("VideoGroup", root);
    // This group is made after the page's texts and buttons so that it lies over them; page
    // content added later belongs above this block.
    group->GetTransformAs<RectTransform>()->Stretch();
    group->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(0, 0, 0));
    s->videoGroup = group->AddComponent<Engine::CanvasGroup>();
    s->videoGroup->SetIgnoreParentGroups(true);
    // 1000 by 562 is a 16:9 picture: 1000 * 9 / 16 = 562.5.
    auto* video = Box("Video", group, 0, {1000, 562});
    video->AddComponent<Engine::VideoPlayer>();
    s->videoPlayer = video->AddComponent<Common::Views::VideoImage>();
    s->skipVideoButton = MakeLabelButton(group, "SkipVideo", 420, {240, 90}, Color::White());
    // This replaces the centred place given above. With centred pivots, 380 plus half of 240 puts
    // the button's right edge at 500, level with the video's, and its lower edge at 305, just
    // above the video's top at 281.
    s->skipVideoButton->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({380, 350});
    // Switched off last, once its parts are wired. While it is off, the backdrop takes no touches
    // and the page below can be used.
    group->SetActive(false);
    return root;
}

GameObject* BuildMultiSignUp(GameObject* parent) {
    auto* root = Page(SignInTemplates::MULTI_SIGN_UP, parent);
    auto* s = Screen<MultiSignUpScreen>(root);
    // The greeting's text sits on this very object, so switching the object on or off is enough to
    // show or hide it.
    s->ftueVisuals = Box("FirstTimeVisuals", root, 700, {960, 120});
    TextIn(s->ftueVisuals, 70, PRIMARY)->SetText("Welcome!");
    s->loginPromptText = Label(root, "Prompt", 450, 240, 54);
    // The four choices stand 180 apart and are 140 high, leaving 40 between them. A further choice
    // needs the same step, and the prompt above limits the room.
    auto google = MakeButton(root, "Google", 200, false);
    s->googleButton = google.button;
    s->googleLabel = google.label;
    auto apple = MakeButton(root, "Apple", 20, false);
    s->appleButton = apple.button;
    s->appleLabel = apple.label;
    auto facebook = MakeButton(root, "Facebook", -160, false);
    s->facebookButton = facebook.button;
    s->facebookLabel = facebook.label;
    AddMark(google, "G");
    AddMark(apple, "A");
    AddMark(facebook, "F");
    auto phone = MakeButton(root, "Phone", -340, true);
    AddMark(phone, "", Common::Components::AppIcons::PHONE);
    s->phoneButton = phone.button;
    s->phoneLabel = phone.label;
    // The form's submit is the phone choice; it has no button of its own.
    return root;
}

GameObject* BuildSignUp(GameObject* parent) {
    auto* root = Page(SignInTemplates::SIGN_UP, parent);
    auto* s = Screen<SignUpScreen>(root);
    s->ftueVisuals = Box("FirstTimeVisuals", root, 700, {960, 120});
    TextIn(s->ftueVisuals, 70, PRIMARY)->SetText("Welcome!");
    s->loginPromptText = Label(root, "Prompt", 450, 240, 56);
    s->PrimaryInputField = MakeField(root, "PhoneNumber", 200, "", Engine::ContentType::IntegerNumber);
    // Taken from the phone filter's own digit count, so the form's minimum and the filter cannot
    // drift apart.
    s->MinRequiredCharacters = Common::Views::NAPhoneNumberFilter::DIGITS;
    s->messageRatesText = Label(root, "MessageRates", 40, 80, 40, Color{1, 1, 1, 0.7f});
    AddSubmit(*s, root, -200);
    return root;
}

GameObject* BuildConfirm(GameObject* parent) {
    auto* root = Page(SignInTemplates::CONFIRM, parent);
    auto* s = Screen<ConfirmScreen>(root);
    s->passcodePromptText = Label(root, "Prompt", 650, 120, 72);
    s->passcodeInstructionsText = Label(root, "Instructions", 480, 180, 48);
    // No minimum length is set for the code here, so the form's own default applies.
    s->PrimaryInputField = MakeField(root, "Code", 250, "", Engine::ContentType::IntegerNumber);
    auto paste = MakeButton(root, "Paste", 80, false, "PASTE", 400);
    s->pasteButton = paste.button;
    auto resend = MakeButton(root, "Resend", -100, false, "RESEND CODE");
    s->resendCodeButton = resend.button;
    AddSubmit(*s, root, -300);
    auto tos = MakeButton(root, "Terms", -520, false, {}, 960);
    // The one label here that reads tags. Text from the server or a player must not be put in it,
    // or its tags would take effect.
    tos.label->SetRichTextEnabled(true);  // our own fixed text with an underline
    tos.label->SetFontSize(38);
    s->tosButton = tos.button;
    s->tosLabel = tos.label;
    return root;
}

GameObject* BuildWebSignUp(GameObject* parent) {
    auto* root = Page(SignInTemplates::WEB_SIGN_UP, parent);
    auto* s = Screen<WebViewSignUpScreen>(root);
    s->loginPromptText = Label(root, "Prompt", 0, 200, 64);
    auto* submit = MakeSubmit(root, -10000);  // never shown: the redirect submits
    submit->GetGameObject().SetActive(false);
    // Only the button is handed over; SubmitLabel is not set here, so code for this screen cannot
    // count on it.
    s->SubmitButton = submit;
    return root;
}

GameObject* BuildQueued(GameObject* parent) {
    auto* root = Page(SignInTemplates::QUEUED, parent);
    // This screen is a plain ScreenView, not a Form, so it has no submit; refresh takes the
    // primary look instead.
    auto* s = Screen<QueuedScreen>(root);
    s->queueExplanationText = Label(root, "Explanation", 550, 400, 50);
    s->queuePositionText = Label(root, "Position", 150, 240, 56, PRIMARY);
    s->tempQueuedText = Label(root, "TempQueued", 150, 240, 56, PRIMARY);
    // Both texts occupy the same place and start hidden, so nothing shows before a state is
    // applied. Turning on both at once would print one over the other.
    s->queuePositionText->GetGameObject().SetActive(false);
    s->tempQueuedText->GetGameObject().SetActive(false);
    s->refreshButton = MakeButton(root, "Refresh", -250, true, "REFRESH").button;
    s->logOutButton = MakeButton(root, "LogOut", -450, false, "LOG OUT").button;
    return root;
}

GameObject* BuildActivate(GameObject* parent) {
    auto* root = Page(SignInTemplates::ACTIVATE, parent);
    auto* s = Screen<ActivateScreen>(root);
    s->usernameTitleText = Label(root, "Title", 650, 240, 58);
    s->PrimaryInputField = MakeField(root, "Username", 400, "Username", Engine::ContentType::Standard);
    // Set for the new player's own name only; the inviter's name in BuildReferral keeps the form's
    // default.
    s->MinRequiredCharacters = 3;
    s->usernameDescText = Label(root, "Description", 260, 80, 38, Color{1, 1, 1, 0.7f});
    auto inviter = MakeButton(root, "Inviter", 80, false);
    s->setInviterButton = inviter.button;
    s->setInviterLabel = inviter.label;
    s->inviterMessagingContainer = Box("InviterMessaging", root, -150, {960, 260});
    s->inviterMessagingText = TextIn(s->inviterMessagingContainer, 40);
    // The message text is on the container itself, so it appears only once the container is
    // switched on. Its space stays reserved between the inviter button and the submit, and nothing
    // moves when it shows.
    s->inviterMessagingContainer->SetActive(false);
    AddSubmit(*s, root, -450);
    return root;
}

GameObject* BuildReferral(GameObject* parent) {
    auto* root = Page(SignInTemplates::REFERRAL, parent);
    auto* s = Screen<ReferralScreen>(root);
    s->referralTitleText = Label(root, "Title", 650, 140, 66);
    s->referralExplanationText = Label(root, "Explanation", 470, 200, 46);
    // Object names need to be distinct only within a page: "Inviter" is a field here and a button
    // on the activation page.
    s->PrimaryInputField = MakeField(root, "Inviter", 250, "Username", Engine::ContentType::Standard);
    s->pasteButton = MakeButton(root, "Paste", 70, false, "PASTE", 400).button;
    AddSubmit(*s, root, -200);
    return root;
}

}  // namespace

// Links each key to its builder without building anything, so it has to run before a screen is
// created by key. Each builder takes the parent, makes a page named with the same key, adds and
// fills its screen, and returns the root. A new screen needs a key, a builder and a line here.
void SignInTemplates::Register() {
    Engine::Templates::Register(INSTRUCTIONS, &BuildInstructions);
    Engine::Templates::Register(MULTI_SIGN_UP, &BuildMultiSignUp);
    Engine::Templates::Register(SIGN_UP, &BuildSignUp);
    Engine::Templates::Register(CONFIRM, &BuildConfirm);
    Engine::Templates::Register(WEB_SIGN_UP, &BuildWebSignUp);
    Engine::Templates::Register(QUEUED, &BuildQueued);
    Engine::Templates::Register(ACTIVATE, &BuildActivate);
    Engine::Templates::Register(REFERRAL, &BuildReferral);
}

}  // namespace Quorvel::Shell::SignIn
