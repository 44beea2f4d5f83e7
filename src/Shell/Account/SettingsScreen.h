#pragma once
// SettingsScreen: the player's account hub. It shows who is signed in and
// leads to the picture change, sound, links, cash-out, invitations, recent
// games, matchmaking settings, notification topics, account management and
// log-out.
//
// Server links open only when they are http or https addresses (SafeLinks).
// The log-out leaves for the landing page once the session's finish has been
// sent, whatever its answer: that request clears the local sign-in either way.
// The picture is taken with the platform's picker (camera or gallery), cropped
// to 256 x 256 with an oval mask, encoded as JPEG and sent when it is at most
// profilePictureMaxFileSize bytes.

#include <cstddef>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "platform/media/IImagePicker.h"
#include "platform/media/ImageCropper.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Components/Buttons/ToggleButton.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Bars/RemotePictureHolder.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Shell::Account {

class SettingsScreen : public Common::Views::ScreenView<> {
public:
    static constexpr const char* TEMPLATE_KEY = "SettingsScreen";
    static constexpr int profilePictureMaxDimension = 256;

    using Button = Engine::Ref<Common::Components::ColorButtonBase>;
    Button profilePictureButton, profilePictureRankButton, loyaltyPointsHelpButton, cashoutButton,
        inviteButton, recentGamesButton, feedbackButton, discordButton, gameRulesButton, termsOfServiceButton,
        soundButton, matchmakingSettingsButton, testOptionsButton, notificationsButton, logoutButton,
        manageAccountButton;
    Engine::Ref<Common::Components::ToggleButton> soundToggle;
    Engine::Ref<Common::Components::ProfilePictureAvatar> profilePictureAvatar;
    Engine::Ref<Engine::Text> versionField, usernameField, loyaltyPointsTotalCountField, discordSubLabel;
    std::vector<Engine::Color> pictureEditDialogSecondaryColors{Engine::Color::FromRgba32(70, 74, 96),
                                                                Engine::Color::FromRgba32(50, 54, 76),
                                                                Engine::Color::FromRgba32(255, 255, 255)};

    std::string faqLink, tosLink, fbCommunityLink, discordLink;
    std::size_t profilePictureMaxFileSize = 1024 * 1024;
    Platform::CropperSettings cropperSettings;
    Platform::CropperResizePolicy cropperResizePolicy{profilePictureMaxDimension, profilePictureMaxDimension};
    // The picker of the device; the desktop's when unset.
    std::shared_ptr<Platform::IImagePicker> imagePicker;

    SettingsScreen() { EnableCancelScreenScope = true; }

    // The actions of the buttons (the click bindings call these).
    void ToggleSound();
    void OpenFeedbackEmail();
    Engine::Task<void> ShowNotificationsScreen();
    Engine::Task<void> ShowProfilePictureDialog();
    Engine::Task<void> Logout();
    // The feedback address as the link it opens.
    static std::string FeedbackLink(const std::string& email, const std::string& username);

    // The picture roads from a chosen file's path on.
    void OnPicturePath(const std::string& path, bool fromGallery);
    Engine::Task<void> UploadCropped(std::shared_ptr<Engine::Texture> cropped);
    Engine::Task<void> RemovePicture();
    Engine::Task<void> ShowPictureError();
    // Logs a failed picture change (`what` leads the message) and tells the
    // player; a cancelled one says nothing.
    Engine::Task<void> ReportPictureFailure(std::exception_ptr failure, const char* what);

protected:
    void OnStart() override;
    void OnTeardown() override;

private:
    void Bind(const Button& button, std::function<void()> action);
    static void ShowScreen(const std::string& key);
    void OnUserChanged(const Common::Networking::NWUser& oldUser, const Common::Networking::NWUser& newUser);
    void TakePicture();
    void PickFromGallery();
    Engine::Task<void> LeaveApp();
    Platform::IImagePicker& Picker();

    std::vector<Engine::Subscription> bindings;
    Engine::Subscription userChange;
    Common::Views::Bars::RemotePictureHolder picture;
    bool loggingOut = false;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<SettingsScreen>();
};

}  // namespace Quorvel::Shell::Account
