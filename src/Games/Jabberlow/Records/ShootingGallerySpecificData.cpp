/*
 * Reads the flat round data through three field tables, for the player, the opponent and the data
 * both share. kSections joins them, so FromJson and ResetState cover the same fields. Reading does
 * not clear the record first. Writing is not supported, and ToJson throws.
 */
#include "src/Games/Jabberlow/Records/ShootingGallerySpecificData.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Games::ShootingGallery {

using namespace ::Quorvel::Common::Networking;

namespace {

// One table per section of the flat layout; lists are emptied by a reset. The upcoming
// prizes are appended to the list the record holds.
constexpr auto kPlayerFields = std::tuple{
    Wire(&ShootingGallerySpecificData::PlayerWater, "water"),
    Wire(&ShootingGallerySpecificData::PrevPlayerValue, "prev_played_value"),
    Wire(&ShootingGallerySpecificData::CurrentPlayerValue, "current_played_value"),
};
// Both keys also stand in the player table, so the section being read alone tells which side a
// value belongs to.
constexpr auto kOpponentFields = std::tuple{
    Wire(&ShootingGallerySpecificData::OpponentWater, "water"),
    Wire(&ShootingGallerySpecificData::OpponentPlayedValue, "prev_played_value"),
};
// Reading twice without a reset repeats the prizes: two reads of 3 entries leave 6.
constexpr auto kConfigFields = std::tuple{
    Wire(&ShootingGallerySpecificData::NextPrizes, "next_prizes", AppendEntries),
    Wire(&ShootingGallerySpecificData::RoundTie, "round_tie"),
    Wire(&ShootingGallerySpecificData::RoundWinner, "round_winner"),
    Wire(&ShootingGallerySpecificData::MaxWater, "max_water"),
    Wire(&ShootingGallerySpecificData::AutoProgress, "auto_progress"),
};

constexpr GameSections kSections{kPlayerFields, kOpponentFields, kConfigFields};

}  // namespace

void ShootingGallerySpecificData::FromJson(const boost::json::value* jsonData) {
    kSections.Read(*this, jsonData);
}

JsonObjectRef ShootingGallerySpecificData::ToJson() const {
    throw NotImplementedException("ShootingGallerySpecificData.ToJson");
}

void ShootingGallerySpecificData::ResetState() {
    kSections.Reset(*this);
}

}  // namespace Quorvel::Games::ShootingGallery
