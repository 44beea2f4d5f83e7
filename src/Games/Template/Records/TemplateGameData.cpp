/*
 * Fills the flat record from JSON by hand: the player's section gives the previous pick and the
 * round's options, the opponent's section only a previous pick. A section without values is
 * skipped and its fields stay as they were, so old picks remain in a reused record unless
 * ResetState is called first.
 */
#include "src/Games/Template/Records/TemplateGameData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Games::TemplateGame {

using namespace ::Quorvel::Common::Networking;

namespace {

// A button read by hand from "isActive", "value" and "index" (sentinels for absent keys).
std::shared_ptr<TemplateButton> ReadButton(const boost::json::object& section) {
    using X = INetworkObjectExtension;
    // Callers check that this key has values before they call, so a missing pick never becomes a
    // button full of sentinels.
    const auto& b = X::AsObject(section.if_contains("prev_played_button"));
    auto button = std::make_shared<TemplateButton>();
    InKey("prev_played_button", [&] {
        button->IsActive = X::ParseBool(b, "isActive");
        button->Value = X::ParseInt(b, "value");
        button->Index = X::ParseInt(b, "index");
    });
    return button;
}

}  // namespace

void TemplateGameData::FromJson(const boost::json::value* jsonData) {
    using X = INetworkObjectExtension;
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    if (const auto* player = o.if_contains("player_info"); X::HasValues(player)) {
        const auto& p = X::AsObject(player);
        if (X::HasValues(p.if_contains("prev_played_button"))) PrevPlayerButton = ReadButton(p);
        // Each option by member name, so an absent key keeps the button's -1.
        InKey("available_buttons", [&] {
            RoundOptions = X::JsonArrayConverter<TemplateButton>(p.if_contains("available_buttons"));
        });
    }
    const auto* opponent = o.if_contains("opponent_info");
    // The opponent is read last, so leaving early here still keeps what was read for the player.
    if (!X::HasValues(opponent)) return;
    const auto& p = X::AsObject(opponent);
    if (!X::HasValues(p.if_contains("prev_played_button"))) return;
    OpponentPlayedButton = ReadButton(p);
}

JsonObjectRef TemplateGameData::ToJson() const {
    // Reading is the only direction supported; throwing keeps a caller from taking an empty object
    // for a written record.
    throw NotImplementedException("TemplateGameData.ToJson");
}

void TemplateGameData::ResetState() {
    PrevPlayerButton.reset();
    OpponentPlayedButton.reset();
}

}  // namespace Quorvel::Games::TemplateGame
