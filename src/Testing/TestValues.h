#pragma once
// TestValues: the registry of developer values and the builder of the test
// options menu.
//
// Values are registered by the classes that implement them: each adds a
// factory with AddType (at static initialisation, say), and Init, run at
// start-up, makes one instance of each and keys it by its Key (a later one
// with the same key replaces the earlier). No class of this build registers
// one, so the registry stays empty. The one value the framework reads itself
// is "TestOverlays", a boolean that switches the general test overlays on.
//
// GenerateMenu builds one option widget per value under a parent, in key
// order; a value whose widget cannot be built (its template is missing, or
// its field type does not match its interface) is logged and skipped.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "src/Testing/TestingValue.h"

namespace Engine {
class GameObject;
}

namespace Quorvel::Testing {

class TestOverlayBase;

class TestValues {
public:
    using Factory = std::function<std::shared_ptr<ITestingValue>()>;

    static void AddType(Factory factory);
    static void Init();
    // Tests: forget every type and value.
    static void Clear();

    static const std::map<std::string, std::shared_ptr<ITestingValue>>& Values() { return testValues; }

    template <typename T>
    static T GetTestValue(const std::string& key, T defaultValue) {
        auto found = testValues.find(key);
        if (found == testValues.end()) return defaultValue;
        auto* typed = dynamic_cast<ITestingValueOf<T>*>(found->second.get());
        return typed ? typed->Value() : defaultValue;
    }

    static std::map<std::string, Engine::Ref<TestOverlayBase>> GenerateMenu(Engine::GameObject* parent);
    // The widget of one value under `parent`; throws when it cannot be built.
    static TestOverlayBase* LoadTestOption(const std::shared_ptr<ITestingValue>& testValue,
                                           Engine::GameObject* parent);
    static void AddButton(const std::shared_ptr<ITestingAction>& action, TestOverlayBase* overlayBase,
                          Engine::GameObject* overrideParent);

private:
    static inline std::vector<Factory> types;
    static inline std::map<std::string, std::shared_ptr<ITestingValue>> testValues;
};

}  // namespace Quorvel::Testing
