#pragma once
// TutorialMatchProvider: the canned traffic of one scripted magnet match
// against the bot, keyed by its game id: the match record per waited-for
// round, and the replies of game events, the acknowledgement and answers.
// Tutorial1MockProvider and Tutorial2MockProvider are its two matches.

#include <string>

#include "src/Shared/Networking/MockData/BaseMockProvider.h"

namespace Quorvel::Games::MagnetGame {

class TutorialMatchProvider : public ::Quorvel::Common::Networking::MockData::BaseMockProvider {
protected:
    explicit TutorialMatchProvider(const std::string& gameId);
};

}  // namespace Quorvel::Games::MagnetGame
