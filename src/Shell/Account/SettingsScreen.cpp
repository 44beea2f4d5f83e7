/*
 * Fills the settings page from the app data and last user in StateData and ties its buttons to
 * their actions. A new picture goes from the choice dialog to the picker, then through
 * OnPicturePath and the cropper to UploadCropped, which stores the user the server returns; the
 * avatar itself is reloaded in OnUserChanged. Actions that wait for a dialog or the server are
 * coroutines: they hold an Engine::Ref to the screen and test it before going on with it, since it
 * may be gone by then. OnTeardown undoes what OnStart attached.
 */
#include "src/Shell/Account/SettingsScreen.h"

#include <fmt/format.h>

#include <exception>

#include "engine/io/Preferences.h"
#include "engine/system/Application.h"
#include "engine/ui/RichText.h"
#include "platform/media/DesktopImagePicker.h"
#include "platform/media/JpegEncoder.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Requests/ProfilePictureRequest.h"
#include "src/Shared/Networking/Requests/SessionFinishRequest.h"
#include "src/Shared/Networking/Requests/UpdateUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/SoundManager.h"
#include "src/Shared/Utils/ConversionUtils.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shared/Views/Screens/ServerAssetScreen.h"
#include "src/Shell/Account/SafeLinks.h"

namespace Quorvel::Shell::Account {

using Common::StateData;
using Common::Services::ServiceLocator;
namespace Net = Common::Networking;

namespace {

std::shared_ptr<Common::Views::DialogManager> Dialogs() {
    return ServiceLocator::Get<Common::Views::DialogManager>();
}

}  // namespace

// A button the template lacks is skipped, so callers need no test of their own. The subscription
// is kept in bindings, which OnTeardown clears in one go.
void SettingsScreen::Bind(const Button& button, std::function<void()> action) {
    if (!button) return;
    bindings.push_back(button->OnClick().Add(std::move(action)));
}

void SettingsScreen::ShowScreen(const std::string& key) {
    if (auto screens = ServiceLocator::Get<Common::Views::ScreenManager>()) screens->Show(key);
}

void SettingsScreen::OnStart() {
    ScreenView<>::OnStart();
    const auto& app = StateData::AppData;
    faqLink = app.FaqLink.value_or("");
    tosLink = app.TosLink.value_or("");
    fbCommunityLink = app.FbCommunityLink.value_or("");
    discordLink = app.DiscordLink.value_or("");

    // The handlers below capture this reference instead of a bare this and test it at each click,
    // so a late click finds an empty reference and not a dead screen.
    Engine::Ref<SettingsScreen> self(this);
    // Makes a click handler from a plain member function; spawn below does the same for one that
    // returns a Task, which a click can't await and so must start with Engine::Spawn.
    auto run = [self](void (SettingsScreen::*action)()) {
        return [self, action] {
            if (self) (self.Get()->*action)();
        };
    };
    auto spawn = [self](Engine::Task<void> (SettingsScreen::*action)()) {
        return [self, action] {
            if (self) Engine::Spawn((self.Get()->*action)());
        };
    };
    Bind(discordButton, [self] {
        if (self) SafeLinks::Open(self->discordLink);
    });
    Bind(cashoutButton, [] { ShowScreen("CashoutStartScreen"); });
    // Shared by the invite button and the loyalty points help button. This screen is dismissed
    // before the invitations open, and the referral link travels along as that screen's state,
    // empty when the app data has none.
    auto invite = [self] {
        if (!self) return;
        self->Dismiss();
        if (auto screens = ServiceLocator::Get<Common::Views::ScreenManager>())
            screens->ShowWithState<Common::Views::ScreenView<std::string>, std::string>(
                "InvitesScreen", StateData::AppData.ReferralLink.value_or(std::string()));
    };
    Bind(inviteButton, invite);
    Bind(loyaltyPointsHelpButton, invite);
    Bind(recentGamesButton, [] { ShowScreen("RecentGamesScreen"); });
    Bind(feedbackButton, run(&SettingsScreen::OpenFeedbackEmail));
    Bind(gameRulesButton, [] {
        if (auto screens = ServiceLocator::Get<Common::Views::ScreenManager>())
            screens
                ->ShowWithState<Common::Views::ServerAssetScreen, Common::Views::ServerAssetScreen::Config>(
                    Common::Views::ServerAssetScreen::TEMPLATE_KEY,
                    {"Game Rules", StateData::AppData.GameRulesURL.value_or(std::string())});
    });
    Bind(termsOfServiceButton, [self] {
        if (self) SafeLinks::Open(self->tosLink);
    });
    Bind(soundButton, run(&SettingsScreen::ToggleSound));
    // The sound button and the switch both run ToggleSound, which sets the switch from the
    // resulting audio state, so a tap on either ends the same way.
    if (soundToggle) bindings.push_back(soundToggle->OnClick().Add(run(&SettingsScreen::ToggleSound)));
    Bind(logoutButton, spawn(&SettingsScreen::Logout));
    // The avatar's own picture button takes taps only with a click of its own.
    if (profilePictureAvatar &&
        profilePictureButton.Get() ==
            static_cast<Common::Components::ColorButtonBase*>(profilePictureAvatar->pictureButton)) {
        // This click is not in bindings; OnTeardown takes it off with RemoveOnClick.
        profilePictureAvatar->AddOnClick(spawn(&SettingsScreen::ShowProfilePictureDialog));
    } else {
        Bind(profilePictureButton, spawn(&SettingsScreen::ShowProfilePictureDialog));
    }
    Bind(profilePictureRankButton, [] {
        if (auto dialogs = Dialogs()) dialogs->ShowRankHelp();
    });
    Bind(matchmakingSettingsButton, [] { ShowScreen("MatchmakingSettingsScreen"); });
    Bind(notificationsButton, spawn(&SettingsScreen::ShowNotificationsScreen));
    Bind(manageAccountButton, [] { ShowScreen("AccountManagementScreen"); });

    auto label = [](const Button& button, const char* text) {
        if (button) button->SetLabel(text);
    };
    label(discordButton, "JOIN DISCORD COMMUNITY");
    if (discordSubLabel) discordSubLabel->SetText("MEET PLAYERS, FIND HELP, GET FREE REWARDS");
    label(inviteButton, "Invite Friends");
    label(feedbackButton, "Send Feedback");
    label(gameRulesButton, "Game Rules");
    label(termsOfServiceButton, "Terms of Service");
    label(soundButton, "Sound");
    label(manageAccountButton, "Manage Account");
    label(logoutButton, "Log out");
    SetTitleText("Settings");

    // The switch shows "sound on", the opposite of muted. With no SoundManager, muted is false and
    // the switch starts as on.
    const bool muted = Common::SoundManager::Instance && Common::SoundManager::Instance->IsMuted();
    if (soundToggle) soundToggle->SetSelected(!muted, true);

    const auto& user = StateData::LastUser();
    if (versionField)
        versionField->SetText(fmt::format("Version {} Patent Granted", Engine::Application::Version()));
    // The field reads markup, so the player's name is escaped: a name with a tag in it is shown as
    // typed and can't restyle the text.
    if (usernameField) usernameField->SetText(Engine::RichText::Escape(user.Username.value_or("")));
    if (loyaltyPointsTotalCountField)
        loyaltyPointsTotalCountField->SetText(
            fmt::format("<sprite tint=1 name=\"gem\">{}", user.LoyaltyPoints.TotalCount));
    // The sprite may come after this method has ended, so the callback holds its own reference to
    // the avatar, the one thing it needs, and tests it on arrival.
    Engine::Ref<Common::Components::ProfilePictureAvatar> avatar = profilePictureAvatar;
    picture.Request(user.Profile.PictureURL.value_or(""), [avatar](std::shared_ptr<Engine::Sprite> sprite) {
        if (avatar) avatar->SetSprite(std::move(sprite));
    });
    if (profilePictureAvatar) {
        profilePictureAvatar->SetPlayerName(user.Username.value_or(""));
        profilePictureAvatar->SetRank(user.Rank);
        profilePictureAvatar->SetXP(user.XpNormalized(), true);
    }
    // Held in its own subscription, which OnTeardown resets. It passes on changes of the last user
    // while the page is open, so the avatar can follow a new picture.
    userChange =
        StateData::OnLastUserChange().Add([self](const Net::NWUser& oldUser, const Net::NWUser& newUser) {
            if (self) self->OnUserChanged(oldUser, newUser);
        });
    if (testOptionsButton) testOptionsButton->GetGameObject().SetActive(false);
    // Started and not awaited: the page doesn't wait for the notification settings to be brought
    // up to date.
    if (auto push = ServiceLocator::Get<Common::Services::IPushNoteService>())
        Engine::Spawn(push->UpdateNotificationSettings());
}

void SettingsScreen::OnUserChanged(const Net::NWUser& oldUser, const Net::NWUser& newUser) {
    // Only a changed picture address leads to a new request; a change of name or points alone ends
    // here. The optionals are compared as they are, so going from a set address to an unset one
    // counts as a change and requests the empty address. A user with no name is ignored.
    if (oldUser.Profile.PictureURL == newUser.Profile.PictureURL || newUser.Username.value_or("").empty())
        return;
    Engine::Ref<Common::Components::ProfilePictureAvatar> avatar = profilePictureAvatar;
    // The holder gives back the old picture's reference.
    picture.Request(newUser.Profile.PictureURL.value_or(""),
                    [avatar](std::shared_ptr<Engine::Sprite> sprite) {
                        if (avatar) avatar->SetSprite(std::move(sprite));
                    });
}

void SettingsScreen::ToggleSound() {
    auto sound = Common::SoundManager::Instance;
    if (!sound) return;
    // The returned value is the state after the flip. If the sound was on, muted is now true: the
    // switch goes off and 1 is saved under the sound manager's own key.
    const bool muted = sound->ToggleAllAudio();
    if (soundToggle) soundToggle->SetSelected(!muted, false);
    Engine::Preferences::SetInt(sound->PlayerPrefMutedKey(), muted ? 1 : 0);
}

// Each value is escaped by itself while the separators stay plain. With the username "A&B", a raw
// "&" would end the subject at "Feedback for Quorvel (A" and start another field.
std::string SettingsScreen::FeedbackLink(const std::string& email, const std::string& username) {
    using Common::Utils::ConversionUtils;
    return "mailto:" + ConversionUtils::EscapeURLNoPlus(email) + "?subject=" +
           ConversionUtils::EscapeURLNoPlus(fmt::format("Feedback for Quorvel ({})", username)) +
           "&body=" + ConversionUtils::EscapeURLNoPlus("Let us know what you think.");
}

// Goes to OpenURL directly, because SafeLinks accepts only web addresses and would refuse a mailto
// link.
void SettingsScreen::OpenFeedbackEmail() {
    Engine::Application::OpenURL(FeedbackLink(StateData::AppData.FeedbackEmail.value_or(""),
                                              StateData::LastUser().Username.value_or("")));
}

Engine::Task<void> SettingsScreen::ShowNotificationsScreen() {
    auto push = ServiceLocator::Get<Common::Services::IPushNoteService>();
    if (!push) co_return;
    Engine::Ref<SettingsScreen> self(this);
    // Permission already given is the short way: the topics open without a prompt. The steps after
    // this one deal with a player who has not allowed notifications.
    if (co_await push->IsAuthorized()) {
        ShowScreen("NotificationsScreen");
        co_return;
    }
    // IsDenied is asked only when the system's prompt has appeared before. After a denial the
    // app's settings are the way back, so the player is sent there instead of being prompted
    // again.
    const bool prompted = co_await push->HasNativePromptAppeared();
    if (prompted && co_await push->IsDenied()) {
        if (auto dialogs = Dialogs())
            co_await dialogs->ShowAlertAsync(
                "Notification Permission Disabled",
                "In order to access notification options, visit App Settings for "
                "Quorvel and turn back on Notification Permissions.",
                {});
        co_return;
    }
    // The prompt has appeared, yet the answer is neither authorized nor denied: the tap ends here
    // with no message.
    if (prompted) co_return;
    // The app's own question comes first, and the system's prompt is used only after a yes; a no
    // here leaves the system's prompt for another time.
    const bool accepted = co_await push->TryShowPushPrompt(
        "Stay in the loop!",
        "Enable notifications so you can be the first to know about special events, new features and more!");
    if (!accepted) co_return;
    // The prompt's result isn't read here. Authorization is asked for afresh, and only if the
    // screen has outlived the prompts.
    co_await push->TryShowNativePrompt();
    if (self && co_await push->IsAuthorized()) ShowScreen("NotificationsScreen");
}

Engine::Task<void> SettingsScreen::ShowProfilePictureDialog() {
    auto dialogs = Dialogs();
    if (!dialogs) co_return;
    Engine::Ref<SettingsScreen> self(this);
    // Read once, before the dialog opens, so the same value decides whether the remove button is
    // shown and what index 2 means afterwards, even if the user record changes meanwhile.
    const bool hasPicture = !StateData::LastUser().Profile.PictureURL.value_or("").empty();
    std::vector<Common::Views::ButtonData> buttons{Common::Views::ButtonData::WithLabel("TAKE NEW PHOTO"),
                                                   Common::Views::ButtonData::WithLabel("ADD FROM GALLERY")};
    if (hasPicture) {
        auto remove = Common::Views::ButtonData::WithLabel("REMOVE PHOTO");
        remove.Colors = pictureEditDialogSecondaryColors;
        buttons.push_back(std::move(remove));
    }
    // The answer is the button's index, so the order matters. With a picture the indices are 0
    // camera, 1 gallery, 2 remove, 3 back; without one, 2 is back. That is why index 2 is checked
    // together with hasPicture below.
    buttons.push_back(Common::Views::ButtonData::WithLabel("BACK"));
    auto* dialog = dialogs->ShowAlert("Edit Profile Photo?", "", false, nullptr, false, false, buttons);
    if (!dialog) co_return;
    const int choice = co_await dialog->SelectionTask();
    // The dialog may have stayed open longer than the screen, and the actions below all use its
    // members.
    if (!self) co_return;
    if (choice == 0) {
        TakePicture();
    } else if (choice == 1) {
        PickFromGallery();
    } else if (choice == 2 && hasPicture) {
        co_await RemovePicture();
    }
}

// The choice is made at the first use and kept, so a picker set in imagePicker before then takes
// the place of the desktop's. The returned reference is never null, provided Shared gives a
// picker.
Platform::IImagePicker& SettingsScreen::Picker() {
    if (!imagePicker) imagePicker = Platform::DesktopImagePicker::Shared();
    return *imagePicker;
}

void SettingsScreen::TakePicture() {
    auto& picker = Picker();
    if (picker.IsCameraBusy() || !picker.DeviceHasCamera()) {
        Engine::Ref<SettingsScreen> self(this);
        // The screen is passed as a parameter, not captured: a coroutine copies its parameters
        // into its own frame, while captures live in the lambda object, which is gone once this
        // statement ends. It is tested again after the alert, which may outlast the screen.
        Engine::Spawn([](Engine::Ref<SettingsScreen> screen) -> Engine::Task<void> {
            if (screen) co_await screen->ShowPictureError();
            if (screen) screen->logger.Warn("camera busy");
        }(self));
        return;
    }
    Engine::Ref<SettingsScreen> self(this);
    // The path comes through the callback; the returned permission is only logged and decides
    // nothing here.
    const auto permission = picker.TakePicture([self](const std::string& path) {
        if (self) self->OnPicturePath(path, false);
    });
    logger.Debug("permission: {0}", Platform::IImagePicker::PermissionName(permission));
}

void SettingsScreen::PickFromGallery() {
    auto& picker = Picker();
    if (picker.IsGalleryBusy()) {
        logger.Warn("Media picker is busy");
        Engine::Spawn(ShowPictureError());
        return;
    }
    Engine::Ref<SettingsScreen> self(this);
    // OnPicturePath gets the result as it does for the camera, with true to mark the gallery.
    picker.PickImage("", "image/*", [self](const std::string& path) {
        if (self) self->OnPicturePath(path, true);
    });
}

// Camera and gallery meet here. The flag changes only the log texts; loading, cropping and the
// alerts are the same for both.
void SettingsScreen::OnPicturePath(const std::string& path, bool fromGallery) {
    if (!fromGallery) logger.Debug("Image Path: {0}", path);
    // No path is taken as the player backing out, so it is logged and no alert is shown.
    if (path.empty()) {
        logger.Warn("path is empty, user most likely aborted");
        return;
    }
    if (fromGallery) logger.Debug("path is {0}", path);
    // A picture that can't be loaded may show as a null texture or as an exception; both end in
    // the same alert. Errors of the upload are not caught here but in UploadCropped, which runs as
    // a task of its own.
    try {
        auto image = Engine::Texture::Load(path);
        if (!image) {
            logger.Error("Could not load texture from path {0}", path);
            Engine::Spawn(ShowPictureError());
            return;
        }
        Engine::Ref<SettingsScreen> self(this);
        Platform::ImageCropper::Open(
            image, cropperSettings, cropperResizePolicy,
            [self](bool result, std::shared_ptr<Engine::Texture>, std::shared_ptr<Engine::Texture> cropped) {
                if (!self) return;
                // Leaving the cropper is a choice and not an error, so it ends without an alert.
                if (!result) {
                    self->logger.Warn("user most likely exited cropper");
                    return;
                }
                Engine::Spawn(self->UploadCropped(std::move(cropped)));
            });
    } catch (const std::exception& e) {
        logger.Error(fromGallery ? "Could not upload profile picture from gallery: "
                                 : "Could not update profile picture: ",
                     e);
        Engine::Spawn(ShowPictureError());
    }
}

Engine::Task<void> SettingsScreen::UploadCropped(std::shared_ptr<Engine::Texture> cropped) {
    Engine::Ref<SettingsScreen> self(this);
    // C++ allows no co_await inside a catch block. The exception is therefore kept here and
    // reported after the try has ended; RemovePicture and Logout do the same.
    std::exception_ptr failure;
    try {
        if (!cropped) throw std::runtime_error("the cropper gave no picture");
        auto bytes = Platform::JpegEncoder::Encode(*cropped);
        if (bytes.empty()) throw std::runtime_error("the picture could not be encoded");
        // The limit itself is still allowed: with the default of 1024 * 1024, a picture of
        // 1,048,576 bytes is sent and one of 1,048,577 is not. The check comes before the request,
        // so a picture that is too large never leaves the device.
        if (bytes.size() > profilePictureMaxFileSize) {
            logger.Warn("Profile picture size too large, size {0}", bytes.size());
            co_await ShowPictureError();
            co_return;
        }
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        if (!api) throw std::runtime_error("no network service");
        auto user = co_await api->ExecuteRequest(
            std::make_shared<Net::Requests::ProfilePictureRequest>(std::move(bytes)), "UploadCropped",
            __FILE__, __LINE__);
        // The server's record replaces the local one whole. The avatar isn't touched here;
        // OnUserChanged loads the new picture when its address differs.
        StateData::SetLastUser(std::move(user));
    } catch (...) {
        failure = std::current_exception();
    }
    // With the screen gone, the failure is dropped: there is no log entry and no alert.
    if (failure && self) co_await ReportPictureFailure(failure, "Could not crop profile picture and post to server: ");
}

Engine::Task<void> SettingsScreen::RemovePicture() {
    Engine::Ref<SettingsScreen> self(this);
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        if (!api) throw std::runtime_error("no network service");
        // Copied, because the stored user may be replaced while the request is under way. The
        // request gets the record before and after the edit, and the two differ only in the
        // picture address, which is unset and not made empty.
        const Net::NWUser last = StateData::LastUser();
        Net::NWUser edited = last;
        edited.Profile.PictureURL.reset();
        auto user =
            co_await api->ExecuteRequest(std::make_shared<Net::Requests::UpdateUserRequest>(last, edited),
                                         "RemovePicture", __FILE__, __LINE__);
        StateData::SetLastUser(std::move(user));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) co_await ReportPictureFailure(failure, "Could not update user when removing profile picture: ");
}

Engine::Task<void> SettingsScreen::ReportPictureFailure(std::exception_ptr failure, const char* what) {
    try {
        // Thrown again only to sort it by type. The cancel handler stands first so that the wider
        // ones can't take it, and it returns before the alert. The alert itself waits until after
        // the handlers, where co_await is allowed.
        std::rethrow_exception(failure);
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& e) {
        logger.Error(what, e);
    } catch (...) {
        logger.Error(std::string(what) + "an unknown failure");
    }
    co_await ShowPictureError();
}

Engine::Task<void> SettingsScreen::ShowPictureError() {
    if (auto dialogs = Dialogs())
        co_await dialogs->ShowAlertAsync("Unable to update profile picture", "Please try again.", {});
}

Engine::Task<void> SettingsScreen::Logout() {
    // Set before the question is shown, the flag makes a second tap return at once, so only one
    // question and one request can be under way. The test for the dialogs comes before it is set,
    // so that early return leaves the screen usable.
    if (loggingOut) co_return;
    auto dialogs = Dialogs();
    if (!dialogs) co_return;
    Engine::Ref<SettingsScreen> self(this);
    loggingOut = true;
    SetInputEnabled(false);
    const int answer =
        co_await dialogs->ShowAlertAsync("Are you sure you want to log out?", "", {"CANCEL", "LOG OUT"});
    if (!self) co_return;
    // The index is 0 for "CANCEL" and 1 for "LOG OUT"; a negative answer counts as a cancel too.
    // Staying means undoing both locks, or the screen would take no more input.
    if (answer < 1) {
        loggingOut = false;
        SetInputEnabled(true);
        co_return;
    }
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        if (!api) throw std::runtime_error("no network service");
        co_await api->ExecuteRequest(std::make_shared<Net::Requests::SessionFinishRequest>(), "Logout",
                                     __FILE__, __LINE__);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const Engine::OperationCanceledException&) {
            co_return;
        } catch (const Net::NetworkException& e) {
            logger.Info("Exception during logout: {0}", e.Message());
        } catch (const std::exception& e) {
            logger.Info("Exception during logout: {0}", e.what());
        } catch (...) {
        }
        // The request has cleared the local sign-in whatever it was answered:
        // staying would leave a signed-out player in the settings.
    }
    // Reached after a good answer and after a failed request alike; only a cancelled request has
    // returned before this.
    co_await LeaveApp();
}

Engine::Task<void> SettingsScreen::LeaveApp() {
    Engine::Ref<SettingsScreen> self(this);
    // The unloading is awaited first, then the shell is marked if that hook is set, and the screen
    // is dismissed last, provided it still exists after the wait.
    co_await Common::Navigator::UnloadApplication(Common::ApplicationError::None, false);
    if (Common::Views::ScreenManager::MarkShellWillUnload)
        Common::Views::ScreenManager::MarkShellWillUnload();
    if (self) self->Dismiss();
}

// Clicks and the user subscription are let go before the picture is released, so none of them can
// ask for a new one during the teardown. The base class started first in OnStart and is torn down
// last here.
void SettingsScreen::OnTeardown() {
    bindings.clear();
    if (profilePictureAvatar) profilePictureAvatar->RemoveOnClick();
    userChange.Reset();
    if (auto assets = ServiceLocator::Get<Common::Services::IAssetService>())
        assets->CancelTransientImageRequests();
    picture.Release();
    ScreenView<>::OnTeardown();
}

}  // namespace Quorvel::Shell::Account
