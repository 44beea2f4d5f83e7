// The loader: which game the active match names, the configuration lookup,
// the shared and own assets in load order with their overrides and
// modifications, and every failure unloading the game.

#include <gtest/gtest.h>

#include "engine/io/Resources.h"
#include "engine/scene/Templates.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Scene/GameHud.h"
#include "src/Games/Scene/GameLoader.h"
#include "src/Games/Scene/GameResources.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Games/Scene/GuiTimer.h"
#include "src/Games/Scene/InGamePopupPanel.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Services/StateData.h"
#include "tests/src/Games/Scene/SceneTestSupport.h"

using namespace Quorvel::Games::Common;
using Quorvel::Common::StateData;
using SceneTests::SceneTest;

namespace {

// A manager that records what the loader asks of it.
struct ProbeManager : Engine::Component {
    // Both counters should end at one after a good load, because the loader calls each callback
    // below once per game.
    int references = 0;
    int starts = 0;
    // Minus one means "not called yet". Both times come from the unscaled clock, so their
    // difference is the wait between handing over the references and starting the game.
    double referencedAt = -1, startedAt = -1;
    bool WantsUpdate() const override { return false; }
};

// Fixture that gives the loader everything it looks up by name: a template, a component type, a
// manager factory and an active game. A test then sets a configuration with UseConfig and calls
// Start. These registrations are global, so the destructor takes back the manager, the resources
// and the active game before the next test.
class LoaderTest : public SceneTest {
protected:
    LoaderTest() {
        GameSceneArt::Register();
        // The template carries a ProbeManager, so a configuration entry with that componentName
        // finds its component on the created object. The RectTransform is needed by the size
        // modification.
        Engine::Templates::Register("Test/Thing", [](Engine::GameObject* p) {
            auto* go = Engine::GameObject::Create<Engine::RectTransform>("Thing", p);
            go->AddComponent<ProbeManager>();
            return go;
        });
        // This runs again for each test of the fixture, which works because registering the same
        // type under the same name is allowed.
        GameComponentTypes::Register<ProbeManager>("ProbeManager");
        // The factory captures this fixture to fill in the probe pointer. It must therefore be
        // unregistered before the fixture goes away, or a later load would write into a dead
        // object.
        GameLoader::RegisterManager(GameTypes::TemplateGame, [this](Engine::GameObject& holder) {
            auto* m = holder.AddComponent<ProbeManager>();
            probe = m;
            // The loader gets the component and two callbacks, and calls the reference one first
            // and the start one after its delay. They hold the raw component pointer, so they are
            // valid only while the holder object lives.
            return GameLoader::AttachedManager{m,
                                               [m](GameLoader&) {
                                                   ++m->references;
                                                   m->referencedAt = Engine::Time::UnscaledTime();
                                               },
                                               [m] {
                                                   ++m->starts;
                                                   m->startedAt = Engine::Time::UnscaledTime();
                                               }};
        });
        StateData::ActiveGameData = std::make_shared<Quorvel::Common::Networking::ActiveGameData>();
        // The type is given as text and parsed by the loader, while the id below becomes the name
        // of the game's container object.
        StateData::ActiveGameData->GameType = "TemplateGame";
        StateData::ActiveGameData->LoadedGameId = "game-42";
    }
    ~LoaderTest() override {
        // The loader goes first, then the container it made, which is looked up under the game id
        // and under the game type. A lookup that finds nothing is skipped, so tests that fail
        // early clean up the same way.
        if (loaderObject) Engine::GameObject::DestroyImmediate(loaderObject);
        if (auto* c = Engine::GameObject::FindByName("game-42")) Engine::GameObject::DestroyImmediate(c);
        if (auto* c = Engine::GameObject::FindByName("TemplateGame")) Engine::GameObject::DestroyImmediate(c);
        GameLoader::UnregisterManager(GameTypes::TemplateGame);
        GameResources::Reset();
        StateData::ActiveGameData.reset();
    }
    // The configuration with the template game's own entries.
    void UseConfig(const std::string& ownAssets, const std::string& sharedExtra = {}) {
        // Builds one entry for each shared name, since a load fails when a shared asset is
        // missing, and then adds the caller's own entries as raw JSON.
        std::string shared;
        for (const char* n : GameLoadingConfig::SHARED_NAMES) {
            if (!shared.empty()) shared += ",";
            std::string name = n;
            // Three shared assets have a component whose name differs from their own: two text
            // assets share CentralText, and PopupPanel uses InGamePopupPanel.
            std::string component = name == "SharedCentralText" || name == "CentralSubText" ? "CentralText"
                                    : name == "PopupPanel" ? "InGamePopupPanel"
                                                           : name;
            // The second argument lists shared names to leave out, each in quotes. The quotes keep
            // a short name from matching inside a longer one.
            if (sharedExtra.find("\"" + name + "\"") != std::string::npos) continue;
            shared += R"({"location": 202, "name": ")" + name + R"(", "componentName": ")" + component +
                      R"(", "template": "Games/)" + name + R"("})";
        }
        // The separator is added before a name is tested, so leaving out the last name would end
        // the list with a comma, which JSON does not allow.
        if (!shared.empty() && shared.back() == ',') shared.pop_back();
        GameResources::SetInstance(GameResources::FromJson(
            R"({"sharedComponents": {"GameComponentContainerTemplate": "Games/GameComponentContainer",
                 "SharedGameAssets": [)" +
            shared + R"(]},
               "GameLoadingConfigs": [{"gameType": "TemplateGame", "playerTimerPosition": [1, 2, 3],
                  "gameAssets": [)" +
            ownAssets + "]}]}"));
    }
    // Adding the component is enough to begin loading, so the active game and the configuration
    // must be in place before this call. The work goes on over later frames, which the caller has
    // to run.
    GameLoader* Start() {
        loaderObject = Engine::GameObject::Create("GameLoader");
        return loaderObject->AddComponent<GameLoader>();
    }
    // Unloading a game drops its active data, so an empty pointer is the sign of a failed load.
    bool Unloaded() const { return !StateData::ActiveGameData; }

    Engine::GameObject* loaderObject = nullptr;
    ProbeManager* probe = nullptr;
};

}  // namespace

TEST_F(LoaderTest, LoadsSharedThenOwnAssetsAttachesTheManagerAndStartsItAfterTheDelay) {
    // Thing has a location the loader does not know and a size modification with no size.
    // BackgroundMusic names an asset and no template, so it has no object for its sibling
    // modification to act on, and the load must still succeed.
    UseConfig(R"({"location": 5, "name": "Thing", "componentName": "ProbeManager", "template": "Test/Thing",
                  "assetModifications": [{"type": "Rect Size"}, {"type": "Local Position",
                                          "LocalPosition": {"X": 4, "Y": 5}}]},
                 {"name": "BackgroundMusic", "asset": "Sounds/TemplateMusic",
                  "assetModifications": [{"type": "Set as First Sibling"}]})");
    GameLoader* loader = Start();
    // The wait is bounded and asserted, so the probe is known to exist before the lines below read
    // it.
    ASSERT_TRUE(host.RunUntil([&] { return probe && probe->starts > 0; }, 2));
    EXPECT_FALSE(Unloaded());
    EXPECT_EQ(probe->references, 1);
    EXPECT_GE(probe->startedAt - probe->referencedAt, 0.1 - 1e-9)
        << "StartGame waits 100 ms after SetReferences";
    ASSERT_NE(loader->Container(), nullptr);
    EXPECT_EQ(loader->Container()->GetGameObject().Name(), "game-42");
    // The cache is keyed by asset name, not component name, so the two assets sharing CentralText
    // stay apart.
    for (const char* n : GameLoadingConfig::SHARED_NAMES)
        EXPECT_TRUE(loader->GameAssetInstanceCache().contains(n)) << n;
    EXPECT_NE(loader->GetGameAssetInstance<GameHud>("GameHud"), nullptr);
    EXPECT_NE(loader->GetGameAssetInstance<GuiTimer>("GuiTimer"), nullptr);
    EXPECT_EQ(loader->GetGameAssetInstance<GuiTimer>("GameHud"), nullptr) << "another type gives nothing";
    auto* thing = loader->GetGameAssetInstance<ProbeManager>("Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->GetGameObject().Name(), "Thing");
    EXPECT_EQ(&thing->GetGameObject().GetTransform().Parent()->GetGameObject(),
              &loader->Container()->Main->GetGameObject())
        << "an unknown location places the object under Main";
    auto* rect = thing->GetGameObject().GetTransformAs<Engine::RectTransform>();
    EXPECT_EQ(rect->SizeDelta().x, 0) << "a size modification without a size gives zero";
    EXPECT_FLOAT_EQ(thing->GetGameObject().GetTransform().LocalPosition().x, 4);
    EXPECT_EQ(loader->GetPlainAsset("BackgroundMusic"), std::optional<std::string>("Sounds/TemplateMusic"));
    // The third number of playerTimerPosition in UseConfig.
    EXPECT_EQ(loader->PlayerTimerPosition().z, 3);
    EXPECT_EQ(loader->GetGameAssetInstance<GameHud>("Nothing"), nullptr);
    EXPECT_TRUE(Logged("Component Nothing not found."));
}

TEST_F(LoaderTest, AnOwnAssetOfASharedNameReplacesTheSharedOneInItsPlace) {
    UseConfig(
        R"({"location": 202, "name": "GameHud", "componentName": "ProbeManager", "template": "Test/Thing"})");
    GameLoader* loader = Start();
    ASSERT_TRUE(host.RunUntil([&] { return probe && probe->starts > 0; }, 2));
    // The name now leads to a ProbeManager, so asking for the type of the replaced asset gives
    // null.
    EXPECT_EQ(loader->GetGameAssetInstance<GameHud>("GameHud"), nullptr);
    EXPECT_NE(loader->GetGameAssetInstance<ProbeManager>("GameHud"), nullptr);
    // Location 202 places the asset under Gui. A count of two would mean the shared HUD was loaded
    // as well. The template calls its object Thing, so the own asset is counted only if the loader
    // renames it to GameHud.
    int huds = 0;
    for (auto& child : loader->Container()->Gui->GetGameObject().Children())
        huds += child->Name() == "GameHud";
    EXPECT_EQ(huds, 1) << "loaded once, in the shared part";
}

TEST_F(LoaderTest, EveryFailureLogsItsMessageAndUnloadsTheGame) {
    // The rows fail at successive stages. "templategame" shows that the type is matched with its
    // case, AsteroidGame parses but has no entry in the configuration, and the last two break
    // while assets and manager are being set up.
    struct Row {
        const char* gameType;  // null: no active game
        bool missingPopup;
        bool noManager;
        const char* message;
    } rows[] = {
        {nullptr, false, false, "Unable to load game: ActiveGameData is null"},
        {"templategame", false, false, "Unable to load game: could not parse GameType"},
        {"AsteroidGame", false, false, "Unable to load game: GameLoadingConfig is null"},
        {"TemplateGame", true, false,
         "Unable to load game, failed during loading assets. Check inner exception."},
        {"TemplateGame", false, true,
         "Unable to load game, failed during loading assets. Check inner exception."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.message);
        // The last two rows expect the same text, so a line left from an earlier row would let the
        // next one pass without logging.
        lines.clear();
        StateData::ActiveGameData.reset();
        if (r.gameType) {
            StateData::ActiveGameData = std::make_shared<Quorvel::Common::Networking::ActiveGameData>();
            // No game id is set here, which is why the clean-up at the end of the loop looks for a
            // container named after the game type.
            StateData::ActiveGameData->GameType = r.gameType;
        }
        UseConfig("", r.missingPopup ? R"("PopupPanel")" : "");
        // Nothing registers the manager again inside the loop, so this row has to stay last.
        if (r.noManager) GameLoader::UnregisterManager(GameTypes::TemplateGame);
        // The earlier row's probe may already be destroyed, and the check below would read through
        // the old pointer.
        probe = nullptr;
        Start();
        // Well beyond the 100 ms start delay, so a game that started in spite of the failure would
        // be noticed.
        Seconds(0.5);
        EXPECT_TRUE(Logged(r.message));
        EXPECT_TRUE(Unloaded());
        // The load may fail before or after the manager is attached. Both are accepted as long as
        // the game did not start.
        EXPECT_TRUE(!probe || probe->starts == 0);
        Engine::GameObject::DestroyImmediate(loaderObject);
        // Cleared so that the fixture's destructor does not destroy the same object twice.
        loaderObject = nullptr;
        if (auto* c = Engine::GameObject::FindByName("TemplateGame")) Engine::GameObject::DestroyImmediate(c);
    }
}

TEST_F(LoaderTest, TheShippedConfigurationLoadsTheTemplateGame) {
    // Drops a configuration set by hand, so that Instance has to supply the shipped one.
    GameResources::Reset();
    auto resources = GameResources::Instance();
    ASSERT_NE(resources, nullptr);
    auto config = resources->GetGameLoadingConfig(GameTypes::TemplateGame);
    // The four are the template game's own assets. An own asset that replaces a shared one would
    // not add to this count, because it takes that asset's place.
    EXPECT_EQ(config->GetGameAssetsToLoad().size(), std::size(GameLoadingConfig::SHARED_NAMES) + 4);
    EXPECT_EQ(config->SharedGameConfig()->TokenCollectedSFX,
              std::optional<std::string>("Sounds/TokenCollected"));
    EXPECT_THROW(resources->GetGameLoadingConfig(GameTypes::MagnetGame), std::out_of_range);
    // The check above has already shown that this call throws, so the block only needs to read the
    // message.
    try {
        resources->GetGameLoadingConfig(GameTypes::MagnetGame);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "MagnetGame config cannot be found");
    }
    for (const auto* asset : config->GetGameAssetsToLoad()) {
        SCOPED_TRACE(asset->name);
        // A plain asset is kept as a key and not created during loading, so a wrong key would not
        // fail the load. This check finds it.
        if (asset->kind == GameAsset::Kind::Plain) {
            EXPECT_TRUE(Engine::Resources::Exists(asset->asset));
        }
    }
}

namespace {
// Two types with nothing in them, since the registry is asked only to tell one type from another.
struct FirstProbe : Engine::Component {};
struct SecondProbe : Engine::Component {};
}  // namespace

// Two games naming different component types alike would each find the
// other's component: the second registration is refused, the same type again
// is not.
TEST(GameComponentTypesTest, ANameStandsForOneTypeOnly) {
    // The registration outlasts this test, so the name is one that no real component or other test
    // should use.
    Quorvel::Games::Common::GameComponentTypes::Register<FirstProbe>("TestProbeOfOneName");
    EXPECT_NO_THROW(Quorvel::Games::Common::GameComponentTypes::Register<FirstProbe>("TestProbeOfOneName"));
    EXPECT_THROW(Quorvel::Games::Common::GameComponentTypes::Register<SecondProbe>("TestProbeOfOneName"),
                 std::logic_error);
}
