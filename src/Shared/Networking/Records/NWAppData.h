#pragma once
// The server-driven configuration of the app: links, ad ids and thresholds,
// spin awards, the first week's daily prizes, prize and item definitions,
// review-prompt thresholds and first-time-guide settings. The one server
// record the app stores: ToJson writes every key that FromJson reads, in a
// form that reads back to the same values (the app-data backup file).

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Dictionary.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/NWItemDefinition.h"
#include "src/Shared/Networking/Records/NWPrizeConfig.h"
#include "src/Shared/Networking/Records/Week1Prize.h"

namespace Quorvel::Common::Networking {

struct NWAppData : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> AndroidAppStoreLink;
    std::optional<std::string> IosAppStoreLink;
    std::optional<std::string> AndroidAppLovinInterstitialId;
    std::optional<std::string> IosAppLovinInterstitialId;
    std::int32_t GamesBeforeAd = 0;
    std::int32_t PlayerRankBeforeAd = 0;
    std::optional<std::string> FaqLink;
    std::optional<std::string> TosLink;
    std::optional<std::string> GameRulesURL;
    std::optional<std::string> FeedbackEmail;
    std::optional<std::string> FbCommunityLink;
    std::optional<std::string> SurgeInfoLink;
    std::optional<std::string> MatchupInfoLink;
    std::optional<std::string> WheelSpinLink;
    std::int32_t ChallengeWarning = 0;
    std::int32_t AsyncRoundWarning = 0;
    Quorvel::List<std::int64_t> BasicSpinAwards;
    Quorvel::List<std::int64_t> MegaSpinAwards;
    std::int32_t MegaSpinMinimumRank = 0;
    Quorvel::List<Week1Prize> Week1Prizes;
    Quorvel::Dictionary<std::string, NWPrizeConfig> PrizeDefinitions;
    Quorvel::Dictionary<std::string, NWItemDefinition> ItemDefinitions;
    std::int32_t AppReviewWinStreak = 0;
    std::int64_t AppReviewMinimumWinnings = 0;
    std::optional<std::string> DiscordLink;
    std::optional<std::string> TokensInfoLink;
    std::optional<std::string> TokensDescription;
    std::optional<std::string> SecondaryInfoLink;
    std::optional<std::string> UserPoolOAuthUrl;
    std::optional<std::string> InviteLink;
    std::optional<std::string> RevolvingActionLink1;
    std::optional<std::string> RevolvingActionLink2;
    std::optional<std::string> RevolvingActionLink3;
    std::optional<std::string> RevolvingActionLink4;
    std::optional<std::string> RevolvingActionLink5;
    std::int32_t MaxMatchmakingLevel = 0;
    std::int32_t FtueGraduationRank = 0;
    std::optional<std::string> ActiveSeasonName;
    std::optional<std::string> PowerPlayInfoLink;
    std::optional<std::string> LoyaltyPointsLeaderboardLink;
    std::optional<std::string> ReferralLink;
    std::optional<std::string> PrivateTourneyLink;
    bool IsDefault = false;
};

}  // namespace Quorvel::Common::Networking
