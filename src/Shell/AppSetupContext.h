#pragma once
// AppSetupContext: the controller of the entry scene "AppEntry".
//
// Once per process (guarded by StateData::DidBootstrapApp) it loads the
// configuration, sets the frame rate and the slow-update interval, binds
// every service, creates the managers that live across scenes and starts the
// services' initialisation. On every start of the entry scene (the first
// and each reload from the error page) it shows the loading screen and runs
// the initial load: app data (backup, then "/startup"), the server's view of
// the signed-in user, the user-state retries, a pending push link, and
// finally the first scene. Every failure on that road ends on the error page.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "src/Shared/ApplicationConfigData.h"
#include "src/Shared/ApplicationError.h"
#include "src/Shared/Navigation/NavLocations.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Services/IDeepLinkHandler.h"
#include "src/Shared/Services/MatchupDeepLink.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {
class DeepLinkService;
}

namespace Quorvel::Shell {

class AppSetupContext : public Engine::Component,
                        public Common::Services::IDeepLinkHandler<Common::Services::MatchupDeepLink> {
public:
    AppSetupContext();

    // Template keys of the managers that live across scene loads.
    std::vector<std::string> PersistentManagers;

    // Engine-load hook, after ApplicationConfig::Init.
    static void RuntimeInitialization();

    bool Bootstrap();
    void BindServices(const Common::ApplicationConfigData& appConfig);
    static Engine::Task<void> InitServices(Common::ApplicationConfigData appConfig);
    void InitializeEngineAds();
    void HandleDeepLink(const Common::Services::MatchupDeepLink& linkData) override;

    Engine::Task<void> DetermineInitialLoad();
    Engine::Task<void> LoadInitialAppConfig();
    Engine::Task<Common::NavLocations> CheckServerState();
    Engine::Task<Common::NavLocations> CheckUserState();
    Engine::Task<bool> CancelUserMatchmakingAsync();
    Common::NavLocations PrepGameLoad(const Common::Networking::NWUser::PlaySession& session);
    Engine::Task<bool> BeginLoadScene(Common::NavLocations locationToRoute,
                                      std::shared_ptr<Common::Navigator::StateTransitionData> transitionData);
    static Engine::Task<void> SetupComplete(Common::ApplicationError appError, bool wasSuccess,
                                            std::exception_ptr e);

    // The user-state retries' jitter: a whole number in [0, maxExclusive).
    // Tests seed it; the default draws from a random engine.
    static inline std::function<int(int maxExclusive)> RandomJitter;
    // The wait between user-state checks, in milliseconds (Engine::Delay
    // unless a test records the waits).
    static inline std::function<Engine::Task<void>(int milliseconds)> RetryWait;

    // The loading screen's text during the start-up.
    static constexpr const char* LOADING_TEXT = Common::Navigator::LOADING_TEXT;

protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    void CreatePersistentManagers();
    static int Jitter(int maxExclusive);

    std::optional<Common::Services::MatchupDeepLink> matchupLink;
    // The link the start-up did not route, handed to the next receiver.
    std::optional<Common::Services::MatchupDeepLink> unroutedLink;
    std::shared_ptr<Common::Services::DeepLinkService> deepLinkService;
    Common::Utils::Logger logger{std::string("Quorvel.Common.AppSetupContext")};
};

}  // namespace Quorvel::Shell
