#pragma once
// Small helpers the challenge screens share: a player's name as shown,
// amounts as the currency service writes them, a picture requested for an avatar without waiting,
// and the names of a search result for a log line.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Task.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/List.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Utils/TextBounds.h"

namespace Quorvel::Common::Views::MatchupHelpers {

// A player's name as the challenge screens show it: as written (escaped) and bounded.
inline std::string Shown(std::string_view name) {
    return Engine::RichText::Escape(Utils::TextBounds::PlayerName(name));
}

inline std::string Tokens(std::int64_t amount) {
    auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
    return currency ? currency->ToFormattedDefault(amount) : std::to_string(amount);
}

inline Engine::Task<void> LoadPictureAsync(std::shared_ptr<Services::IAssetService> assets, std::string url,
                                          Engine::Ref<Components::ProfilePictureAvatar> avatar) {
    co_await assets->GetRemoteSprite(std::move(url), [avatar](const Services::RemoteAsset& a) {
        if (avatar) avatar->SetSprite(a);
    });
}

// Requests the picture of `url` for `avatar` (nothing without either).
inline void LoadPicture(const std::shared_ptr<Services::IAssetService>& assets, const std::string& url,
                        Components::ProfilePictureAvatar* avatar) {
    if (!assets || !avatar || url.empty()) return;
    Engine::Spawn(LoadPictureAsync(assets, url, Engine::Ref<Components::ProfilePictureAvatar>(avatar)));
}

template <typename TUser>
std::string JoinNames(const Quorvel::List<TUser>& users) {
    std::string names;
    for (const auto& u : users) names += (names.empty() ? "" : ",") + u.Username.value_or("");
    return names;
}

}  // namespace Quorvel::Common::Views::MatchupHelpers
