#include "app/ClientHost.h"

#include <cstdio>
#include <optional>

#include "app/DeepLinkInbox.h"
#include "app/TestControl.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TexturePrefetch.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/ui/Text.h"
#include "platform/crashreport/DiskCrashReporter.h"
#include "platform/crashreport/ReportScrubber.h"
#include "platform/push/LocalMessagingSdk.h"
#include "src/Games/Drellion/Game/AsteroidGameManager.h"
#include "src/Games/Feldcrank/Game/MagnetGameManager.h"
#include "src/Games/Jabberlow/Game/ShootingGalleryManager.h"
#include "src/Games/Ombrith/Game/OmbrithManager.h"
#include "src/Games/Scene/GameScene.h"
#include "src/Games/Template/Game/TemplateAutoPlayer.h"
#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "src/Matchmaking/MatchmakingScreen.h"
#include "src/Matchmaking/MatchmakingTemplates.h"
#include "src/Shared/Components/Gallery/WidgetGallery.h"
#include "src/Shared/Components/Icons/AppIcons.h"
#include "src/Shared/Components/Leaderboards/LeaderboardTemplates.h"
#include "src/Shared/Components/SpecialEvents/SpecialEventActions.h"
#include "src/Shared/Components/SpecialEvents/TournamentTemplates.h"
#include "src/Shared/Components/Texts/TextSprites.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/Implementations/PrizeService.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Dialogs/PrizeHelpPresenter.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Account/InviteScreen.h"
#include "src/Shell/AppSetupContext.h"
#include "src/Shell/ErrorPageContext.h"
#include "src/Shell/Ftue/Steps/FtueTemplates.h"
#include "src/Shell/Goals/ArcadeScreen.h"
#include "src/Shell/Goals/AwardTokensScreen.h"
#include "src/Shell/Goals/GoalTemplates.h"
#include "src/Shell/Goals/RewardScreen.h"
#include "src/Shell/Home/HomeScreen.h"
#include "src/Shell/Home/HomeTemplates.h"
#include "src/Shell/Scenes/AppEntryScene.h"
#include "src/Shell/Scenes/PlaceholderScenes.h"
#include "src/Shell/SignIn/SignInControllers.h"
#include "src/Shell/Tower/TowerTemplates.h"
#include "src/Testing/TestGameScene.h"
#include "src/Testing/TestOverlayTemplates.h"

namespace Quorvel::App {

namespace {
// The scheme scripts/install-url-scheme registers (the settings' UrlScheme).
constexpr const char* URL_SCHEME = "quorvel";
// Seconds in the shell after which --template-match starts without a home screen.
constexpr double TEMPLATE_MATCH_WAIT = 5;

bool HomeReadyForInput() {
    auto screens = Common::Services::ServiceLocator::Get<Common::Views::ScreenManager>();
    auto* home = screens ? dynamic_cast<Shell::Home::HomeScreen*>(screens->ActiveScreen()) : nullptr;
    return home && home->ReadyForInput();
}
}  // namespace

void ClientHost::RegisterScenes() {
    Shell::Scenes::AppEntryScene::Register();
    Shell::ErrorPageContext::RegisterScene();
    Shell::Scenes::PlaceholderScenes::Register();
    Testing::TestGameScene::Register();
    Testing::TestOverlayTemplates::Register();
    Common::Views::MatchmakingTemplates::Register();
    Shell::SignIn::SignInScenes::Register();
    Common::Components::WidgetGallery::RegisterScene();
    Shell::Goals::GoalTemplates::RegisterAll();
    Shell::Home::HomeTemplates::Register();
    Shell::Tower::TowerTemplates::RegisterAll();
    Shell::Ftue::FtueTemplates::Register();
    // A goal's play button opens the matchmaking screen for an arcade match of its game.
    Shell::Goals::ArcadeScreen::OpenMatchmaking = [](Common::Views::ScreenManager& screens,
                                                     const Shell::Goals::MatchmakingRequest& request,
                                                     std::function<void()> onDismissed) {
        Common::Views::MatchmakingScreen::Config config;
        config.MatchType = request.MatchType;
        config.OverrideGameType = request.OverrideGameType;
        screens.ShowWithState<Common::Views::MatchmakingScreen, Common::Views::MatchmakingScreen::Config>(
            request.ScreenKey, std::move(config), std::move(onDismissed));
    };
    Common::Components::LeaderboardTemplates::Register();
    Common::Components::TournamentTemplates::Register();
    // The screens a prize's help opens, each with its state: the wheel of the
    // help's own spin item, the invite screen with the player's link.
    Common::Views::PrizeHelpPresenter::SetScreen<Shell::Goals::AwardTokensScreen,
                                                 Common::Services::AwardTokensType>(
        Shell::Goals::AwardTokensScreen::TEMPLATE_KEY);
    Common::Views::PrizeHelpPresenter::SetScreen<Shell::Account::InviteScreen, std::string>(
        Shell::Account::InviteScreen::TEMPLATE_KEY);
    // A claimed tournament prize is revealed in the goals' reward dialog.
    Common::Components::SpecialEventActions::RevealPrize = [](Common::Networking::NWPrize prize,
                                                              std::string header) -> Engine::Task<void> {
        auto dialogs = Common::Services::ServiceLocator::Get<Common::Views::DialogManager>();
        if (!dialogs) co_return;
        Shell::Goals::RewardScreenState state;
        state.Prize = std::move(prize);
        state.Header = std::move(header);
        co_await dialogs->ShowAsync<Shell::Goals::RewardScreen, Shell::Goals::RewardScreenState>(
            Shell::Goals::RewardScreen::TEMPLATE_KEY, std::move(state));
    };
}

void ClientHost::RegisterGameScene() {
    // Replaces the placeholder "Game" scene that start-up tests run against.
    Games::Common::GameScene::Register();
    Games::TemplateGame::TemplateGameManager::Register();
    Games::MagnetGame::MagnetGameManager::Register();
    Games::Ombrith::OmbrithManager::Register();
    Games::ShootingGallery::ShootingGalleryManager::Register();
    Games::AsteroidGame::AsteroidGameManager::Register();
}

int ClientHost::Run(const CommandLineOptions& options) {
    if (!options.stack.empty()) {
        auto stack = Common::Config::ParseServerConfig(options.stack);
        if (!stack) {
            std::fprintf(stderr, "quorvel: unknown stack '%s'\n", options.stack.c_str());
            return 2;
        }
        Common::Config::ApplicationConfig::SetStackOverride(stack);
    }
    // The log on the disk (and on stderr) is cleaned as crash reports are:
    // no token, code, phone number or address of the server's texts stays.
    Engine::Log::SetLineFilter([](std::string_view line) { return Platform::ReportScrubber::Scrub(line); });
    Engine::Log::SetLogFile((Engine::Paths::DataDir() / "quorvel.log").string());
    // A link for a client already running on this data folder goes to it.
    const auto inboxPath = Engine::Paths::DataDir() / DeepLinkInbox::FILE_NAME;
    if (!options.deepLink.empty()) {
        switch (DeepLinkInbox::Forward(inboxPath, URL_SCHEME, options.deepLink)) {
            case DeepLinkInbox::ForwardResult::Forwarded:
                std::printf("quorvel: handed the link to the running client\n");
                return 0;
            case DeepLinkInbox::ForwardResult::Refused:
                // Never a second client on the running one's data folder.
                std::fprintf(stderr,
                             "quorvel: the running client does not take this link (not a %s: link of at most "
                             "%zu bytes on one line); nothing was started\n",
                             URL_SCHEME, DeepLinkInbox::MAX_LINK);
                return 2;
            case DeepLinkInbox::ForwardResult::NoClient:
                break;
        }
    }
    // The start-up's two large pictures (the text sprites, the prize icon
    // atlas) decode on threads of their own while the engine starts.
    for (const std::string& key : {std::string(Common::Components::TextSprites::ATLAS_KEY),
                                  std::string(Common::Services::PrizeService::DYNAMIC_SPRITE_ASSET_DIRECTORY) +
                                      "/" + Common::Services::PrizeService::DYNAMIC_SPRITE_ASSET_NAME}) {
        if (auto path = Engine::Resources::Resolve(key)) Engine::TexturePrefetch::Begin(path->string());
    }
    Platform::DiskCrashReporter::Start(Engine::Paths::DataDir() / "crash-reports");
    // Only links on the app's own scheme are taken, as from the link inbox.
    if (!options.deepLink.empty()) {
        if (DeepLinkInbox::IsOwnLink(URL_SCHEME, options.deepLink)) {
            Engine::Application::SetLaunchDeepLink(options.deepLink);
        } else {
            Engine::Log::Warning(std::string("The start-up link is not a ") + URL_SCHEME +
                                 ": link (or is too long) and is ignored");
        }
    }
    if (!options.pushFile.empty()) {
        try {
            Platform::LocalMessagingSdk::Shared()->LoadMessagesFile(options.pushFile);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quorvel: %s\n", e.what());
            return 2;
        }
    }
    DeepLinkInbox inbox(inboxPath, URL_SCHEME);
    if (!inbox.Open()) Engine::Log::Warning("Links cannot reach this client while it runs (no link inbox)");

    Engine::RuntimeOptions ro;
    ro.virtualClock = false;
    Engine::Runtime::Init(ro);
    const auto windowIcon = Engine::Resources::Resolve(Common::Components::AppIcons::WINDOW_ICON);
    if (!Engine::Renderer::Init({.headless = options.headless,
                                 .width = 540,
                                 .height = 960,
                                 .iconPath = windowIcon ? windowIcon->string() : std::string()})) {
        if (options.headless) return 1;
        Engine::Log::Warning("No window could be opened; running headless");
        if (!Engine::Renderer::Init({.headless = true, .width = 540, .height = 960})) return 1;
    }

    // Every text's sprite tags (tokens, arrows, gems) draw from our set.
    Engine::Text::SetDefaultSprites(Common::Components::TextSprites::Atlas());
    // Engine-load hooks, in order, before the first scene loads.
    Common::Config::ApplicationConfig::Init();
    Shell::AppSetupContext::RuntimeInitialization();
    RegisterScenes();
    RegisterGameScene();
    Engine::SceneManager::LoadSceneAsync(options.gallery ? Common::Components::WidgetGallery::SCENE_NAME
                                                         : "AppEntry");

    std::optional<TestControl> control;
    if (!options.testControl.empty()) {
        control.emplace(options.testControl);
        if (!control->Open()) return 1;
    }
    long frames = 0;
    const auto matchType = options.templateMatch == "challenge"
                               ? Common::Networking::UserPlaySessionType::challenge
                               : Common::Networking::UserPlaySessionType::live;
    std::optional<Games::TemplateGame::TemplateAutoPlayer> autoPlayer;
    if (options.autoplaySeconds) autoPlayer.emplace(matchType, *options.autoplaySeconds);
    bool templateMatchStarted = options.templateMatch.empty() || autoPlayer;
    bool tabOpened = options.openTab.empty();
    std::optional<double> shellSince;
    while (!Engine::Runtime::QuitRequested()) {
        inbox.Poll([](const std::string& link) { Engine::Application::SimulateDeepLink(link); });
        const bool inShell = Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell;
        if (inShell && !shellSince) shellSince = Engine::Time::RealtimeSinceStartup();
        // The developer's match starts once the home screen has looked for a
        // match left pending (else both would load the game), or after
        // TEMPLATE_MATCH_WAIT seconds in the shell when no home screen comes.
        if (!templateMatchStarted && inShell &&
            (HomeReadyForInput() || Engine::Time::RealtimeSinceStartup() - *shellSince >= TEMPLATE_MATCH_WAIT)) {
            templateMatchStarted = true;
            Games::TemplateGame::TemplateMatchStarter::Begin(matchType, options.matchGame);
        }
        if (!tabOpened && Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell) {
            tabOpened = true;
            if (auto bar = Common::Services::ServiceLocator::Get<Common::Services::BottomBarService>())
                bar->ShowScreen(options.openTab);
        }
        if (autoPlayer) autoPlayer->Tick();
        if (control) control->Poll(frames);
        Engine::Runtime::RunFrame();
        ++frames;
        if (options.frames && frames >= *options.frames) break;
        if (options.runForSeconds && Engine::Time::RealtimeSinceStartup() >= *options.runForSeconds) break;
    }
    int status = 0;
    if (!options.screenshotPath.empty() && !Engine::Screenshot::Save(options.screenshotPath)) {
        std::fprintf(stderr, "quorvel: could not save the screenshot to %s\n",
                     options.screenshotPath.c_str());
        status = 1;
    }
    double seconds = Engine::Time::RealtimeSinceStartup();
    // Scenes first (their views still reach their services), then the
    // services, while the frame scheduler they stop routines on is up.
    Engine::SceneManager::Reset();
    Common::Services::ServiceLocator::Clear();
    Engine::Runtime::Shutdown();
    Engine::Text::SetDefaultSprites(nullptr);
    Engine::Renderer::Shutdown();
    std::printf("quorvel: ran %ld frames in %.2f s\n", frames, seconds);
    Engine::Log::SetLineFilter(nullptr);
    return status;
}

}  // namespace Quorvel::App
