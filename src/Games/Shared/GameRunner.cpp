#include "src/Games/Shared/GameRunner.h"

#include "engine/core/Log.h"
#include "src/Shared/Analytics/MetaDataService.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/StateData.h"
#include "src/Shared/Utils/GamePlayException.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::StateData;
using Quorvel::Common::Analytics::MetaDataCategory;
using Quorvel::Common::Analytics::MetaDataService;

std::shared_ptr<GameRunner>& GameRunner::ActiveGameRunner() {
    static std::shared_ptr<GameRunner> active;
    return active;
}

GameRunner::GameRunner() {
    if (auto& data = StateData::ActiveGameData) {
        LoadedGameId = data->LoadedGameId;
        SessionId = data->SessionId;
        PlaySessionType = data->PlaySessionType;
    }
    Quorvel::Common::Utils::Logger::ActiveLogErrorHandler = this;
    if (auto meta = Quorvel::Common::Services::ServiceLocator::Get<MetaDataService>()) {
        meta->AddMetaData("GameId", LoadedGameId, MetaDataCategory::Game);
        meta->AddMetaData("SessionId", SessionId, MetaDataCategory::Game);
        meta->AddMetaData("PlaySessionType", Quorvel::Common::Networking::EnumToString(PlaySessionType),
                          MetaDataCategory::Game);
    }
}

GameRunner::~GameRunner() {
    if (Quorvel::Common::Utils::Logger::ActiveLogErrorHandler == this) {
        Quorvel::Common::Utils::Logger::ActiveLogErrorHandler = nullptr;
    }
}

std::shared_ptr<GameRunner> GameRunner::Create() {
    auto runner = std::make_shared<GameRunner>();
    ActiveGameRunner() = runner;
    return runner;
}

void GameRunner::HandleLoggedError(const std::string& message, bool containedException) {
    if (containedException) return;
    Engine::Log::Exception(Quorvel::Common::Utils::GamePlayException(message));
}

void GameRunner::Leave() {
    if (Quorvel::Common::Utils::Logger::ActiveLogErrorHandler == this) {
        Quorvel::Common::Utils::Logger::ActiveLogErrorHandler = nullptr;
    }
    if (auto meta = Quorvel::Common::Services::ServiceLocator::Get<MetaDataService>()) {
        meta->ClearCategory(MetaDataCategory::Game);
    }
    // No longer the running match (kept alive to the end of this call).
    std::shared_ptr<GameRunner> self = ActiveGameRunner();
    if (self.get() == this) ActiveGameRunner().reset();
}

}  // namespace Quorvel::Games::Common
