/*
 * Checks how the server's user JSON becomes an NWUser and the public user records, and which
 * values stand where the JSON is silent. ReadUser wraps a fragment in the "data" envelope and
 * passes it to the converter, while the first test reads a whole reply from disk through Fixture.
 * A recurring distinction is between a reset record, which holds sentinels such as -1, and list
 * elements, which start zero-valued. The last test reads public users both by hand and by member
 * name, two paths that differ in the fields they read and in their defaults.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <fstream>
#include <sstream>

#include "src/Shared/Networking/ApiDataCustomJsonConverter.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/NWPublicUser.h"
#include "src/Shared/Networking/Records/NWPublicUserBrief.h"
#include "src/Shared/Networking/Records/NWUser.h"

using namespace Quorvel::Common::Networking;
using Engine::DateTime;

namespace {

// Reads in binary mode so the bytes reach the reader unchanged. The directory comes from a macro
// that the build must define. A file that cannot be opened yields an empty string, so a wrong path
// shows up later, in the reader.
std::string Fixture(const char* name) {
    std::ifstream f(std::string(QUORVEL_NETWORKING_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The text is spliced in without quoting, so it must be a complete JSON value. The envelope is
// also why error paths begin with "data".
NWUser ReadUser(const std::string& data) {
    return ApiDataCustomJsonConverter<NWUser>::ReadJson(R"({"data":)" + data + "}");
}

}  // namespace

TEST(UserRecordTest, ReadsTheFixtureAsTheServerSendsIt) {
    NWUser u = ApiDataCustomJsonConverter<NWUser>::ReadJson(Fixture("user_reply.json"));
    EXPECT_EQ(u.Username, "nova_kite");
    EXPECT_EQ(u.Account, 12850);
    EXPECT_EQ(u.SecondaryAccount, 340);
    EXPECT_EQ(u.Rank, 12);
    EXPECT_FLOAT_EQ(u.XpNormalized(), 0.25f);
    EXPECT_EQ(u.MsToPenny, 3600000);
    EXPECT_EQ(u.OnboardingGame, "AsteroidGame");
    // The count is a fatal check, so a short map stops the test before the lookup by key.
    ASSERT_EQ(u.AvailableGames.Count(), 4u);
    EXPECT_FLOAT_EQ(u.AvailableGames.At("MagnetGame").WinRatio, 0.49f);
    EXPECT_EQ(u.NextUnlockGame, "OmbritGame");
    EXPECT_TRUE(u.Profile.ExpandedMatchmaking);
    EXPECT_EQ(u.Profile.SubscribePN, 3);
    EXPECT_TRUE(u.Profile.OnboardingPrefs.IntroPlayed);
    EXPECT_TRUE(u.HasWeek1Prizes());
    EXPECT_TRUE(u.IsWeek1PrizeAvailable());
    ASSERT_EQ(u.Sessions.Count(), 2u);
    const auto& challenge = u.Sessions[0];
    EXPECT_EQ(challenge.Type, UserPlaySessionType::challenge);
    EXPECT_EQ(challenge.Status, PLAYER_STATUS::waiting_opponent);
    EXPECT_EQ(challenge.GameUpdatedTimestamp, DateTime::FromParts(2026, 12, 25, 18, 4, 11, 250));
    EXPECT_EQ(challenge.Escrow, 50);
    EXPECT_EQ(u.Play.Id, "ps-1002");  // the live one
    EXPECT_EQ(u.Play.SpecialEventData.Type, SpecialEventType::AdhocDR);
    EXPECT_EQ(u.Play.SpecialEventData.Round, 3);
    EXPECT_EQ(u.Play.OpponentPictureURL, std::nullopt);
    EXPECT_EQ(u.CashOut.TotalCash, 4500);
    EXPECT_EQ(u.InviteData.Status, NWUser::QueueStatus::Playing);
    ASSERT_EQ(u.SuggestedActions.Count(), 1u);
    EXPECT_EQ(*u.SuggestedActions[0].Details.At("count"), "2");
    ASSERT_EQ(u.ClientNotifications.Count(), 1u);
    EXPECT_EQ(u.ClientNotifications[0]->NotificationType, ClientNotificationType::UnclaimedGoal);
    ASSERT_EQ(u.Powerups.Count(), 2u);
    // An absent time is held as a sentinel value, not as an optional.
    EXPECT_EQ(u.Powerups[1].NextAvailableUseTs, NWNulls::DATETIME);
    ASSERT_EQ(u.Inventory.Count(), 2u);
    EXPECT_EQ(u.Inventory[0]->Consumable->TotalUsed, 9);
    EXPECT_EQ(u.Inventory[1]->Consumable, nullptr);  // {} is not read
    EXPECT_EQ(u.Inventory[1]->Convertible->TotalConverted, 12);
    EXPECT_EQ(u.LoyaltyPoints.TotalCount, 880);
    EXPECT_TRUE(u.EventIsUnlocked(SpecialEventType::AdhocDR));
    EXPECT_FALSE(u.EventIsUnlocked(SpecialEventType::AdhocOB));
    EXPECT_TRUE(u.EventIsUnlocked(SpecialEventType::Surge));
}

TEST(UserRecordTest, EmptyOrBareDataLeavesTheResetRecord) {
    // Data that is not an object is not an error; it leaves the record as an empty object would.
    // Lists differ in this state: Sessions and Powerups are empty but usable, whereas
    // SuggestedActions and ClientNotifications are null, so callers must check those before use.
    for (const char* data : {"{}", "5", "null", "[]"}) {
        NWUser u = ReadUser(data);
        EXPECT_EQ(u.Username, std::nullopt) << data;
        EXPECT_EQ(u.Account, -1);
        EXPECT_EQ(u.Sessions.Count(), 0u);
        EXPECT_FALSE(u.Sessions.IsNull());
        EXPECT_FALSE(u.Powerups.IsNull());
        EXPECT_TRUE(u.SuggestedActions.IsNull());
        EXPECT_TRUE(u.ClientNotifications.IsNull());
        EXPECT_EQ(u.Play.MyScore, -1);
        EXPECT_EQ(u.Play.Id, std::nullopt);
    }
}

TEST(UserRecordTest, PlaySessionChoiceAndZeroValuedElements) {
    // A tutorial session and a live one both qualify for Play, so the order in the list decides.
    NWUser u = ReadUser(R"({"sessions":[{"id":"t","type":"tutorial"},{"id":"l","isLive":true},{}]})");
    EXPECT_EQ(u.Play.Id, "t");            // first match in list order
    EXPECT_EQ(u.Sessions[2].MyScore, 0);  // zero-valued, not reset
    EXPECT_EQ(u.Sessions[2].Type, UserPlaySessionType::unknown);

    // An arcade session that is not live does not qualify. Play then stays reset, with score -1
    // and not the 3 of the session.
    NWUser none = ReadUser(R"({"sessions":[{"id":"a","type":"arcade","score":3}]})");
    EXPECT_EQ(none.Play.Id, std::nullopt);
    EXPECT_EQ(none.Play.MyScore, -1);
    EXPECT_EQ(none.Play.StatusTimestamp, NWNulls::DATETIME);

    NWUser ev = ReadUser(R"({"sessions":[{"id":"e","specialEventData":{"id":"x"}}]})");
    EXPECT_EQ(ev.Sessions[0].SpecialEventData.Round, 0);

    // Unknown enum texts inside a session fall back to the zero value; the reply still reads.
    NWUser odd = ReadUser(R"({"sessions":[{"id":"o","type":"Marathon","status":"napping"}],"username":"z"})");
    EXPECT_EQ(odd.Sessions[0].Type, UserPlaySessionType::unknown);
    EXPECT_EQ(odd.Sessions[0].Status, PLAYER_STATUS::unknown);
    EXPECT_EQ(odd.Username, "z");
}

TEST(UserRecordTest, FieldRulesOfTheNestedRecords) {
    // MagnetGame is open, so the next unlock is AsteroidGame; OmbritGame is locked as well but is
    // listed after it.
    NWUser u = ReadUser(R"({
        "available_games":{"MagnetGame":{"isUnlocked":true},"AsteroidGame":{"isUnlocked":false},"OmbritGame":{"isUnlocked":false}},
        "profile":{"pictureURL":"p"},
        "inviteData":{"status":"Queued"}})");
    EXPECT_EQ(u.NextUnlockGame, "AsteroidGame");
    EXPECT_TRUE(u.Profile.ExpandedMatchmaking);                  // "strictMatchmakingMode" absent
    EXPECT_EQ(u.InviteData.Status, NWUser::QueueStatus::None);   // exact comparison
    EXPECT_FALSE(u.EventIsUnlocked(SpecialEventType::AdhocSG));  // a game the map does not list

    // The JSON flag and the member have opposite senses: strict true gives expanded false. Seven
    // prize entries do not count as having prizes, and availability is then false too, whatever
    // the day says.
    NWUser strict = ReadUser(
        R"({"profile":{"strictMatchmakingMode":true,"week1Prizes":{"status":[1,1,1,1,1,1,1],"day":2,"nextTs":"2026-12-27T00:00:00Z"}}})");
    EXPECT_FALSE(strict.Profile.ExpandedMatchmaking);
    EXPECT_FALSE(strict.HasWeek1Prizes());  // 7 entries
    EXPECT_FALSE(strict.IsWeek1PrizeAvailable());

    NWUser::PlaySession s;
    s.StatusTimestamp = DateTime::FromParts(2026, 1, 2);
    EXPECT_EQ(s.LastMoveTimestamp(), s.StatusTimestamp);
}

// The value is the progress within the current rank: (150 - 100) / (200 - 100) is 0.5. When both
// bounds are 100 the span is 0 and the result is 0.
TEST(UserRecordTest, XpNormalizedNeverDividesByZero) {
    NWUser u;
    u.Xp = 150;
    u.CurrentRankXp = 100;
    u.NextRankXp = 200;
    EXPECT_FLOAT_EQ(u.XpNormalized(), 0.5f);
    u.NextRankXp = 100;
    EXPECT_EQ(u.XpNormalized(), 0.0f);
}

TEST(UserRecordTest, MalformedPartsFailTheWholeReply) {
    // Each text has one part of the wrong shape: an object for a list, a list for a map, an
    // unknown prize status, and text or an object for a number. An unknown prize status throws,
    // unlike the unknown session type and status above, which fall back to zero.
    const char* bad[] = {
        R"({"sessions":{}})",
        R"({"available_games":[]})",
        R"({"profile":{"week1Prizes":{"status":["Available","Lost"]}}})",
        R"({"account":"a lot"})",
        R"({"sessions":[{"score":{"points":1}}]})",
    };
    for (const char* data : bad) {
        EXPECT_ANY_THROW(ReadUser(data)) << data;
    }
    try {
        // The fault is in the second element, so the path must carry index 1 as well as the member
        // name.
        ReadUser(R"({"sessions":[{}, {"score":"high"}]})");
        FAIL();
    } catch (const JsonReadException& e) {
        EXPECT_EQ(e.Path(), "data.sessions[1].score");
    }
    // Missing members inside a purchasable are accepted, whether it is empty or partly filled.
    EXPECT_NO_THROW(ReadUser(R"({"inventory":[{"itemType":"x","purchasable":{}}]})"));
    EXPECT_NO_THROW(ReadUser(R"({"inventory":[{"itemType":"x","purchasable":{"purchasedCount":1}}]})"));
    // The record is for reading only; writing it is refused with an exception.
    EXPECT_THROW(NWUser{}.ToJson(), NotImplementedException);
}

TEST(UserRecordTest, CopiesShareTheirLists) {
    NWUser a = ReadUser(R"({"sessions":[{"id":"1"}],"powerUps":[{"type":"x","qty":1}]})");
    // Copying is shallow for lists: an add or an element change through one copy shows in the
    // other, here 1 + 1 = 2 sessions. Plain members such as Username are separate. Code that needs
    // an independent user must not rely on assignment alone.
    NWUser b = a;
    EXPECT_TRUE(b.Sessions.SharesWith(a.Sessions));
    b.Sessions.Add(NWUser::PlaySession{});
    EXPECT_EQ(a.Sessions.Count(), 2u);
    b.Powerups[0].Quantity = 9;
    EXPECT_EQ(a.Powerups[0].Quantity, 9);
    EXPECT_TRUE(b.AvailableGames.SharesWith(a.AvailableGames));
    b.Username = "changed";
    EXPECT_EQ(a.Username, std::nullopt);
}

TEST(UserRecordTest, PublicUsersByHandAndByMemberName) {
    auto v = boost::json::parse(
        R"({"username":"a","rank":3,"account":7,"createTs":"2025-01-01T00:00:00Z","profile":{"pictureUrl":"u"}})");
    NWPublicUser byHand{};
    // Needed before reading by hand: FromJson leaves fields it does not find as they were, so
    // MaxLevelToPlay keeps the -1 set here.
    byHand.ResetState();
    byHand.FromJson(&v);
    EXPECT_EQ(byHand.GetPictureURL(), "u");
    EXPECT_EQ(byHand.MaxLevelToPlay, -1);

    // Reading by member name ignores case, so "Username" and "PICTUREURL" are found. GetPictureURL
    // also works for the second user, whose picture is at the top level and not in a profile.
    auto list = JsonConvert::To<Quorvel::List<NWPublicUser>>(boost::json::parse(
        R"([{"username":"a","rank":3,"profile":{"pictureUrl":"u"}},{"Username":"b","PICTUREURL":"p"}])"));
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[0].Username, "a");
    EXPECT_EQ(list[0].Rank, 3);
    EXPECT_EQ(list[0].Profile.PictureUrl, "u");
    EXPECT_EQ(list[0].MaxLevelToPlay, 0);  // zero-valued, not the sentinel
    EXPECT_EQ(list[1].GetPictureURL(), "p");

    auto brief = boost::json::parse(R"({"account":5,"pictureURL":"q"})");
    NWPublicUserBrief b{};
    b.ResetState();
    b.FromJson(&brief);
    EXPECT_EQ(b.Account, -1);  // not read by hand
    EXPECT_EQ(b.PictureURL, "q");
    // The same account that reading by hand skipped is picked up when members are matched by name.
    auto briefs = JsonConvert::To<Quorvel::List<NWPublicUserBrief>>(boost::json::parse(R"([{"account":5}])"));
    EXPECT_EQ(briefs[0].Account, 5);
}
