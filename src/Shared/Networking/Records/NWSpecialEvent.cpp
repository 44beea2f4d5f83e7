/*
 * Reads a special event from JSON, with its theme, theme colors and learn-and-earn part. The event
 * reader first fills the fields shared by all types and then branches on the type it has just
 * read: a surge adds its total score, a tournament goes on to a long block of its own, and other
 * types stop. Fields that a branch skips keep their earlier values, so a reused event depends on
 * ResetState being called before FromJson. The records here throw on writing.
 */
#include "src/Shared/Networking/Records/NWSpecialEvent.h"

#include <charconv>

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

constexpr auto kNWThemeFields = std::tuple{
    Wire(&NWSpecialEvent::NWTheme::Name, "name"),
    Wire(&NWSpecialEvent::NWTheme::EventName, "eventName"),
    Wire(&NWSpecialEvent::NWTheme::LogoUrl, "logoUrl"),
    Wire(&NWSpecialEvent::NWTheme::InfoUrl, "infoUrl"),
    Wire(&NWSpecialEvent::NWTheme::Colors, "colors"),
};

}  // namespace

namespace {

// Succeeds only if the whole text is one hexadecimal number that fits 32 bits. The end check
// matters because from_chars stops at the first bad character: "12G" would otherwise pass as 0x12.
bool HexDigits(std::string_view text, std::uint32_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// ---- ThemeColors

Engine::Color NWSpecialEvent::ThemeColors::ParseColor(const std::optional<std::string>& text) {
    // The size test ensures at least one character after the "#". Unset or malformed text gives
    // the clear color instead of failing the read.
    if (!text || text->size() < 2 || (*text)[0] != '#') return Engine::Color::Clear();
    std::string_view hex = std::string_view(*text).substr(1);
    std::uint32_t v = 0;
    if (!HexDigits(hex, v)) return Engine::Color::Clear();
    // Multiplying by 17 repeats a hex digit: 0x8 becomes 0x88 and 0xF becomes 0xFF, so "#F80"
    // gives the same color as "#FF8800".
    auto nibble = [&](int shift) { return static_cast<std::uint8_t>(((v >> shift) & 0xF) * 17); };
    auto byte = [&](int shift) { return static_cast<std::uint8_t>((v >> shift) & 0xFF); };
    // The digit count has to choose the layout, because the number loses its leading zeros: "#00F"
    // and "#00000F" both parse to 15, yet the first is full blue and the second has a blue of 15.
    // In the four and eight digit forms alpha comes last.
    switch (hex.size()) {
        case 3:
            return Engine::Color::FromRgba32(nibble(8), nibble(4), nibble(0));
        case 4:
            return Engine::Color::FromRgba32(nibble(12), nibble(8), nibble(4), nibble(0));
        case 6:
            return Engine::Color::FromRgba32(byte(16), byte(8), byte(0));
        case 8:
            return Engine::Color::FromRgba32(byte(24), byte(16), byte(8), byte(0));
        default:
            // Other lengths, such as the five digits of "#12345", have no layout and give clear.
            return Engine::Color::Clear();
    }
}

void NWSpecialEvent::ThemeColors::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    BgColor1 = ParseColor(X::ParseString(o, "bgColor1"));
    BgColor2 = ParseColor(X::ParseString(o, "bgColor2"));
    BgAngle = X::ParseInt(o, "bgAngle");
    BgWeight = X::ParseInt(o, "bgWeight");
}

JsonObjectRef NWSpecialEvent::ThemeColors::ToJson() const {
    throw NotImplementedException("NWSpecialEvent.ThemeColors.ToJson");
}

void NWSpecialEvent::ThemeColors::ResetState() {
    // A reset gives white, while color text that cannot be parsed gives clear, so the two cases
    // look different.
    BgColor1 = Engine::Color::White();
    BgColor2 = Engine::Color::White();
    BgAngle = NWNulls::INT;
    BgWeight = NWNulls::INT;
}

// ---- NWTheme

void NWSpecialEvent::NWTheme::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWThemeFields);
}

JsonObjectRef NWSpecialEvent::NWTheme::ToJson() const {
    throw NotImplementedException("NWSpecialEvent.NWTheme.ToJson");
}

void NWSpecialEvent::NWTheme::ResetState() {
    FieldTable::ResetAll(*this, kNWThemeFields);
}

// ---- NWLearnAndEarn

void NWSpecialEvent::NWLearnAndEarn::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    SponsorDescription = X::ParseString(o, "sponsorDescription");
    InKey("questionsAndAnswers", [&] {
        QuestionsAndAnswers =
            X::JsonArrayConverter<NWLearnAndEarnQandA>(o.if_contains("questionsAndAnswers"));
    });
    // Keeps the list non-null after a read, so callers can walk it even if no questions came.
    if (QuestionsAndAnswers.IsNull()) QuestionsAndAnswers = Quorvel::List<NWLearnAndEarnQandA>::Empty();
}

JsonObjectRef NWSpecialEvent::NWLearnAndEarn::ToJson() const {
    throw NotImplementedException("NWSpecialEvent.NWLearnAndEarn.ToJson");
}

void NWSpecialEvent::NWLearnAndEarn::ResetState() {
    SponsorDescription.reset();
    QuestionsAndAnswers = Quorvel::List<NWLearnAndEarnQandA>::Empty();
}

// ---- NWSpecialEvent

bool NWSpecialEvent::IsTournament(SpecialEventType type) {
    // Relies on the numeric order of the enum: each value from Adhoc to AdhocQF counts, both ends
    // included. A new value placed between them becomes a tournament type and gets the tournament
    // fields read.
    const int t = static_cast<int>(type);
    return t >= static_cast<int>(SpecialEventType::Adhoc) && t <= static_cast<int>(SpecialEventType::AdhocQF);
}

void NWSpecialEvent::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Id = X::ParseString(o, "id");
    Name = X::ParseString(o, "name");
    // Must be read before the branches below, which decide by it how much more of the object is
    // read.
    Type = X::ParseEnum<SpecialEventType>(o, "type", EnumCase::IgnoreCase);
    JoinType = X::ParseString(o, "joinType");
    UserScore = X::ParseInt(o, "userScore");
    UserStatus = X::ParseEnum<UserSpecialEventStatus>(o, "userStatus", EnumCase::IgnoreCase);
    Start = X::ParseDateTime(o, "start");
    Close = X::ParseDateTime(o, "close");
    End = X::ParseDateTime(o, "end");
    RetainUntil = X::ParseDateTime(o, "retainUntil");
    JoinCost = X::ParseLong(o, "joinCost");
    JoinCurrency = X::ParseEnum<CurrencyType>(o, "joinCurrency", EnumCase::IgnoreCase);
    PlayerCount = X::ParseInt(o, "playerCount");

    // A surge ends here, so tournament keys in its JSON are ignored.
    if (Type == SpecialEventType::Surge) {
        TotalScore = X::ParseLong(o, "totalScore");
        return;
    }
    // For any other type outside the tournament range the shared fields are all that is read.
    if (!IsTournament(Type)) return;

    ActiveCount = X::ParseInt(o, "activeCount");
    UserEliminatedBy = X::ParseString(o, "userEliminatedBy");
    UserNextRejoinCost = X::ParseLong(o, "userNextRejoinCost");
    UserRejoinCurrency = X::ParseEnum<CurrencyType>(o, "userRejoinCurrency", EnumCase::IgnoreCase);
    UserRejoinCount = X::ParseInt(o, "userRejoinCount");
    InfoUrl = X::ParseString(o, "infoUrl");
    Host = X::ParseString(o, "host");
    TournamentTagline = X::ParseString(o, "tagline");
    HasSpecialPrize = X::ParseBool(o, "hasSpecialPrize");
    HasLearnAndEarn = X::ParseBool(o, "hasLearnAndEarn");
    IsFeatured = X::ParseBool(o, "isFeatured");
    IsPreEntryActive = X::ParseBool(o, "isPreEntryActive");
    HasInviteCode = X::ParseBool(o, "hasInviteCode");
    InviteCodeDescription = X::ParseString(o, "inviteCodeDescription");
    X::ReadRecord(o, "learnAndEarn", LearnAndEarn);
    RunnerUpPrizeCount = X::ParseInt(o, "runnerUpPrizeCount");
    IsCreator = X::ParseBool(o, "isCreator");
    IsSelfServe = X::ParseBool(o, "isSelfServe");
    IgnoreRankLimitations = X::ParseBool(o, "ignoreRankLimitations");
    JoinLink = X::ParseString(o, "joinLink");
    InKey("prizes", [&] { Prizes = X::JsonArrayToTypedNWConverter<NWPrize>(o.if_contains("prizes")); });
    ClaimCode = X::ParseString(o, "claimCode");
    InviteCode = X::ParseString(o, "inviteCode");
    // With the key absent, CreatingUser is not touched and keeps its former content; userPrize and
    // prizePool below follow the same rule.
    if (o.contains("creatingUser")) X::ReadRecord(o, "creatingUser", CreatingUser);
    X::ReadRecord(o, "themeConfig", Theme);
    if (o.contains("userPrize")) X::ReadRecord(o, "userPrize", UserPrize);
    if (o.contains("prizePool")) X::ReadRecord(o, "prizePool", PrizePool);
}

JsonObjectRef NWSpecialEvent::ToJson() const {
    throw NotImplementedException("NWSpecialEvent.ToJson");
}

void NWSpecialEvent::ResetState() {
    Id.reset();
    Name.reset();
    Type = SpecialEventType::Unknown;
    JoinType.reset();
    UserStatus = UserSpecialEventStatus::Unknown;
    // Numbers and dates go back to the shared NWNulls markers, so code that tests for unset values
    // should compare with those.
    UserScore = NWNulls::INT;
    Start = NWNulls::DATETIME;
    Close = NWNulls::DATETIME;
    End = NWNulls::DATETIME;
    PlayerCount = NWNulls::INT;
    JoinCost = NWNulls::LONG;
    // Currencies reset to Primary, not to an unknown value, so the currency alone does not show
    // whether one was read.
    JoinCurrency = CurrencyType::Primary;
    TotalScore = NWNulls::LONG;
    ActiveCount = NWNulls::INT;
    Prizes.Clear();
    UserEliminatedBy.reset();
    RetainUntil = NWNulls::DATETIME;
    UserNextRejoinCost = NWNulls::LONG;
    UserRejoinCurrency = CurrencyType::Primary;
    UserRejoinCount = NWNulls::INT;
    HasSpecialPrize = false;
    InfoUrl.reset();
    HasLearnAndEarn = false;
    // Reset in place through its own method, which leaves an empty question list, not a null one.
    LearnAndEarn.ResetState();
    Host.reset();
    TournamentTagline.reset();
    IsFeatured = false;
    IsPreEntryActive = false;
    HasInviteCode = false;
    InviteCodeDescription.reset();
    IsCreator = false;
    IsSelfServe = false;
    InviteCode.reset();
    CreatingUser.ResetState();
    IgnoreRankLimitations = false;
    JoinLink.reset();
    ClaimCode.reset();
}

}  // namespace Quorvel::Common::Networking
