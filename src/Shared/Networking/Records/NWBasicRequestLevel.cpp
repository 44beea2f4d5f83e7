/*
 * Builds the level-choice request body by hand and throws if asked to read one.
 */
#include "src/Shared/Networking/Records/NWBasicRequestLevel.h"

#include <boost/json/array.hpp>

#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

void NWBasicRequestLevel::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWBasicRequestLevel.FromJson");
}

// With no game type and levels 3 and 5, the body is {"game_type": null, "game_level": [3, 5],
// "only_bots": false}: the key stays, with an explicit null.
JsonObjectRef NWBasicRequestLevel::ToJson() const {
    boost::json::array levels;
    levels.reserve(GameLevels.Count());
    for (std::int32_t level : GameLevels) levels.push_back(level);
    boost::json::object body;
    body["game_type"] = GameType ? boost::json::value(*GameType) : boost::json::value(nullptr);
    body["game_level"] = std::move(levels);
    body["only_bots"] = OnlyBots;
    return body;
}

void NWBasicRequestLevel::ResetState() {
    GameType.reset();
    // A null list is replaced by an empty one, so GameLevels is not null after a reset.
    if (GameLevels.IsNull()) {
        GameLevels = Quorvel::List<std::int32_t>::Empty();
    } else {
        GameLevels.Clear();
    }
    OnlyBots = false;
}

}  // namespace Quorvel::Common::Networking
