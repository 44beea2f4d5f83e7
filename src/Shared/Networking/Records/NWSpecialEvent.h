#pragma once
// One special event: a surge, or a tournament of one of the kinds Adhoc to
// AdhocQF. Every event reads the common keys; a surge adds its total score;
// only tournaments read the rest (theme, quiz, prizes, invite and rejoin
// details). An unrecognised type reads the common keys only.
//
// A value record: copies share the prize and quiz lists.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/CurrencyType.h"
#include "src/Shared/Networking/Records/NWLearnAndEarnQandA.h"
#include "src/Shared/Networking/Records/NWPrize.h"
#include "src/Shared/Networking/Records/NWPublicUserBrief.h"
#include "src/Shared/Networking/Records/SpecialEventType.h"
#include "src/Shared/Networking/Records/UserSpecialEventStatus.h"

namespace Quorvel::Common::Networking {

struct NWSpecialEvent : INetworkObject {
    // The background of a themed event: two colours, an angle and a weight.
    struct ThemeColors : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; anything else gives clear (0, 0, 0, 0).
        static Engine::Color ParseColor(const std::optional<std::string>& text);

        Engine::Color BgColor1 = Engine::Color::Clear();
        Engine::Color BgColor2 = Engine::Color::Clear();
        std::int32_t BgAngle = 0;
        std::int32_t BgWeight = 0;
    };

    struct NWTheme : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        std::optional<std::string> Name;
        std::optional<std::string> EventName;
        std::optional<std::string> LogoUrl;
        std::optional<std::string> InfoUrl;
        ThemeColors Colors;
    };

    // The sponsor's quiz a player answers to enter.
    struct NWLearnAndEarn : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        std::optional<std::string> SponsorDescription;
        Quorvel::List<NWLearnAndEarnQandA> QuestionsAndAnswers;
    };

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    // Tournaments are the kinds Adhoc (2) to AdhocQF (10).
    static bool IsTournament(SpecialEventType type);

    std::optional<std::string> Id;
    NWTheme Theme;
    std::optional<std::string> Name;
    SpecialEventType Type = SpecialEventType::Unknown;
    std::optional<std::string> JoinType;
    UserSpecialEventStatus UserStatus = UserSpecialEventStatus::Unknown;
    std::int32_t UserScore = 0;
    NWPrize UserPrize;
    Engine::DateTime Start = NWNulls::DATETIME;
    Engine::DateTime Close = NWNulls::DATETIME;
    Engine::DateTime End = NWNulls::DATETIME;
    std::int32_t PlayerCount = 0;
    std::int64_t JoinCost = 0;
    CurrencyType JoinCurrency{};
    std::int64_t TotalScore = 0;
    std::int32_t ActiveCount = 0;
    Quorvel::List<NWPrize> Prizes;
    NWPrize PrizePool;
    std::int32_t RunnerUpPrizeCount = 0;
    std::optional<std::string> UserEliminatedBy;
    Engine::DateTime RetainUntil = NWNulls::DATETIME;
    std::int64_t UserNextRejoinCost = 0;
    CurrencyType UserRejoinCurrency{};
    std::int32_t UserRejoinCount = 0;
    bool HasSpecialPrize = false;
    std::optional<std::string> InfoUrl;
    bool HasLearnAndEarn = false;
    NWLearnAndEarn LearnAndEarn;
    std::optional<std::string> Host;
    std::optional<std::string> TournamentTagline;
    bool IsFeatured = false;
    bool IsPreEntryActive = false;
    bool HasInviteCode = false;
    std::optional<std::string> InviteCodeDescription;
    bool IsCreator = false;
    bool IsSelfServe = false;
    std::optional<std::string> InviteCode;
    NWPublicUserBrief CreatingUser;
    bool IgnoreRankLimitations = false;
    std::optional<std::string> JoinLink;
    std::optional<std::string> ClaimCode;
};

}  // namespace Quorvel::Common::Networking
