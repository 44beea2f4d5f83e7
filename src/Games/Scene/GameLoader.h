#pragma once
// GameLoader: the one component of the "Game" scene. When first enabled it
// reads which mini-game the player enters (StateData::ActiveGameData), finds
// its loading configuration in GameResources, builds the match's container
// and every configured asset under it (keeping each loaded object in a cache
// by name), attaches the game's manager, hands itself to the manager and
// starts the match. Any failure logs an exception and unloads the game.
//
// The managers are attached through factories registered per game type, so
// the loader knows no mini-game itself; a type with no factory fails the
// load as out of range.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "src/Games/Scene/GameAsset.h"
#include "src/Games/Scene/GameComponentContainer.h"
#include "src/Games/Scene/GameLoadingConfig.h"

namespace Quorvel::Games::Common {

class GameLoader : public Engine::Component {
public:
    // What the loader needs of an attached manager.
    struct AttachedManager {
        Engine::Ref<Engine::Component> manager;
        std::function<void(GameLoader&)> setReferences;
        std::function<void()> startGame;
    };
    using ManagerFactory = std::function<AttachedManager(Engine::GameObject&)>;
    static void RegisterManager(GameTypes gameType, ManagerFactory factory);
    // Registers a manager component of type T, with its SetReferences and
    // StartGame, for the game type (each game's Register calls this).
    template <typename T>
    static void RegisterManagerOf(GameTypes gameType) {
        RegisterManager(gameType, [](Engine::GameObject& holder) {
            auto* manager = holder.AddComponent<T>();
            Engine::Ref<T> ref(manager);
            return AttachedManager{manager,
                                   [ref](GameLoader& loader) {
                                       if (ref) ref->SetReferences(loader);
                                   },
                                   [ref] {
                                       if (ref) ref->StartGame();
                                   }};
        });
    }
    static void UnregisterManager(GameTypes gameType);

    static constexpr int START_DELAY_MS = 100;

    GameComponentContainer* Container() const { return gameComponentContainer.Get(); }
    const std::map<std::string, LoadedGameAsset>& GameAssetInstanceCache() const { return cache; }
    Engine::Component* GameManager() const { return gameManager.manager.Get(); }
    const std::shared_ptr<GameLoadingConfig>& Config() const { return gameLoadingConfig; }

    // The cached component under that name as a T; null (with the warning
    // "Component <name> not found." when the name is not cached).
    template <typename T>
    T* GetGameAssetInstance(const std::string& assetName) const {
        auto it = cache.find(assetName);
        if (it == cache.end()) {
            Engine::Log::Warning("Component " + assetName + " not found.");
            return nullptr;
        }
        if (const auto* c = std::get_if<Engine::Ref<Engine::Component>>(&it->second))
            return dynamic_cast<T*>(c->Get());
        return nullptr;
    }
    // The cached plain asset (a sound or sprite key) under that name.
    std::optional<std::string> GetPlainAsset(const std::string& assetName) const;

    Engine::Vector3 PlayerTimerPosition() const;
    Engine::Vector3 WaitTimerPosition() const;
    std::string CabinetArtSprite() const;
    std::shared_ptr<const GameManagerSO> SharedGameConfig() const;

    // Loads everything and (when startGame) starts the match; not awaited by the caller.
    Engine::Task<void> Load(GameTypes gameType, bool startGame);
    void AddGameManager(GameTypes gameType, Engine::GameObject& holder);
    void OnAssetLoaded(const std::string& componentName, const LoadedGameAsset& asset) {
        cache[componentName] = asset;
    }
    void StartGame();
    // Ends when the last Load has ended (tests).
    bool IsLoading() const { return loading; }

protected:
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }

private:
    static std::map<GameTypes, ManagerFactory>& Factories();
    static void FailStart(const std::string& message);

    Engine::Ref<GameComponentContainer> gameComponentContainer;
    std::map<std::string, LoadedGameAsset> cache;
    AttachedManager gameManager;
    std::shared_ptr<GameLoadingConfig> gameLoadingConfig;
    bool started = false;
    bool loading = false;
};

}  // namespace Quorvel::Games::Common
