/*
 * Reads one leaderboard row in two steps: the player's own fields from the top level of the
 * object, then the tournament standing from the nested "data" object. One field table per level
 * drives both the read and the reset, so an entry added to a table takes effect in both. Rows are
 * only read; writing one throws.
 */
#include "src/Shared/Networking/Records/NWLeaderboardUser.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

constexpr auto kNWLeaderboardUserFields = std::tuple{
    Wire(&NWLeaderboardUser::Username, "username"),
    Wire(&NWLeaderboardUser::PictureURL, "pictureURL"),
    Wire(&NWLeaderboardUser::Score, "score"),
    Wire(&NWLeaderboardUser::Rank, "rank"),
};

// The tournament standing, under "data"; the status is kept by ResetState.
constexpr auto kStandingFields = std::tuple{
    Wire(&NWLeaderboardUser::EliminatedBy, "eliminatedBy"),
    Wire(&NWLeaderboardUser::PrizeIndex, "prizeIndex"),
    Wire(&NWLeaderboardUser::UserStatus, "status",
         FieldRule{.enumCase = EnumCase::IgnoreCase, .reset = OnReset::Keep}),
};

}  // namespace

// A value that fails HasValues leaves the row untouched, so a reused row still shows the previous
// player unless ResetState ran first.
void NWLeaderboardUser::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    FieldTable::Read(*this, o, kNWLeaderboardUserFields);
    if (const auto* data = X::Member(o, "data")) {
        InKey("data", [&] { FieldTable::Read(*this, X::AsObject(data), kStandingFields); });
    } else {
        // A row without its standing names no prize: never the zero index,
        // which is the grand prize.
        FieldTable::ResetAll(*this, kStandingFields);
    }
}

JsonObjectRef NWLeaderboardUser::ToJson() const {
    throw NotImplementedException("NWLeaderboardUser.ToJson");
}

// UserStatus outlives this call, because its entry in the standing table says Keep; a reset row
// can therefore still hold the status of the row before it.
void NWLeaderboardUser::ResetState() {
    FieldTable::ResetAll(*this, kNWLeaderboardUserFields);
    FieldTable::ResetAll(*this, kStandingFields);
}

}  // namespace Quorvel::Common::Networking
