/*
 * Mirrors session facts into the crash reporter and remembers which keys it has set. The
 * constructor first removes the keys a previous run listed in the preferences, then subscribes to
 * user changes and adds the stack and the device. AddMetaData updates the reporter, files the key
 * under its category in categoryMap and rewrites the stored list. A new username clears the whole
 * User category before the new name is added.
 */
#include "src/Shared/Analytics/MetaDataService.h"

#include <algorithm>

#include "engine/io/Preferences.h"
#include "platform/crashreport/CrashReporting.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Services/StateData.h"

namespace Quorvel::Common::Analytics {
namespace {

// Takes "  a b " to "a b": first kept index 2, last 4, so 3 characters. Text of blanks alone gives
// an empty string.
std::string Trim(std::string s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

MetaDataService::MetaDataService() {
    auto& reporter = Platform::CrashReporting::Current();
    std::string previous = Engine::Preferences::GetString(META_DATA_KEYS, "");
    std::size_t start = 0;
    // "Stack,DeviceId" is cut at index 5, then from 6 to the end. The bound is <= because a
    // trailing comma leaves start equal to the size, where substr still gives an empty part, which
    // is skipped.
    while (start <= previous.size()) {
        auto comma = previous.find(',', start);
        std::string part =
            Trim(previous.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!part.empty()) reporter.RemoveUserMetadata(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    Engine::Preferences::SetString(META_DATA_KEYS, "");
    userChange = StateData::OnLastUserChange().Add(
        [this](const Networking::NWUser& o, const Networking::NWUser& n) { HandleLastUserChange(o, n); });
    reporter.SetLogLinesKept(50);
    // A virtual call made in a constructor runs this class's version, not an override in a derived
    // class.
    SetStackValue();
    AddMetaData("DeviceId", QuorvelClientInfo::DeviceId(), MetaDataCategory::Generic);
}

// An absent value removes the key from the reporter, but the key is still filed under its
// category. Filing the same key twice in one category keeps one entry.
void MetaDataService::AddMetaData(const std::string& key, const std::optional<std::string>& value,
                                  MetaDataCategory category) {
    auto& reporter = Platform::CrashReporting::Current();
    if (value) {
        reporter.SetUserMetadata(key, *value);
    } else {
        reporter.RemoveUserMetadata(key);
    }
    auto it =
        std::find_if(categoryMap.begin(), categoryMap.end(), [&](auto& p) { return p.first == category; });
    if (it == categoryMap.end()) {
        categoryMap.emplace_back(category, std::vector<std::string>{});
        it = categoryMap.end() - 1;
    }
    if (std::find(it->second.begin(), it->second.end(), key) == it->second.end()) it->second.push_back(key);
    WriteKeys();
}

void MetaDataService::RemoveMetaData(const std::string& key, MetaDataCategory category) {
    Platform::CrashReporting::Current().RemoveUserMetadata(key);
    auto it =
        std::find_if(categoryMap.begin(), categoryMap.end(), [&](auto& p) { return p.first == category; });
    if (it != categoryMap.end()) std::erase(it->second, key);
}

void MetaDataService::ClearCategory(MetaDataCategory category) {
    auto it =
        std::find_if(categoryMap.begin(), categoryMap.end(), [&](auto& p) { return p.first == category; });
    if (it == categoryMap.end()) return;
    auto keys = it->second;
    for (const auto& k : keys) Platform::CrashReporting::Current().RemoveUserMetadata(k);
    // The category leaves the map altogether, so when it is next used it enters again at the end
    // of the order.
    categoryMap.erase(it);
}

void MetaDataService::SetStackValue() {
    if (auto* config = Config::ApplicationConfig::Instance()) {
        AddMetaData("Stack", Config::ToString(config->GetServerConfig()), MetaDataCategory::Generic);
    }
}

void MetaDataService::AddUserMetaData(const Networking::NWUser& user) {
    AddMetaData("username", user.Username, MetaDataCategory::User);
}

void MetaDataService::HandleLastUserChange(const Networking::NWUser& oldUser,
                                           const Networking::NWUser& newUser) {
    // Other changes to the user keep the metadata; two users without a name also count as equal.
    if (oldUser.Username == newUser.Username) return;
    ClearCategory(MetaDataCategory::User);
    AddUserMetaData(newUser);
}

// Generic with Stack and DeviceId, then User with username, is stored as
// "Stack,DeviceId,username". Since the constructor splits at commas and trims each part, a key
// must hold no comma and no blanks at its ends.
void MetaDataService::WriteKeys() {
    std::string joined;
    for (const auto& [category, keys] : categoryMap) {
        for (const auto& k : keys) {
            if (!joined.empty()) joined += ",";
            joined += k;
        }
    }
    Engine::Preferences::SetString(META_DATA_KEYS, joined);
}

}  // namespace Quorvel::Common::Analytics
