/*
 * Takes the active game from its stored data to a running match. OnEnable reads the game type and
 * spawns Load, which fetches the configuration, builds the container, loads the assets, creates
 * the manager through its registered factory and, after a delay, starts it. The factories are
 * shared between loaders, and the one for a game must be registered before Load reaches
 * AddGameManager. Errors caught on this path are logged and end in Navigator::UnloadGame.
 */
#include "src/Games/Scene/GameLoader.h"

#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <charconv>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Games/Scene/GameResources.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Services/StateData.h"

namespace Quorvel::Games::Common {
namespace {

using Quorvel::Common::Navigator;
using Quorvel::Common::StateData;

std::string TypeName(GameTypes type) {
    // A value that matches no member gives null here; its number is used instead, so messages and
    // object names still identify it.
    const char* name = boost::describe::enum_to_string(type, nullptr);
    return name ? name : std::to_string(static_cast<int>(type));
}

// A member name (exact case), or a number.
std::optional<GameTypes> ParseGameType(const std::string& text) {
    GameTypes parsed{};
    if (boost::describe::enum_from_string(text.c_str(), parsed)) return parsed;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be a number: "12" gives 12, while "12x" stops early and is refused.
    // The value isn't compared with the enum's members, so an unknown one gets through here and
    // fails at the latest in AddGameManager, when it has no factory.
    if (ec == std::errc() && ptr == end && !text.empty()) return static_cast<GameTypes>(value);
    return std::nullopt;
}

class LoadFailed : public std::runtime_error {
public:
    LoadFailed(const std::string& message, const std::string& inner)
        : std::runtime_error(message + " Inner exception: " + inner) {}
};

}  // namespace

std::map<GameTypes, GameLoader::ManagerFactory>& GameLoader::Factories() {
    // Created on first use and not freed, so managers can register during static setup and
    // unregister during teardown, whatever the order.
    static auto* factories = new std::map<GameTypes, ManagerFactory>();
    return *factories;
}

void GameLoader::RegisterManager(GameTypes gameType, ManagerFactory factory) {
    Factories()[gameType] = std::move(factory);
}

void GameLoader::UnregisterManager(GameTypes gameType) {
    Factories().erase(gameType);
}

void GameLoader::FailStart(const std::string& message) {
    Engine::Log::Exception(std::runtime_error(message));
    Navigator::UnloadGame(nullptr);
}

void GameLoader::OnEnable() {
    // OnEnable can come again when the object is switched off and on; the flag keeps the game from
    // being loaded a second time.
    if (started) return;
    started = true;
    const auto& active = StateData::ActiveGameData;
    if (!active) return FailStart("Unable to load game: ActiveGameData is null");
    // A missing type becomes empty text, which ParseGameType refuses, so both cases take the same
    // failure path.
    auto gameType = ParseGameType(active->GameType.value_or(""));
    if (!gameType) return FailStart("Unable to load game: could not parse GameType");
    Engine::Spawn(Load(*gameType, true), *this);
}

std::optional<std::string> GameLoader::GetPlainAsset(const std::string& assetName) const {
    auto it = cache.find(assetName);
    if (it == cache.end()) return std::nullopt;
    // An entry that holds a component gives nullopt, the same as an unknown name.
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::nullopt;
}

// This getter and the next three can be called while there is no configuration; they then give a
// zero position, empty text or a default config.
Engine::Vector3 GameLoader::PlayerTimerPosition() const {
    return gameLoadingConfig ? gameLoadingConfig->PlayerTimerPosition() : Engine::Vector3{};
}
Engine::Vector3 GameLoader::WaitTimerPosition() const {
    return gameLoadingConfig ? gameLoadingConfig->WaitTimerPosition() : Engine::Vector3{};
}
std::string GameLoader::CabinetArtSprite() const {
    return gameLoadingConfig ? gameLoadingConfig->CabinetArtSprite : std::string();
}
std::shared_ptr<const GameManagerSO> GameLoader::SharedGameConfig() const {
    return gameLoadingConfig ? gameLoadingConfig->SharedGameConfig()
                             : std::make_shared<const GameManagerSO>();
}

void GameLoader::AddGameManager(GameTypes gameType, Engine::GameObject& holder) {
    auto it = Factories().find(gameType);
    if (it == Factories().end())
        throw std::out_of_range("gameType: no manager for game type " + TypeName(gameType));
    gameManager = it->second(holder);
}

void GameLoader::StartGame() {
    if (gameManager.startGame) gameManager.startGame();
}

Engine::Task<void> GameLoader::Load(GameTypes gameType, bool startGame) {
    loading = true;
    // Its destructor clears the flag whichever way the coroutine ends, including the early
    // co_return below.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading};
    cache.clear();
    try {
        auto resources = GameResources::Instance();
        if (!resources) throw std::runtime_error("there are no game resources");
        gameLoadingConfig = resources->GetGameLoadingConfig(gameType);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e, "GameResources.GetGameLoadingConfig");
        FailStart("Unable to load game: GameLoadingConfig is null");
        co_return;
    }
    // Carries an error past the catch blocks, so that loading and starting share one report at the
    // end. Empty text means nothing has failed so far.
    std::string failure;
    try {
        Engine::GameObject* root =
            Engine::Templates::Instantiate(gameLoadingConfig->GameComponentContainerTemplate(), nullptr);
        if (!root)
            throw std::runtime_error("no container template " +
                                     gameLoadingConfig->GameComponentContainerTemplate());
        const auto& active = StateData::ActiveGameData;
        root->SetName(active && active->LoadedGameId ? *active->LoadedGameId : TypeName(gameType));
        gameComponentContainer = root->GetComponent<GameComponentContainer>();
        if (!gameComponentContainer)
            throw std::runtime_error("the container template has no GameComponentContainer");
        for (const GameAsset* asset : gameLoadingConfig->GetGameAssetsToLoad()) {
            // The callback runs inside this call, so each asset has been handed over before the
            // next one in the list is loaded.
            asset->LoadAsset(*gameComponentContainer,
                             [this](const std::string& name, const LoadedGameAsset& loaded) {
                                 OnAssetLoaded(name, loaded);
                             });
        }
        // The manager comes after the assets, so setReferences is given a loader that already has
        // them.
        AddGameManager(gameType, *root);
        if (gameManager.setReferences) gameManager.setReferences(*this);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure.empty()) {
        co_await Engine::Delay(START_DELAY_MS);
        try {
            // With startGame false the match is set up in full but waits for a separate call to
            // StartGame.
            if (startGame) StartGame();
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) {
        Engine::Log::Exception(
            LoadFailed("Unable to load game, failed during loading assets. Check inner exception.", failure));
        Navigator::UnloadGame(nullptr);
    }
}

}  // namespace Quorvel::Games::Common
