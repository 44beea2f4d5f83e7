/*
 * Turns the server's user reply into an NWUser and answers questions about it, such as how far the
 * player is through a rank or whether an event's game is unlocked. Tables pair members with wire
 * keys, and FieldTable uses the same table to read and to reset a record. What a table can't
 * express, such as nested keys, maps and values worked out from others, is set by hand in FromJson
 * and, where needed, in ResetState. Sessions must be read before Play, which is picked from it.
 * Data flows one way: each ToJson here throws.
 */
#include "src/Shared/Networking/Records/NWUser.h"

#include <stdexcept>

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/GameTypes.h"
#include "src/Shared/Networking/ReplyOrder.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The member under key, which must be an array when present.
const boost::json::array* ArrayMember(const boost::json::object& o, std::string_view key) {
    // A missing member comes back as null, not as an empty array, so a caller can tell the two
    // apart and choose whether to keep the list it holds.
    const boost::json::value* m = X::Member(o, key);
    if (!m) return nullptr;
    if (!m->is_array()) {
        // The return type is spelled out because the body only throws: a deduced one would be
        // void, which this function can't return.
        return InKey(key, [&]() -> const boost::json::array* {
            throw JsonReadException("expected an array, got " + JsonConvert::KindOf(*m));
        });
    }
    return &m->get_array();
}

// Each element a new shared T read with FromJson.
template <typename T>
Quorvel::List<std::shared_ptr<T>> ReadShared(const boost::json::array& a, std::string_view key) {
    // The list is complete before it is returned, so an element that fails to read throws before
    // the caller's field is assigned. Each element gets its own object, which keeps positions
    // equal to those in the reply.
    return InKey(key, [&] {
        std::vector<std::shared_ptr<T>> items;
        items.reserve(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            auto item = std::make_shared<T>();
            AtIndex(i, [&] { item->FromJson(&a[i]); });
            items.push_back(std::move(item));
        }
        return Quorvel::List<std::shared_ptr<T>>(std::move(items));
    });
}

// The object "details" as a map of texts (a new empty map when it has no values).
Quorvel::Dictionary<std::string, std::optional<std::string>> ReadDetails(const boost::json::object& o) {
    // Callers assign the result over their own map, so details from an earlier read don't linger.
    auto map = Quorvel::Dictionary<std::string, std::optional<std::string>>::Empty();
    const boost::json::value* d = X::Member(o, "details");
    if (!X::HasValues(d)) return map;
    InKey("details", [&] {
        // A filled array also passes the has-values check, so the kind must be tested before
        // get_object.
        if (!d->is_object()) throw JsonReadException("expected an object, got an array");
        for (const auto& kv : d->get_object()) {
            map.Set(std::string(kv.key()), InKey(kv.key(), [&] { return JsonConvert::ToText(kv.value()); }));
        }
    });
    return map;
}

// Being noreturn lets each ToJson end with this call and have no return statement.
[[noreturn]] void WriteOnlyFromServer(const char* what) {
    throw NotImplementedException(what);
}

using U = NWUser;

// A member listed here is both read and reset. Play, AvailableGames, Inventory, SuggestedActions
// and ClientNotifications are not listed, as FromJson fills them by its own steps. Keys must match
// the wire exactly, and the server mixes styles: "maxLevelUnlocked" but "max_level_to_play".
constexpr auto kUserFields = std::tuple{
    Wire(&U::Phone, "phone"),
    Wire(&U::Username, "username"),
    Wire(&U::Account, "account"),
    Wire(&U::SecondaryAccount, "secondaryAccount"),
    Wire(&U::Xp, "xp"),
    Wire(&U::Rank, "rank"),
    Wire(&U::CurrentRankXp, "currentRankXp"),
    Wire(&U::NextRankXp, "nextRankXp"),
    Wire(&U::MaxLevelUnlocked, "maxLevelUnlocked"),
    Wire(&U::MaxLevelToPlay, "max_level_to_play"),
    Wire(&U::MaxLevelAchieved, "max_level_achieved"),
    Wire(&U::SpinsRemaining, "spinsRemaining"),
    Wire(&U::MsToPlay, "ms_to_play"),
    Wire(&U::MsToPenny, "ms_to_penny"),
    Wire(&U::OnboardingGame, "onboard_game"),
    Wire(&U::AdjustId, "adjustId"),
    Wire(&U::FirebasePNToken, "firebasePNToken"),
    Wire(&U::Sessions, "sessions", Reset(OnReset::EmptyList)),
    Wire(&U::Profile, "profile"),
    Wire(&U::CashOut, "cashOut"),
    Wire(&U::InviteData, "inviteData"),
    Wire(&U::Powerups, "powerUps", Reset(OnReset::EmptyList)),
    Wire(&U::LoyaltyPoints, "loyaltyPoints"),
};

using PS = NWUser::PlaySession;
// In the order the server writes the keys, so that each is found at once.
constexpr auto kPlaySessionFields = std::tuple{
    Wire(&PS::Id, "id"),
    Wire(&PS::Type, "type"),
    Wire(&PS::IsLive, "isLive"),
    Wire(&PS::ActionRequired, "requiresAction"),
    Wire(&PS::DeviceId, "deviceId"),
    Wire(&PS::Status, "status"),
    Wire(&PS::RequestedLevel, "requestedLevel"),
    Wire(&PS::MatchedLevel, "matchedLevel"),
    Wire(&PS::MatchedLevelValue, "matchedLevelValue"),
    Wire(&PS::GameType, "gameType"),
    Wire(&PS::Game, "game"),
    Wire(&PS::GameUpdatedTimestamp, "gameUpdatedTs"),
    Wire(&PS::MyScore, "score"),
    Wire(&PS::OpponentScore, "opponentScore"),
    Wire(&PS::OpponentUsername, "opponentUsername"),
    Wire(&PS::OpponentPictureURL, "opponentPictureURL"),
    Wire(&PS::OpponentRank, "opponentRank"),
    Wire(&PS::OpponentExpiryTime, "opponentExpiryTime"),
    Wire(&PS::Escrow, "escrow"),
    Wire(&PS::StatusTimestamp, "statusTs"),
    Wire(&PS::ExpiryTime, "expiryTime"),
    Wire(&PS::RoundNumber, "roundNumber"),
};

using GSE = NWUser::NWUserGameSpecialEvent;
// Round is not listed because it sits one level deeper, under "data"; FromJson and ResetState
// handle it.
constexpr auto kGameSpecialEventFields = std::tuple{
    Wire(&GSE::Id, "id"),
    Wire(&GSE::Type, "type", IgnoreCase),
    Wire(&GSE::Start, "startTs"),
    Wire(&GSE::Name, "name"),
};

using GD = NWUser::GameData;
constexpr auto kGameDataFields = std::tuple{
    Wire(&GD::IsUnlocked, "isUnlocked"), Wire(&GD::Progress, "progress"),
    Wire(&GD::NeedRank, "needRank"),     Wire(&GD::Wins, "wins"),
    Wire(&GD::WinRatio, "winRatio"),     Wire(&GD::LongestWinStreak, "longestWinStreak"),
};

using UP = NWUser::UserProfile;
// ExpandedMatchmaking is missing here because the wire carries its opposite, which a plain pairing
// can't turn round.
constexpr auto kProfileFields = std::tuple{
    Wire(&UP::PictureURL, "pictureURL"),
    Wire(&UP::UseDefaultMatchmakingLevel, "useDefaultMatchmakingLevel"),
    Wire(&UP::DefaultMatchmakingLevel, "defaultMatchmakingLevel"),
    Wire(&UP::LowestMatchmakingLevel, "lowestMatchmakingLevel"),
    Wire(&UP::ExcludeBots, "excludeBots"),
    Wire(&UP::SubscribePN, "subscribePN"),
    Wire(&UP::OnboardingPrefs, "onboardingPrefs"),
    Wire(&UP::Week1Prizes, "week1Prizes"),
};

constexpr auto kOnboardingPrefsFields = std::tuple{
    Wire(&NWUser::UserOnboardingPrefs::IntroPlayed, "newAcctIntro"),
};

using W1 = NWUser::Week1Prizes;
// Status resets to an empty list, whose count of 0 makes HasWeek1Prizes false until prizes are
// read again.
constexpr auto kWeek1PrizesFields = std::tuple{
    Wire(&W1::Status, "status", Reset(OnReset::EmptyList)),
    Wire(&W1::Day, "day"),
    Wire(&W1::NextTs, "nextTs"),
};

using CO = NWUser::UserCashOut;
constexpr auto kCashOutFields = std::tuple{
    Wire(&CO::EventCount, "eventCount"),
    Wire(&CO::Total, "total"),
    Wire(&CO::TotalDonations, "totalDonations"),
    Wire(&CO::TotalCash, "totalCash"),
};

using ID = NWUser::UserInviteData;
// Status is left out, since its text is matched by hand in FromJson.
constexpr auto kInviteDataFields = std::tuple{
    Wire(&ID::QueuedTs, "queuedTs"),     Wire(&ID::AdmittedTs, "admittedTs"),
    Wire(&ID::PlayingTs, "playingTs"),   Wire(&ID::InviteCount, "inviteCount"),
    Wire(&ID::Invited, "invited"),       Wire(&ID::Referrer, "referrer"),
    Wire(&ID::InviteCode, "inviteCode"),
};

constexpr auto kLoyaltyPointsFields = std::tuple{
    Wire(&NWUser::UserLoyaltyPoints::TotalCount, "totalCount"),
    Wire(&NWUser::UserLoyaltyPoints::RecentCount, "recentCount"),
};

using SA = NWUser::NWSuggestedAction;
constexpr auto kSuggestedActionFields = std::tuple{
    Wire(&SA::Key, "key"),
    Wire(&SA::Header, "header"),
    Wire(&SA::SubtextFormat, "subtextFormat"),
};

using CN = NWUser::NWClientNotifications;
// The type's text is matched whatever its case. Count has an explicit reset to 0, so a reset
// notification counts nothing.
constexpr auto kClientNotificationFields = std::tuple{
    Wire(&CN::NotificationType, "type", IgnoreCase),
    Wire(&CN::Count, "count", Reset(OnReset::Zero)),
};

// Reads a nested record's table after the has-values check every nested record makes.
template <typename R, typename Fields>
void ReadTable(R& record, const boost::json::value* jsonData, const Fields& fields) {
    // A value with nothing in it leaves the record as it was; it does not reset it.
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(record, X::AsObject(jsonData), fields);
}

}  // namespace

// ---- NWUser

void NWUser::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    AskedAt = ReplyOrder::Current();
    const auto& o = X::AsObject(jsonData);
    // This fills Sessions, which the choice of Play below depends on.
    FieldTable::Read(*this, o, kUserFields);

    Play = PlaySession{};
    bool found = false;
    for (const auto& s : Sessions) {
        // The first match in list order wins, and a tutorial counts even when it is not live. With
        // a finished session, a tutorial and then a live one, Play is the tutorial. It is a copy,
        // so assigning to Play later does not alter the entry in Sessions.
        if (s.IsLive || s.Type == UserPlaySessionType::tutorial) {
            Play = s;
            found = true;
            break;
        }
    }
    // With no match, Play holds its reset values, not those of the session from the previous
    // reply.
    if (!found) Play.ResetState();

    // Starting from a new map drops games this reply leaves out. If the key is missing, the map
    // stays empty and EventIsUnlocked refuses the event types tied to a game.
    AvailableGames = Quorvel::Dictionary<std::string, GameData>::Empty();
    if (const boost::json::value* games = X::Member(o, "available_games")) {
        InKey("available_games", [&] {
            if (!games->is_object())
                throw JsonReadException("expected an object, got " + JsonConvert::KindOf(*games));
            AvailableGames.Reserve(games->get_object().size());
            for (const auto& kv : games->get_object()) {
                GameData g{};
                InKey(kv.key(), [&] { g.FromJson(&kv.value()); });
                AvailableGames.Set(std::string(kv.key()), g);
                // The first locked game in reply order is kept: with a unlocked, b locked and c
                // locked, this gives b. A name already held is not replaced; ResetState clears it.
                if (!g.IsUnlocked && (!NextUnlockGame || NextUnlockGame->empty())) {
                    NextUnlockGame = std::string(kv.key());
                }
            }
        });
    }

    // A reply without an inventory empties the list, whereas the two lists below keep what they
    // hold when their key is missing.
    const boost::json::array* inventory = ArrayMember(o, "inventory");
    Inventory = inventory ? ReadShared<NWItem>(*inventory, "inventory")
                          : Quorvel::List<std::shared_ptr<NWItem>>::Empty();
    // Called for its check alone: a value that is not an array throws here, before TypedList reads
    // the member.
    if (ArrayMember(o, "suggestedActions"))
        SuggestedActions = X::TypedList<NWSuggestedAction>(o, "suggestedActions");
    if (const boost::json::array* n = ArrayMember(o, "notifications")) {
        ClientNotifications = ReadShared<NWClientNotifications>(*n, "notifications");
    }
}

JsonObjectRef NWUser::ToJson() const {
    WriteOnlyFromServer("NWUser.ToJson");
}

void NWUser::ResetState() {
    // The table covers only its own members; the lines below put back others that FromJson or
    // callers set.
    FieldTable::ResetAll(*this, kUserFields);
    AskedAt = 0;
    Play.ResetState();
    // Null, unlike an empty list, marks that no suggestions have been received since the reset.
    SuggestedActions = nullptr;
    ClientNotifications = nullptr;
    DeleteAccount = false;
    NextUnlockGame.reset();
}

float NWUser::XpNormalized() const {
    // Both differences are taken in 64 bits, so they can't overflow before the division. With the
    // rank running from 100 to 300, 150 xp gives 50 / 200 = 0.25. The result is not clamped: xp
    // below the rank's start is negative, and xp past its end is above 1.
    const std::int64_t range = static_cast<std::int64_t>(NextRankXp) - CurrentRankXp;
    // Equal bounds, as when neither has been filled in, would otherwise divide by zero.
    if (range == 0) return 0.0f;
    return static_cast<float>(static_cast<std::int64_t>(Xp) - CurrentRankXp) / static_cast<float>(range);
}

bool NWUser::HasWeek1Prizes() const {
    const auto& w = Profile.Week1Prizes;
    // All three must hold: seven statuses, a day of -1 or a null time each make the prizes count
    // as not there.
    return w.Status.Count() == 8 && w.Day != -1 && !NWNulls::IsNull(w.NextTs);
}

// True as soon as one status is Available, whatever its position; Day is not compared with that
// position.
bool NWUser::IsWeek1PrizeAvailable() const {
    if (!HasWeek1Prizes()) return false;
    for (auto s : Profile.Week1Prizes.Status) {
        if (s == Week1Prizes::Week1PrizeStatus::Available) return true;
    }
    return false;
}

bool NWUser::EventIsUnlocked(SpecialEventType type) const {
    using Quorvel::Games::Common::GameTypes;
    GameTypes game;
    // Only these four types depend on a game. Any other, such as AdhocQF or a surge, is unlocked
    // without a look at the map.
    switch (type) {
        case SpecialEventType::AdhocDR:
            game = GameTypes::AsteroidGame;
            break;
        case SpecialEventType::AdhocOB:
            game = GameTypes::OmbritGame;
            break;
        case SpecialEventType::AdhocFK:
            game = GameTypes::MagnetGame;
            break;
        case SpecialEventType::AdhocSG:
            game = GameTypes::ShootingGalleryGame;
            break;
        default:
            return true;
    }
    // A game the map does not list (or no map at all) is not unlocked.
    if (AvailableGames.IsNull()) return false;
    // The enum's text is the lookup key, so it must equal the key used in "available_games". For
    // AdhocFK that is the text of MagnetGame.
    const GameData* entry = AvailableGames.Find(EnumToString(game));
    return entry && entry->IsUnlocked;
}

// ---- PlaySession

void NWUser::PlaySession::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    FieldTable::Read(*this, o, kPlaySessionFields);
    // The event is read into a new record and then assigned, so no field of an earlier event
    // survives. Without the key, SpecialEventData stays as it was.
    if (X::Member(o, "specialEventData")) {
        NWUserGameSpecialEvent e{};
        X::ReadRecord(o, "specialEventData", e);
        SpecialEventData = e;
    }
}
JsonObjectRef NWUser::PlaySession::ToJson() const {
    WriteOnlyFromServer("NWUser.PlaySession.ToJson");
}
void NWUser::PlaySession::ResetState() {
    FieldTable::ResetAll(*this, kPlaySessionFields);
    SpecialEventData.ResetState();
}

// ---- NWUserGameSpecialEvent

void NWUser::NWUserGameSpecialEvent::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    FieldTable::Read(*this, o, kGameSpecialEventFields);
    // {"data": {"round": 3}} gives Round 3; without "data", Round is not touched.
    if (const boost::json::value* data = X::Member(o, "data")) {
        Round = InKey("data", [&] { return X::ParseInt(data, "round"); });
    }
}
JsonObjectRef NWUser::NWUserGameSpecialEvent::ToJson() const {
    WriteOnlyFromServer("NWUser.NWUserGameSpecialEvent.ToJson");
}
void NWUser::NWUserGameSpecialEvent::ResetState() {
    FieldTable::ResetAll(*this, kGameSpecialEventFields);
    // Outside the table, so it needs its own reset to the null marker.
    Round = NWNulls::INT;
}

// ---- The nested records read by their tables alone

void NWUser::GameData::FromJson(const boost::json::value* jsonData) {
    ReadTable(*this, jsonData, kGameDataFields);
}
JsonObjectRef NWUser::GameData::ToJson() const {
    WriteOnlyFromServer("NWUser.GameData.ToJson");
}
void NWUser::GameData::ResetState() {
    FieldTable::ResetAll(*this, kGameDataFields);
}

void NWUser::UserProfile::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    // The flag is stored negated: strict true on the wire gives expanded false.
    ExpandedMatchmaking = !X::ParseBool(o, "strictMatchmakingMode");
    FieldTable::Read(*this, o, kProfileFields);
}
JsonObjectRef NWUser::UserProfile::ToJson() const {
    WriteOnlyFromServer("NWUser.UserProfile.ToJson");
}
void NWUser::UserProfile::ResetState() {
    FieldTable::ResetAll(*this, kProfileFields);
    ExpandedMatchmaking = false;
}

void NWUser::UserOnboardingPrefs::FromJson(const boost::json::value* jsonData) {
    ReadTable(*this, jsonData, kOnboardingPrefsFields);
}
JsonObjectRef NWUser::UserOnboardingPrefs::ToJson() const {
    WriteOnlyFromServer("NWUser.UserOnboardingPrefs.ToJson");
}
void NWUser::UserOnboardingPrefs::ResetState() {
    FieldTable::ResetAll(*this, kOnboardingPrefsFields);
}

void NWUser::Week1Prizes::FromJson(const boost::json::value* jsonData) {
    ReadTable(*this, jsonData, kWeek1PrizesFields);
}
JsonObjectRef NWUser::Week1Prizes::ToJson() const {
    WriteOnlyFromServer("NWUser.Week1Prizes.ToJson");
}
void NWUser::Week1Prizes::ResetState() {
    FieldTable::ResetAll(*this, kWeek1PrizesFields);
}

void NWUser::UserCashOut::FromJson(const boost::json::value* jsonData) {
    ReadTable(*this, jsonData, kCashOutFields);
}
JsonObjectRef NWUser::UserCashOut::ToJson() const {
    WriteOnlyFromServer("NWUser.UserCashOut.ToJson");
}
void NWUser::UserCashOut::ResetState() {
    FieldTable::ResetAll(*this, kCashOutFields);
}

// ---- UserInviteData

void NWUser::UserInviteData::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    const auto status = X::ParseString(o, "status");
    // None is set first, so a missing or unknown status can't leave the one from an earlier read.
    // The match is exact, case included: "queued" gives Queued, but "Queued" gives None.
    Status = QueueStatus::None;
    if (status == "waitlisted") {
        Status = QueueStatus::WaitListed;
    } else if (status == "queued") {
        Status = QueueStatus::Queued;
    } else if (status == "temp-queued") {
        Status = QueueStatus::TempQueued;
    } else if (status == "admitted") {
        Status = QueueStatus::Admitted;
    } else if (status == "playing") {
        Status = QueueStatus::Playing;
    }
    FieldTable::Read(*this, o, kInviteDataFields);
}
JsonObjectRef NWUser::UserInviteData::ToJson() const {
    WriteOnlyFromServer("NWUser.UserInviteData.ToJson");
}
void NWUser::UserInviteData::ResetState() {
    // ResetAll can't reach Status, which is not in the table.
    Status = QueueStatus::None;
    FieldTable::ResetAll(*this, kInviteDataFields);
}

void NWUser::UserLoyaltyPoints::FromJson(const boost::json::value* jsonData) {
    ReadTable(*this, jsonData, kLoyaltyPointsFields);
}
JsonObjectRef NWUser::UserLoyaltyPoints::ToJson() const {
    WriteOnlyFromServer("NWUser.UserLoyaltyPoints.ToJson");
}
void NWUser::UserLoyaltyPoints::ResetState() {
    FieldTable::ResetAll(*this, kLoyaltyPointsFields);
}

// ---- NWSuggestedAction and NWClientNotifications: a table and their details map

void NWUser::NWSuggestedAction::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    FieldTable::Read(*this, o, kSuggestedActionFields);
    // Details is replaced even when the reply has none; it is then an empty map, not null.
    Details = ReadDetails(o);
}
JsonObjectRef NWUser::NWSuggestedAction::ToJson() const {
    WriteOnlyFromServer("NWUser.NWSuggestedAction.ToJson");
}

void NWUser::NWClientNotifications::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    FieldTable::Read(*this, o, kClientNotificationFields);
    Data = ReadDetails(o);
}
JsonObjectRef NWUser::NWClientNotifications::ToJson() const {
    WriteOnlyFromServer("NWUser.NWClientNotifications.ToJson");
}
void NWUser::NWClientNotifications::ResetState() {
    FieldTable::ResetAll(*this, kClientNotificationFields);
    // A new map is assigned, not the old one cleared, so a holder of the old map keeps its
    // entries.
    Data = Quorvel::Dictionary<std::string, std::optional<std::string>>::Empty();
}

}  // namespace Quorvel::Common::Networking
