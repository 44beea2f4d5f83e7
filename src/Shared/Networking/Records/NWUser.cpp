#include "src/Shared/Networking/Records/NWUser.h"

#include <stdexcept>

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/GameTypes.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The member under key, which must be an array when present.
const boost::json::array* ArrayMember(const boost::json::object& o, std::string_view key) {
    const boost::json::value* m = X::Member(o, key);
    if (!m) return nullptr;
    if (!m->is_array()) {
        JsonReadException e("expected an array, got " + JsonConvert::KindOf(*m));
        e.PrependKey(key);
        throw e;
    }
    return &m->get_array();
}

// Each element a new T (value record or shared object) read with FromJson.
template <typename T, typename Make>
Quorvel::List<T> ReadEach(const boost::json::array& a, std::string_view key, Make make) {
    std::vector<T> items;
    items.reserve(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        try {
            items.push_back(make(a[i]));
        } catch (JsonReadException& e) {
            e.PrependIndex(i);
            e.PrependKey(key);
            throw;
        }
    }
    return Quorvel::List<T>(std::move(items));
}

template <typename T>
Quorvel::List<T> ReadValues(const boost::json::object& o, std::string_view key) {
    const boost::json::array* a = ArrayMember(o, key);
    if (!a) return Quorvel::List<T>::Empty();
    return ReadEach<T>(*a, key, [](const boost::json::value& v) {
        T item{};
        item.FromJson(&v);
        return item;
    });
}

template <typename T>
Quorvel::List<std::shared_ptr<T>> ReadShared(const boost::json::array& a, std::string_view key) {
    return ReadEach<std::shared_ptr<T>>(a, key, [](const boost::json::value& v) {
        auto item = std::make_shared<T>();
        item->FromJson(&v);
        return item;
    });
}

// The object "details" as a map of texts (a new empty map when it has no values).
Quorvel::Dictionary<std::string, std::optional<std::string>> ReadDetails(const boost::json::object& o) {
    auto map = Quorvel::Dictionary<std::string, std::optional<std::string>>::Empty();
    const boost::json::value* d = X::Member(o, "details");
    if (!X::HasValues(d)) return map;
    if (!d->is_object()) {
        JsonReadException e("expected an object, got an array");
        e.PrependKey("details");
        throw e;
    }
    for (const auto& kv : d->get_object()) {
        try {
            map.Set(std::string(kv.key()), JsonConvert::ToText(kv.value()));
        } catch (JsonReadException& e) {
            e.PrependKey(kv.key());
            e.PrependKey("details");
            throw;
        }
    }
    return map;
}

[[noreturn]] void WriteOnlyFromServer(const char* what) {
    throw NotImplementedException(what);
}

}  // namespace

// ---- NWUser

void NWUser::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Phone = X::ParseString(o, "phone");
    Username = X::ParseString(o, "username");
    Account = X::ParseLong(o, "account");
    SecondaryAccount = X::ParseLong(o, "secondaryAccount");
    Xp = X::ParseInt(o, "xp");
    Rank = X::ParseInt(o, "rank");
    CurrentRankXp = X::ParseInt(o, "currentRankXp");
    NextRankXp = X::ParseInt(o, "nextRankXp");
    MaxLevelUnlocked = X::ParseInt(o, "maxLevelUnlocked");
    MaxLevelToPlay = X::ParseInt(o, "max_level_to_play");
    MaxLevelAchieved = X::ParseInt(o, "max_level_achieved");
    SpinsRemaining = X::ParseInt(o, "spinsRemaining");
    MsToPlay = X::ParseInt(o, "ms_to_play");
    MsToPenny = X::ParseInt(o, "ms_to_penny");
    OnboardingGame = X::ParseString(o, "onboard_game");
    AdjustId = X::ParseString(o, "adjustId");
    FirebasePNToken = X::ParseString(o, "firebasePNToken");

    Sessions = ReadValues<PlaySession>(o, "sessions");
    Play = PlaySession{};
    bool found = false;
    for (const auto& s : Sessions) {
        if (s.IsLive || s.Type == UserPlaySessionType::tutorial) {
            Play = s;
            found = true;
            break;
        }
    }
    if (!found) Play.ResetState();

    X::ReadRecord(o, "profile", Profile);

    AvailableGames = Quorvel::Dictionary<std::string, GameData>::Empty();
    if (const boost::json::value* games = X::Member(o, "available_games")) {
        if (!games->is_object()) {
            JsonReadException e("expected an object, got " + JsonConvert::KindOf(*games));
            e.PrependKey("available_games");
            throw e;
        }
        AvailableGames.Reserve(games->get_object().size());
        for (const auto& kv : games->get_object()) {
            GameData g{};
            try {
                g.FromJson(&kv.value());
            } catch (JsonReadException& e) {
                e.PrependKey(kv.key());
                e.PrependKey("available_games");
                throw;
            }
            AvailableGames.Set(std::string(kv.key()), g);
            if (!g.IsUnlocked && (!NextUnlockGame || NextUnlockGame->empty())) {
                NextUnlockGame = std::string(kv.key());
            }
        }
    }

    X::ReadRecord(o, "cashOut", CashOut);
    X::ReadRecord(o, "inviteData", InviteData);
    Powerups = ReadValues<NWPowerup>(o, "powerUps");
    const boost::json::array* inventory = ArrayMember(o, "inventory");
    Inventory = inventory ? ReadShared<NWItem>(*inventory, "inventory")
                          : Quorvel::List<std::shared_ptr<NWItem>>::Empty();
    if (ArrayMember(o, "suggestedActions"))
        SuggestedActions = ReadValues<NWSuggestedAction>(o, "suggestedActions");
    if (const boost::json::array* n = ArrayMember(o, "notifications")) {
        ClientNotifications = ReadShared<NWClientNotifications>(*n, "notifications");
    }
    X::ReadRecord(o, "loyaltyPoints", LoyaltyPoints);
}

JsonObjectRef NWUser::ToJson() const {
    WriteOnlyFromServer("NWUser.ToJson");
}

void NWUser::ResetState() {
    Phone.reset();
    Username.reset();
    Account = -1;
    SecondaryAccount = -1;
    Xp = -1;
    Rank = -1;
    CurrentRankXp = -1;
    NextRankXp = -1;
    MaxLevelUnlocked = -1;
    MaxLevelToPlay = -1;
    MaxLevelAchieved = -1;
    SpinsRemaining = -1;
    MsToPenny = -1;
    MsToPlay = -1;
    OnboardingGame.reset();
    Profile.ResetState();
    Play.ResetState();
    Sessions = Quorvel::List<PlaySession>::Empty();
    CashOut.ResetState();
    InviteData.ResetState();
    SuggestedActions = nullptr;
    ClientNotifications = nullptr;
    Powerups = Quorvel::List<NWPowerup>::Empty();
    AdjustId.reset();
    FirebasePNToken.reset();
    DeleteAccount = false;
    NextUnlockGame.reset();
    LoyaltyPoints.ResetState();
}

float NWUser::XpNormalized() const {
    const std::int64_t range = static_cast<std::int64_t>(NextRankXp) - CurrentRankXp;
    if (range == 0) return 0.0f;
    return static_cast<float>(static_cast<std::int64_t>(Xp) - CurrentRankXp) / static_cast<float>(range);
}

bool NWUser::HasWeek1Prizes() const {
    const auto& w = Profile.Week1Prizes;
    return w.Status.Count() == 8 && w.Day != -1 && !NWNulls::IsNull(w.NextTs);
}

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
    const GameData* entry = AvailableGames.Find(EnumToString(game));
    return entry && entry->IsUnlocked;
}

// ---- PlaySession

void NWUser::PlaySession::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Id = X::ParseString(o, "id");
    Type = X::ParseEnum<UserPlaySessionType>(o, "type", EnumCase::Exact);
    IsLive = X::ParseBool(o, "isLive");
    ActionRequired = X::ParseBool(o, "requiresAction");
    DeviceId = X::ParseString(o, "deviceId");
    Status = X::ParseEnum<PLAYER_STATUS>(o, "status", EnumCase::Exact);
    RequestedLevel = X::ParseInt(o, "requestedLevel");
    MatchedLevel = X::ParseInt(o, "matchedLevel");
    MatchedLevelValue = X::ParseLong(o, "matchedLevelValue");
    GameType = X::ParseString(o, "gameType");
    Game = X::ParseString(o, "game");
    GameUpdatedTimestamp = X::ParseDateTime(o, "gameUpdatedTs");
    OpponentUsername = X::ParseString(o, "opponentUsername");
    OpponentPictureURL = X::ParseString(o, "opponentPictureURL");
    OpponentRank = X::ParseInt(o, "opponentRank");
    OpponentExpiryTime = X::ParseDateTime(o, "opponentExpiryTime");
    MyScore = X::ParseInt(o, "score");
    OpponentScore = X::ParseInt(o, "opponentScore");
    StatusTimestamp = X::ParseDateTime(o, "statusTs");
    ExpiryTime = X::ParseDateTime(o, "expiryTime");
    RoundNumber = X::ParseInt(o, "roundNumber");
    Escrow = X::ParseLong(o, "escrow");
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
    Id.reset();
    Type = UserPlaySessionType::unknown;
    IsLive = false;
    ActionRequired = false;
    DeviceId.reset();
    Status = PLAYER_STATUS::unknown;
    RequestedLevel = -1;
    MatchedLevel = -1;
    MatchedLevelValue = -1;
    GameType.reset();
    Game.reset();
    GameUpdatedTimestamp = NWNulls::DATETIME;
    MyScore = -1;
    OpponentScore = -1;
    OpponentUsername.reset();
    OpponentPictureURL.reset();
    OpponentRank = -1;
    OpponentExpiryTime = NWNulls::DATETIME;
    Escrow = -1;
    StatusTimestamp = NWNulls::DATETIME;
    ExpiryTime = NWNulls::DATETIME;
    RoundNumber = -1;
    SpecialEventData.ResetState();
}

// ---- NWUserGameSpecialEvent

void NWUser::NWUserGameSpecialEvent::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Id = X::ParseString(o, "id");
    Type = X::ParseEnum<SpecialEventType>(o, "type", EnumCase::IgnoreCase);
    Start = X::ParseDateTime(o, "startTs");
    Name = X::ParseString(o, "name");
    if (const boost::json::value* data = X::Member(o, "data")) {
        try {
            Round = X::ParseInt(data, "round");
        } catch (JsonReadException& e) {
            e.PrependKey("data");
            throw;
        }
    }
}
JsonObjectRef NWUser::NWUserGameSpecialEvent::ToJson() const {
    WriteOnlyFromServer("NWUser.NWUserGameSpecialEvent.ToJson");
}
void NWUser::NWUserGameSpecialEvent::ResetState() {
    Id.reset();
    Type = SpecialEventType::Unknown;
    Start = NWNulls::DATETIME;
    Name.reset();
    Round = -1;
}

// ---- GameData

void NWUser::GameData::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    IsUnlocked = X::ParseBool(o, "isUnlocked");
    Progress = X::ParseFloat(o, "progress");
    NeedRank = X::ParseInt(o, "needRank");
    Wins = X::ParseInt(o, "wins");
    WinRatio = X::ParseFloat(o, "winRatio");
    LongestWinStreak = X::ParseInt(o, "longestWinStreak");
}
JsonObjectRef NWUser::GameData::ToJson() const {
    WriteOnlyFromServer("NWUser.GameData.ToJson");
}
void NWUser::GameData::ResetState() {
    IsUnlocked = false;
    Progress = -1.0f;
    NeedRank = -1;
    Wins = -1;
    WinRatio = -1.0f;
    LongestWinStreak = -1;
}

// ---- UserProfile

void NWUser::UserProfile::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    ExpandedMatchmaking = !X::ParseBool(o, "strictMatchmakingMode");
    PictureURL = X::ParseString(o, "pictureURL");
    UseDefaultMatchmakingLevel = X::ParseBool(o, "useDefaultMatchmakingLevel");
    DefaultMatchmakingLevel = X::ParseInt(o, "defaultMatchmakingLevel");
    LowestMatchmakingLevel = X::ParseInt(o, "lowestMatchmakingLevel");
    ExcludeBots = X::ParseBool(o, "excludeBots");
    SubscribePN = X::ParseInt(o, "subscribePN");
    X::ReadRecord(o, "onboardingPrefs", OnboardingPrefs);
    X::ReadRecord(o, "week1Prizes", Week1Prizes);
}
JsonObjectRef NWUser::UserProfile::ToJson() const {
    WriteOnlyFromServer("NWUser.UserProfile.ToJson");
}
void NWUser::UserProfile::ResetState() {
    OnboardingPrefs.ResetState();
    ExpandedMatchmaking = false;
    UseDefaultMatchmakingLevel = false;
    DefaultMatchmakingLevel = -1;
    LowestMatchmakingLevel = -1;
    PictureURL.reset();
    Week1Prizes.ResetState();
    ExcludeBots = false;
    SubscribePN = -1;
}

void NWUser::UserOnboardingPrefs::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    IntroPlayed = X::ParseBool(X::AsObject(jsonData), "newAcctIntro");
}
JsonObjectRef NWUser::UserOnboardingPrefs::ToJson() const {
    WriteOnlyFromServer("NWUser.UserOnboardingPrefs.ToJson");
}
void NWUser::UserOnboardingPrefs::ResetState() {
    IntroPlayed = false;
}

// ---- Week1Prizes

void NWUser::Week1Prizes::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Status = X::ValueList<Week1PrizeStatus>(o, "status");
    if (Status.IsNull()) Status = Quorvel::List<Week1PrizeStatus>::Empty();
    Day = X::ParseInt(o, "day");
    NextTs = X::ParseDateTime(o, "nextTs");
}
JsonObjectRef NWUser::Week1Prizes::ToJson() const {
    WriteOnlyFromServer("NWUser.Week1Prizes.ToJson");
}
void NWUser::Week1Prizes::ResetState() {
    Status = Quorvel::List<Week1PrizeStatus>::Empty();
    Day = -1;
    NextTs = NWNulls::DATETIME;
}

// ---- UserCashOut

void NWUser::UserCashOut::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    EventCount = X::ParseInt(o, "eventCount");
    Total = X::ParseLong(o, "total");
    TotalDonations = X::ParseLong(o, "totalDonations");
    TotalCash = X::ParseLong(o, "totalCash");
}
JsonObjectRef NWUser::UserCashOut::ToJson() const {
    WriteOnlyFromServer("NWUser.UserCashOut.ToJson");
}
void NWUser::UserCashOut::ResetState() {
    EventCount = -1;
    Total = -1;
    TotalDonations = -1;
    TotalCash = -1;
}

// ---- UserInviteData

void NWUser::UserInviteData::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    const auto status = X::ParseString(o, "status");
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
    QueuedTs = X::ParseDateTime(o, "queuedTs");
    AdmittedTs = X::ParseDateTime(o, "admittedTs");
    PlayingTs = X::ParseDateTime(o, "playingTs");
    InviteCount = X::ParseInt(o, "inviteCount");
    Invited = X::ParseBool(o, "invited");
    Referrer = X::ParseString(o, "referrer");
    InviteCode = X::ParseString(o, "inviteCode");
}
JsonObjectRef NWUser::UserInviteData::ToJson() const {
    WriteOnlyFromServer("NWUser.UserInviteData.ToJson");
}
void NWUser::UserInviteData::ResetState() {
    Status = QueueStatus::None;
    QueuedTs = NWNulls::DATETIME;
    AdmittedTs = NWNulls::DATETIME;
    PlayingTs = NWNulls::DATETIME;
    InviteCount = -1;
    Invited = false;
    Referrer.reset();
    InviteCode.reset();
}

// ---- UserLoyaltyPoints

void NWUser::UserLoyaltyPoints::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    TotalCount = X::ParseInt(o, "totalCount");
    RecentCount = X::ParseInt(o, "recentCount");
}
JsonObjectRef NWUser::UserLoyaltyPoints::ToJson() const {
    WriteOnlyFromServer("NWUser.UserLoyaltyPoints.ToJson");
}
void NWUser::UserLoyaltyPoints::ResetState() {
    TotalCount = -1;
    RecentCount = -1;
}

// ---- NWSuggestedAction

void NWUser::NWSuggestedAction::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Key = X::ParseString(o, "key");
    Header = X::ParseString(o, "header");
    SubtextFormat = X::ParseString(o, "subtextFormat");
    Details = ReadDetails(o);
}
JsonObjectRef NWUser::NWSuggestedAction::ToJson() const {
    WriteOnlyFromServer("NWUser.NWSuggestedAction.ToJson");
}

// ---- NWClientNotifications

void NWUser::NWClientNotifications::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    NotificationType = X::ParseEnum<ClientNotificationType>(o, "type", EnumCase::IgnoreCase);
    Count = X::ParseInt(o, "count");
    Data = ReadDetails(o);
}
JsonObjectRef NWUser::NWClientNotifications::ToJson() const {
    WriteOnlyFromServer("NWUser.NWClientNotifications.ToJson");
}
void NWUser::NWClientNotifications::ResetState() {
    NotificationType = ClientNotificationType::None;
    Count = 0;
    Data = Quorvel::Dictionary<std::string, std::optional<std::string>>::Empty();
}

}  // namespace Quorvel::Common::Networking
