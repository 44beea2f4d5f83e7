/*
 * Keeps one program-wide map from key to builder function and runs a builder on request, turning a
 * missing key or a standard exception into a log line and a null result.
 */
#include "engine/scene/Templates.h"

#include <exception>
#include <map>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {
std::map<std::string, Templates::Builder>& Map() {
    // Created on first use, so registering from another file's static initializer works.
    static std::map<std::string, Templates::Builder> m;
    return m;
}
}  // namespace

void Templates::Register(const std::string& key, Builder builder) {
    Map()[key] = std::move(builder);
}
void Templates::Unregister(const std::string& key) {
    Map().erase(key);
}
bool Templates::Has(const std::string& key) {
    return Map().count(key) != 0;
}

std::vector<std::string> Templates::Keys() {
    std::vector<std::string> keys;
    // The map is ordered, so keys come out sorted.
    for (auto& [k, v] : Map()) keys.push_back(k);
    return keys;
}

GameObject* Templates::Instantiate(const std::string& key, GameObject* parent) {
    auto it = Map().find(key);
    if (it == Map().end()) {
        Log::Error("Templates: no template is registered under '" + key + "'");
        return nullptr;
    }
    try {
        // A null returned by the builder itself is passed on without a log entry.
        return it->second(parent);
    } catch (const std::exception& e) {
        Log::Exception(e, "Templates: building '" + key + "' failed");
        return nullptr;
    }
}

void Templates::Clear() {
    Map().clear();
}

}  // namespace Engine
