// The settings screen and its neighbours in the running app against the
// local server: the entries' screen keys, sound, notification topics, the
// log-out and the account deletion, the picture road, the wallet and the
// invite link.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/io/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "platform/media/DesktopImagePicker.h"
#include "platform/media/JpegEncoder.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Wheels/PrizeWheelView.h"
#include "src/Shared/SoundManager.h"
#include "src/Shell/Account/AccountManagementScreen.h"
#include "src/Shell/Account/InviteLocalization.h"
#include "src/Shell/Account/InviteScreen.h"
#include "src/Shell/Account/NotificationsScreen.h"
#include "src/Shell/Account/SettingsScreen.h"
#include "src/Shell/Account/WalletScreen.h"
#include "src/Shell/Goals/AwardTokensScreen.h"
#include "tests/src/Shell/Account/AccountFixture.h"

namespace AccountTests {
namespace {

using namespace Quorvel::Shell::Account;
using Quorvel::Common::Views::ScreenView;

// Drives the running app against a local server and checks both ends: what the screens show and
// what the server's record holds afterwards. Begin has to come first, as it starts the server,
// with an optional edit of the player's record, and then the app; after that a screen can be
// opened, tapped and followed through its dialogs. User and SubscribedTopics ask the server
// itself, while StateData holds the app's own copy, so a change can be checked on either side.
// Planned faults on the server make it refuse chosen requests, and its counters show whether a
// request was sent at all. The Picture fixture calls Begin in its own SetUp, so its tests start
// with the app already running.
struct Settings : AccountFixture {
    // The player edit goes to the server before the app starts, so the app's first read of the
    // user already carries it. A failed ASSERT in here returns from this helper only, not from the
    // test that called it.
    void Begin(std::vector<std::string> args = {}, const std::function<void(json::object&)>& player = {}) {
        StartServer(std::move(args), player);
        ASSERT_TRUE(StartApp()) << Scene();
    }
    SettingsScreen* OpenSettings() { return Open<SettingsScreen>(SettingsScreen::TEMPLATE_KEY); }
    // Gives an empty object when the reply is not a JSON object, which is how the deletion test
    // sees that the account is gone.
    json::object User() {
        auto v = Get("/users?projection=all");
        return v.is_object() ? v.as_object() : json::object();
    }
    // -1 means there is no user to read; 0 would be a real value, a player with no topics on.
    std::int64_t SubscribedTopics() {
        auto user = User();
        return user.empty() ? -1 : user.at("profile").at("subscribePN").as_int64();
    }
    // Empty while no screen is on top, so a wait can poll it during a change of screens without a
    // null check.
    std::string TopName() {
        auto* top = Top();
        return top ? top->GetGameObject().Name() : std::string();
    }
};

// A plain page standing in for a screen another part of the app owns.
void RegisterStandIn(const std::string& key) {
    // The lambda holds its own copy of the key because it is kept and run after this function has
    // returned. The key also becomes the root object's name, which is what TopName compares.
    Engine::Templates::Register(key, [key](Engine::GameObject* parent) {
        auto* root = Engine::GameObject::Create<Engine::RectTransform>(key, parent);
        root->GetTransformAs<Engine::RectTransform>()->Stretch();
        root->AddComponent<Engine::Image>();
        root->AddComponent<ScreenView<>>();
        return root;
    });
}

TEST_F(Settings, EachEntryOpensItsScreenByKey) {
    Begin();
    // Both keys need a template before the loop below taps their entries, since the settings open
    // these screens by key.
    RegisterStandIn("RecentGamesScreen");
    RegisterStandIn("MatchmakingSettingsScreen");
    auto* settings = OpenSettings();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->testOptionsButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(settings->logoutButton->Label(), "Log out");
    Shot("settings");
    // The button pointers are borrowed from the settings screen, so the table is good only while
    // that same screen lives.
    struct Case {
        Quorvel::Common::Components::ColorButtonBase* button;
        const char* key;
    } cases[] = {{settings->recentGamesButton.Get(), "RecentGamesScreen"},
                 {settings->matchmakingSettingsButton.Get(), "MatchmakingSettingsScreen"},
                 {settings->cashoutButton.Get(), "CashoutStartScreen"},
                 {settings->manageAccountButton.Get(), "AccountManagementScreen"},
                 {settings->notificationsButton.Get(), "NotificationsScreen"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Tap(c.button)) << c.key;
        // The name is tested first: an empty name matches no key, so Top() is not null by the time
        // InputEnabled is asked. A timeout is not checked here but shows up in the comparison that
        // follows.
        host.RunUntil([&] { return TopName() == c.key && Top()->InputEnabled(); }, 10);
        EXPECT_EQ(TopName(), c.key);
        Top()->Dismiss();
        // Comparing pointers shows that the very same settings screen comes back, not a fresh one,
        // which also keeps the remaining buttons in the table valid.
        EXPECT_EQ(WaitFor<SettingsScreen>(), settings) << c.key;
    }
    // The invitation replaces the settings and takes the referral link.
    ASSERT_TRUE(Tap(settings->inviteButton.Get()));
    auto* invite = WaitFor<InviteScreen>();
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->State, StateData::AppData.ReferralLink.value_or(""));
    // Had the settings stayed underneath the invitation, the count would be 3.
    EXPECT_EQ(Screens()->Count(), 2) << "the invitation over the shell's home screen";
}

TEST_F(Settings, ServerLinksOpenOnlyAsWebAddresses) {
    Begin();
    auto* settings = OpenSettings();
    ASSERT_TRUE(settings);
    // The links are written into the screen by hand so that the test picks the scheme: one web
    // address and one file address.
    settings->tosLink = "https://terms.example/tos";
    ASSERT_TRUE(Tap(settings->termsOfServiceButton.Get()));
    settings->discordLink = "file:///etc/passwd";
    settings->discordButton->NextClickTime = 0;
    ASSERT_TRUE(Tap(settings->discordButton.Get()));
    // Both taps landed, yet only one address was opened, so the file address was dropped by the
    // screen and not by a missed tap.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://terms.example/tos");
    // The address and the name are percent-encoded: a space becomes %20, @ becomes %40 and the
    // parentheses %28 and %29. Without this, a name holding & could start another field of the
    // mailto link.
    EXPECT_EQ(SettingsScreen::FeedbackLink("help desk@example.com", "Ann B"),
              "mailto:help%20desk%40example.com?subject=Feedback%20for%20Quorvel%20%28Ann%20B%29&body=Let%20us%20"
              "know%20what%20you%20think.");
}

TEST_F(Settings, SoundSwitchMutesAndRemembersIt) {
    Begin();
    auto sound = Quorvel::Common::SoundManager::Instance;
    ASSERT_TRUE(sound);
    // The test works from whichever state it finds and flips it twice, so it ends where it began.
    // Starting unmuted, the switch goes from on to off with 1 stored, and then the second tap
    // stores 0.
    const bool wasMuted = sound->IsMuted();
    auto* settings = OpenSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->soundToggle->Selected, !wasMuted);
    ASSERT_TRUE(Tap(settings->soundToggle.Get()));
    EXPECT_EQ(sound->IsMuted(), !wasMuted);
    EXPECT_EQ(settings->soundToggle->Selected, wasMuted);
    // The default of -1 differs from both stored values, so a setting that was never written
    // cannot pass for a match.
    EXPECT_EQ(Engine::Preferences::GetInt("AudioMuted", -1), wasMuted ? 0 : 1);
    // The button beside the switch flips the same state, so it undoes what the switch did.
    ASSERT_TRUE(Tap(settings->soundButton.Get()));
    EXPECT_EQ(sound->IsMuted(), wasMuted);
    EXPECT_EQ(Engine::Preferences::GetInt("AudioMuted", -1), wasMuted ? 1 : 0);
}

// The shell's music on SDL's dummy audio device, heard through the engine's
// audio: the home screen starts the shell's loop; the sound switch stops it,
// the home screen coming back on top while muted stays silent, and switching
// the sound on again starts the loop again.
TEST_F(Settings, TheShellsMusicLoopsAndTheSoundSwitchStopsAndResumesIt) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The setenv call above does not overwrite, so a driver chosen by the caller is kept. Without
    // any device the test is skipped, as no playback could be observed.
    if (!Engine::Audio::EnsureOpen()) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";
    std::vector<Engine::Audio::Playback> music;
    // Listening starts before the app does, because the home screen's music begins during start-up
    // and its event would otherwise be missed. Only music is kept; sound effects would upset the
    // counts below.
    auto listening = Engine::Audio::Started().Add([&](const Engine::Audio::Playback& p) {
        if (p.music) music.push_back(p);
    });
    Begin();
    auto sound = Quorvel::Common::SoundManager::Instance;
    ASSERT_TRUE(sound);
    ASSERT_FALSE(sound->IsMuted());
    const std::string shellMusic = "Sounds/ShellMusic";
    // Asks the mixer itself, so the real playback is checked apart from what SoundManager reports
    // through MusicClip.
    auto playing = [&] { return Engine::Mixer::Mix_PlayingMusic() != 0; };
    ASSERT_TRUE(host.RunUntil([&] { return !music.empty(); }, 10)) << "the shell plays music";
    EXPECT_EQ(music.back().clip, shellMusic);
    EXPECT_TRUE(music.back().looping) << "the shell's music loops";
    EXPECT_EQ(sound->MusicClip(), shellMusic);
    EXPECT_TRUE(playing());

    auto* settings = OpenSettings();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(Tap(settings->soundToggle.Get()));
    ASSERT_TRUE(sound->IsMuted());
    EXPECT_FALSE(sound->MusicClip());
    EXPECT_FALSE(playing()) << "muting stops the music";
    settings->Dismiss();
    // Waits until a screen other than the settings is on top and takes input, so that the home
    // screen has really come back before the silence is judged.
    ASSERT_TRUE(host.RunUntil(
        [&] {
            return Top() && Top()->GetGameObject().Name() != SettingsScreen::TEMPLATE_KEY &&
                   Top()->InputEnabled();
        },
        10));
    // The extra frames give a wrongly restarted loop time to show. The one entry expected in the
    // list is the start from before the muting.
    host.RunFrames(10);
    EXPECT_EQ(music.size(), 1u) << "the home screen back on top plays nothing while muted";
    EXPECT_FALSE(playing());

    settings = OpenSettings();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(Tap(settings->soundToggle.Get()));
    ASSERT_FALSE(sound->IsMuted());
    // Two starts in all: the one at start-up and this one. It is checked straight after the tap,
    // so the restart has to happen within it.
    ASSERT_EQ(music.size(), 2u) << "switching the sound on starts the shell's music again";
    EXPECT_EQ(music.back().clip, shellMusic);
    EXPECT_TRUE(music.back().looping);
    EXPECT_EQ(sound->MusicClip(), shellMusic);
    EXPECT_TRUE(playing());
}

TEST_F(Settings, TopicsFiveThenSevenThenSix) {
    // The topics are a set of bits. 5 is 1 + 4, special events with reminders and tips; your-move
    // adds 2 and makes 7, and taking special events away leaves 2 + 4 = 6.
    Begin({}, [](json::object& player) { player["profile"].as_object()["subscribePN"] = 5; });
    auto* topics = Open<NotificationsScreen>(NotificationsScreen::TEMPLATE_KEY);
    ASSERT_TRUE(topics);
    EXPECT_TRUE(topics->specialEventsToggle->Selected);
    EXPECT_FALSE(topics->yourMoveToggle->Selected);
    EXPECT_TRUE(topics->remindersAndTipsToggle->Selected);
    Shot("notifications");
    ASSERT_TRUE(Tap(topics->yourMoveToggle.Get()));
    EXPECT_FALSE(topics->yourMoveToggle->Enabled());  // no second tap while it runs
    // The switch is enabled again once its change has been answered, so the server is read only
    // after this wait; an earlier read could still give 5.
    ASSERT_TRUE(host.RunUntil([&] { return topics->yourMoveToggle->Enabled(); }, 10));
    EXPECT_EQ(SubscribedTopics(), 7);
    ASSERT_TRUE(Tap(topics->specialEventsToggle.Get()));
    ASSERT_TRUE(host.RunUntil([&] { return topics->specialEventsToggle->Enabled(); }, 10));
    EXPECT_EQ(SubscribedTopics(), 6);
    EXPECT_EQ(topics->pushNotificationTypes, 6);

    // A refused change is shown and the switch shows the server's set again.
    server->Faults().AddFailure({"/users", 400, 1});
    ASSERT_TRUE(Tap(topics->remindersAndTipsToggle.Get()));
    // The switch moves at once, before the refusal is known. It goes back on only after the alert,
    // because the set is still 6 and holds the 4 for reminders and tips.
    EXPECT_FALSE(topics->remindersAndTipsToggle->Selected);
    CloseAlert(0);
    ASSERT_TRUE(host.RunUntil([&] { return topics->remindersAndTipsToggle->Enabled(); }, 10));
    EXPECT_TRUE(topics->remindersAndTipsToggle->Selected);
    EXPECT_EQ(topics->pushNotificationTypes, 6);
    EXPECT_EQ(SubscribedTopics(), 6);
}

// The log-out leaves for the landing page however the session's finish was answered.
struct Logout : Settings, ::testing::WithParamInterface<int> {};

TEST_P(Logout, LeavesForTheLandingPage) {
    std::vector<std::string> args;
    // The fault is passed on the server's command line, so it stands before the app starts. For
    // 401 the argument reads "/users/session_finish=401,5"; for 200 nothing is added and the
    // server answers normally.
    if (GetParam() != 200) args = {"--fail", "/users/session_finish=" + std::to_string(GetParam()) + ",5"};
    Begin(args);
    auto* settings = OpenSettings();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(Tap(settings->logoutButton.Get()));
    // The settings stop taking input as soon as the question is up, so a second log-out cannot be
    // started behind it.
    EXPECT_FALSE(settings->InputEnabled());
    EXPECT_EQ(CloseAlert(1).first, "Are you sure you want to log out?");
    EXPECT_TRUE(WaitForScene("LandingPage", 30)) << Scene();
    // A lower bound, not an exact count, so the test also holds if a failed finish is sent more
    // than once.
    EXPECT_GE(server->Faults().TimesSeen("/users/session_finish"), 1);
}

// An accepted finish, a session the server no longer accepts, and a server error, each run as a
// test of its own.
INSTANTIATE_TEST_SUITE_P(Answers, Logout, ::testing::Values(200, 401, 500));

TEST_F(Settings, CancelOrCloseKeepsThePlayerSignedIn) {
    Begin();
    auto* settings = OpenSettings();
    ASSERT_TRUE(settings);
    // 0 presses the first button and -1 closes the dialog without a choice; both must give the
    // settings their input back.
    for (int answer : {0, -1}) {
        // The same button is tapped on every round, so its next click time is cleared first;
        // otherwise a tap soon after the last one could be ignored.
        settings->logoutButton->NextClickTime = 0;
        ASSERT_TRUE(Tap(settings->logoutButton.Get()));
        CloseAlert(answer);
        EXPECT_TRUE(settings->InputEnabled()) << answer;
        EXPECT_EQ(Top(), settings);
    }
    EXPECT_EQ(server->Faults().TimesSeen("/users/session_finish"), 0);
    EXPECT_EQ(Scene(), "Shell");
}

TEST_F(Settings, DeletionAfterBothConfirmationsLeavesForTheLandingPage) {
    Begin();
    auto* account = Open<AccountManagementScreen>(AccountManagementScreen::TEMPLATE_KEY);
    ASSERT_TRUE(account);
    Shot("account");
    // BACK on either question sends nothing.
    for (int step : {0, 1}) {
        account->deleteAccountButton->NextClickTime = 0;
        ASSERT_TRUE(Tap(account->deleteAccountButton.Get()));
        // Step 0 goes back on the first question. Step 1 confirms the first and goes back on the
        // second, so the call after this line answers a different dialog on each round.
        if (step == 1) EXPECT_EQ(CloseAlert(1).first, "Request Account Deletion?");
        CloseAlert(0);
    }
    // This read also goes to /users, so it is made before the failure below is planned; afterwards
    // it could use up the refusal meant for the deletion.
    EXPECT_FALSE(User().empty());
    // A refused request is shown and the button comes back.
    server->Faults().AddFailure({"/users", 400, 1});
    account->deleteAccountButton->NextClickTime = 0;
    ASSERT_TRUE(Tap(account->deleteAccountButton.Get()));
    // Two confirmations are needed before the request goes out, and only then can the planned
    // refusal be met.
    CloseAlert(1);
    CloseAlert(1);
    CloseAlert(0);  // the error
    host.RunFrames(10);
    // The button must be usable again after the refusal, as the last part of the test deletes the
    // account through it.
    EXPECT_TRUE(account->deleteAccountButton->Interactive());
    EXPECT_FALSE(User().empty());

    account->deleteAccountButton->NextClickTime = 0;
    ASSERT_TRUE(Tap(account->deleteAccountButton.Get()));
    EXPECT_EQ(CloseAlert(1).first, "Request Account Deletion?");
    EXPECT_EQ(CloseAlert(1).first, "Account Deletion Process");
    EXPECT_TRUE(WaitForScene("LandingPage", 30)) << Scene();
    EXPECT_TRUE(User().empty());  // the server has no account for the player now
}

struct Picture : Settings {
    fs::path picture;
    void SetUp() override {
        Begin();
        picture = root / "world" / "media" / "charity-hero.png";
        // The chooser stands in for the desktop's file dialog and captures this fixture. It is
        // held statically, so TearDown has to take it away before the fixture is destroyed.
        Platform::DesktopImagePicker::SetChooserForTests([this](auto) { return picture.string(); });
    }
    void TearDown() override { Platform::DesktopImagePicker::SetChooserForTests(nullptr); }
    // The JPEG the screen makes of the picture.
    std::vector<std::uint8_t> Expected(const SettingsScreen& settings) {
        auto image = Engine::Texture::Load(picture.string());
        // Uses the screen's own crop settings and resize policy, so the result has the same number
        // of bytes as the upload. The size checks below rest on that.
        auto cropped =
            Platform::ImageCropper::Crop(*image, settings.cropperSettings, settings.cropperResizePolicy);
        return Platform::JpegEncoder::Encode(*cropped);
    }
    // Leaves the picture dialog through button 1, the gallery. An alert that follows, such as the
    // one for a file too large, is left to the caller.
    void ChooseFromGallery(SettingsScreen& settings) {
        settings.profilePictureButton->NextClickTime = 0;
        ASSERT_TRUE(Tap(settings.profilePictureButton.Get()));
        host.RunUntil([&] { return Dialog() != nullptr; }, 10);
        // Lets the dialog settle before it is photographed and answered.
        host.RunFrames(30);
        Shot("picture-dialog");
        CloseAlert(1);
    }
};

TEST_F(Picture, AChosenFileIsCroppedAndUploadedUpToTheLimit) {
    auto* settings = OpenSettings();
    ASSERT_TRUE(settings);
    const auto bytes = Expected(*settings);
    ASSERT_FALSE(bytes.empty());

    // The limit is derived from the real encoding, so the test does not depend on the picture. If
    // that were 5000 bytes, 4999 would refuse it and 5000 accept it: the limit itself is still
    // allowed.
    settings->profilePictureMaxFileSize = bytes.size() - 1;  // one byte over the limit
    ChooseFromGallery(*settings);
    EXPECT_EQ(CloseAlert(0).first, "Unable to update profile picture");
    // The size is checked before sending, so the refused picture never reaches the server.
    EXPECT_EQ(server->Faults().TimesSeen("/users/profile_picture"), 0);
    EXPECT_TRUE(Logged("Profile picture size too large, size " + std::to_string(bytes.size())));

    settings->profilePictureMaxFileSize = bytes.size();  // exactly the limit
    ChooseFromGallery(*settings);
    // The upload is finished for the app once its own user record carries a picture address; the
    // dereference below relies on that.
    ASSERT_TRUE(
        host.RunUntil([] { return !StateData::LastUser().Profile.PictureURL.value_or("").empty(); }, 10));
    EXPECT_EQ(server->Faults().TimesSeen("/users/profile_picture"), 1);
    const std::string url = *StateData::LastUser().Profile.PictureURL;
    // The request is made by path, so everything before "/v1/" is cut off. If that part were
    // missing, find would give npos and substr would throw.
    auto reply = Client().Get(url.substr(url.find("/v1/")));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body.size(), bytes.size());
    // The span only points into the reply's body, so the reply has to stay alive while the picture
    // is decoded.
    auto stored = Engine::Texture::FromBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(reply->body.data()), reply->body.size()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Width(), 256);
    EXPECT_EQ(stored->Height(), 256);
    // Outside the oval the picture is white (JPEG keeps no transparency).
    const auto corner = stored->GetPixel(2, 2);
    // JPEG is lossy, so white need not come back as exactly 255; the bound leaves room for that.
    EXPECT_GT(corner.r, 235);
    host.RunFrames(30);
    Shot("settings-with-picture");

    // With a picture the third button removes it.
    settings->profilePictureButton->NextClickTime = 0;
    ASSERT_TRUE(Tap(settings->profilePictureButton.Get()));
    CloseAlert(2);
    ASSERT_TRUE(
        host.RunUntil([] { return StateData::LastUser().Profile.PictureURL.value_or("").empty(); }, 10));
    // The app's copy was waited for above; this asks the server, where a removed picture is null
    // and not an empty string.
    EXPECT_TRUE(User().at("profile").at("pictureURL").is_null());
}

TEST_F(Picture, AnAbortedChoiceChangesNothing) {
    // Replaces the chooser set in SetUp. An empty path is how a cancelled choice arrives.
    Platform::DesktopImagePicker::SetChooserForTests([](auto) { return std::string(); });
    auto* settings = OpenSettings();
    ASSERT_TRUE(settings);
    ChooseFromGallery(*settings);
    // Time for an unwanted upload or error dialog to appear before their absence is checked.
    host.RunFrames(30);
    EXPECT_FALSE(Dialog());
    EXPECT_TRUE(Logged("path is empty, user most likely aborted"));
    EXPECT_EQ(server->Faults().TimesSeen("/users/profile_picture"), 0);
}

TEST_F(Settings, WalletShowsWhatTheBalanceIsWorth) {
    Begin({}, [](json::object& player) { player["account"] = 150; });
    auto* wallet = Open<WalletScreen>(WalletScreen::TEMPLATE_KEY);
    ASSERT_TRUE(wallet);
    // 150 tokens at $0.01 each are worth $1.50.
    EXPECT_EQ(wallet->tokensValueText->GetText(), "CURRENT WORTH: $1.50");
    EXPECT_NE(wallet->exchangeRateText->GetText().find("$0.01"), std::string::npos)
        << wallet->exchangeRateText->GetText();
    const int tiles = wallet->itemsContent->ChildCount();
    // Calls the update by hand to force a second build of the tiles. If the old ones were not
    // removed first, the count would grow.
    wallet->OnInventoryUpdated({});
    EXPECT_EQ(wallet->itemsContent->ChildCount(), tiles);  // rebuilt, no duplicates
    Shot("wallet");
    ASSERT_TRUE(Tap(wallet->cashoutButton.Get()));
    EXPECT_TRUE(host.RunUntil([&] { return TopName() == "CashoutStartScreen"; }, 10));
}

// An inventory item with purchasable settings (which have no wire form) is
// read without them: the start-up reaches the shell with the whole record.
TEST_F(Settings, APurchasableItemInTheUserRecordIsReadWithTheRest) {
    Begin({}, [](json::object& player) {
        for (auto& item : player["inventory"].as_array())
            if (item.as_object()["itemType"] == "BasicSpin")
                item.as_object()["purchasable"] = json::object{{"purchasedCount", 1}};
    });
    const auto& user = StateData::LastUser();
    EXPECT_EQ(user.Username, "localplayer");
    // The count is asserted before indexing, so a shortened inventory ends the test here instead
    // of reading past its end.
    ASSERT_EQ(user.Inventory.Count(), 3u);
    EXPECT_EQ(user.Inventory[0]->ItemType, "BasicSpin");
    EXPECT_EQ(user.Inventory[0]->Quantity, 3);
    // The field was in the JSON but stays unset, while the type and quantity of the same item are
    // read as usual.
    EXPECT_FALSE(user.Inventory[0]->Purchasable);
    EXPECT_FALSE(Logged("Cannot read JSON"));
}

// A wallet tile's help leads to the screen of its own item: the Mega Spin
// help's "USE A SPIN!" spins the mega wheel and spends a Mega Spin (never a
// Basic one); the gem help's "EARN MORE" opens the invite screen with the
// player's link.
TEST_F(Settings, EachWalletHelpOpensTheScreenOfItsOwnItem) {
    Begin({}, [](json::object& player) {
        player["rank"] = 12;  // above the mega wheel's minimum rank
        // Two Mega Spins, so that using one leaves 1, which differs both from an untouched item
        // and from one that is gone.
        for (auto& item : player["inventory"].as_array())
            if (item.as_object()["itemType"] == "MegaSpin") item.as_object()["quantity"] = 2;
    });
    // Reads the amount from the server, not from the app's copy. -1 stands for no user or no such
    // item, which keeps it apart from a quantity of 0.
    auto quantity = [&](const std::string& type) -> std::int64_t {
        auto user = User();
        if (user.empty()) return -1;
        for (const auto& item : user.at("inventory").as_array())
            if (item.as_object().at("itemType").as_string() == type)
                return item.as_object().at("quantity").as_int64();
        return -1;
    };
    // Finds the tile by its shown name and calls its handler directly. Children that are not item
    // tiles are passed over, and false tells the caller that nothing was tapped.
    auto tapTile = [&](WalletScreen* wallet, const std::string& name) {
        for (int i = 0; i < wallet->itemsContent->ChildCount(); ++i) {
            auto* tile =
                wallet->itemsContent->GetChild(i)->GetComponent<Quorvel::Common::Components::ItemView>();
            if (tile && tile->Name() == name && tile->OnButtonClicked) {
                tile->OnButtonClicked();
                return true;
            }
        }
        return false;
    };
    // Presses a dialog button by its exact label, so the test does not depend on the order of the
    // buttons. The frames before and after let the dialog open and the press take effect.
    auto tapDialogButton = [&](const std::string& label) {
        if (!host.RunUntil([&] { return Dialog() != nullptr; }, screenWait)) return false;
        host.RunFrames(30);
        for (const auto& b : Dialog()->Buttons())
            if (b && b->Label() == label) {
                b->button->OnClick().Invoke();
                host.RunFrames(30);
                return true;
            }
        return false;
    };
    // Taken before the spin, as the Basic Spins are compared with their own starting amount.
    const std::int64_t basic = quantity("BasicSpin");
    ASSERT_EQ(quantity("MegaSpin"), 2);

    auto* wallet = Open<WalletScreen>(WalletScreen::TEMPLATE_KEY);
    ASSERT_TRUE(wallet);
    ASSERT_TRUE(tapTile(wallet, "Mega Spin"));
    ASSERT_TRUE(tapDialogButton("USE A SPIN!"));
    auto* wheel = WaitFor<Quorvel::Shell::Goals::AwardTokensScreen>();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->State, Quorvel::Common::Services::AwardTokensType::Mega);
    EXPECT_FALSE(Logged("No screen is registered"));
    Shot("wallet-mega-wheel");
    Press(wheel->spinner->StartButton().GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return wheel->resultOverlay->ActiveSelf(); }, screenWait));
    // Only the server's record proves which item was spent: Mega Spins go from 2 to 1, Basic Spins
    // stay, and exactly one use was sent.
    EXPECT_EQ(quantity("MegaSpin"), 1);
    EXPECT_EQ(quantity("BasicSpin"), basic);
    EXPECT_EQ(server->Faults().TimesSeen("/users/use_item"), 1);
    // The test does not dismiss the wheel; it waits for the wheel to leave by itself. The wallet
    // must be the same screen as before, since its tiles are tapped again below.
    ASSERT_TRUE(host.RunUntil([&] { return Top() == wallet; }, screenWait));

    ASSERT_TRUE(tapTile(wallet, "Loyalty Points"));
    ASSERT_TRUE(tapDialogButton("EARN MORE"));
    auto* invite = WaitFor<InviteScreen>();
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->State, "https://quorvel.example/referral");
    // Emptied first so that the link found afterwards can only come from this press.
    Engine::Application::SetClipboardText("");
    Press(invite->yourInviteLinkText->GetGameObject());
    EXPECT_EQ(Engine::Application::ClipboardText(), "https://quorvel.example/referral");
    Engine::Application::SetClipboardText("");
}

TEST_F(Settings, InviteLinkIsCopiedAndShared) {
    Begin();
    const std::string link = "https://invite.example/r/localplayer";
    // The link is handed over as the screen's state, so this test needs neither the settings nor
    // the player's own referral link.
    Screens()->ShowWithState<ScreenView<std::string>, std::string>(InviteScreen::TEMPLATE_KEY, link);
    auto* invite = WaitFor<InviteScreen>();
    ASSERT_TRUE(invite);
    Shot("invite");
    Engine::Application::SetClipboardText("");
    Press(invite->titleText->GetGameObject());  // off the link: nothing
    EXPECT_EQ(Engine::Application::ClipboardText(), "");
    Press(invite->yourInviteLinkText->GetGameObject());
    EXPECT_EQ(Engine::Application::ClipboardText(), link);
    EXPECT_EQ(invite->yourInviteLinkText->GetText(), InviteLocalization::COPY_SUCCESS);
    // Runs past the time the success text is shown, after which the prompt to copy must be back.
    host.RunFor(1.2);
    EXPECT_EQ(invite->yourInviteLinkText->GetText(), InviteLocalization::COPY_TO_CLIPBOARD);

    // The desktop's share sheet puts the sentence on the clipboard and says so.
    invite->shareButton->NextClickTime = 0;
    ASSERT_TRUE(Tap(invite->shareButton.Get()));
    // The link comes last in the shared text. The prompt had returned before the tap, so the
    // success text checked below belongs to the sharing and not to the earlier copy.
    EXPECT_EQ(
        Engine::Application::ClipboardText(),
        "Hey I'm challenging you in Quorvel! a new kind of game for free cash + crypto. It's your move. Use "
        "my link for a signup award: " +
            link);
    EXPECT_EQ(invite->yourInviteLinkText->GetText(), InviteLocalization::COPY_SUCCESS);
    // The clipboard is shared beyond this test, so it is left empty.
    Engine::Application::SetClipboardText("");
}

}  // namespace
}  // namespace AccountTests
