/*
 * Wires the tutorial's canned replies to four request classes, once, in the constructor. The texts
 * come from TutorialMockData::Load and are wrapped in single-text sources. Three of the requests
 * choose among them by guide progress, while the image request chooses by its first key. Which
 * reply is given is therefore decided at each lookup, not here.
 */
#include "src/Shared/Networking/MockData/TutorialUserProvider.h"

#include "src/Shared/Networking/MockData/FtueStepProgressedMockDataSource.h"
#include "src/Shared/Networking/MockData/KeyedMockDataSource.h"
#include "src/Shared/Networking/MockData/SingleMockDataSource.h"
#include "src/Shared/Networking/MockData/SingleMockImageSource.h"
#include "src/Shared/Networking/MockData/TutorialMockData.h"
#include "src/Shared/Networking/Requests/FindUserRequest.h"
#include "src/Shared/Networking/Requests/GetImageRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Networking/Requests/RequestMatchRequest.h"

namespace Quorvel::Common::Networking::MockData {

TutorialUserProvider::TutorialUserProvider() {
    using namespace Requests;
    auto texts = TutorialMockData::Load("TutorialUser");
    // Without texts nothing is registered, not even the bot picture, which does not come from that
    // asset.
    if (texts.empty()) return;
    // The lambda refers to the local map, but each source gets its own copy of the text, so
    // nothing points at the map once the constructor returns.
    auto single = [&](const char* name) { return std::make_shared<SingleMockDataSource>(texts[name]); };

    // Only the bot's picture URL is in the table; an image request with another first key is
    // answered as not found.
    Register<GetImageRequest>(std::make_shared<KeyedMockDataSource>(std::vector<KeyedMockDataSource::Pair>{
        {ToMockKey(TutorialMockData::BOT_PICTURE_URL),
         std::make_shared<SingleMockImageSource>(TutorialMockData::BOT_PICTURE_RESOURCE)}}));
    // The first match is asked for before the second's search step, the second at or after it.
    Register<RequestMatchRequest>(std::make_shared<FtueStepProgressedMockDataSource>(
        std::vector<std::string>{"Match-2-search"},
        std::vector<FtueProgressedMockDataSource::Pair>{{"pre-Match-2-search", single("R")},
                                                        {"Match-2-search", single("R2")},
                                                        {"post-Match-2-search", single("R2")}}));
    // All three positions around the step give the same reply, yet each needs its own pair because
    // the source produces three different keys.
    Register<FindUserRequest>(std::make_shared<FtueStepProgressedMockDataSource>(
        std::vector<std::string>{"Match-1"},
        std::vector<FtueProgressedMockDataSource::Pair>{
            {"pre-Match-1", single("F")}, {"Match-1", single("F")}, {"post-Match-1", single("F")}}));
    // The ids must stand in guide order, since the source stops at the first listed step at or
    // after the current one. If "Match-1" were step 4 and "Summary" step 7, step 5 would give
    // "pre-Summary" and so "U4". Steps between two listed ones go by the later id, and "post-"
    // arises only for the last, which is why "post-Match-2" is the sole such pair.
    Register<GetUserRequest>(std::make_shared<FtueStepProgressedMockDataSource>(
        std::vector<std::string>{"Match-1-search", "Match-1", "Summary", "Match-2-search", "Match-2"},
        std::vector<FtueProgressedMockDataSource::Pair>{{"pre-Match-1-search", single("U1")},
                                                        {"Match-1-search", single("U2")},
                                                        {"pre-Match-1", single("U3")},
                                                        {"Match-1", single("U3")},
                                                        {"pre-Summary", single("U4")},
                                                        {"Summary", single("U7")},
                                                        {"pre-Match-2-search", single("U7")},
                                                        {"Match-2-search", single("U5")},
                                                        {"pre-Match-2", single("U6")},
                                                        {"Match-2", single("U6")},
                                                        {"post-Match-2", single("U8")}}));
}

}  // namespace Quorvel::Common::Networking::MockData
