/*
 * Feeds JSON text through ApiDataCustomJsonConverter and checks the app settings and tower records
 * that come out. The settings are read from a stored reply, written with ToJson, wrapped in "data"
 * again and read back, so reader and writer are held to the same keys. Short inline bodies then
 * show which odd values fall back quietly and which throw JsonReadException. The tower test also
 * pins how copies of that record share their stages.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <fstream>
#include <sstream>

#include "src/Shared/Networking/ApiDataCustomJsonConverter.h"
#include "src/Shared/Networking/Records/InventoryItem.h"
#include "src/Shared/Networking/Records/NWAppData.h"
#include "src/Shared/Networking/Records/NWTowerData.h"

using namespace Quorvel::Common::Networking;

namespace {

// Binary mode hands the bytes to the parser unchanged. A file that can't be opened gives an empty
// string here, so the problem only shows when that text is read as JSON.
std::string Fixture(const char* name) {
    std::ifstream f(std::string(QUORVEL_NETWORKING_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Adds the envelope, so a test writes just the record: {"tosLink":"t"} is read as
// {"data":{"tosLink":"t"}}.
NWAppData ReadAppData(const std::string& data) {
    return ApiDataCustomJsonConverter<NWAppData>::ReadJson(R"({"data":)" + data + "}");
}

// A failed ASSERT leaves only this helper, so the calling loop goes on to the next definition.
void ExpectSameDefinition(const NWItemDefinition& a, const NWItemDefinition& b) {
    EXPECT_EQ(a.ItemType, b.ItemType);
    EXPECT_EQ(a.DisplayName, b.DisplayName);
    EXPECT_EQ(a.MinimumRank, b.MinimumRank);
    EXPECT_EQ(a.Maximum, b.Maximum);
    EXPECT_EQ(a.IsFractional, b.IsFractional);
    EXPECT_EQ(a.DisplayAsItem, b.DisplayAsItem);
    // The negation reduces each side to present or absent. Once these agree, testing a alone is
    // enough before both are dereferenced.
    ASSERT_EQ(!a.Consumable, !b.Consumable);
    if (a.Consumable) {
        EXPECT_EQ(a.Consumable->TimeAmount, b.Consumable->TimeAmount);
        EXPECT_EQ(a.Consumable->UnitOfTime, b.Consumable->UnitOfTime);
    }
    ASSERT_EQ(!a.Convertible, !b.Convertible);
    if (a.Convertible) {
        EXPECT_EQ(a.Convertible->ConversionRate, b.Convertible->ConversionRate);
        EXPECT_EQ(a.Convertible->ConvertAutomatically, b.Convertible->ConvertAutomatically);
    }
    ASSERT_EQ(!a.Purchasable, !b.Purchasable);
    if (a.Purchasable) {
        // Equal counts must be settled first, because the loop is bounded by a but indexes b too.
        ASSERT_EQ(a.Purchasable->PurchaseOptions.Count(), b.Purchasable->PurchaseOptions.Count());
        for (std::size_t i = 0; i < a.Purchasable->PurchaseOptions.Count(); ++i) {
            EXPECT_EQ(a.Purchasable->PurchaseOptions[i].CurrencyType,
                      b.Purchasable->PurchaseOptions[i].CurrencyType);
            EXPECT_EQ(a.Purchasable->PurchaseOptions[i].Amount, b.Purchasable->PurchaseOptions[i].Amount);
        }
    }
}

}  // namespace

TEST(AppDataRecordTest, ReadsTheFixtureAsTheServerSendsIt) {
    NWAppData a = ApiDataCustomJsonConverter<NWAppData>::ReadJson(Fixture("appdata_reply.json"));
    EXPECT_EQ(a.TosLink, "https://quorvel.example.com/terms");
    EXPECT_EQ(a.IosAppLovinInterstitialId, "f0e1d2c3b4a59687");
    EXPECT_EQ(a.GamesBeforeAd, 3);
    // Stops the test on a wrong count, since index 5 is read next.
    ASSERT_EQ(a.MegaSpinAwards.Count(), 6u);
    // This amount is above 2147483647, the largest signed 32-bit value, so a narrower award type
    // would fail here.
    EXPECT_EQ(a.MegaSpinAwards[5], 5000000000LL);
    ASSERT_EQ(a.Week1Prizes.Count(), 8u);
    EXPECT_EQ(a.Week1Prizes[2].Type, Week1Prize::PrizeType::Powerup);
    EXPECT_EQ(a.Week1Prizes[2].Cash, 0);
    EXPECT_EQ(a.Week1Prizes[4].Cash, 40);
    EXPECT_EQ(a.PrizeDefinitions.At("mega_box").Type, PrizeType::CurrencyBox);
    const auto& gem = a.ItemDefinitions.At("gem");
    ASSERT_TRUE(gem.Purchasable);
    // Purchase options are checked by position, so the order in the fixture matters.
    EXPECT_EQ(gem.Purchasable->PurchaseOptions[0].CurrencyType, CurrencyType::Primary);
    EXPECT_EQ(gem.Purchasable->PurchaseOptions[1].CurrencyType, CurrencyType::Usd);
    EXPECT_EQ(gem.Purchasable->PurchaseOptions[1].Amount, 199);
    EXPECT_EQ(a.ReferralLink, "");  // absent: the empty text
    EXPECT_EQ(a.FtueGraduationRank, 4);
    EXPECT_FALSE(a.IsDefault);

    // Built from the definition alone: the attributes can already be asked for, while the whole
    // quantity stays 0 until a user item is supplied.
    InventoryItem boost(a.ItemDefinitions.At("boost_token"));
    EXPECT_TRUE(boost.HasItemAttribute(ItemAttribute::Consumable));
    EXPECT_FALSE(boost.HasItemAttribute(ItemAttribute::Convertible));
    EXPECT_EQ(boost.WholeQuantity(), 0);
    auto held = std::make_shared<NWItem>();
    held->Quantity = 250;
    boost.UpdateUserItem(held);
    // Quantity gives the held number as it is, while WholeQuantity is scaled down and drops the
    // remainder: 250 becomes 2.
    EXPECT_EQ(boost.Quantity(), 250);
    EXPECT_EQ(boost.WholeQuantity(), 2);
}

TEST(AppDataRecordTest, RoundTripsThroughToJsonFieldByField) {
    NWAppData a = ApiDataCustomJsonConverter<NWAppData>::ReadJson(Fixture("appdata_reply.json"));
    // The fixture reads as false, so flipping the flag proves that it is really written and read
    // back, not just left at the same value on both sides.
    a.IsDefault = true;
    // ToJson returns the bare record, but ReadJson looks under "data", so the envelope has to be
    // put back.
    const std::string stored = "{\"data\":" + boost::json::serialize(a.ToJson()) + "}";
    NWAppData b = ApiDataCustomJsonConverter<NWAppData>::ReadJson(stored);

// The field name is streamed into the failure text, which tells the many similar checks apart. A
// new plain field on the record needs its own entry here.
#define SAME(m) EXPECT_EQ(a.m, b.m) << #m
    SAME(AndroidAppStoreLink);
    SAME(IosAppStoreLink);
    SAME(AndroidAppLovinInterstitialId);
    SAME(IosAppLovinInterstitialId);
    SAME(GamesBeforeAd);
    SAME(PlayerRankBeforeAd);
    SAME(FaqLink);
    SAME(TosLink);
    SAME(GameRulesURL);
    SAME(FeedbackEmail);
    SAME(FbCommunityLink);
    SAME(SurgeInfoLink);
    SAME(MatchupInfoLink);
    SAME(WheelSpinLink);
    SAME(ChallengeWarning);
    SAME(AsyncRoundWarning);
    SAME(BasicSpinAwards);
    SAME(MegaSpinAwards);
    SAME(MegaSpinMinimumRank);
    SAME(AppReviewWinStreak);
    SAME(AppReviewMinimumWinnings);
    SAME(DiscordLink);
    SAME(TokensInfoLink);
    SAME(TokensDescription);
    SAME(SecondaryInfoLink);
    SAME(UserPoolOAuthUrl);
    SAME(InviteLink);
    SAME(RevolvingActionLink1);
    SAME(RevolvingActionLink2);
    SAME(RevolvingActionLink3);
    SAME(RevolvingActionLink4);
    SAME(RevolvingActionLink5);
    SAME(MaxMatchmakingLevel);
    SAME(FtueGraduationRank);
    SAME(ActiveSeasonName);
    SAME(PowerPlayInfoLink);
    SAME(LoyaltyPointsLeaderboardLink);
    SAME(ReferralLink);
    SAME(PrivateTourneyLink);
    SAME(IsDefault);
#undef SAME
    ASSERT_EQ(a.Week1Prizes.Count(), b.Week1Prizes.Count());
    for (std::size_t i = 0; i < a.Week1Prizes.Count(); ++i) {
        EXPECT_EQ(a.Week1Prizes[i].Type, b.Week1Prizes[i].Type);
        EXPECT_EQ(a.Week1Prizes[i].Cash, b.Week1Prizes[i].Cash);
        EXPECT_EQ(a.Week1Prizes[i].Powerup, b.Week1Prizes[i].Powerup);
    }
    ASSERT_EQ(a.PrizeDefinitions.Count(), b.PrizeDefinitions.Count());
    for (const auto& [key, p] : a.PrizeDefinitions) {
        // Looking up by key makes the order of entries irrelevant. With equal counts, finding each
        // key of a in b also rules out extra entries.
        const auto& q = b.PrizeDefinitions.At(key);
        EXPECT_EQ(p.Name, q.Name);
        EXPECT_EQ(p.Type, q.Type);
        EXPECT_EQ(p.Amount, q.Amount);
        EXPECT_EQ(p.IconUrl, q.IconUrl);
        EXPECT_EQ(p.Description, q.Description);
    }
    ASSERT_EQ(a.ItemDefinitions.Count(), b.ItemDefinitions.Count());
    for (const auto& [key, d] : a.ItemDefinitions) ExpectSameDefinition(d, b.ItemDefinitions.At(key));

    // Exactly the record's keys are written, nothing more.
    EXPECT_EQ(a.ToJson()->size(), 43u);
}

TEST(AppDataRecordTest, FallbacksAndFailures) {
    NWAppData a = ReadAppData(
        R"({"prizeDefinitions":[1,2],"tosLink":"t","week1Prizes":[{"cash":5},{"powerup":"x"},{"type":"powerup","cash":5}]})");
    // An array in place of the definitions object gives a null map instead of an exception, and
    // the fields after it are still read.
    EXPECT_TRUE(a.PrizeDefinitions.IsNull());
    EXPECT_EQ(a.TosLink, "t");
    // Without a usable type, the content decides: "cash" gives Cash and "powerup" gives Powerup
    // with 0 cash. The third prize has a lower-case "type" of "powerup", yet its cash of 5 makes
    // it Cash.
    EXPECT_EQ(a.Week1Prizes[0].Type, Week1Prize::PrizeType::Cash);
    EXPECT_EQ(a.Week1Prizes[1].Type, Week1Prize::PrizeType::Powerup);
    EXPECT_EQ(a.Week1Prizes[1].Cash, 0);
    EXPECT_EQ(a.Week1Prizes[2].Type, Week1Prize::PrizeType::Cash);
    // Absent links differ by field: FaqLink has no value, while ReferralLink becomes the empty
    // text.
    EXPECT_EQ(a.FaqLink, std::nullopt);
    EXPECT_EQ(a.ReferralLink, "");

    // These have no fallback: an object where awards should be a list, unknown prize and currency
    // names, and a number in place of an item definition.
    for (const char* bad :
         {R"({"basicSpinAwards":{}})", R"({"week1Prizes":[{"Type":"Gold"}]})",
          R"({"itemDefinitions":{"g":{"purchasable":{"purchaseOptions":[{"currencyType":"Euro"}]}}}})",
          R"({"itemDefinitions":{"g":5}})"}) {
        EXPECT_THROW(ReadAppData(bad), JsonReadException) << bad;
    }
}

TEST(AppDataRecordTest, Tower) {
    auto t = ApiDataCustomJsonConverter<NWTowerData>::ReadJson(
        R"({"data":[[{"level":1,"available":true,"amount":10},{"level":2,"available":false}],[],[{"level":3,"available":true},7]]})");
    // Three stages go in and two come out, because the empty one is dropped. The third input stage
    // therefore sits at index 1 below.
    ASSERT_EQ(t.TowerStages.Count(), 2u);
    // Levels 1 and 3 are available and 2 is not, so the highest available level is 3, found across
    // stages.
    EXPECT_EQ(t.MaxLevelAvailable, 3);
    EXPECT_EQ(t.TowerStages[1][1].Level, -1);  // a bare value is a reset level
    // Copying the record does not copy its stages: resetting t empties the list that copy sees as
    // well.
    NWTowerData copy = t;
    t.ResetState();
    EXPECT_EQ(copy.TowerStages.Count(), 0u);  // emptied in place
    // A null stage or an object as "data" throws, but a bare number as "data" is accepted and
    // gives a tower without stages.
    EXPECT_THROW(ApiDataCustomJsonConverter<NWTowerData>::ReadJson(R"({"data":[null]})"), JsonReadException);
    EXPECT_THROW(ApiDataCustomJsonConverter<NWTowerData>::ReadJson(R"({"data":{"a":1}})"), JsonReadException);
    EXPECT_EQ(ApiDataCustomJsonConverter<NWTowerData>::ReadJson(R"({"data":5})").TowerStages.Count(), 0u);
}
