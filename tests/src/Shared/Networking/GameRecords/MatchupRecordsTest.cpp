/*
 * Checks how JSON replies about matchups, recent games, user searches and matchmaking become
 * records, and how request records become JSON text. Some cases pass a literal through ReadData,
 * which fills members by name, while others call a record's own FromJson on a parsed value. The
 * two routes differ in their defaults and in how they treat unknown names, so an expectation from
 * one does not carry over to the other. Request bodies are compared as whole serialized strings,
 * which makes key order and explicit nulls part of what is checked.
 */
#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

#include "src/Shared/Networking/GameRecords/GameRecordFixtures.h"
#include "src/Shared/Networking/Records/NWBasicRequestLevel.h"
#include "src/Shared/Networking/Records/NWMatchArg.h"
#include "src/Shared/Networking/Records/NWMatchRequest.h"
#include "src/Shared/Networking/Records/NWMatchup.h"
#include "src/Shared/Networking/Records/NWPublicUserBriefList.h"
#include "src/Shared/Networking/Records/NWRequestMatchResult.h"
#include "src/Shared/Networking/Records/NWSearchUsersResult.h"
#include "src/Shared/Networking/Records/NWUserStats.h"

using namespace GameRecordTests;
using Quorvel::Games::Common::GameStyle;
using Quorvel::Games::Common::GameTypes;

TEST(Matchup, StatsAndResultsAreReadByMemberName) {
    const auto m = ReadData<NW::NWMatchup>(R"({
        "players": ["quickfox", "mossbeard"],
        "stats": {
            "total": {"gameType": null, "matches": 7, "ties": 1, "first": "2021-01-02T03:04:05.000Z",
                      "wins": {"quickfox": {"username": "quickfox", "count": 4, "winnings": 900,
                                            "longestStreak": 3, "currentStreak": 1}}},
            "MagnetGame": {"gameType": "MagnetGame", "matches": 2}
        },
        "recentGames": [{"gameId": "g1", "gameStyle": "challenge", "gameType": "MagnetGame", "winner": "quickfox",
                         "scores": {"quickfox": 300, "mossbeard": 120},
                         "endStatuses": {"quickfox": "playerWonOnScore", "mossbeard": "opponentWonOnScore"}}]
    })");
    EXPECT_EQ(m.Players.Count(), 2u);
    ASSERT_EQ(m.Stats.Count(), 2u);
    const auto& total = m.Stats.At("total");
    EXPECT_EQ(total.Matches, 7);
    EXPECT_EQ(total.First, Engine::DateTime::FromParts(2021, 1, 2, 3, 4, 5));
    // The JSON has no "last" key. A missing date becomes the DATETIME null marker, while a missing
    // number such as Ties below becomes 0.
    EXPECT_EQ(total.Last, NW::NWNulls::DATETIME);
    EXPECT_EQ(total.Wins.At("quickfox").Winnings, 900);
    EXPECT_EQ(m.Stats.At("MagnetGame").Ties, 0);  // member-name conversion: zero, not -1
    ASSERT_EQ(m.RecentGames.Count(), 1u);
    const auto& r = m.RecentGames[0];
    EXPECT_EQ(r.GameStyle, GameStyle::Challenge);
    // No "level" was sent, so this route leaves 0; the record's own FromJson gives -1 for the same
    // gap, as the next test shows.
    EXPECT_EQ(r.Level, 0);
    EXPECT_EQ(r.Scores.At("mossbeard"), 120);
    EXPECT_EQ(r.EndStatuses.Count(), 2u);
    EXPECT_EQ(r.EndStatuses.At("quickfox"), NW::GameEndStatus::playerWonOnScore);

    // With "stats" absent the map is empty but not null, unlike the Scores map left null by the
    // record's own reader.
    const auto empty = ReadData<NW::NWMatchup>(R"({"players": []})");
    EXPECT_EQ(empty.Stats.Count(), 0u);
    EXPECT_FALSE(empty.Stats.IsNull());
    // Enum names are strict on this route: one bad name deep inside a list element or a map value
    // fails the whole matchup instead of turning into Unknown.
    EXPECT_THROW(ReadData<NW::NWMatchup>(R"({"recentGames": [{"gameStyle": "bogus"}]})"),
                 NW::JsonReadException);
    EXPECT_THROW(ReadData<NW::NWMatchup>(R"({"recentGames": [{"endStatuses": {"a": "bogus"}}]})"),
                 NW::JsonReadException);
}

// The records' own FromJson does not throw on names it does not know. Each field has its own
// fallback value, and those are pinned here.
TEST(Matchup, OwnReadersFallBack) {
    const boost::json::value v = boost::json::parse(
        R"({"gameId":"g1","gameStyle":"BOGUS","endStatuses":{"a":"playerWonOnScore","b":"nope"}})");
    NW::NWMatchupResult r{};
    r.FromJson(&v);
    EXPECT_EQ(r.GameStyle, GameStyle::Unknown);
    EXPECT_EQ(r.Level, -1);
    // The missing "scores" object leaves a null map, not an empty one.
    EXPECT_TRUE(r.Scores.IsNull());
    // A status that does not parse keeps its key in the map and gets the unknown value, so no
    // player drops out.
    EXPECT_EQ(r.EndStatuses.At("b"), NW::GameEndStatus::unknown);

    const boost::json::value s =
        boost::json::parse(R"({"gameStyle":"arcade","gameType":"magnetgame","result":"x"})");
    NW::NWRecentMatchStat stat{};
    stat.FromJson(&s);
    // The style is found from "arcade" in lower case, but the game type is not: "magnetgame"
    // differs from MagnetGame in case alone and still gives Unknown.
    EXPECT_EQ(stat.GameStyle, GameStyle::Arcade);
    EXPECT_EQ(stat.GameType, GameTypes::Unknown);  // exact
    // "x" names no result, yet the fallback is win. A win read this way therefore does not prove
    // that the reply said so; likewise the missing end status becomes playerDidNotSubmit.
    EXPECT_EQ(stat.Result, NW::GameResult::win);
    EXPECT_EQ(stat.EndStatus, NW::GameEndStatus::playerDidNotSubmit);
    EXPECT_EQ(stat.Level, -1);
}

// Recent games accept any style text, with unknown names giving Unknown and case ignored. The
// leniency covers the style only: the result "draw" at the end still throws.
TEST(RecentGames, ReadByMemberNameWithTheLenientStyle) {
    const auto stats = ReadData<NW::NWUserStats>(R"({"recentGames": [
        {"gameId": "g1", "gameStyle": "SomethingNew", "gameType": "AsteroidGame", "score": 30,
         "opponentUsername": "mossbeard", "opponentRank": 9, "opponentPictureURL": "a", "pictureURL": "b",
         "result": "loss", "endStatus": "opponentWonOnScore"},
        {"gameId": "g2", "gameStyle": "ARCADE", "pictureURL": "c", "opponentPictureURL": "d"}]})");
    ASSERT_EQ(stats.RecentGames.Count(), 2u);
    const auto& g1 = stats.RecentGames[0];
    EXPECT_EQ(g1.GameStyle, GameStyle::Unknown);
    EXPECT_EQ(g1.GameType, GameTypes::AsteroidGame);
    EXPECT_EQ(g1.Level, 0);
    EXPECT_EQ(g1.Result, NW::GameResult::loss);
    EXPECT_EQ(g1.GetPictureURL(), "b");  // the later key wins
    // GetUsername and GetRank answer with the opponent's name and rank, as these records describe
    // the other player.
    EXPECT_EQ(g1.GetUsername(), "mossbeard");
    EXPECT_EQ(g1.GetRank(), 9);
    EXPECT_EQ(stats.RecentGames[1].GameStyle, GameStyle::Arcade);
    // This element has the two picture keys in the opposite order, so "d" from opponentPictureURL
    // replaces "c". Both keys fill one value and the last one read stays.
    EXPECT_EQ(stats.RecentGames[1].OpponentPictureURL, "d");

    EXPECT_EQ(ReadData<NW::NWUserStats>(R"({"other": 1})").RecentGames.Count(), 0u);
    EXPECT_THROW(ReadData<NW::NWUserStats>(R"({"recentGames": [{"result": "draw"}]})"),
                 NW::JsonReadException);
}

TEST(UserSearch, ArraysOfPlayers) {
    const auto found = ReadData<NW::NWSearchUsersResult>(R"([{"username": "quickfox", "rank": 12}])");
    ASSERT_EQ(found.Users.Count(), 1u);
    EXPECT_EQ(found.Users[0].Username, "quickfox");
    // The reply must be the array itself. A single user object is not an error, but leaves Users
    // null rather than empty.
    EXPECT_TRUE(ReadData<NW::NWSearchUsersResult>(R"({"username": "quickfox"})").Users.IsNull());

    const auto briefs =
        ReadData<NW::NWPublicUserBriefList>(R"({"users": [{"Username": "a", "account": 5}]})");
    ASSERT_EQ(briefs.Users.Count(), 1u);
    // The capitalised "Username" and the lower-case "account" both reach their members.
    EXPECT_EQ(briefs.Users[0].Username, "a");
    EXPECT_EQ(briefs.Users[0].Account, 5);
}

TEST(Matchmaking, ResultAndBodies) {
    const auto result =
        ReadData<NW::NWRequestMatchResult>(R"({"user": {"username": "quickfox"}, "sessionId": "s-1"})");
    EXPECT_EQ(result.SessionId, "s-1");
    EXPECT_EQ(result.User.Username, "quickfox");

    NW::NWMatchRequest request;
    request.PlaySessionType = NW::UserPlaySessionType::challenge;
    request.Level = 3;
    request.Username = "mossbeard";
    // Values that were not set are still written: the flags as false and the game type as null, so
    // every key is present in the body.
    EXPECT_EQ(
        boost::json::serialize(request.ToJson()),
        R"({"type":"challenge","level":3,"username":"mossbeard","strictMatching":false,"botsOnly":false,"gameType":null})");
    EXPECT_EQ(boost::json::serialize(NW::NWMatchArg("s-1").ToJson()), R"({"sessionId":"s-1"})");

    NW::NWBasicRequestLevel levels;
    levels.GameType = "MagnetGame";
    levels.GameLevels = {1};
    EXPECT_EQ(boost::json::serialize(levels.ToJson()),
              R"({"game_type":"MagnetGame","game_level":[1],"only_bots":false})");
    // After a reset the type is written as null, but the levels stay an empty array and do not
    // become null.
    levels.ResetState();
    EXPECT_EQ(boost::json::serialize(levels.ToJson()),
              R"({"game_type":null,"game_level":[],"only_bots":false})");
}
