// libFuzzer target: any bytes through the readers of the match records (the
// five games' live records and two replays), the feed, match-up, special
// event, leaderboard and tower records, and every round of a replay that
// reads through GetRoundData. A reader may fail only with JsonReadException,
// GetRoundData only with the std::out_of_range it documents for a record
// without the rounds or sides a round needs; anything else, a crash or a
// sanitizer report is a finding.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

#include "src/Shared/Networking/GameRecords/GameRecordFixtures.h"
#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/Records/NWFeedItems.h"
#include "src/Shared/Networking/Records/NWHomeSpecialEventsData.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/Networking/Records/NWMatchup.h"
#include "src/Shared/Networking/Records/NWRequestMatchResult.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Records/NWSpecialEventsData.h"
#include "src/Shared/Networking/Records/NWTowerData.h"
#include "src/Shared/Networking/Records/NWUserStats.h"

using namespace GameRecordTests;

namespace {

template <typename T>
bool Read(std::string_view text, T& out) {
    try {
        out = NW::ApiDataCustomJsonConverter<T>::ReadJson(text);
        return true;
    } catch (const NW::JsonReadException&) {
        return false;
    }
}

template <typename T>
void ReadOnly(std::string_view text) {
    T record{};
    (void)Read(text, record);
}

template <typename Replay, typename Round>
void EveryRound(std::string_view text, Round round) {
    Replay replay{};
    if (!Read(text, replay)) return;
    NW::ActiveGameData active;
    active.WatchableGameData = std::make_shared<Replay>(replay);
    const int rounds = replay.RoundsAvailable();
    for (int i = -1; i <= rounds + 1 && i < 64; ++i) {
        try {
            (void)round(active, i);
        } catch (const std::out_of_range&) {
        }
    }
}

}  // namespace

// The readers log what they skip; at thousands of inputs a second that
// would be the run's main cost.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadOnly<MagnetGameData>(text);
    ReadOnly<AsteroidGameData>(text);
    ReadOnly<GalleryGameData>(text);
    ReadOnly<MiningGameData>(text);
    ReadOnly<TemplateGameData>(text);
    EveryRound<MagnetReplay>(text, MagnetRound);
    EveryRound<AsteroidReplay>(text, AsteroidRound);
    ReadOnly<NW::NWFeedItems>(text);
    ReadOnly<NW::NWMatchup>(text);
    ReadOnly<NW::NWRequestMatchResult>(text);
    ReadOnly<NW::NWUserStats>(text);
    ReadOnly<NW::NWSpecialEvent>(text);
    ReadOnly<NW::NWSpecialEventsData>(text);
    ReadOnly<NW::NWHomeSpecialEventsData>(text);
    ReadOnly<NW::NWLeaderboard>(text);
    ReadOnly<NW::NWTowerData>(text);
    return 0;
}
