// The options of a running template-game match against the local server's
// bot, over real HTTP, driven by synthetic taps: the HUD's options button
// opens "Game Options"; in a challenge "Exit Game" leaves the match once and
// reaches the shell, and "How to Play" shows the game's cards and comes back
// to the match; in a live match the dialog only holds the sound switch; the
// HUD's avatars show the two players' pictures. With QUORVEL_TEST_PNG_DIR set
// it saves the dialog, the cards and the HUD.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/system/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Drellion/Game/AsteroidGameManager.h"
#include "src/Games/Feldcrank/Game/MagnetGameManager.h"
#include "src/Games/Jabberlow/Game/ShootingGalleryManager.h"
#include "src/Games/Ombrith/Game/OmbrithManager.h"
#include "src/Games/Scene/InGameOptionsDialog.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "src/Shared/IPreferenceStore.h"
#include "src/Shared/NullAudioSource.h"
#include "src/Shared/Services/BackButtonService.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/Implementations/ResourcesAssetService.h"
#include "src/Shared/Services/ScopedExecutionService.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/SoundManager.h"
#include "src/Shared/Views/Carousel/CarouselTemplates.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Goals/TutorialConfig.h"
#include "src/Shared/Views/Screens/LoadingScreen.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shared/Views/ViewTemplates.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"

using namespace TemplateMatchTests;
using Games::Common::InGameOptionsDialog;
namespace Services = Common::Services;
namespace Views = Common::Views;
using Net = Common::Networking::UserPlaySessionType;

namespace {

constexpr const char* PLAYER_PICTURE = "https://pictures.test/localplayer.png";

// Pictures come from a file on disk, whatever the URL; each URL asked is noted.
class DiskPictures : public Services::IRemoteImageSource {
public:
    std::vector<std::string> asked;
    Engine::Task<std::vector<std::uint8_t>> Download(std::string url, Engine::CancellationToken) override {
        asked.push_back(url);
        co_return Engine::Resources::LoadBytes("Sprites/Coin").value_or(std::vector<std::uint8_t>{});
    }
};

// The app's asset service, which can be told to have no tutorials.
class Assets : public Services::ResourcesAssetService {
public:
    using ResourcesAssetService::ResourcesAssetService;
    bool hideTutorials = false;

protected:
    std::shared_ptr<void> GetAssetErased(const std::string& key, const std::string& path,
                                         std::type_index type) override {
        if (hideTutorials && path == Views::TutorialConfig::FOLDER) return nullptr;
        return ResourcesAssetService::GetAssetErased(key, path, type);
    }
};

struct NoPreferences : Common::IPreferenceStore {
    int GetInt(const std::string&, int defaultValue) const override { return defaultValue; }
    void SetInt(const std::string&, int) override {}
};

struct GameOptionsFixture : TemplateMatchFixture {
    std::shared_ptr<DiskPictures> pictures = std::make_shared<DiskPictures>();
    std::shared_ptr<Assets> assets = std::make_shared<Assets>(pictures);
    std::shared_ptr<Common::NullAudioSource> music = std::make_shared<Common::NullAudioSource>();
    Engine::GameObject* managers = nullptr;
    Views::DialogManager* dialogs = nullptr;
    Engine::Ref<TemplateGameManager> match;

    explicit GameOptionsFixture(const TestSupport::LocalServerOptions& serverOptions = {})
        : TemplateMatchFixture(serverOptions) {
        using Services::ServiceLocator;
        ServiceLocator::Bind<Services::IScopedExecutionService, Services::ScopedExecutionService>(
            Services::Lifecycle::Singleton);
        // The back key reaches the service as Escape does in the window.
        ServiceLocator::Bind<Services::BackButtonService>(std::make_shared<Services::BackButtonService>(
            [] { return Engine::Application::BackKeyPressedThisFrame(); }));
        ServiceLocator::Bind<Services::BottomBarService>(std::make_shared<Services::BottomBarService>());
        ServiceLocator::Bind<Services::IEventDispatchService, Services::EventDispatchService>(
            Services::Lifecycle::Singleton);
        ServiceLocator::Bind<Services::IAssetService>(
            std::static_pointer_cast<Services::IAssetService>(assets));
        ServiceLocator::Bind<Services::ITimeService>(std::make_shared<Services::TimeService>());
        Views::ViewTemplates::RegisterDefaults();
        // The app's lasting managers: the dialog stack over the game, and the sound.
        managers = Engine::GameObject::Create<Engine::RectTransform>("Managers");
        managers->AddComponent<Engine::Canvas>()->SetSortingOrder(100);
        managers->AddComponent<Engine::CanvasScaler>();
        managers->AddComponent<Engine::GraphicRaycaster>();
        Engine::GameObject::DontDestroyOnLoad(managers);
        auto* dialogObject = Engine::GameObject::Create<Engine::RectTransform>("DialogManager", managers);
        dialogObject->GetTransformAs<Engine::RectTransform>()->Stretch();
        dialogs = dialogObject->AddComponent<Views::DialogManager>();
        dialogs->SimpleDialogTemplate =
            assets->GetTemplate<Views::SimpleDialog>(Views::ViewTemplates::SIMPLE_DIALOG);
        dialogs->CarouselDialogTemplate =
            assets->GetTemplate<Views::Carousel>(Views::CarouselTemplates::CAROUSEL_DIALOG);
        ServiceLocator::Bind<Views::DialogManager>(
            std::shared_ptr<Views::DialogManager>(std::shared_ptr<void>(), dialogs));
        Engine::GameObject::Create("Sound", managers)
            ->AddComponent<Common::SoundManager>(
                Common::SoundManager::Sources{std::make_shared<Common::NullAudioSource>(),
                                              std::make_shared<Common::NullAudioSource>(), music},
                std::make_shared<NoPreferences>());
    }
    ~GameOptionsFixture() override {
        match = nullptr;
        Common::Sequencing::Tasks::KillActiveTasks();
        if (managers && managers->IsAlive()) Engine::GameObject::DestroyImmediate(managers);
        Common::SoundManager::Instance.Reset();
    }

    // Starts a match and waits until the player may choose.
    void StartMatch(Net type) {
        ASSERT_TRUE(host.Run(Games::TemplateGame::TemplateMatchStarter::Start(type), 10));
        ASSERT_TRUE(host.RunUntil(
            [&] {
                match = Engine::GameObject::FindObjectOfType<TemplateGameManager>();
                return match && match->CanInteract;
            },
            30));
        host.RunFor(0.5);  // the options button has faded in
    }
    static void Tap(const Engine::GameObject& go) {
        const Engine::Vector3 at = go.GetTransform().Position();
        Engine::EventSystem::Click({at.x, at.y});
    }
    // Taps the HUD's options button and waits for the dialog to be in.
    InGameOptionsDialog* OpenOptions() {
        Tap(match->gameHud->gameOptions->GetGameObject());
        InGameOptionsDialog* dialog = nullptr;
        const bool shown = host.RunUntil(
            [&] { return (dialog = dynamic_cast<InGameOptionsDialog*>(dialogs->Top())) != nullptr; }, 5);
        EXPECT_TRUE(shown) << "a tap on the options button opens the dialog";
        host.RunFor(0.5);
        return dialog;
    }
    static std::vector<std::string> Labels(const InGameOptionsDialog& dialog) {
        std::vector<std::string> labels;
        for (const auto& b : dialog.Buttons()) labels.push_back(b->Label());
        return labels;
    }
    int Lines(std::string_view needle) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(needle) != std::string::npos;
        return n;
    }
};

}  // namespace

TEST_F(GameOptionsFixture, InAChallengeExitGameLeavesTheMatchOnceAndReachesTheShell) {
    StartMatch(Net::challenge);
    auto* dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    Shot("options-dialog");
    EXPECT_EQ(dialog->titleField->GetText(), "Game Options");
    EXPECT_EQ(Labels(*dialog), (std::vector<std::string>{"Exit Game", "How to Play"}));
    EXPECT_TRUE(dialog->closeButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(dialog->soundButton->Label(), "Sound");

    auto& exit = *dialog->Buttons().front();
    Tap(exit.GetGameObject());
    exit.OnClick().Invoke();  // a second touch that still reaches the button
    ASSERT_TRUE(host.RunUntil(
        [&] { return Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell; }, 10))
        << "the match is left for the shell";
    host.RunFor(1);
    EXPECT_EQ(Lines("Exiting TemplateGame"), 1) << "the match is left once";
    EXPECT_TRUE(dialogs->Empty());
    EXPECT_FALSE(Logged("Exception in game"));
}

TEST_F(GameOptionsFixture, InAChallengeHowToPlayShowsTheGamesCardsAndReturnsToTheMatch) {
    StartMatch(Net::challenge);
    auto* dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    Tap(dialog->Buttons().back()->GetGameObject());
    Views::Carousel* cards = nullptr;
    ASSERT_TRUE(
        host.RunUntil([&] { return (cards = dynamic_cast<Views::Carousel*>(dialogs->Top())) != nullptr; }, 5))
        << "the cards come up after the dialog";
    host.RunFor(0.6);
    Shot("options-cards");
    const auto expected =
        Views::TutorialConfig::FromJson(Engine::Resources::LoadText("Tutorials/TemplateGame").value_or(""))
            .Data.Cards;
    ASSERT_EQ(cards->Cards().size(), expected.size());
    ASSERT_FALSE(expected.empty());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(cards->Cards()[i].Title, expected[i].Title);
    EXPECT_EQ(dialogs->Count(), 1) << "the options dialog has closed";

    Tap(cards->dismissButton->GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return dialogs->Empty(); }, 5));
    // Back in the match: a tap on a value button is the round's answer.
    ASSERT_TRUE(host.RunUntil([&] { return match && match->CanInteract; }, 30));
    const int answers = Count("/answer");
    Tap(match->buttons.front()->GetGameObject());
    EXPECT_TRUE(host.RunUntil([&] { return Count("/answer") == answers + 1; }, 10));
    // While the bot has yet to move, the option panel counts its day-long
    // challenge timer down from the round's start.
    const auto& waiting = *match->optionsPopupPanel;
    EXPECT_TRUE(host.RunUntil(
        [&] { return waiting.messageBottomText->GetText() == "Opponent has 23h 59m left to move"; }, 10))
        << waiting.messageBottomText->GetText();
    EXPECT_EQ(waiting.messageTopText->GetText(), "Locked in, waiting for opponent...");
    EXPECT_NE(Common::Navigator::CurrentNavLocation(), Common::NavLocations::Shell);
    EXPECT_EQ(Lines("Exiting TemplateGame"), 0);
}

TEST_F(GameOptionsFixture, WithoutATutorialHowToPlayOnlyLogsAWarning) {
    assets->hideTutorials = true;
    StartMatch(Net::challenge);
    auto* dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    Tap(dialog->Buttons().back()->GetGameObject());
    host.RunFor(1.5);
    EXPECT_TRUE(Logged("Could not load tutorial data for game id TemplateGame"));
    EXPECT_TRUE(dialogs->Empty()) << "no cards";
    EXPECT_NE(Common::Navigator::CurrentNavLocation(), Common::NavLocations::Shell);
}

// A live match offers only the sound switch; it mutes and unmutes, and the
// choice is remembered.
TEST_F(GameOptionsFixture, InALiveMatchTheDialogOnlySwitchesTheSoundAndRemembersIt) {
    StartMatch(Net::live);
    auto* dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Buttons().empty());
    EXPECT_TRUE(dialog->closeButton->GetGameObject().ActiveSelf());
    auto sound = Common::SoundManager::Instance;
    ASSERT_TRUE(sound);
    ASSERT_FALSE(sound->IsMuted());
    EXPECT_TRUE(dialog->soundToggle->Selected) << "on while the sound is on";

    Tap(dialog->soundToggle->GetGameObject());
    host.RunFor(0.5);
    EXPECT_TRUE(sound->IsMuted());
    EXPECT_FALSE(dialog->soundToggle->Selected);
    EXPECT_EQ(Engine::Preferences::GetInt("AudioMuted", -1), 1);

    host.RunFor(1.2);  // past the switch's tap guard
    Tap(dialog->soundToggle->GetGameObject());
    host.RunFor(0.5);
    EXPECT_FALSE(sound->IsMuted());
    EXPECT_TRUE(dialog->soundToggle->Selected);
    EXPECT_EQ(Engine::Preferences::GetInt("AudioMuted", -1), 0);
    ASSERT_TRUE(match->backgroundMusic);
    EXPECT_EQ(music->Clip(), match->backgroundMusic);
    EXPECT_TRUE(music->IsPlaying()) << "the match's music plays again";

    Tap(dialog->closeButton->GetGameObject());
    EXPECT_TRUE(host.RunUntil([&] { return dialogs->Empty(); }, 5));
}

// The HUD's avatars take their pictures from the two players' records: the
// player's profile picture, and the opponent's (none for the bot: the default).
TEST_F(GameOptionsFixture, TheHudAvatarsShowTheTwoPlayersPictures) {
    auto change = Engine::WebRequest::Post(
        server.Host() + TestSupport::LocalServerProcess::ApiVersion() + "/users",
        std::string(R"({"profile":{"pictureURL":")") + PLAYER_PICTURE + R"("}})", "application/json");
    change.SetRequestHeader("Authorization", "Bearer " + TestSupport::LocalServerProcess::SeedToken());
    change.SetTimeoutSeconds(5);
    auto reply = host.Run(change.SendAsync(), 10);
    ASSERT_EQ(reply.status, 200) << reply.body;

    StartMatch(Net::live);
    ASSERT_TRUE(host.RunUntil([&] { return !pictures->asked.empty(); }, 5));
    host.RunFor(0.5);
    Shot("options-hud");
    EXPECT_EQ(pictures->asked, std::vector<std::string>{PLAYER_PICTURE}) << "the bot's record has no picture";
    auto* mine = match->gameHud->playerHud->Avatar();
    auto* theirs = match->gameHud->opponentHud->Avatar();
    ASSERT_TRUE(mine->Sprite());
    EXPECT_NE(mine->Sprite(), mine->DefaultAvatarSprite);
    EXPECT_EQ(theirs->Sprite(), theirs->DefaultAvatarSprite);
    for (auto* avatar : {mine, theirs}) EXPECT_EQ(avatar->rankLabel->GetText(), "");
}

// ---- the back key in a match, in every game ----------------------------------

namespace {

// A match of each game, with the back key pressed as Escape is in the window.
struct BackKeyFixture : GameOptionsFixture, ::testing::WithParamInterface<const char*> {
    // The server's rounds outlast a recovery on a slow machine: a round that
    // ran out on the server's clock while the match recovered would end it.
    static TestSupport::LocalServerOptions LongRounds() {
        TestSupport::LocalServerOptions options;
        options.extraArgs = {"--round-timer", "600000,5000"};
        return options;
    }
    BackKeyFixture() : GameOptionsFixture(LongRounds()) {
        Games::AsteroidGame::AsteroidGameManager::Register();
        Games::MagnetGame::MagnetGameManager::Register();
        Games::Ombrith::OmbrithManager::Register();
        Games::ShootingGallery::ShootingGalleryManager::Register();
    }
    Engine::Ref<Games::Common::GameManager> game;

    void StartGame(Net type) {
        ASSERT_TRUE(host.Run(Games::TemplateGame::TemplateMatchStarter::Start(type, GetParam()), 10));
        ASSERT_TRUE(host.RunUntil(
            [&] {
                game = Engine::GameObject::FindObjectOfType<Games::Common::GameManager>();
                return game && game->CanInteract;
            },
            30));
        host.RunFor(0.5);  // the options button has faded in
    }
    void PressBack() {
        Engine::Application::NotifyBackKey();
        host.RunFrames(2);
    }
};

}  // namespace

// In a match the back key opens "Game Options", as the HUD's options button
// does; with the dialog open it closes the dialog, as its close button does,
// and the match goes on where it was (a challenge is not left).
TEST_P(BackKeyFixture, OpensTheGameOptionsAndClosesThemAgain) {
    StartGame(Net::challenge);
    ASSERT_TRUE(game);
    EXPECT_TRUE(dialogs->Empty());
    PressBack();
    InGameOptionsDialog* dialog = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] { return (dialog = dynamic_cast<InGameOptionsDialog*>(dialogs->Top())) != nullptr; }, 5))
        << "the back key opens the game's options";
    host.RunFor(0.5);
    EXPECT_EQ(dialogs->Count(), 1);

    PressBack();
    ASSERT_TRUE(host.RunUntil([&] { return dialogs->Empty(); }, 5)) << "the back key closes the options";
    host.RunFor(0.5);
    ASSERT_TRUE(game) << "the match goes on";
    EXPECT_TRUE(game->CanInteract) << "the round still waits for the player's choice";
    EXPECT_NE(Common::Navigator::CurrentNavLocation(), Common::NavLocations::Shell);
    EXPECT_EQ(Lines(std::string("Exiting ") + GetParam()), 0);

    // And again: the service still hands the key to the match.
    PressBack();
    EXPECT_TRUE(
        host.RunUntil([&] { return dynamic_cast<InGameOptionsDialog*>(dialogs->Top()) != nullptr; }, 5));
    EXPECT_FALSE(Logged("Exception in game"));
}

// While the match recovers, the disconnect overlay (the loading screen) takes
// the back key and dismisses nothing: no options open over it, the match is
// not left by the key and the attempts go on. Once the server answers again
// the match plays on and the key opens the options again.
TEST_P(BackKeyFixture, DuringRecoveryTheOverlayTakesTheKeyAndTheMatchGoesOnAfter) {
    auto* screens = Engine::GameObject::Create<Engine::RectTransform>("ScreenManager", managers)
                        ->AddComponent<Views::ScreenManager>();
    screens->GetGameObject().GetTransformAs<Engine::RectTransform>()->Stretch();
    screens->LoadingScreenTemplate =
        assets->GetTemplate<Views::LoadingScreen>(Views::ViewTemplates::LOADING_SCREEN);
    Services::ServiceLocator::Bind<Views::ScreenManager>(
        std::shared_ptr<Views::ScreenManager>(std::shared_ptr<void>(), screens));
    StartGame(Net::live);
    ASSERT_TRUE(game);

    // The server cannot be reached; a trip to the background sends the
    // match into recovery, whose attempts then fail.
    api->redirectAttempt = [](const std::string&) { return std::string("http://127.0.0.1:1"); };
    game->OnApplicationPause(true);
    host.RunFrames(2);
    game->OnApplicationPause(false);
    ASSERT_TRUE(host.RunUntil([&] { return Logged("Recovery Attempt: 1"); }, 10));
    ASSERT_TRUE(host.RunUntil([&] { return screens->Top() == screens->CurrentLoadingScreen(); }, 5))
        << "the overlay is up";
    host.RunFor(1.5);  // its entrance is over
    for (int press = 0; press < 3; ++press) {
        PressBack();
        host.RunFor(0.5);
        EXPECT_TRUE(dialogs->Empty()) << "no options open over the overlay";
        EXPECT_NE(screens->CurrentLoadingScreen(), nullptr) << "the key does not dismiss the overlay";
    }
    EXPECT_EQ(Lines(std::string("Exiting ") + GetParam()), 0) << "the key does not leave the match";
    EXPECT_TRUE(host.RunUntil([&] { return Logged("Recovery Attempt: 2"); }, 30)) << "the attempts go on";

    api->redirectAttempt = nullptr;
    // The recovery's reads go to the server over real HTTP: wait in real
    // time, in virtual slices, however slow the machine is.
    bool recovered = false;
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
         !recovered && std::chrono::steady_clock::now() < deadline;)
        recovered = host.RunUntil([&] { return Logged("Recovery End: "); }, 1);
    ASSERT_TRUE(recovered) << "the match recovers";
    ASSERT_TRUE(host.RunUntil([&] { return screens->CurrentLoadingScreen() == nullptr; }, 10));
    host.RunFor(0.5);
    PressBack();
    EXPECT_TRUE(
        host.RunUntil([&] { return dynamic_cast<InGameOptionsDialog*>(dialogs->Top()) != nullptr; }, 5))
        << "after the recovery the key opens the options again";
    EXPECT_EQ(Lines(std::string("Exiting ") + GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, BackKeyFixture,
                         ::testing::Values("TemplateGame", "MagnetGame", "AsteroidGame", "OmbritGame",
                                           "ShootingGalleryGame"));
