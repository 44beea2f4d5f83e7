/*
 * Builds the page trees for settings, account deletion, notifications, wallet, invitations and the
 * cash-out wizard, and registers one builder per page key. A builder creates the page root, adds
 * the screen component through Screen or Step, then places the parts and stores pointers to them
 * in the screen's fields. Places are mostly given as a height y, with x at 0 unless stated.
 * Captions that are fixed are set here, while many labels start empty and are reached through the
 * stored fields. Wizard steps name their successor by template key, so those keys must match the
 * ones registered at the end.
 */
#include "src/Shell/Account/AccountTemplates.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Components/Buttons/ToggleButton.h"
#include "src/Shared/Components/Items/ItemView.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shell/Account/AccountManagementScreen.h"
#include "src/Shell/Account/CashoutContactInfo.h"
#include "src/Shell/Account/CashoutFinished.h"
#include "src/Shell/Account/CashoutManageDonation.h"
#include "src/Shell/Account/CashoutReview.h"
#include "src/Shell/Account/CashoutStartScreen.h"
#include "src/Shell/Account/InviteScreen.h"
#include "src/Shell/Account/NotificationsScreen.h"
#include "src/Shell/Account/SettingsScreen.h"
#include "src/Shell/Account/WalletScreen.h"
#include "src/Shared/Views/TemplateLayout.h"

namespace Quorvel::Shell::Account {

namespace {

using Common::Components::GradientButton;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;

const Color PAGE = Color::FromRgba32(24, 28, 48);
const Color PANEL = Color::FromRgba32(36, 40, 64);
const Color MUTED = Color::FromRgba32(170, 176, 204);
// These are the same values as the fill of the primary dialog button in ViewTemplates.cpp;
// changing one alone makes the two differ.
const Color ACCENT = Color::FromRgba32(8, 207, 180);

namespace Layout = Common::Views::Layout;

// The account screens stand in a centred column: a box's place is mostly its height.
GameObject* Box(const std::string& name, GameObject* parent, float y, Engine::Vector2 size, float x = 0) {
    // The height comes before the size and x comes last, the reverse of the {x, y} pair passed on.
    // Both are plain floats, so swapped values would still compile.
    return Layout::Box(name, parent, {x, y}, size);
}

// Three floats follow the name: height on the page, box height and font size. Label(root,
// "Username", 560, 70, 52) is a box 70 high at y 560 with text of size 52.
Engine::Text* Label(GameObject* parent, const std::string& name, float y, float height, float size,
                    Color color = Color::White(), float width = 960, float x = 0) {
    return Layout::Label(parent, name, {x, y}, {width, height}, size, color);
}

// The font size follows the button's height: 130 gives 46.8 and 86 gives about 31. There is no x
// argument, so a button that must stand off the centre is moved by its caller afterwards.
GradientButton* MakeButton(GameObject* parent, const std::string& name, float y, const std::string& text,
                           bool primary = true, Engine::Vector2 size = {860, 130}) {
    auto* button = Layout::GradientButtonAt(
        parent, name, {0, y}, size,
        primary ? Layout::PRIMARY_GRADIENT
                : Common::Components::ButtonColors{{52, 58, 90, 255}, {44, 48, 76, 255}, {255, 255, 255, 255}},
        size.y * 0.36f);
    button->SetLabel(text);
    return button;
}

// The key also names the root object, so a page carries the name it is registered under.
GameObject* Page(const std::string& key, GameObject* parent) {
    return Layout::Page(key, parent, PAGE);
}

// Adds the screen component to a finished page root and gives it the settings these pages share: a
// back bar, a transition of a quarter second and dismissal by the back button. The component is
// returned so that the builder can fill its fields; TScreen must therefore offer the members used
// here.
template <typename TScreen>
TScreen* Screen(GameObject* root, bool fromRight = true) {
    auto* screen = root->AddComponent<TScreen>();
    screen->SetNavigationBar(Layout::BackBar(root));
    screen->TransitionEffect =
        fromRight ? Common::Views::ViewTransition::FromRight : Common::Views::ViewTransition::Fade;
    screen->TransitionDuration = 0.25f;
    screen->AllowBackButtonDismissal = true;
    return screen;
}

// Takes y before x, as Box does, and turns them round for Layout::Switch.
Common::Components::ToggleButton* MakeToggle(GameObject* parent, const std::string& name, float y, float x) {
    return Layout::Switch(parent, name, {x, y}, {180, 84}, {72, 72});
}

// ---- settings and its two screens

GameObject* BuildSettings(GameObject* parent) {
    auto* root = Page(SettingsScreen::TEMPLATE_KEY, parent);
    auto* screen = Screen<SettingsScreen>(root);
    auto* avatar = Common::Components::ProfilePictureAvatar::Create(root, "Avatar", 180);
    auto* avatarRect = avatar->GetGameObject().GetTransformAs<RectTransform>();
    // Centre anchors make the position below an offset from the middle of the page, the same
    // measure the rows further down use.
    avatarRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    avatarRect->SetAnchoredPosition({0, 680});
    screen->profilePictureAvatar = avatar;
    screen->profilePictureButton = avatar->pictureButton;
    // Without a rank badge the rank button is not made and its field is left unset. With one, a
    // button of zero alpha is stretched over the badge, so the badge stays visible and the whole
    // of it can be tapped.
    if (avatar->rankBadge) {
        auto* rank = Common::Components::ImageButton::Create(avatar->rankBadge, "RankButton", {70, 70});
        rank->GetGameObject().GetTransformAs<RectTransform>()->Stretch();
        rank->DefaultColors = {Engine::Color32{255, 255, 255, 0}};
        rank->ApplyColors(rank->DefaultColors);
        screen->profilePictureRankButton = rank;
    }
    screen->usernameField = Label(root, "Username", 560, 70, 52);
    // An invisible button that carries the count as its child, so the number moves with the button
    // and its area takes the tap.
    auto* gems = Common::Components::ImageButton::Create(root, "LoyaltyPoints", {300, 60});
    auto* gemsRect = gems->GetGameObject().GetTransformAs<RectTransform>();
    gemsRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    gemsRect->SetAnchoredPosition({0, 495});
    gems->DefaultColors = {Engine::Color32{0, 0, 0, 0}};
    gems->ApplyColors(gems->DefaultColors);
    screen->loyaltyPointsHelpButton = gems;
    screen->loyaltyPointsTotalCountField = Label(&gems->GetGameObject(), "Count", 0, 60, 42, MUTED, 300);

    // Height of the next row. The row lambda holds it by reference and lowers it after each
    // button, so the order of the calls below is the order on the page.
    float y = 400;
    auto row = [&](const std::string& name, const std::string& text) {
        auto* button = MakeButton(root, name, y, text, false, {900, 86});
        // Menu rows have their text on the left, 36 in from the edge, unlike other buttons made by
        // MakeButton.
        if (button->label) {
            button->label->SetAlignment(Engine::TextAnchor::MiddleLeft);
            button->label->GetRectTransform().SetOffsetMin({36, 0});
        }
        // A row is 86 high, so a step of 98 leaves a gap of 12. The first row stands at 400, the
        // second at 302.
        y -= 98;
        return button;
    };
    screen->cashoutButton = row("CashoutButton", "Cash Out");
    screen->inviteButton = row("InviteButton", "");
    screen->recentGamesButton = row("RecentGamesButton", "Recent Games");
    screen->matchmakingSettingsButton = row("MatchmakingSettingsButton", "Matchmaking Settings");
    screen->notificationsButton = row("NotificationsButton", "Notifications");
    auto* sound = row("SoundButton", "");
    screen->soundButton = sound;
    // The row call has already moved y on, so adding 98 gives back the height of the sound row:
    // six rows leave y at -188, and the row itself is at -90. The toggle must therefore be made
    // before the next row.
    screen->soundToggle = MakeToggle(root, "SoundToggle", y + 98, 340);
    screen->gameRulesButton = row("GameRulesButton", "");
    screen->termsOfServiceButton = row("TermsButton", "");
    screen->feedbackButton = row("FeedbackButton", "");
    auto* discord = row("DiscordButton", "");
    screen->discordButton = discord;
    // Again y + 98 is the row just made, here -482. The second line sits 28 lower, at -510, and
    // being 30 high it ends at -525, level with the row's lower edge.
    screen->discordSubLabel = Label(root, "DiscordSubLabel", y + 98 - 28, 30, 22, MUTED, 860);
    // The main label moves up by 12 to make room for the second line.
    if (discord->label) {
        auto* rt = discord->label->GetGameObject().GetTransformAs<RectTransform>();
        rt->SetAnchoredPosition({0, 12});
    }
    screen->manageAccountButton = row("ManageAccountButton", "");
    screen->logoutButton = row("LogoutButton", "");
    // Made without the row lambda, so its text keeps the default alignment and y is not lowered.
    // After twelve rows y is 400 - 12 * 98 = -776, which keeps the button above the version line
    // at -900.
    screen->testOptionsButton =
        MakeButton(root, "TestOptionsButton", y, "Developer Options", false, {900, 86});
    screen->versionField = Label(root, "Version", -900, 50, 30, MUTED);
    return root;
}

GameObject* BuildAccountManagement(GameObject* parent) {
    auto* root = Page(AccountManagementScreen::TEMPLATE_KEY, parent);
    auto* screen = Screen<AccountManagementScreen>(root);
    Label(root, "Info", 300, 300, 40, MUTED)
        ->SetText(
            "You can ask us to delete your account. Our team checks each request before carrying it out.");
    // Created in the plain style and recoloured just below.
    screen->deleteAccountButton = MakeButton(root, "DeleteAccountButton", 0, "DELETE ACCOUNT", false);
    // The field has the base button type, so a cast is needed to reach the gradient's methods. It
    // is valid because MakeButton returned a GradientButton; storing another kind of button in the
    // field would break it. The three colours equal the default deleteAccountButtonColors used in
    // the confirmation dialogs, so change them together.
    if (auto* b = static_cast<GradientButton*>(screen->deleteAccountButton.Get())) {
        b->SetColors({{220, 60, 70, 255}, {180, 40, 50, 255}, {255, 255, 255, 255}});
        b->ApplyColors(b->DefaultColors);
    }
    return root;
}

GameObject* BuildNotifications(GameObject* parent) {
    auto* root = Page(NotificationsScreen::TEMPLATE_KEY, parent);
    auto* screen = Screen<NotificationsScreen>(root);
    // Builds one setting as a panel, a label and a toggle at the same height, and returns the
    // toggle for the screen to keep. The label covers x from -460 to 180 and the toggle begins at
    // 250, so they do not meet. Rows are 150 apart and 130 high, which leaves 20 between panels.
    auto line = [&](const std::string& name, const std::string& text, float y) {
        Box(name + "Row", root, y, {960, 130})->AddComponent<Engine::Image>()->SetColor(PANEL);
        auto* label = Label(root, name + "Label", y, 100, 44, Color::White(), 640, -140);
        label->SetAlignment(Engine::TextAnchor::MiddleLeft);
        label->SetText(text);
        return MakeToggle(root, name + "Toggle", y, 340);
    };
    screen->specialEventsToggle = line("SpecialEvents", "Special events", 500);
    screen->yourMoveToggle = line("YourMove", "Your move", 350);
    screen->remindersAndTipsToggle = line("RemindersAndTips", "Reminders and tips", 200);
    return root;
}

// ---- wallet and invite

GameObject* BuildWallet(GameObject* parent) {
    auto* root = Page(WalletScreen::TEMPLATE_KEY, parent);
    auto* screen = Screen<WalletScreen>(root);
    // The panel reaches from 250 to 710, and the four token texts and the LEARN MORE button are
    // placed to fall inside it. They are children of the page, not of the panel, so moving the
    // panel means moving them as well.
    Box("TokensPanel", root, 480, {960, 460})->AddComponent<Engine::Image>()->SetColor(PANEL);
    screen->tokensAmountText = Label(root, "TokensAmount", 620, 110, 84);
    screen->tokensValueText = Label(root, "TokensValue", 530, 60, 40, ACCENT);
    screen->exchangeRateText = Label(root, "ExchangeRate", 460, 60, 36, MUTED);
    screen->tokenPanelText = Label(root, "TokenPanel", 370, 110, 30, MUTED, 900);
    screen->tokensInfoButton = MakeButton(root, "TokensInfoButton", 290, "LEARN MORE", false, {400, 70});
    screen->cashoutButton = MakeButton(root, "CashoutButton", 140, "CASH OUT");
    Box("SecondaryPanel", root, -20, {960, 120})->AddComponent<Engine::Image>()->SetColor(PANEL);
    screen->secondaryAmountText = Label(root, "SecondaryAmount", -20, 90, 48, Color::White(), 500, -200);
    screen->secondaryButton = MakeButton(root, "SecondaryButton", -20, "?", false, {90, 90});
    // MakeButton puts the button at x 0; this shifts it to the right end of the panel, clear of
    // the amount, which ends at x 50.
    screen->secondaryButton->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({400, -20});
    auto* content = Box("Items", root, -400, {960, 520});
    auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
    // Three columns fill the width exactly: 3 * 300 + 2 * 30 = 960. A change to the cell, the
    // spacing or the content width alters how many fit in a row.
    grid->SetCellSize({300, 250});
    grid->SetSpacing({30, 30});
    screen->itemsContent = content;
    // Holds one item view for the screen to use as its template, in a holder of the same size as a
    // grid cell. Only the holder is switched off here, which hides the view without touching the
    // view's own active flag.
    auto* prototypeHolder = Box("ItemTemplate", root, 0, {300, 250});
    auto* prototype = Common::Components::ItemView::Build(prototypeHolder);
    prototypeHolder->SetActive(false);
    screen->itemViewTemplate = prototype;
    return root;
}

GameObject* BuildInvite(GameObject* parent) {
    auto* root = Page(InviteScreen::TEMPLATE_KEY, parent);
    auto* screen = Screen<InviteScreen>(root);
    screen->titleText = Label(root, "Title", 640, 100, 64);
    screen->descriptionText = Label(root, "Description", 360, 420, 36, MUTED, 920);
    screen->loyaltyPointsTotalCountField = Label(root, "Gems", 110, 80, 56);
    // The button captions on this page start empty, so the screen has to fill them before they
    // mean anything to the player.
    screen->loyaltyPointsLeaderboardButton = MakeButton(root, "LeaderboardButton", 0, "", false, {600, 90});
    screen->yourInviteLinkText = Label(root, "InviteLink", -160, 80, 44, ACCENT);
    screen->shareButton = MakeButton(root, "ShareButton", -300, "");
    auto* crypto = MakeButton(root, "CryptoPortalButton", -460, "", false);
    screen->cryptoPortalButton = crypto;
    // Points to the button's own label, so both fields lead to the same object and the text can be
    // set without going through the button.
    screen->cryptoPortalButtonText = crypto->label;
    return root;
}

// ---- the cash-out wizard

template <typename TStep>
TStep* Step(GameObject* root, const std::string& next, const std::string& buttonText, float buttonY = -760) {
    // Extends Screen for the wizard: the step also gets the key of its successor, the group shared
    // by the steps and a continue button. TStep must have the members NextScreen, Group and Button
    // in addition to what Screen needs.
    auto* step = Screen<TStep>(root);
    step->NextScreen = next;
    step->Group = CashoutForm::WIZARD_GROUP;
    step->Button = MakeButton(root, "ContinueButton", buttonY, buttonText);
    return step;
}

GameObject* BuildStart(GameObject* parent) {
    auto* root = Page(CashoutForm::START_SCREEN, parent);
    auto* step = Step<CashoutStartScreen>(root, CashoutForm::DONATION_SCREEN, "CASH OUT");
    step->Group = CashoutForm::WIZARD_GROUP;
    auto* avatar = Common::Components::ProfilePictureAvatar::Create(root, "Avatar", 200);
    avatar->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({0, 620});
    step->userAvatar = avatar;
    Label(root, "BalanceCaption", 440, 60, 36, MUTED)->SetText("AVAILABLE TO CASH OUT");
    step->balanceTextBox = Label(root, "Balance", 340, 130, 96);
    step->tokensValueTextBox = Label(root, "TokensValue", 240, 60, 40, ACCENT);
    step->charityWinningsTextBox = Label(root, "CharityWinnings", 140, 60, 36, MUTED);
    // The ready and not-ready boxes share the height -100 and would overlap if both were shown.
    // Both start inactive, so the step has to switch on the one that applies. They go into lists,
    // through which a state can cover more than one object.
    auto* ready = Box("Ready", root, -100, {960, 200});
    Label(ready, "ReadyText", 0, 160, 44)->SetText("You can cash out your winnings now.");
    ready->SetActive(false);
    step->cashOutReadyObjects.push_back(ready);
    auto* notReady = Box("NotReady", root, -100, {960, 260});
    // Heights inside this box count from the box, not the page: 60 here is -40 on the page.
    step->unlockThresholdTextBox = Label(notReady, "UnlockThreshold", 60, 80, 48, ACCENT);
    step->unlockDifferenceTextBox = Label(notReady, "UnlockDifference", -40, 80, 36, MUTED);
    notReady->SetActive(false);
    step->cashOutNotReadyObjects.push_back(notReady);
    // The field keeps the text component while its object is hidden, so a message can be written
    // first and the object activated after.
    step->errorTextBox = Label(root, "Error", -400, 160, 36, Color::FromRgba32(255, 120, 120));
    step->errorTextBox->GetGameObject().SetActive(false);
    return root;
}

GameObject* BuildDonation(GameObject* parent) {
    auto* root = Page(CashoutForm::DONATION_SCREEN, parent);
    auto* step = Step<CashoutManageDonation>(root, "", "CONTINUE");
    // Hero and logo start hidden, so no blank image shows before a picture is set. The hero
    // reaches down to 320 and the logo up to 380, so the logo overlaps the hero's lower edge by
    // 60.
    auto* hero = Box("Hero", root, 560, {960, 480})->AddComponent<Engine::Image>();
    hero->SetPreserveAspect(true);
    hero->GetGameObject().SetActive(false);
    step->heroImage = hero;
    auto* logo = Box("Logo", root, 300, {160, 160})->AddComponent<Engine::Image>();
    logo->SetPreserveAspect(true);
    logo->GetGameObject().SetActive(false);
    step->logoImage = logo;
    // The description is the text of this button, so a tap on the description itself works as the
    // button. Both step fields lead into the same object.
    auto* learnMore = Layout::TextButtonAt(root, "LearnMore", {0, 140}, {960, 150}, 36, MUTED);
    learnMore->DefaultColors = {Engine::Color32{170, 176, 204, 255}};
    step->learnMoreButton = learnMore;
    step->descriptionText = learnMore->Target;
    Label(root, "Caption", -20, 60, 40)->SetText("Choose your donation");
    auto* sliderObject = Box("Slider", root, -150, {860, 60});
    sliderObject->AddComponent<Engine::Image>()->SetColor(PANEL);
    // The zero size does not matter, as the rectangle is stretched over its parent at once. The
    // handle area below is treated the same way.
    auto* fill = Box("Fill", sliderObject, 0, {0, 0});
    fill->GetTransformAs<RectTransform>()->Stretch();
    fill->AddComponent<Engine::Image>()->SetColor(ACCENT);
    auto* handleArea = Box("HandleArea", sliderObject, 0, {0, 0});
    handleArea->GetTransformAs<RectTransform>()->Stretch();
    auto* handle = Box("Handle", handleArea, 0, {70, 90});
    handle->AddComponent<Engine::Image>()->SetColor(Color::White());
    // Fill and handle exist before the slider is added, because it takes their rectangles as the
    // parts to move.
    auto* slider = sliderObject->AddComponent<Engine::Slider>();
    slider->SetFillRect(fill->GetTransformAs<RectTransform>());
    slider->SetHandleRect(handle->GetTransformAs<RectTransform>());
    // The value is a fraction of the whole, from 0 to 1. The start value is set without notice, so
    // building the page does not count as a change by the player.
    slider->SetRange(0, 1);
    slider->SetValueWithoutNotify(0);
    step->DonationAmountSlider = slider;
    step->DonationAmountText = Label(root, "DonationAmount", -280, 100, 72);
    return root;
}

GameObject* BuildContact(GameObject* parent) {
    auto* root = Page(CashoutForm::CONTACT_SCREEN, parent);
    // The button stands at -200 instead of the default -760, close under the feedback text, which
    // ends at 90.
    auto* step = Step<CashoutContactInfo>(root, CashoutForm::REVIEW_SCREEN, "CONTINUE", -200);
    Label(root, "Header", 620, 100, 54)->SetText("Where should we send your cash?");
    auto* field = Box("Payee", root, 420, {900, 140});
    field->AddComponent<Engine::Image>()->SetColor(PANEL);
    auto* textObject = GameObject::Create<RectTransform>("Text", field);
    textObject->GetTransformAs<RectTransform>()->Stretch();
    auto* text = textObject->AddComponent<Engine::Text>();
    text->SetFontSize(48);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // Rich text is off so that typed markup appears as plain characters instead of changing the
    // look of the text.
    text->SetRichTextEnabled(false);
    // Neither the text nor the placeholder takes touches, so a tap on them reaches the field's
    // panel behind.
    text->SetRaycastTarget(false);
    auto* hintObject = GameObject::Create<RectTransform>("Placeholder", field);
    hintObject->GetTransformAs<RectTransform>()->Stretch();
    auto* hint = hintObject->AddComponent<Engine::Text>();
    hint->SetFontSize(44);
    hint->SetColor(Color{1, 1, 1, 0.4f});
    hint->SetAlignment(Engine::TextAnchor::MiddleCenter);
    hint->SetRaycastTarget(false);
    // The input is added to the panel once both texts exist, and is then told which one shows the
    // entry and which one the hint.
    auto* input = field->AddComponent<Engine::InputField>();
    input->SetTextComponent(text);
    input->SetPlaceholder(hint);
    input->SetPlaceholderText("name@example.com");
    input->SetContentType(Engine::ContentType::EmailAddress);
    step->UserInfoText = input;
    step->InputFeedbackText = Label(root, "Feedback", 200, 220, 32, MUTED, 900);
    return root;
}

GameObject* BuildReview(GameObject* parent) {
    auto* root = Page(CashoutForm::REVIEW_SCREEN, parent);
    auto* step = Step<CashoutReview>(root, CashoutForm::FINISHED_SCREEN, "CASH OUT NOW");
    Label(root, "Caption", 640, 60, 36, MUTED)->SetText("TOTAL");
    step->totalAmountText = Label(root, "Total", 540, 120, 96);
    // Builds a panel with a text at each end and returns them nested: `first` is the panel,
    // `second.first` the left text and `second.second` the right one. The left text covers x from
    // -460 to 100 and the right one from 100 to 460, so they meet without overlapping.
    auto row = [&](const std::string& name, float y) {
        auto* panel = Box(name, root, y, {960, 150});
        panel->AddComponent<Engine::Image>()->SetColor(PANEL);
        auto* left = Label(panel, "Left", 0, 120, 40, Color::White(), 560, -180);
        left->SetAlignment(Engine::TextAnchor::MiddleLeft);
        auto* right = Label(panel, "Right", 0, 120, 48, ACCENT, 360, 280);
        right->SetAlignment(Engine::TextAnchor::MiddleRight);
        return std::pair{panel, std::pair{left, right}};
    };
    auto inviter = row("Inviter", 360);
    step->inviterContainer = inviter.first;
    auto charity = row("Charity", 360);
    step->charityPercentText = charity.second.first;
    step->charityAmountText = charity.second.second;
    // The step of 170 between this row and its neighbours leaves 20 between panels that are 150
    // high.
    auto mine = row("Remaining", 190);
    step->remainingPercentText = mine.second.first;
    step->remainingAmountText = mine.second.second;
    auto payee = row("Payee", 20);
    payee.second.first->SetText("Paid to");
    step->userInfoContainer = payee.first;
    step->userInfoText = payee.second.second;
    // An address is longer than an amount, so it is set in 34 instead of 48. Its box is then
    // widened from 360 to 700 and moved to 120, which puts its right edge at 470, near the panel's
    // edge at 480.
    payee.second.second->SetFontSize(34);
    // The address gets the room of the row.
    payee.second.second->GetRectTransform().SetSizeDelta({700, 120});
    payee.second.second->GetRectTransform().SetAnchoredPosition({120, 0});
    return root;
}

// Closing page of the wizard. Its texts are all left empty here and handed to the step, which has
// to supply both the wording and the numbers.
GameObject* BuildFinished(GameObject* parent) {
    auto* root = Page(CashoutForm::FINISHED_SCREEN, parent);
    auto* step = Step<CashoutFinished>(root, "", "DONE");
    auto* avatar = Common::Components::ProfilePictureAvatar::Create(root, "Avatar", 220);
    avatar->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition({0, 560});
    step->avatar = avatar;
    step->CashOutHeader = Label(root, "Header", 360, 100, 56);
    step->CashOutAmount = Label(root, "Amount", 230, 140, 110, ACCENT);
    step->PercentAmount = Label(root, "Percent", 80, 100, 72);
    step->FlavorText = Label(root, "Flavor", -20, 80, 38, MUTED);
    return root;
}

}  // namespace

// Registers each builder under the same constant that the builder passes to Page, so key and root
// name agree. The wizard finds its pages by these keys: a NextScreen value with no entry here
// would have no template from this function.
void AccountTemplates::Register() {
    Engine::Templates::Register(SettingsScreen::TEMPLATE_KEY, &BuildSettings);
    Engine::Templates::Register(AccountManagementScreen::TEMPLATE_KEY, &BuildAccountManagement);
    Engine::Templates::Register(NotificationsScreen::TEMPLATE_KEY, &BuildNotifications);
    Engine::Templates::Register(WalletScreen::TEMPLATE_KEY, &BuildWallet);
    Engine::Templates::Register(InviteScreen::TEMPLATE_KEY, &BuildInvite);
    Engine::Templates::Register(CashoutForm::START_SCREEN, &BuildStart);
    Engine::Templates::Register(CashoutForm::DONATION_SCREEN, &BuildDonation);
    Engine::Templates::Register(CashoutForm::CONTACT_SCREEN, &BuildContact);
    Engine::Templates::Register(CashoutForm::REVIEW_SCREEN, &BuildReview);
    Engine::Templates::Register(CashoutForm::FINISHED_SCREEN, &BuildFinished);
}

}  // namespace Quorvel::Shell::Account
