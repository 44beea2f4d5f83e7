/*
 * Checks goals, prizes, items, request bodies and a set of small replies through the converters
 * that the records use. Read wraps its text in a "data" envelope before converting, and Write
 * returns the bare body. The OAuth records go through another converter that takes the reply
 * without an envelope. Much of the file pins what a missing value, a value of the wrong shape or a
 * differently cased name turns into.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "src/Shared/Networking/ApiDataCustomJsonConverter.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/ObjCustomJsonConverter.h"
#include "src/Shared/Networking/Records/ActiveUsersCount.h"
#include "src/Shared/Networking/Records/CharityData.h"
#include "src/Shared/Networking/Records/NWCashOutStartResponse.h"
#include "src/Shared/Networking/Records/NWClaimObjectiveRewardArg.h"
#include "src/Shared/Networking/Records/NWClaimWeek1PrizeArgs.h"
#include "src/Shared/Networking/Records/NWItem.h"
#include "src/Shared/Networking/Records/NWOAuthGetKeysResponse.h"
#include "src/Shared/Networking/Records/NWOAuthTokenResponse.h"
#include "src/Shared/Networking/Records/NWPrizeConfig.h"
#include "src/Shared/Networking/Records/NWPushNoteToken.h"
#include "src/Shared/Networking/Records/NWRegisterUser.h"
#include "src/Shared/Networking/Records/NWSetProgressTrackerProgress.h"
#include "src/Shared/Networking/Records/NWStartupArgs.h"
#include "src/Shared/Networking/Records/NWUserObjectives.h"
#include "src/Shared/Networking/Records/QueueRank.h"

using namespace Quorvel::Common::Networking;

namespace {
// Callers pass only the inner value: Read<QueueRank>("17") converts the text {"data":17}.
template <typename T>
T Read(const char* data) {
    return ApiDataCustomJsonConverter<T>::ReadJson(std::string(R"({"data":)") + data + "}");
}
template <typename T>
std::string Write(const T& body) {
    return ApiDataCustomJsonConverter<T>::WriteJson(body);
}
}  // namespace

TEST(GoalsTest, GoalsReply) {
    auto g = Read<NWUserObjectives>(R"({"goals":[
        {"id":1,"state":"active","prizes":[{"name":"tokens","amount":5}],"data":{"icon":"i"}},
        {"id":2,"state":"2"},
        {"id":3,"state":"WaitForChildReset","expireTime":"2026-12-31T00:00:00Z"}],
        "account":3000000000,"seasonName":"Winter"})");
    ASSERT_EQ(g.Goals.Count(), 3u);
    EXPECT_EQ(g.Goals[0].ActiveState, NWUserGoal::GoalState::Inactive);  // exact parsing
    EXPECT_EQ(g.Goals[0].Prizes[0].Amount, 5);
    EXPECT_EQ(g.Goals[0].Data.Icon, "i");
    // A state given as digits in a string is taken as the enum's number, so "2" means Complete,
    // whereas "active" in the wrong case falls back to Inactive.
    EXPECT_EQ(g.Goals[1].ActiveState, NWUserGoal::GoalState::Complete);
    EXPECT_EQ(g.Goals[1].Prizes.Count(), 0u);
    EXPECT_FALSE(g.Goals[1].Prizes.IsNull());
    EXPECT_EQ(g.Goals[2].State(), "WaitForChildReset");
    // 3000000000 is above the signed 32-bit limit of 2147483647, so the balance needs 64 bits.
    EXPECT_EQ(g.Account, 3000000000LL);
    EXPECT_EQ(g.AwardedPrizes.Count(), 0u);

    auto empty = Read<NWUserObjectives>(R"({"seasonName":"S"})");
    // Lists missing from the reply come out empty and not null. A wrong shape is different: the
    // two reads below throw.
    EXPECT_FALSE(empty.Goals.IsNull());
    EXPECT_FALSE(empty.AwardedPrizes.IsNull());
    EXPECT_THROW(Read<NWUserObjectives>(R"({"goals":[{"data":5}]})"), JsonReadException);
    EXPECT_THROW(Read<NWUserObjectives>(R"({"goals":{}})"), JsonReadException);
}

TEST(GoalsTest, PrizesAndDefinitions) {
    NWPrize reset;
    reset.ResetState();
    EXPECT_EQ(reset.Name, "");
    // A prize is not valid after a reset, when its name is an empty string, nor when newly made.
    EXPECT_FALSE(reset.IsValid());
    EXPECT_FALSE(NWPrize{}.IsValid());
    EXPECT_EQ(Write(NWPrize(100, "tokens")), R"({"name":"tokens","amount":100})");
    EXPECT_EQ(Write(NWPrize(5000000000LL, std::nullopt)), R"({"name":null,"amount":5000000000})");
    EXPECT_EQ(Read<NWPrize>(R"({"amount":5000000000})").Amount, 5000000000LL);  // money is 64-bit

    auto v = boost::json::parse(R"({"prizeType":"tokens"})");
    NWPrizeConfig c{};
    c.FromJson(&v);
    // "tokens" misses the exact name Tokens and gives None. The same record is then read again,
    // which shows that a later read replaces the earlier type.
    EXPECT_EQ(c.Type, PrizeType::None);
    v = boost::json::parse(R"({"prizeType":"Tokens"})");
    c.FromJson(&v);
    EXPECT_EQ(c.Type, PrizeType::Tokens);
}

TEST(GoalsTest, ItemSettings) {
    auto v = boost::json::parse(R"({"itemType":"b","consumable":{"used":1}})");
    NWItem item;
    item.FromJson(&v);
    ASSERT_TRUE(item.Consumable);
    EXPECT_EQ(item.Consumable->NextUseTs, NWNulls::DATETIME);
    // An item used before but without a next-use time gets the DATETIME marker, which counts as
    // ready now.
    EXPECT_TRUE(item.Consumable->CanUseNow());
    // Fixes the clock at 1 January, so the next use on 2 January lies ahead and the item has to
    // wait.
    Engine::DateTime::SetNowOverride(Engine::DateTime::FromParts(2026, 1, 1));
    item.Consumable->NextUseTs = Engine::DateTime::FromParts(2026, 1, 2);
    EXPECT_FALSE(item.Consumable->CanUseNow());
    // Gives the real clock back, as the override would otherwise stay in force for later tests.
    Engine::DateTime::SetNowOverride(std::nullopt);
    item.Consumable->NextUseTs.reset();
    // An empty time is not the same as the marker above: with no value at all the item cannot be
    // used.
    EXPECT_FALSE(item.Consumable->CanUseNow());
    auto bare = boost::json::parse("3");
    EXPECT_THROW(NWItem{}.FromJson(&bare), JsonReadException);
}

TEST(BodiesTest, WriteTheirKeys) {
    NWStartupArgs s;
    s.Installed = true;
    EXPECT_EQ(Write(s), R"({"installed":true,"foregrounded":false})");
    // Bodies without fields are still written as an empty object.
    EXPECT_EQ(Write(NWRegisterUser{}), "{}");
    EXPECT_EQ(Write(NWClaimWeek1PrizeArgs{}), "{}");
    NWPushNoteToken t;
    t.PushNoteToken = "tok";
    EXPECT_EQ(Write(t), R"({"deviceToken":"tok"})");
    // The phone is not left out when absent; it is written as null, ahead of the other keys.
    EXPECT_EQ(Write(NWSetProgressTrackerProgress(4, 9, std::nullopt)),
              R"({"phone":null,"id":4,"progressValue":9})");
    // 8589934592 is 2 to the power of 33, so the id must be held and written as 64 bits.
    EXPECT_EQ(Write(NWClaimObjectiveRewardArg(8589934592LL)), R"({"progressTrackerId":8589934592})");
    EXPECT_THROW(Read<NWStartupArgs>("{}"), NotImplementedException);
}

TEST(BodiesTest, SmallReplies) {
    EXPECT_EQ(Read<QueueRank>("17").Rank, 17);
    EXPECT_EQ(Read<QueueRank>(R"("12")").Rank, 12);
    // With no "data" key the record keeps its default of -1, but a "data" that is null throws. The
    // rank also accepts digits inside a string, as above.
    EXPECT_EQ(ApiDataCustomJsonConverter<QueueRank>::ReadJson(R"({"success":1})").Rank, -1);
    EXPECT_THROW(Read<QueueRank>("null"), JsonReadException);
    EXPECT_THROW(Read<ActiveUsersCount>("{}"), JsonReadException);
    EXPECT_EQ(Read<ActiveUsersCount>("250").Count, 250);

    auto c =
        Read<NWCashOutStartResponse>(R"({"isAllowed":true,"available":5000000000,"charityName":"Trees"})");
    EXPECT_TRUE(c.IsAllowed);
    EXPECT_EQ(c.Available, 5000000000LL);
    // Missing text stays empty and a missing percentage becomes -1, so neither can be taken for a
    // real value such as 0.
    EXPECT_EQ(c.CharityURL, std::nullopt);
    EXPECT_EQ(c.InviterBonusPercent, -1);
    EXPECT_EQ(Read<CharityData>(R"({"minCashoutValue":1000})").MinCashoutValue, 1000);

    auto tokens = ObjCustomJsonConverter<NWOAuthTokenResponse>::ReadJson(
        R"({"access_token":"a","id_token":"i","refresh_token":"r","expires_in":3600,"token_type":"Bearer"})");
    EXPECT_EQ(tokens.ExpiresIn, 3600);
    EXPECT_EQ(tokens.TokenType, "Bearer");
    // A missing "keys" gives an empty list, while "keys" holding an object throws.
    EXPECT_EQ(ObjCustomJsonConverter<NWOAuthGetKeysResponse>::ReadJson("{}").Keys.Count(), 0u);
    auto keys = ObjCustomJsonConverter<NWOAuthGetKeysResponse>::ReadJson(R"({"keys":[{"kid":"a"}]})");
    ASSERT_EQ(keys.Keys.Count(), 1u);
    EXPECT_EQ(keys.Keys[0].Kid, "a");
    EXPECT_EQ(keys.Keys[0].N, std::nullopt);
    EXPECT_THROW(ObjCustomJsonConverter<NWOAuthGetKeysResponse>::ReadJson(R"({"keys":{}})"),
                 JsonReadException);
}
