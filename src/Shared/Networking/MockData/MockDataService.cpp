/*
 * Keeps two collections: a map of built-in providers by key and an ordered list of loaded ones
 * that answer requests. Loading by key shares the map's provider with the list, and unloading
 * drops only the list's entry. GetDataForRequest walks the list and turns a missing answer into a
 * not-found response, which HasMockDataForRequest relies on when it dereferences the result.
 */
#include "src/Shared/Networking/MockData/MockDataService.h"

#include <algorithm>

#include "src/Shared/Networking/MockData/MockApiResponse.h"
#include "src/Shared/Networking/MockData/TutorialUserProvider.h"

namespace Quorvel::Common::Networking::MockData {

MockDataService::MockDataService() : logger(Utils::Logger::GetLogger<MockDataService>()) {
    unloadedMockDataProviders["TutorialUser"] = std::make_shared<TutorialUserProvider>();
}

void MockDataService::AddBuiltInProvider(const std::string& key, std::shared_ptr<IMockProvider> provider) {
    // Replacing a provider here does not touch one already loaded under the key; the list holds
    // its own pointer until that key is unloaded and loaded again.
    unloadedMockDataProviders[key] = std::move(provider);
}

void MockDataService::LoadMockDataByKey(const std::string& key) {
    // A key without a built-in provider is ignored silently.
    if (auto it = unloadedMockDataProviders.find(key); it != unloadedMockDataProviders.end()) {
        LoadMockData(key, it->second);
    }
}

void MockDataService::LoadMockData(const std::string& key, std::shared_ptr<IMockProvider> provider) {
    // The first provider loaded under a key stays, and so does its place in the lookup order.
    if (IsLoaded(key)) {
        logger.Warn("Mock data for key " + key + " already loaded.");
        return;
    }
    mockDataProviders.emplace_back(key, std::move(provider));
}

void MockDataService::UnloadMockData(const std::optional<std::string>& key) {
    if (!key) return;
    std::erase_if(mockDataProviders, [&](const auto& entry) { return entry.first == *key; });
}

bool MockDataService::IsLoaded(const std::string& key) const {
    return std::any_of(mockDataProviders.begin(), mockDataProviders.end(),
                       [&](const auto& entry) { return entry.first == key; });
}

std::shared_ptr<IMockProvider> MockDataService::BuiltInProvider(const std::string& key) const {
    auto it = unloadedMockDataProviders.find(key);
    return it == unloadedMockDataProviders.end() ? nullptr : it->second;
}

std::shared_ptr<IMockResponse> MockDataService::GetDataForRequest(const Requests::IApiRequest<>& request) {
    const auto& keyOverride = request.MockKeyOverride();
    // An empty override counts as none and searches all loaded providers.
    if (!keyOverride || keyOverride->empty()) {
        // A copy: a provider may not change the loaded set, but a copy keeps the walk safe if it does.
        const auto providers = mockDataProviders;
        for (const auto& [key, provider] : providers) {
            auto response = provider->GetDataForRequest(request);
            if (response && response->MockDataFound()) return response;
        }
        // A default-made response reports not found and carries no value.
        return std::make_shared<MockApiResponse>();
    }
    for (const auto& [key, provider] : mockDataProviders) {
        if (key == *keyOverride) {
            auto response = provider->GetDataForRequest(request);
            return response ? response : std::make_shared<MockApiResponse>();
        }
    }
    // An override naming a provider that is not loaded ends here, even if it is registered as
    // built-in; the other providers are not tried.
    return std::make_shared<MockApiResponse>();
}

}  // namespace Quorvel::Common::Networking::MockData
