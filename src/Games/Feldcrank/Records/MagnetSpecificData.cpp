/*
 * Maps the reply's keys to the record's fields through constant tables, which drive both reading
 * and resetting, so a new field needs an entry here to take part in either.
 */
#include "src/Games/Feldcrank/Records/MagnetSpecificData.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Games::MagnetGame {

using namespace ::Quorvel::Common::Networking;

namespace {

// One table per section of the flat layout; lists are emptied by a reset.
constexpr auto kPlayerFields = std::tuple{
    Wire(&MagnetSpecificData::PrevPlayerButton, "prev_played_button"),
    Wire(&MagnetSpecificData::CurrentPlayerButton, "current_played_button"),
    Wire(&MagnetSpecificData::PlayerAvailableButtons, "available_buttons", Reset(OnReset::Cleared)),
};
// Keys repeat those of the player's table but fill different members, as each table belongs to its
// own section. The opponent has no entry for a current button.
constexpr auto kOpponentFields = std::tuple{
    Wire(&MagnetSpecificData::OpponentPlayedButton, "prev_played_button"),
    Wire(&MagnetSpecificData::OpponentAvailableButtons, "available_buttons", Reset(OnReset::Cleared)),
};
constexpr auto kConfigFields = std::tuple{
    Wire(&MagnetSpecificData::RoundTie, "round_tie"),
    Wire(&MagnetSpecificData::RoundWinner, "round_winner"),
    Wire(&MagnetSpecificData::Prize, "prize"),
};

constexpr GameSections kSections{kPlayerFields, kOpponentFields, kConfigFields};

}  // namespace

void MagnetSpecificData::FromJson(const boost::json::value* jsonData) {
    kSections.Read(*this, jsonData);
}

// The record is read-only on the wire: any attempt to serialise it throws.
JsonObjectRef MagnetSpecificData::ToJson() const {
    throw NotImplementedException("MagnetSpecificData.ToJson");
}

void MagnetSpecificData::ResetState() {
    kSections.Reset(*this);
}

}  // namespace Quorvel::Games::MagnetGame
