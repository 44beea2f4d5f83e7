#pragma once
// One row of a leaderboard: the player, the score and rank, and, in a
// tournament, how the player stands in it ("data").

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/IPublicUser.h"
#include "src/Shared/Networking/Records/UserSpecialEventStatus.h"

namespace Quorvel::Common::Networking {

struct NWLeaderboardUser : INetworkObject, IPublicUser {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> GetPictureURL() const override { return PictureURL; }
    void SetPictureURL(std::optional<std::string> value) override { PictureURL = std::move(value); }
    std::optional<std::string> GetUsername() const override { return Username; }
    std::int32_t GetRank() const override { return Rank; }
    // A leaderboard row carries no balance.
    std::int64_t GetAccount() const override { return -1; }

    std::optional<std::string> Username;
    std::optional<std::string> PictureURL;
    std::int32_t Score = 0;
    std::int32_t Rank = 0;
    std::optional<std::string> EliminatedBy;
    // -1 (no prize) unless the row's standing names one: 0 is the grand prize.
    std::int32_t PrizeIndex = -1;
    UserSpecialEventStatus UserStatus = UserSpecialEventStatus::Unknown;
};

}  // namespace Quorvel::Common::Networking
