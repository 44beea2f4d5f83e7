/*
 * Reads the flat layout into the record through three field tables, one per section, which
 * kSections joins. FromJson and ResetState both go through them, so a field added to a table is
 * covered by reading and resetting alike. Reading is the only direction supported: ToJson throws.
 */
#include "src/Games/Drellion/Records/AsteroidSpecificData.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Games::AsteroidGame {

using namespace ::Quorvel::Common::Networking;

namespace {

// One table per section of the flat layout; lists are emptied by a reset. The upcoming
// asteroids are appended to the list the record holds.
constexpr auto kPlayerFields = std::tuple{
    Wire(&AsteroidSpecificData::PlayerFuel, "fuel"),
    Wire(&AsteroidSpecificData::PrevPlayerButton, "prev_played_button"),
    Wire(&AsteroidSpecificData::CurrentPlayerButton, "current_played_button"),
    Wire(&AsteroidSpecificData::PlayerAvailableButtons, "available_buttons", Reset(OnReset::Cleared)),
};
// The keys repeat those of the player's table but fill the opponent's fields: "fuel" goes to
// OpponentFuel here and to PlayerFuel there.
constexpr auto kOpponentFields = std::tuple{
    Wire(&AsteroidSpecificData::OpponentFuel, "fuel"),
    Wire(&AsteroidSpecificData::OpponentPlayedButton, "prev_played_button"),
    Wire(&AsteroidSpecificData::OpponentAvailableButtons, "available_buttons", Reset(OnReset::Cleared)),
};
constexpr auto kConfigFields = std::tuple{
    Wire(&AsteroidSpecificData::NextAsteroids, "next_asteroids", AppendEntries),
    Wire(&AsteroidSpecificData::TravelDistance, "travel_distance"),
    Wire(&AsteroidSpecificData::AutoProgression, "auto_progression"),
};

// No table names its section, so the order player, opponent, config is what ties them together.
constexpr GameSections kSections{kPlayerFields, kOpponentFields, kConfigFields};

}  // namespace

void AsteroidSpecificData::FromJson(const boost::json::value* jsonData) {
    kSections.Read(*this, jsonData);
}

JsonObjectRef AsteroidSpecificData::ToJson() const {
    throw NotImplementedException("AsteroidSpecificData.ToJson");
}

void AsteroidSpecificData::ResetState() {
    kSections.Reset(*this);
}

}  // namespace Quorvel::Games::AsteroidGame
