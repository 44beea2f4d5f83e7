/*
 * Reads a JSON list of templates, indexes it by key and holds the result as the single instance
 * that LoadTestContainerInternal looks things up in. Read fills the list and Load must follow it,
 * since lookups use only the map. Until a read succeeds Instance returns null and no overlay can
 * be cloned.
 */
#include "src/Testing/TestingContainerProvider.h"

#include <boost/json.hpp>

#include "engine/io/Resources.h"

namespace Quorvel::Testing {

const Common::Utils::Logger TestingContainerProvider::logger =
    Common::Utils::Logger::GetLogger<TestingContainerProvider>();

namespace {

// The position of a name is its enum value, as with "Integer" at 1 and "Float" at 9. Both
// conversions below cast between the two, so a new key must take the same place in the enum and
// here.
constexpr const char* KEY_NAMES[] = {"GoalInfoCard", "Integer", "Label",  "Action", "Boolean",
                                     "Game",         "ArcadeScreen", "String", "Nested", "Float"};

// A local static is built on first use, so it does not depend on the order in which other files'
// statics are set up.
std::optional<TestingContainerProvider>& Held() {
    static std::optional<TestingContainerProvider> instance;
    return instance;
}

}  // namespace

std::optional<TestContainerKey> ParseTestContainerKey(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(KEY_NAMES)); ++i)
        if (name == KEY_NAMES[i]) return static_cast<TestContainerKey>(i);
    return std::nullopt;
}

std::string ToString(TestContainerKey key) {
    const int i = static_cast<int>(key);
    // A value outside the table is printed as its number, so 12 gives "12" and nothing is read
    // past the end.
    return i >= 0 && i < static_cast<int>(std::size(KEY_NAMES)) ? KEY_NAMES[i] : std::to_string(i);
}

std::optional<TestingContainerProvider> TestingContainerProvider::Read(const std::string& json) {
    boost::system::error_code ec;
    auto parsed = boost::json::parse(json, ec);
    if (ec || !parsed.is_object()) {
        logger.Error("The asset {0} is not a JSON object", ASSET);
        return std::nullopt;
    }
    TestingContainerProvider provider;
    const auto* list = parsed.as_object().if_contains("testingContainers");
    // A missing list still gives a provider, only an empty one; just text that is not a JSON
    // object gives none.
    if (!list || !list->is_array()) return provider;
    for (const auto& entry : list->as_array()) {
        if (!entry.is_object()) {
            provider.testingContainers.emplace_back();
            continue;
        }
        const auto& o = entry.as_object();
        const auto* key = o.if_contains("Key");
        const auto* component = o.if_contains("Component");
        std::optional<TestContainerKey> parsedKey;
        if (key && key->is_string()) parsedKey = ParseTestContainerKey(std::string(key->as_string()));
        // The range is checked before the cast, so only 0 to 9 pass. The number 3 means Action,
        // but the string "3" matches no name and is left out.
        if (key && key->is_int64() && key->as_int64() >= 0 && key->as_int64() < static_cast<std::int64_t>(std::size(KEY_NAMES)))
            parsedKey = static_cast<TestContainerKey>(key->as_int64());
        if (!parsedKey || !component || !component->is_string()) {
            logger.Warn("A test container of {0} has no known key or no template; it is left out", ASSET);
            // The empty slot keeps list positions in step with the file; Load passes over it.
            provider.testingContainers.emplace_back();
            continue;
        }
        provider.testingContainers.push_back(TestContainerData{*parsedKey, std::string(component->as_string())});
    }
    return provider;
}

void TestingContainerProvider::Init() {
    if (Held()) return;
    auto text = Engine::Resources::LoadText(ASSET);
    if (!text) {
        logger.Warn("There is no asset {0}: no test overlay templates", ASSET);
        return;
    }
    // A failed read leaves the holder empty, so a later Init would try again.
    Held() = Read(*text);
    if (Held()) Held()->Load();
}

TestingContainerProvider* TestingContainerProvider::Instance() {
    return Held() ? &*Held() : nullptr;
}

void TestingContainerProvider::SetInstanceForTests(std::optional<std::string> json) {
    // Reset comes first so that passing nothing really leaves no instance.
    Held().reset();
    if (!json) return;
    Held() = Read(*json);
    if (Held()) Held()->Load();
}

void TestingContainerProvider::Load() {
    for (const auto& entry : testingContainers) {
        if (!entry) continue;
        if (testContainerDataMap.count(entry->Key))
            logger.Warn("TestContainer previously added: {0}", ToString(entry->Key));
        // Assigning through the subscript overwrites, where insert would keep the earlier entry.
        testContainerDataMap[entry->Key] = *entry;
    }
}

}  // namespace Quorvel::Testing
