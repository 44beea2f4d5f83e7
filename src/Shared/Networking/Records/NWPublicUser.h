#pragma once
// Another player in full. Read by hand (wire keys) or, inside the user-search
// result, by member name through JsonConvert, where a "PictureURL" key in any
// case fills Profile.PictureUrl.

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/IPublicUser.h"

namespace Quorvel::Common::Networking {

struct NWPublicUser : INetworkObject, IPublicUser {
    struct UserPublicProfile : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override { PictureUrl.reset(); }

        std::optional<std::string> PictureUrl;
    };

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> GetPictureURL() const override { return Profile.PictureUrl; }
    void SetPictureURL(std::optional<std::string> value) override { Profile.PictureUrl = std::move(value); }
    std::optional<std::string> GetUsername() const override { return Username; }
    std::int32_t GetRank() const override { return Rank; }
    std::int64_t GetAccount() const override { return Account; }

    // Member-name reading: the PictureURL property, which is not a plain member.
    bool ReadMemberOverride(std::string_view key, const boost::json::value& v);

    std::optional<std::string> Username;
    std::int64_t Account = 0;
    std::int32_t Rank = 0;
    std::int32_t MaxLevelToPlay = 0;
    std::int32_t MaxLevelAchieved = 0;
    Engine::DateTime CreatedTs = NWNulls::DATETIME;
    UserPublicProfile Profile;
};
BOOST_DESCRIBE_STRUCT(NWPublicUser::UserPublicProfile, (), (PictureUrl))
BOOST_DESCRIBE_STRUCT(NWPublicUser, (),
                      (Username, Account, Rank, MaxLevelToPlay, MaxLevelAchieved, CreatedTs, Profile))

}  // namespace Quorvel::Common::Networking
