/*
 * Compiles the game records and request headers together in one translation unit, then constructs
 * twelve requests with small placeholder arguments. Headers whose types no local variable uses are
 * still parsed, so a missing include, a name clash or a syntax error in them breaks the build. The
 * class templates need more than parsing: their code is checked against real type arguments once
 * an object of a concrete specialization is defined. The test therefore does its main work at
 * compile time, and at run time shows just that these constructors and destructors finish without
 * throwing.
 */
#include <gtest/gtest.h>

#include "src/Games/Feldcrank/Records/MagnetPlayerState.h"
#include "src/Games/Feldcrank/Records/MagnetSpecificData.h"
#include "src/Games/Feldcrank/Records/PrizeOnlyGameState.h"
#include "src/Shared/Networking/Records/ButtonInteraction.h"
#include "src/Shared/Networking/Records/GameLoadedEvent.h"
#include "src/Shared/Networking/Records/NWGameAnswer.h"
#include "src/Shared/Networking/Records/NWGameData.h"
#include "src/Shared/Networking/Records/WinnableRoundResult.h"
#include "src/Shared/Networking/Requests/ActivateUserRequest.h"
#include "src/Shared/Networking/Requests/ApiRequest.h"
#include "src/Shared/Networking/Requests/ApiRequestCore.h"
#include "src/Shared/Networking/Requests/AssignProgressTrackerRequest.h"
#include "src/Shared/Networking/Requests/AwardTokensRequest.h"
#include "src/Shared/Networking/Requests/CallStackSnapshot.h"
#include "src/Shared/Networking/Requests/CancelRequestLevelsRequest.h"
#include "src/Shared/Networking/Requests/CashOutFinishRequest.h"
#include "src/Shared/Networking/Requests/CashOutStartRequest.h"
#include "src/Shared/Networking/Requests/ClaimUserProgressTrackerReward.h"
#include "src/Shared/Networking/Requests/ClaimWeek1PrizeRequest.h"
#include "src/Shared/Networking/Requests/DeveloperEndpointException.h"
#include "src/Shared/Networking/Requests/FinishAdRequest.h"
#include "src/Shared/Networking/Requests/FtueCompleteRequest.h"
#include "src/Shared/Networking/Requests/GameDisableBotRequest.h"
#include "src/Shared/Networking/Requests/GameEventRequest.h"
#include "src/Shared/Networking/Requests/GameInteractionRequest.h"
#include "src/Shared/Networking/Requests/GetActiveUsersRequest.h"
#include "src/Shared/Networking/Requests/GetAppDataRequest.h"
#include "src/Shared/Networking/Requests/GetAssetRequest.h"
#include "src/Shared/Networking/Requests/GetCharityDataRequest.h"
#include "src/Shared/Networking/Requests/GetGameDataRequest.h"
#include "src/Shared/Networking/Requests/GetImageRequest.h"
#include "src/Shared/Networking/Requests/GetQueueRankRequest.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/GetTextRequest.h"
#include "src/Shared/Networking/Requests/GetTowerDataRequest.h"
#include "src/Shared/Networking/Requests/GetUserProgressTrackers.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Networking/Requests/GetWatchableGameDataRequest.h"
#include "src/Shared/Networking/Requests/IApiRequest.h"
#include "src/Shared/Networking/Requests/InvalidCastException.h"
#include "src/Shared/Networking/Requests/MockKey.h"
#include "src/Shared/Networking/Requests/OAuthCodeToTokenRequest.h"
#include "src/Shared/Networking/Requests/OAuthGetKeys.h"
#include "src/Shared/Networking/Requests/OAuthRefreshTokenRequest.h"
#include "src/Shared/Networking/Requests/OAuthTokenRequestBase.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/ProfilePictureRequest.h"
#include "src/Shared/Networking/Requests/QueryValue.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"
#include "src/Shared/Networking/Requests/ReEnableWeek1PrizesRequest.h"
#include "src/Shared/Networking/Requests/RegisterRequest.h"
#include "src/Shared/Networking/Requests/RequestEnvironment.h"
#include "src/Shared/Networking/Requests/RollbackProgressTrackerTimestampsRequest.h"
#include "src/Shared/Networking/Requests/SessionFinishRequest.h"
#include "src/Shared/Networking/Requests/SessionStartRequest.h"
#include "src/Shared/Networking/Requests/SetBalanceRequest.h"
#include "src/Shared/Networking/Requests/SetDevicePushTokenRequest.h"
#include "src/Shared/Networking/Requests/SetInviterRequest.h"
#include "src/Shared/Networking/Requests/SetProgressTrackerProgressRequest.h"
#include "src/Shared/Networking/Requests/SetSecondaryBalanceRequest.h"
#include "src/Shared/Networking/Requests/SetXpRequest.h"
#include "src/Shared/Networking/Requests/StartupRequest.h"
#include "src/Shared/Networking/Requests/TestAwardPrizeRequest.h"
#include "src/Shared/Networking/Requests/TextureLoader.h"
#include "src/Shared/Networking/Requests/UpdateUserRequest.h"
#include "src/Shared/Networking/Requests/UseItemRequest.h"
#include "src/Shared/Networking/Requests/WatchAdRequest.h"

using namespace Quorvel::Common::Networking;
using namespace Quorvel::Common::Networking::Requests;
using M =
    NWGameData<Quorvel::Games::MagnetGame::MagnetSpecificData, Quorvel::Games::MagnetGame::PrizeOnlyGameState,
               ButtonInteraction<int>, Quorvel::Games::MagnetGame::MagnetPlayerState, WinnableRoundResult>;

// The locals are independent of each other and are destroyed in reverse order at the closing
// brace. None of them is turned into a web request here, so the addresses and ids are never used
// to reach a server.
TEST(CompileAll, Builds) {
    GetUserRequest u(NWUserProjection::brief);
    // Defining the object, not merely naming the type, forces the template to be instantiated with
    // the full set of game records. A record that lacks something the class needs is then reported
    // while compiling.
    GetGameDataRequest<M> g("x");
    // The event goes in as a plain value. The constructor also accepts a shared pointer to the
    // event interface, which the catalogue tests use for the null case.
    GameEventRequest<M> e("x", GameLoadedEvent{});
    // Two template arguments are needed: the game data that comes back and the answer type that is
    // posted.
    GameInteractionRequest<M, NWGameAnswer> a("x", NWGameAnswer(3, 5));
    GetWatchableGameDataRequest<M> w("x");
    SessionFinishRequest f;
    // This request and the next take a complete address, while the catalogue requests hold a path
    // that is joined to a host later.
    GetImageRequest i("http://x/y");
    GetTextRequest t("http://x/y");
    OAuthGetKeys k("eu-west-1_Abc");
    OAuthCodeToTokenRequest c("u", "a", "b", "c");
    OAuthRefreshTokenRequest r("u", "a", "b");
    // The braces become the picture's byte vector. Constants must fit in a byte: 1 and 2 do, while
    // 300 would be a narrowing error.
    ProfilePictureRequest p({1, 2});
    // Adds no check: the test would pass without it as long as nothing above throws.
    SUCCEED();
}
