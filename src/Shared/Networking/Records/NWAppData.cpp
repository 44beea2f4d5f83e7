#include "src/Shared/Networking/Records/NWAppData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

constexpr auto Text = JsonConvert::FromText;

Quorvel::List<std::int64_t> Awards(const boost::json::object& o, std::string_view key) {
    auto list = X::ValueList<std::int64_t>(o, key);
    return list.IsNull() ? Quorvel::List<std::int64_t>::Empty() : list;
}

// The member as a map of records when it is an object; no map otherwise.
template <typename T>
Quorvel::Dictionary<std::string, T> Definitions(const boost::json::object& o, std::string_view key) {
    const boost::json::value* m = X::Member(o, key);
    if (!m || !m->is_object()) return nullptr;
    try {
        return X::JsonObjectDictionaryConverter<T>(m);
    } catch (JsonReadException& e) {
        e.PrependKey(key);
        throw;
    }
}

}  // namespace

void NWAppData::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    AndroidAppStoreLink = X::ParseString(o, "androidAppListing");
    IosAppStoreLink = X::ParseString(o, "iosAppListing");
    AndroidAppLovinInterstitialId = X::ParseString(o, "androidAppLovinInterstitialId");
    IosAppLovinInterstitialId = X::ParseString(o, "iOSAppLovinInterstitialId");
    GamesBeforeAd = X::ParseInt(o, "gamesBeforeAd");
    PlayerRankBeforeAd = X::ParseInt(o, "playerRankBeforeAd");
    FaqLink = X::ParseString(o, "faqLink");
    TosLink = X::ParseString(o, "tosLink");
    GameRulesURL = X::ParseString(o, "gameRulesURL");
    FeedbackEmail = X::ParseString(o, "feedbackEmail");
    FbCommunityLink = X::ParseString(o, "fbCommLink");
    SurgeInfoLink = X::ParseString(o, "surgeInfoLink");
    MatchupInfoLink = X::ParseString(o, "matchupInfoLink");
    WheelSpinLink = X::ParseString(o, "wheelSpinLink");
    ChallengeWarning = X::ParseInt(o, "challengeWarning");
    AsyncRoundWarning = X::ParseInt(o, "asyncRoundWarning");
    DiscordLink = X::ParseString(o, "discordLink");
    TokensInfoLink = X::ParseString(o, "tokensInfoLink");
    TokensDescription = X::ParseString(o, "tokensDescription");
    SecondaryInfoLink = X::ParseString(o, "secondaryInfoLink");
    InviteLink = X::ParseString(o, "inviteLink");
    RevolvingActionLink1 = X::ParseString(o, "revolvingActionLink1");
    RevolvingActionLink2 = X::ParseString(o, "revolvingActionLink2");
    RevolvingActionLink3 = X::ParseString(o, "revolvingActionLink3");
    RevolvingActionLink4 = X::ParseString(o, "revolvingActionLink4");
    RevolvingActionLink5 = X::ParseString(o, "revolvingActionLink5");
    BasicSpinAwards = Awards(o, "basicSpinAwards");
    MegaSpinAwards = Awards(o, "megaSpinAwards");
    MegaSpinMinimumRank = X::ParseInt(o, "megaSpinMinimumRank");
    Week1Prizes = X::ValueList<Week1Prize>(o, "week1Prizes");
    if (Week1Prizes.IsNull()) Week1Prizes = Quorvel::List<Week1Prize>::Empty();
    for (auto& p : Week1Prizes) p.FixUp();
    AppReviewMinimumWinnings = X::ParseLong(o, "appReviewMinimumWinnings");
    AppReviewWinStreak = X::ParseInt(o, "appReviewWinStreak");
    UserPoolOAuthUrl = X::ParseString(o, "userPoolOAuthUrl");
    IsDefault = X::ParseBool(o, "isDefault");
    PrizeDefinitions = Definitions<NWPrizeConfig>(o, "prizeDefinitions");
    ItemDefinitions = Definitions<NWItemDefinition>(o, "itemDefinitions");
    MaxMatchmakingLevel = X::ParseInt(o, "maxMatchmakingLevel");
    FtueGraduationRank = X::ParseInt(o, "ftueGraduationRank");
    ActiveSeasonName = X::ParseString(o, "activeSeasonName");
    PowerPlayInfoLink = X::ParseString(o, "powerPlayInfoLink");
    LoyaltyPointsLeaderboardLink = X::ParseString(o, "loyaltyPointsLeaderboardLink");
    ReferralLink = X::ParseString(o, "referralLink").value_or(std::string());
    PrivateTourneyLink = X::ParseString(o, "privateTourneyLink");
}

JsonObjectRef NWAppData::ToJson() const {
    auto numbers = [](const Quorvel::List<std::int64_t>& list) {
        boost::json::array a;
        for (auto v : list) a.push_back(v);
        return a;
    };
    boost::json::array prizes;
    for (const auto& p : Week1Prizes) {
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
    for (const auto& [key, d] : ItemDefinitions) itemDefinitions[key] = d.ToJson().Object();

    boost::json::object o;
    o.reserve(48);
    o["androidAppListing"] = Text(AndroidAppStoreLink);
    o["iosAppListing"] = Text(IosAppStoreLink);
    o["androidAppLovinInterstitialId"] = Text(AndroidAppLovinInterstitialId);
    o["iOSAppLovinInterstitialId"] = Text(IosAppLovinInterstitialId);
    o["gamesBeforeAd"] = GamesBeforeAd;
    o["playerRankBeforeAd"] = PlayerRankBeforeAd;
    o["faqLink"] = Text(FaqLink);
    o["tosLink"] = Text(TosLink);
    o["gameRulesURL"] = Text(GameRulesURL);
    o["feedbackEmail"] = Text(FeedbackEmail);
    o["fbCommLink"] = Text(FbCommunityLink);
    o["surgeInfoLink"] = Text(SurgeInfoLink);
    o["matchupInfoLink"] = Text(MatchupInfoLink);
    o["wheelSpinLink"] = Text(WheelSpinLink);
    o["challengeWarning"] = ChallengeWarning;
    o["asyncRoundWarning"] = AsyncRoundWarning;
    o["basicSpinAwards"] = numbers(BasicSpinAwards);
    o["megaSpinAwards"] = numbers(MegaSpinAwards);
    o["megaSpinMinimumRank"] = MegaSpinMinimumRank;
    o["week1Prizes"] = std::move(prizes);
    o["prizeDefinitions"] = std::move(prizeDefinitions);
    o["itemDefinitions"] = std::move(itemDefinitions);
    o["appReviewWinStreak"] = AppReviewWinStreak;
    o["appReviewMinimumWinnings"] = AppReviewMinimumWinnings;
    o["discordLink"] = Text(DiscordLink);
    o["tokensInfoLink"] = Text(TokensInfoLink);
    o["tokensDescription"] = Text(TokensDescription);
    o["secondaryInfoLink"] = Text(SecondaryInfoLink);
    o["userPoolOAuthUrl"] = Text(UserPoolOAuthUrl);
    o["inviteLink"] = Text(InviteLink);
    o["revolvingActionLink1"] = Text(RevolvingActionLink1);
    o["revolvingActionLink2"] = Text(RevolvingActionLink2);
    o["revolvingActionLink3"] = Text(RevolvingActionLink3);
    o["revolvingActionLink4"] = Text(RevolvingActionLink4);
    o["revolvingActionLink5"] = Text(RevolvingActionLink5);
    o["maxMatchmakingLevel"] = MaxMatchmakingLevel;
    o["ftueGraduationRank"] = FtueGraduationRank;
    o["activeSeasonName"] = Text(ActiveSeasonName);
    o["powerPlayInfoLink"] = Text(PowerPlayInfoLink);
    o["loyaltyPointsLeaderboardLink"] = Text(LoyaltyPointsLeaderboardLink);
    o["referralLink"] = Text(ReferralLink);
    o["privateTourneyLink"] = Text(PrivateTourneyLink);
    o["isDefault"] = IsDefault;
    return o;
}

void NWAppData::ResetState() {
    AndroidAppStoreLink.reset();
    IosAppStoreLink.reset();
    AndroidAppLovinInterstitialId.reset();
    IosAppLovinInterstitialId.reset();
    GamesBeforeAd = -1;
    PlayerRankBeforeAd = -1;
    FaqLink.reset();
    TosLink.reset();
    GameRulesURL.reset();
    FeedbackEmail.reset();
    FbCommunityLink.reset();
    SurgeInfoLink.reset();
    MatchupInfoLink.reset();
    ChallengeWarning = -1;
    AsyncRoundWarning = -1;
    BasicSpinAwards = Quorvel::List<std::int64_t>::Empty();
    MegaSpinAwards = Quorvel::List<std::int64_t>::Empty();
    MegaSpinMinimumRank = -1;
    Week1Prizes = Quorvel::List<Week1Prize>::Empty();
    PrizeDefinitions.Clear();
    AppReviewWinStreak = -1;
    AppReviewMinimumWinnings = -1;
    DiscordLink.reset();
    TokensInfoLink.reset();
    TokensDescription.reset();
    SecondaryInfoLink.reset();
    UserPoolOAuthUrl.reset();
    InviteLink.reset();
    RevolvingActionLink1.reset();
    RevolvingActionLink2.reset();
    RevolvingActionLink3.reset();
    RevolvingActionLink4.reset();
    RevolvingActionLink5.reset();
    MaxMatchmakingLevel = -1;
    FtueGraduationRank = -1;
    ActiveSeasonName.reset();
    PowerPlayInfoLink.reset();
    LoyaltyPointsLeaderboardLink.reset();
    ReferralLink.reset();
    PrivateTourneyLink.reset();
}

}  // namespace Quorvel::Common::Networking
