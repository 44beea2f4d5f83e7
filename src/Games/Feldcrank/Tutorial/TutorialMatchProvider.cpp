/*
 * Builds the offline replies of one scripted match from texts stored under its game id. All the
 * work is done in the constructor: the texts are loaded, the per-round records are gathered into
 * one source, and each source is put behind the game id before it is registered for its request
 * type. If no texts are found, it registers nothing.
 */
#include "src/Games/Feldcrank/Tutorial/TutorialMatchProvider.h"

#include "src/Games/Feldcrank/Records/MagnetPlayerState.h"
#include "src/Games/Feldcrank/Records/MagnetSpecificData.h"
#include "src/Games/Feldcrank/Records/PrizeOnlyGameState.h"
#include "src/Shared/Networking/MockData/GameRoundMockDataSource.h"
#include "src/Shared/Networking/MockData/KeyedMockDataSource.h"
#include "src/Shared/Networking/MockData/SingleMockDataSource.h"
#include "src/Shared/Networking/MockData/TutorialMockData.h"
#include "src/Shared/Networking/Records/ButtonInteraction.h"
#include "src/Shared/Networking/Records/NWGameAnswer.h"
#include "src/Shared/Networking/Records/NWGameData.h"
#include "src/Shared/Networking/Records/WinnableRoundResult.h"
#include "src/Shared/Networking/Requests/AcknowledgeMatchRequest.h"
#include "src/Shared/Networking/Requests/GameEventRequest.h"
#include "src/Shared/Networking/Requests/GameInteractionRequest.h"
#include "src/Shared/Networking/Requests/GetGameDataRequest.h"

namespace Quorvel::Games::MagnetGame {

using namespace ::Quorvel::Common::Networking;
using namespace ::Quorvel::Common::Networking::MockData;

namespace {
using MagnetMatch = NWGameData<MagnetSpecificData, PrizeOnlyGameState, ButtonInteraction<int>,
                               MagnetPlayerState, WinnableRoundResult>;
}  // namespace

TutorialMatchProvider::TutorialMatchProvider(const std::string& gameId) {
    using namespace Requests;
    auto texts = TutorialMockData::Load(gameId);
    if (texts.empty()) return;
    // Wraps a source in a one-entry table, so that it is filed under this match's id only.
    auto keyed = [&](std::shared_ptr<IMockDataSource> source) {
        return std::make_shared<KeyedMockDataSource>(
            std::vector<KeyedMockDataSource::Pair>{{ToMockKey(gameId), std::move(source)}});
    };
    // Indexing texts by a missing name adds an empty text instead of throwing, so that reply
    // source is then built from an empty text.
    auto single = [&](const std::string& name) {
        return std::make_shared<SingleMockDataSource>(texts[name]);
    };

    std::vector<GameRoundMockDataSource::Pair> rounds;
    // The rfind test at position 0 means "starts with". The prefix is seven characters long, so
    // "rounds/3" leaves "3" and is filed as round 3; a remainder that doesn't begin with a number
    // makes stoi throw.
    for (const auto& [name, text] : texts) {
        if (name.rfind("rounds/", 0) == 0) {
            rounds.emplace_back(std::stoi(name.substr(7)), std::make_shared<SingleMockDataSource>(text));
        }
    }
    Register<GetGameDataRequest<MagnetMatch>>(
        keyed(std::make_shared<GameRoundMockDataSource>(std::move(rounds))));
    Register<GameEventRequest<MagnetMatch>>(keyed(single("event")));
    Register<AcknowledgeMatchRequest>(keyed(single("acknowledge")));
    Register<GameInteractionRequest<MagnetMatch, NWGameAnswer>>(keyed(single("answer")));
}

}  // namespace Quorvel::Games::MagnetGame
