#pragma once
// The signed-in user: balances, rank and XP, play sessions, games, profile,
// cash-out, invitations, suggested actions, notifications, power-ups,
// inventory and loyalty points. Read by hand from the "data" of every user
// reply; never written (the user update request builds its own body).
//
// A value record: a copy shares its lists and maps with the original. The
// nested records are value records too, except NWClientNotifications and
// NWItem, which are shared objects.

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/Dictionary.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/ClientNotificationType.h"
#include "src/Shared/Networking/Records/NWItem.h"
#include "src/Shared/Networking/Records/NWPowerup.h"
#include "src/Shared/Networking/Records/PLAYER_STATUS.h"
#include "src/Shared/Networking/Records/SpecialEventType.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"

namespace Quorvel::Common::Networking {

struct NWUser : INetworkObject {
    enum class QueueStatus {
        None = 0,
        WaitListed = 1,
        Queued = 2,
        TempQueued = 3,
        Admitted = 4,
        Playing = 5
    };
    BOOST_DESCRIBE_NESTED_ENUM(QueueStatus, None, WaitListed, Queued, TempQueued, Admitted, Playing)

    // Every nested record reads after a has-values check and writes nothing.
    struct NWUserGameSpecialEvent : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        std::optional<std::string> Id;
        SpecialEventType Type = SpecialEventType::Unknown;
        Engine::DateTime Start = NWNulls::DATETIME;
        std::optional<std::string> Name;
        std::int32_t Round = 0;
    };

    struct PlaySession : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        // GameUpdatedTimestamp, or StatusTimestamp when that is the null date.
        Engine::DateTime LastMoveTimestamp() const {
            return NWNulls::IsNull(GameUpdatedTimestamp) ? StatusTimestamp : GameUpdatedTimestamp;
        }
        bool IsValid() const { return Id && !Id->empty(); }

        std::optional<std::string> Id;
        UserPlaySessionType Type = UserPlaySessionType::unknown;
        bool IsLive = false;
        bool ActionRequired = false;
        std::optional<std::string> DeviceId;
        PLAYER_STATUS Status = PLAYER_STATUS::unknown;
        std::int32_t RequestedLevel = 0;
        std::int32_t MatchedLevel = 0;
        std::int64_t MatchedLevelValue = 0;
        std::optional<std::string> GameType;
        std::optional<std::string> Game;
        Engine::DateTime GameUpdatedTimestamp = NWNulls::DATETIME;
        std::int32_t MyScore = 0;
        std::int32_t OpponentScore = 0;
        std::optional<std::string> OpponentUsername;
        std::optional<std::string> OpponentPictureURL;
        std::int32_t OpponentRank = 0;
        Engine::DateTime OpponentExpiryTime = NWNulls::DATETIME;
        std::int64_t Escrow = 0;
        Engine::DateTime StatusTimestamp = NWNulls::DATETIME;
        Engine::DateTime ExpiryTime = NWNulls::DATETIME;
        std::int32_t RoundNumber = 0;
        NWUserGameSpecialEvent SpecialEventData;
    };

    // Orders play sessions by LastMoveTimestamp, earliest first.
    struct PlaySessionTimeComparer {
        int Compare(const PlaySession& x, const PlaySession& y) const {
            auto a = x.LastMoveTimestamp(), b = y.LastMoveTimestamp();
            return a < b ? -1 : (b < a ? 1 : 0);
        }
        bool operator()(const PlaySession& x, const PlaySession& y) const { return Compare(x, y) < 0; }
    };

    struct GameData : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        bool IsUnlocked = false;
        float Progress = 0;
        std::int32_t NeedRank = 0;
        std::int32_t Wins = 0;
        float WinRatio = 0;
        std::int32_t LongestWinStreak = 0;
    };

    struct UserOnboardingPrefs : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        bool IntroPlayed = false;
    };

    struct Week1Prizes : INetworkObject {
        enum class Week1PrizeStatus { Upcoming = 0, Available = 1, Claimed = 2, Missed = 3 };
        BOOST_DESCRIBE_NESTED_ENUM(Week1PrizeStatus, Upcoming, Available, Claimed, Missed)

        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        Quorvel::List<Week1PrizeStatus> Status;
        std::int32_t Day = 0;
        Engine::DateTime NextTs = NWNulls::DATETIME;
    };

    struct UserProfile : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        NWUser::UserOnboardingPrefs OnboardingPrefs;
        bool ExpandedMatchmaking = false;
        bool UseDefaultMatchmakingLevel = false;
        std::int32_t DefaultMatchmakingLevel = 0;
        std::int32_t LowestMatchmakingLevel = 0;
        std::optional<std::string> PictureURL;
        NWUser::Week1Prizes Week1Prizes;
        bool ExcludeBots = false;
        std::int32_t SubscribePN = 0;  // PushNotificationTypes bits
    };

    struct UserCashOut : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        std::int32_t EventCount = 0;
        std::int64_t Total = 0;
        std::int64_t TotalDonations = 0;
        std::int64_t TotalCash = 0;
    };

    struct UserInviteData : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        QueueStatus Status = QueueStatus::None;
        Engine::DateTime QueuedTs = NWNulls::DATETIME;
        Engine::DateTime AdmittedTs = NWNulls::DATETIME;
        Engine::DateTime PlayingTs = NWNulls::DATETIME;
        std::int32_t InviteCount = 0;
        bool Invited = false;
        std::optional<std::string> Referrer;
        std::optional<std::string> InviteCode;
    };

    struct UserLoyaltyPoints : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        std::int32_t TotalCount = 0;
        std::int32_t RecentCount = 0;
    };

    struct NWSuggestedAction : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override {}

        std::optional<std::string> Key;
        std::optional<std::string> Header;
        std::optional<std::string> SubtextFormat;
        Quorvel::Dictionary<std::string, std::optional<std::string>> Details;
    };

    // A shared object: the local notification service makes its own entries.
    class NWClientNotifications : public INetworkObject {
    public:
        static constexpr bool REFERENCE_TYPE = true;
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        ClientNotificationType NotificationType = ClientNotificationType::None;
        std::int32_t Count = 0;
        Quorvel::Dictionary<std::string, std::optional<std::string>> Data;
    };

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    // Progress through the current rank, 0 to 1; 0 when the rank's bounds are equal.
    float XpNormalized() const;
    bool HasWeek1Prizes() const;
    bool IsWeek1PrizeAvailable() const;
    // Single-game tournament kinds need their game unlocked; every other kind is
    // unlocked. Throws std::out_of_range when the game is not in AvailableGames.
    bool EventIsUnlocked(SpecialEventType type) const;

    std::optional<std::string> Phone;
    std::optional<std::string> Username;
    std::int64_t Account = 0;
    std::int64_t SecondaryAccount = 0;
    std::int32_t Xp = 0;
    std::int32_t Rank = 0;
    std::int32_t CurrentRankXp = 0;
    std::int32_t NextRankXp = 0;
    std::int32_t MaxLevelUnlocked = 0;
    std::int32_t MaxLevelToPlay = 0;
    std::int32_t MaxLevelAchieved = 0;
    std::int32_t SpinsRemaining = 0;
    std::int32_t MsToPenny = 0;
    std::int32_t MsToPlay = 0;
    std::optional<std::string> OnboardingGame;
    Quorvel::Dictionary<std::string, GameData> AvailableGames;
    UserProfile Profile;
    PlaySession Play;
    Quorvel::List<PlaySession> Sessions;
    UserCashOut CashOut;
    UserInviteData InviteData;
    Quorvel::List<NWSuggestedAction> SuggestedActions;
    Quorvel::List<std::shared_ptr<NWClientNotifications>> ClientNotifications;
    Quorvel::List<NWPowerup> Powerups;
    Quorvel::List<std::shared_ptr<NWItem>> Inventory;
    std::optional<std::string> AdjustId;
    std::optional<std::string> FirebasePNToken;
    bool DeleteAccount = false;
    std::optional<std::string> NextUnlockGame;
    UserLoyaltyPoints LoyaltyPoints;

    // Not on the wire: the number of the request whose reply this record was
    // read from (ReplyOrder), so a late reply can tell it is older than the
    // record held; 0 for a record not read from a reply.
    std::uint64_t AskedAt = 0;
};

}  // namespace Quorvel::Common::Networking
