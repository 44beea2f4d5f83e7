#pragma once
// MockDataService: the registry of canned server replies, switched on and off
// by key. The built-in providers are made once: "TutorialUser" by the
// constructor, a game's own (the magnet game's tutorial matches "Tutorial1"
// and "Tutorial2") by the game through AddBuiltInProvider when the service is
// set up, so mock data knows no game. Loading a key puts that very provider in
// the loaded set and unloading takes it out again, so a provider's state (the
// guide it found) survives an unload.
//
// A lookup asks the loaded providers in the order they were loaded and returns
// the first found answer, or only the provider under the request's
// MockKeyOverride when it has one. It never returns null; a provider's failure
// ends the lookup and reaches the caller. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/Shared/Networking/MockData/IMockResponse.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Networking::MockData {

class MockDataService {
public:
    MockDataService();

    // Registers the built-in provider of key (it replaces one already there).
    void AddBuiltInProvider(const std::string& key, std::shared_ptr<IMockProvider> provider);

    void LoadMockDataByKey(const std::string& key);
    void LoadMockData(const std::string& key, std::shared_ptr<IMockProvider> provider);
    void UnloadMockData(const std::optional<std::string>& key);

    std::shared_ptr<IMockResponse> GetDataForRequest(const Requests::IApiRequest<>& request);
    bool HasMockDataForRequest(const Requests::IApiRequest<>& request) {
        return GetDataForRequest(request)->MockDataFound();
    }

    bool IsLoaded(const std::string& key) const;
    // The built-in provider registered under key (null when none).
    std::shared_ptr<IMockProvider> BuiltInProvider(const std::string& key) const;

private:
    std::vector<std::pair<std::string, std::shared_ptr<IMockProvider>>> mockDataProviders;
    std::map<std::string, std::shared_ptr<IMockProvider>> unloadedMockDataProviders;
    Utils::Logger logger;
};

}  // namespace Quorvel::Common::Networking::MockData
