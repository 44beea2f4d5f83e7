/*
 * Joins a feed entry with the public-user interface, so code that works with an IPublicUser can
 * take a feed item without knowing its type. The getters return copies of members that FromJson
 * fills.
 */
#pragma once
// A feed item about one player's game.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/Records/GameStyle.h"
#include "src/Shared/Networking/Records/GameTypes.h"
#include "src/Shared/Networking/Records/IPublicUser.h"
#include "src/Shared/Networking/Records/NWFeedItem.h"

namespace Quorvel::Common::Networking {

class NWUserFeedItem : public NWFeedItem, public IPublicUser {
public:
    void FromJson(const boost::json::value* jsonData) override;
    void ResetState() override;

    std::optional<std::string> GetPictureURL() const override { return PictureURL; }
    // Replaces the picture address in this object alone; the next FromJson with values overwrites
    // it.
    void SetPictureURL(std::optional<std::string> value) override { PictureURL = std::move(value); }
    std::optional<std::string> GetUsername() const override { return Username; }
    std::int32_t GetRank() const override { return Rank; }
    // A feed item carries no balance.
    std::int64_t GetAccount() const override { return -1; }

    std::optional<std::string> Username;
    std::optional<std::string> PictureURL;
    // Starts at 0, but ResetState sets it to NWNulls::INT, so a new item and a reset one follow
    // different assignments.
    std::int32_t Rank = 0;
    std::optional<std::string> GameId;
    ::Quorvel::Games::Common::GameTypes GameType = ::Quorvel::Games::Common::GameTypes::Unknown;
    ::Quorvel::Games::Common::GameStyle GameStyle = ::Quorvel::Games::Common::GameStyle::Unknown;
};

}  // namespace Quorvel::Common::Networking
