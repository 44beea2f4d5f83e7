/*
 * Moves the app configuration between JSON and memory in both directions. Plain members go through
 * one field table shared by reading, writing and resetting, while the award lists, week-one
 * prizes, definition maps and referral link are handled by hand. A new plain member therefore
 * needs only a table entry, but a new list or map needs matching code in FromJson and ToJson under
 * the same key.
 */
#include "src/Shared/Networking/Records/NWAppData.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

constexpr auto Text = JsonConvert::FromText;

// A null list from the reader becomes an empty one, so the award lists are not null after a
// completed read, whether or not the key was present.
Quorvel::List<std::int64_t> Awards(const boost::json::object& o, std::string_view key) {
    auto list = X::ValueList<std::int64_t>(o, key);
    return list.IsNull() ? Quorvel::List<std::int64_t>::Empty() : list;
}

// The member as a map of records when it is an object; no map otherwise.
template <typename T>
Quorvel::Dictionary<std::string, T> Definitions(const boost::json::object& o, std::string_view key) {
    // A missing key and a member that is not an object, such as an array, both give a null
    // dictionary instead of an error.
    const boost::json::value* m = X::Member(o, key);
    if (!m || !m->is_object()) return nullptr;
    try {
        return X::JsonObjectDictionaryConverter<T>(m);
    } catch (JsonReadException& e) {
        // Adds the outer key to the error, so a failure inside one definition can be traced to
        // prizeDefinitions or itemDefinitions. The bare throw passes on the same exception object.
        e.PrependKey(key);
        throw;
    }
}

using A = NWAppData;

// The plain fields; the lists, maps and the referral link follow their own rules below.
constexpr auto kAppDataFields = std::tuple{
    Wire(&A::AndroidAppStoreLink, "androidAppListing"),
    Wire(&A::IosAppStoreLink, "iosAppListing"),
    Wire(&A::AndroidAppLovinInterstitialId, "androidAppLovinInterstitialId"),
    Wire(&A::IosAppLovinInterstitialId, "iOSAppLovinInterstitialId"),
    Wire(&A::GamesBeforeAd, "gamesBeforeAd"),
    Wire(&A::PlayerRankBeforeAd, "playerRankBeforeAd"),
    Wire(&A::FaqLink, "faqLink"),
    Wire(&A::TosLink, "tosLink"),
    Wire(&A::GameRulesURL, "gameRulesURL"),
    Wire(&A::FeedbackEmail, "feedbackEmail"),
    Wire(&A::FbCommunityLink, "fbCommLink"),
    Wire(&A::SurgeInfoLink, "surgeInfoLink"),
    Wire(&A::MatchupInfoLink, "matchupInfoLink"),
    Wire(&A::WheelSpinLink, "wheelSpinLink", Reset(OnReset::Keep)),
    Wire(&A::ChallengeWarning, "challengeWarning"),
    Wire(&A::AsyncRoundWarning, "asyncRoundWarning"),
    Wire(&A::DiscordLink, "discordLink"),
    Wire(&A::TokensInfoLink, "tokensInfoLink"),
    Wire(&A::TokensDescription, "tokensDescription"),
    Wire(&A::SecondaryInfoLink, "secondaryInfoLink"),
    Wire(&A::InviteLink, "inviteLink"),
    Wire(&A::RevolvingActionLink1, "revolvingActionLink1"),
    Wire(&A::RevolvingActionLink2, "revolvingActionLink2"),
    Wire(&A::RevolvingActionLink3, "revolvingActionLink3"),
    Wire(&A::RevolvingActionLink4, "revolvingActionLink4"),
    Wire(&A::RevolvingActionLink5, "revolvingActionLink5"),
    Wire(&A::MegaSpinMinimumRank, "megaSpinMinimumRank"),
    Wire(&A::AppReviewMinimumWinnings, "appReviewMinimumWinnings"),
    Wire(&A::AppReviewWinStreak, "appReviewWinStreak"),
    Wire(&A::UserPoolOAuthUrl, "userPoolOAuthUrl"),
    Wire(&A::IsDefault, "isDefault", Reset(OnReset::Keep)),
    Wire(&A::MaxMatchmakingLevel, "maxMatchmakingLevel"),
    Wire(&A::FtueGraduationRank, "ftueGraduationRank"),
    Wire(&A::ActiveSeasonName, "activeSeasonName"),
    Wire(&A::PowerPlayInfoLink, "powerPlayInfoLink"),
    Wire(&A::LoyaltyPointsLeaderboardLink, "loyaltyPointsLeaderboardLink"),
    Wire(&A::PrivateTourneyLink, "privateTourneyLink"),
};

}  // namespace

// The members read by hand are assigned even when their key is absent: a document without
// basicSpinAwards empties that list and does not keep the old one. A document without values
// changes nothing.
void NWAppData::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    FieldTable::Read(*this, o, kAppDataFields);
    BasicSpinAwards = Awards(o, "basicSpinAwards");
    MegaSpinAwards = Awards(o, "megaSpinAwards");
    Week1Prizes = X::ValueList<Week1Prize>(o, "week1Prizes");
    if (Week1Prizes.IsNull()) Week1Prizes = Quorvel::List<Week1Prize>::Empty();
    // Works on the elements in place, by reference, once the list is known not to be null.
    for (auto& p : Week1Prizes) p.FixUp();
    PrizeDefinitions = Definitions<NWPrizeConfig>(o, "prizeDefinitions");
    ItemDefinitions = Definitions<NWItemDefinition>(o, "itemDefinitions");
    // An absent link is stored as an empty string, so has_value() is true after a completed read
    // and does not show that a link was sent. After ResetState the member has no value.
    ReferralLink = X::ParseString(o, "referralLink").value_or(std::string());
}

JsonObjectRef NWAppData::ToJson() const {
    auto numbers = [](const Quorvel::List<std::int64_t>& list) {
        boost::json::array a;
        for (auto v : list) a.push_back(v);
        return a;
    };
    boost::json::array prizes;
    for (const auto& p : Week1Prizes) {
        // Here the keys start with a capital and the type goes out as a number, whereas prize
        // definitions below use lower-case keys and the type's name. Each form has to stay
        // readable by its own record's reader.
        prizes.push_back(boost::json::object{
            {"Type", static_cast<int>(p.Type)}, {"Cash", p.Cash}, {"Powerup", Text(p.Powerup)}});
    }
    boost::json::object prizeDefinitions;
    for (const auto& [key, p] : PrizeDefinitions) {
        prizeDefinitions[key] = boost::json::object{{"name", Text(p.Name)},
                                                    {"iconUrl", Text(p.IconUrl)},
                                                    {"description", Text(p.Description)},
                                                    {"prizeType", EnumToString(p.Type)},
                                                    {"amount", p.Amount}};
    }
    boost::json::object itemDefinitions;
    // Item definitions write themselves, so their keys are kept in NWItemDefinition and not
    // repeated here.
    for (const auto& [key, d] : ItemDefinitions) itemDefinitions[key] = d.ToJson().Object();

    // The table's output is the base object, and the parts built above are added under the keys
    // that FromJson looks up.
    boost::json::object o = FieldTable::Write(*this, kAppDataFields);
    o["basicSpinAwards"] = numbers(BasicSpinAwards);
    o["megaSpinAwards"] = numbers(MegaSpinAwards);
    o["week1Prizes"] = std::move(prizes);
    o["prizeDefinitions"] = std::move(prizeDefinitions);
    o["itemDefinitions"] = std::move(itemDefinitions);
    o["referralLink"] = Text(ReferralLink);
    return o;
}

// WheelSpinLink and IsDefault keep their values here, because their table entries are marked Keep.
void NWAppData::ResetState() {
    FieldTable::ResetAll(*this, kAppDataFields);
    BasicSpinAwards = Quorvel::List<std::int64_t>::Empty();
    MegaSpinAwards = Quorvel::List<std::int64_t>::Empty();
    Week1Prizes = Quorvel::List<Week1Prize>::Empty();
    PrizeDefinitions.Clear();
    ReferralLink.reset();
}

}  // namespace Quorvel::Common::Networking
