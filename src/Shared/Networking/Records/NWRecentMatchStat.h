#pragma once
// One recent game of the signed-in player. As a public user it is the
// opponent. Read by member name inside the recent games, where an unknown
// style reads as Unknown (any other unknown enum text fails the reply) and the
// key "PictureURL" also sets the opponent's picture; FromJson reads one by hand.

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/GameEndStatus.h"
#include "src/Shared/Networking/Records/GameResult.h"
#include "src/Shared/Networking/Records/GameStyle.h"
#include "src/Shared/Networking/Records/GameTypes.h"
#include "src/Shared/Networking/Records/IRecentGamePublicUser.h"

namespace Quorvel::Common::Networking {

struct NWRecentMatchStat : INetworkObject, IRecentGamePublicUser {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> GetGameId() const override { return GameId; }
    std::optional<std::string> GetPictureURL() const override { return OpponentPictureURL; }
    void SetPictureURL(std::optional<std::string> value) override { OpponentPictureURL = std::move(value); }
    std::optional<std::string> GetUsername() const override { return OpponentUsername; }
    std::int32_t GetRank() const override { return OpponentRank; }
    std::int64_t GetAccount() const override { return -1; }

    // Member-name reading: the lenient style, and the writable PictureURL property.
    bool ReadMemberOverride(std::string_view key, const boost::json::value& v);

    std::optional<std::string> GameId;
    ::Quorvel::Games::Common::GameStyle GameStyle = ::Quorvel::Games::Common::GameStyle::Unknown;
    ::Quorvel::Games::Common::GameTypes GameType = ::Quorvel::Games::Common::GameTypes::Unknown;
    std::int32_t Level = 0;
    std::int32_t Score = 0;
    std::int32_t OpponentScore = 0;
    std::int32_t OpponentRank = 0;
    std::optional<std::string> OpponentUsername;
    std::optional<std::string> OpponentPictureURL;
    Engine::DateTime EndedTs = NWNulls::DATETIME;
    GameResult Result{};
    GameEndStatus EndStatus{};
};
BOOST_DESCRIBE_STRUCT(NWRecentMatchStat, (),
                      (GameId, GameType, Level, Score, OpponentScore, OpponentRank, OpponentUsername,
                       OpponentPictureURL, EndedTs, Result, EndStatus))

}  // namespace Quorvel::Common::Networking
