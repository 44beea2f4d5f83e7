#pragma once
// TestingContainerProvider: the designer-data asset "TestingContainerProvider"
// of test overlay templates, keyed by purpose. Its file is
//   {"testingContainers": [{"Key": key name or number, "Component": template key}, ...]}
// where the template key names an object template whose root carries the
// overlay (a TestOverlayBase). Loaded once at start-up (Init); a key given
// twice is warned about and its later entry wins; a null entry is skipped.
//
// Two loaders: LoadTestContainer, the public one, hands out no overlay at
// all (the test overlays are off in this build); LoadTestContainerInternal,
// the gated one, clones an option widget or an action button always and any
// other overlay only while the developer value "TestOverlays" is on.

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Testing/TestOptionOverlays.h"
#include "src/Testing/TestValues.h"

namespace Quorvel::Testing {

enum class TestContainerKey {
    GoalInfoCard = 0,
    Integer = 1,
    Label = 2,
    Action = 3,
    Boolean = 4,
    Game = 5,
    ArcadeScreen = 6,
    String = 7,
    Nested = 8,
    Float = 9
};

std::optional<TestContainerKey> ParseTestContainerKey(const std::string& name);
std::string ToString(TestContainerKey key);

struct TestContainerData {
    TestContainerKey Key = TestContainerKey::GoalInfoCard;
    // The template to clone.
    std::string Component;
};

class TestingContainerProvider {
public:
    static constexpr const char* ASSET = "TestingContainerProvider";

    // The asset's list; a null entry of the file is an empty optional.
    std::vector<std::optional<TestContainerData>> testingContainers;
    std::map<TestContainerKey, TestContainerData> testContainerDataMap;

    // Start-up: loads the asset and makes it the instance, unless there is one.
    static void Init();
    static TestingContainerProvider* Instance();
    // Tests: a provider read from `json` (nothing: no asset) becomes the instance.
    static void SetInstanceForTests(std::optional<std::string> json);

    // Builds the map from the list (see above).
    void Load();

    template <typename T>
    static T* LoadTestContainer(TestContainerKey, Engine::GameObject*) {
        return nullptr;
    }

    template <typename T>
    static T* LoadTestContainerInternal(TestContainerKey key, Engine::GameObject* parent) {
        constexpr bool alwaysOn = std::is_base_of_v<TestOptionBase, T> || std::is_base_of_v<TestActionOverlay, T>;
        if (!alwaysOn && !TestValues::GetTestValue<bool>("TestOverlays", false)) return nullptr;
        auto* provider = Instance();
        if (!provider) return nullptr;
        auto found = provider->testContainerDataMap.find(key);
        if (found == provider->testContainerDataMap.end()) return nullptr;
        Engine::GameObject* clone = Engine::Templates::Instantiate(found->second.Component, parent);
        if (!clone) return nullptr;
        if (auto* overlay = clone->GetComponent<T>()) return overlay;
        Engine::GameObject::Destroy(clone);
        return nullptr;
    }

private:
    static std::optional<TestingContainerProvider> Read(const std::string& json);
    static const Common::Utils::Logger logger;
};

}  // namespace Quorvel::Testing
