#pragma once
// MetaDataService: the crash-report metadata that describes the session
// (stack, device, user, running match), grouped by category. The keys it has
// set are listed in the preference "MetaDataKeys", so the next start removes
// what this run left behind.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "src/Shared/Analytics/MetaDataCategory.h"
#include "src/Shared/Networking/Records/NWUser.h"

namespace Quorvel::Common::Analytics {

class MetaDataService {
public:
    static constexpr const char* META_DATA_KEYS = "MetaDataKeys";

    MetaDataService();
    virtual ~MetaDataService() = default;

    void AddMetaData(const std::string& key, const std::optional<std::string>& value,
                     MetaDataCategory category);
    void RemoveMetaData(const std::string& key, MetaDataCategory category);
    void ClearCategory(MetaDataCategory category);
    virtual void SetStackValue();
    void AddUserMetaData(const Networking::NWUser& user);
    void HandleLastUserChange(const Networking::NWUser& oldUser, const Networking::NWUser& newUser);

    // The categories in the order they entered, each with its keys in order.
    const std::vector<std::pair<MetaDataCategory, std::vector<std::string>>>& Categories() const {
        return categoryMap;
    }

private:
    void WriteKeys();
    std::vector<std::pair<MetaDataCategory, std::vector<std::string>>> categoryMap;
    Engine::Subscription userChange;
};

}  // namespace Quorvel::Common::Analytics
