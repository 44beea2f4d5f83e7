/*
 * Checks the reading of special events, leaderboards and the activity feed, and the writing of the
 * bodies that claim or create events. Larger replies come from JSON fixtures, and edge cases use
 * short literals. An event's type decides which further keys its reader takes, and a feed item's
 * type decides which class is built. Missing values differ by route: an event inside a list starts
 * from zeros, while one read on its own starts from sentinels such as -1. Unknown types are also
 * handled in two ways, as an event is kept with its common keys but a feed item is left out.
 */
#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/Shared/Networking/GameRecords/GameRecordFixtures.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/CreateTournamentData.h"
#include "src/Shared/Networking/Records/InvalidFeedTypeException.h"
#include "src/Shared/Networking/Records/NWAdhocEventFeedItem.h"
#include "src/Shared/Networking/Records/NWCreateInviteURLResult.h"
#include "src/Shared/Networking/Records/NWFeedItems.h"
#include "src/Shared/Networking/Records/NWHomeSpecialEventsData.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/Networking/Records/NWPostCreateSpecialEvent.h"
#include "src/Shared/Networking/Records/NWPostSpecialEvent.h"
#include "src/Shared/Networking/Records/NWSpecialEventsData.h"
#include "src/Shared/Networking/Records/NWWinningsFeedItem.h"

using namespace GameRecordTests;
using Engine::DateTime;
using Quorvel::Games::Common::GameStyle;
using Quorvel::Games::Common::GameTypes;

TEST(SpecialEvents, SurgeReadsItsTotalAndNoTournamentKeys) {
    const auto d = ReadReply<NW::NWSpecialEventsData>("special_events.json");
    ASSERT_EQ(d.Current.Count(), 2u);
    const auto& surge = d.Current[0];
    EXPECT_EQ(surge.Type, NW::SpecialEventType::Surge);
    EXPECT_EQ(surge.UserStatus, NW::UserSpecialEventStatus::Active);
    // 9876543210 does not fit in 32 bits, so the total has to be a 64-bit number.
    EXPECT_EQ(surge.TotalScore, 9876543210LL);
    EXPECT_EQ(surge.PlayerCount, 1893);
    EXPECT_EQ(surge.JoinCurrency, NW::CurrencyType::Primary);
    EXPECT_EQ(surge.End, DateTime::FromParts(2021, 10, 3, 23, 59, 59));
    // A list element starts from zero values and its reader never reaches these.
    EXPECT_EQ(surge.ActiveCount, 0);
    // Host and Prizes belong to tournaments. For a surge they stay unset, and the prize list is
    // null rather than empty.
    EXPECT_FALSE(surge.Host);
    EXPECT_TRUE(surge.Prizes.IsNull());
}

// The second event in the same fixture is a tournament, the type whose reader goes on to the host,
// prize, theme and question keys.
TEST(SpecialEvents, TournamentReadsEveryKey) {
    const auto d = ReadReply<NW::NWSpecialEventsData>("special_events.json");
    const auto& t = d.Current[1];
    EXPECT_EQ(t.Type, NW::SpecialEventType::AdhocMini);  // "ADHOCMINI": any case
    EXPECT_EQ(t.UserStatus, NW::UserSpecialEventStatus::ClaimedWon);
    EXPECT_EQ(t.JoinCost, 250);
    // The cost to join and the cost to rejoin each carry their own currency, here Secondary and
    // Usd, so one cannot stand for the other.
    EXPECT_EQ(t.JoinCurrency, NW::CurrencyType::Secondary);
    EXPECT_EQ(t.ActiveCount, 4);
    EXPECT_FALSE(t.UserEliminatedBy);
    EXPECT_EQ(t.UserNextRejoinCost, 500);
    EXPECT_EQ(t.UserRejoinCurrency, NW::CurrencyType::Usd);
    EXPECT_EQ(t.UserRejoinCount, 1);
    EXPECT_EQ(t.Host, "Sponsor Co");
    EXPECT_EQ(t.TournamentTagline, "Last one standing takes the pot");
    EXPECT_TRUE(t.HasSpecialPrize && t.HasLearnAndEarn && t.IsFeatured && t.HasInviteCode);
    EXPECT_FALSE(t.IsPreEntryActive);
    EXPECT_EQ(t.InviteCodeDescription, "Ask the host for the code");
    EXPECT_EQ(t.RunnerUpPrizeCount, 2);
    EXPECT_TRUE(t.IsCreator && t.IsSelfServe && t.IgnoreRankLimitations);
    EXPECT_EQ(t.JoinLink, "https://join.example.test/204");
    ASSERT_EQ(t.Prizes.Count(), 2u);
    EXPECT_EQ(t.Prizes[1].Amount, 1000);
    EXPECT_EQ(t.ClaimCode, "CLAIM-204");
    EXPECT_EQ(t.InviteCode, "FRIDAY");
    EXPECT_EQ(t.CreatingUser.Username, "hostess");
    EXPECT_EQ(t.CreatingUser.Rank, 30);
    EXPECT_EQ(t.UserPrize.Amount, 2000);
    EXPECT_EQ(t.PrizePool.Name, "Pool");

    EXPECT_EQ(t.Theme.EventName, "Autumn Mini");
    // One colour parses and the next does not: bad text costs only that colour, which becomes
    // clear, and the rest of the theme is still read.
    EXPECT_EQ(t.Theme.Colors.BgColor1, Engine::Color::FromRgba32(0xFF, 0x88, 0x00));
    EXPECT_EQ(t.Theme.Colors.BgColor2, Engine::Color::Clear());  // a text that does not parse
    EXPECT_EQ(t.Theme.Colors.BgAngle, 45);

    EXPECT_EQ(t.LearnAndEarn.SponsorDescription, "Sponsor Co makes things");
    ASSERT_EQ(t.LearnAndEarn.QuestionsAndAnswers.Count(), 2u);
    const auto& q0 = t.LearnAndEarn.QuestionsAndAnswers[0];
    EXPECT_EQ(q0.CorrectAnswer, "Things");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(q0.IncorrectAnswers, (Quorvel::List<std::optional<std::string>>{"Stuff", "Nothing"}));
    const auto& q1 = t.LearnAndEarn.QuestionsAndAnswers[1];
    EXPECT_EQ(q1.Question, "Capitalised key");  // member names match ignoring case
    // This entry has no wrong answers listed, which leaves a null list and not an empty one.
    EXPECT_TRUE(q1.IncorrectAnswers.IsNull());
}

// An event of a type this code does not know is not dropped. It stays in the list with its name
// and other common fields, and the tournament fields keep their zeros.
TEST(SpecialEvents, UnknownTypeReadsOnlyTheCommonKeys) {
    const auto d = ReadReply<NW::NWSpecialEventsData>("special_events.json");
    ASSERT_EQ(d.Next.Count(), 1u);
    const auto& e = d.Next[0];
    EXPECT_EQ(e.Type, NW::SpecialEventType::Unknown);
    EXPECT_EQ(e.Name, "Mystery");
    EXPECT_EQ(e.ActiveCount, 0);
    EXPECT_EQ(static_cast<int>(e.JoinCurrency), 0);  // unknown currency names none
    EXPECT_EQ(d.Last.Count(), 0u);
}

// The same event type gets other defaults when it is the whole reply: the cost and the creator's
// rank are -1, and the lists are empty instead of null.
TEST(SpecialEvents, SingleEventThroughTheEnvelopeKeepsItsSentinels) {
    const auto e = ReadData<NW::NWSpecialEvent>(R"({"id":"e1","type":"adhoc"})");
    EXPECT_EQ(e.Type, NW::SpecialEventType::Adhoc);
    EXPECT_EQ(static_cast<int>(e.JoinCurrency), 0);  // missing: no currency, not Primary
    EXPECT_EQ(e.UserRejoinCurrency, NW::CurrencyType{});
    EXPECT_EQ(e.JoinCost, -1);
    EXPECT_EQ(e.Prizes.Count(), 0u);
    EXPECT_EQ(e.CreatingUser.Rank, -1);
    EXPECT_EQ(e.LearnAndEarn.QuestionsAndAnswers.Count(), 0u);

    // The home reply is a bare array of events. Anything else, such as a single event object,
    // throws and does not give an empty list.
    const auto home = ReadData<NW::NWHomeSpecialEventsData>(R"([{"id":"h1","type":"Surge","totalScore":5}])");
    ASSERT_EQ(home.Events.Count(), 1u);
    EXPECT_EQ(home.Events[0].TotalScore, 5);
    EXPECT_THROW(ReadData<NW::NWHomeSpecialEventsData>(R"({"id":"h1"})"), NW::JsonReadException);
}

TEST(Leaderboard, FixtureDecodesRowsAndTheUsersStanding) {
    const auto lb = ReadReply<NW::NWLeaderboard>("leaderboard.json");
    EXPECT_EQ(lb.Type, NW::LeaderboardType::adHocScore);
    ASSERT_EQ(lb.Top.Count(), 3u);
    EXPECT_EQ(lb.Top[0].UserStatus, NW::UserSpecialEventStatus::Won);
    EXPECT_EQ(lb.Top[1].UserStatus, NW::UserSpecialEventStatus::RunnerUp);
    EXPECT_EQ(lb.Top[1].EliminatedBy, "quickfox");
    // The prize index is taken from the row's "data" object, which is why the third row, having
    // none, reports -1; index 0 would mean a real prize.
    EXPECT_EQ(lb.Top[1].PrizeIndex, 1);
    EXPECT_EQ(lb.Top[2].PrizeIndex, -1);  // no "data": no prize, not the grand prize
    EXPECT_FALSE(lb.Top[2].EliminatedBy);
    EXPECT_FALSE(lb.Top[2].PictureURL);
    // Leaderboard rows carry no balance, so the account getter answers -1.
    EXPECT_EQ(lb.Top[0].GetAccount(), -1);
    // The user's own standing is read apart from the rows. Here it agrees with the second row:
    // rank 2, runner-up, put out by quickfox.
    EXPECT_EQ(lb.UserRank, 2);
    EXPECT_EQ(lb.UserEliminatedBy, "quickfox");
    EXPECT_EQ(lb.UserStatus, NW::UserSpecialEventStatus::RunnerUp);

    const auto exact = ReadData<NW::NWLeaderboard>(R"({"type":"HighestBalance","userRank":4})");
    EXPECT_EQ(exact.Type, NW::LeaderboardType::unknown);  // exact matching
    EXPECT_EQ(exact.UserPrizeIndex, -1);                  // no "userData"
    // Only the case of the first letter differs from the text that gave unknown above.
    EXPECT_EQ(ReadData<NW::NWLeaderboard>(R"({"type":"highestBalance"})").Type,
              NW::LeaderboardType::highestBalance);
}

TEST(Feed, FixtureDecodesEveryItemKindAndSkipsAnUnknownOne) {
    std::vector<std::string> warnings;
    Engine::Log::SetEchoToStderr(false);
    // Collects warnings alone, so that other log entries cannot upset the count checked at the
    // end. The echo is off because the warning is expected, and is turned on again after the read.
    auto listener = Engine::Log::AddListener([&](const Engine::LogEntry& e) {
        if (e.level == Engine::LogLevel::Warning) warnings.emplace_back(e.text);
    });
    const auto feed = ReadReply<NW::NWFeedItems>("feed.json");
    Engine::Log::SetEchoToStderr(true);

    ASSERT_EQ(feed.Items.Count(), 4u);  // five elements, the "Surge" item left out
    // Items are held by their base type; the cast proves that the class matching the "type" key
    // was built. The assertion after it stops the test before a null pointer is used.
    auto winnings = std::dynamic_pointer_cast<NW::NWWinningsFeedItem>(feed.Items[0]);
    ASSERT_TRUE(winnings);
    EXPECT_EQ(winnings->Type, NW::FeedType::winnings);
    EXPECT_EQ(winnings->FeedId, "f-1");
    EXPECT_EQ(winnings->Timestamp, DateTime::FromParts(2021, 10, 2, 9));
    EXPECT_EQ(winnings->Username, "quickfox");
    EXPECT_EQ(winnings->Rank, 12);
    EXPECT_EQ(winnings->GameType, GameTypes::MagnetGame);
    EXPECT_EQ(winnings->GameStyle, GameStyle::Live);
    EXPECT_EQ(winnings->GameId, "g-7f3a9c21");
    EXPECT_EQ(winnings->Winnings, 500);
    EXPECT_EQ(winnings->GetAccount(), -1);

    auto adhoc = std::dynamic_pointer_cast<NW::NWAdhocEventFeedItem>(feed.Items[1]);
    ASSERT_TRUE(adhoc);
    EXPECT_EQ(adhoc->GameType, GameTypes::OmbritGame);  // from "game"
    EXPECT_EQ(adhoc->GameStyle, GameStyle::MiniTourney);
    EXPECT_EQ(adhoc->EliminatedUsername, "lurker");
    EXPECT_EQ(adhoc->EliminatedRank, 3);
    EXPECT_EQ(adhoc->Round, 2);

    // An empty element keeps its place as a null pointer, whereas the unknown item was removed and
    // later items moved up. Code walking the feed has to test each pointer.
    EXPECT_FALSE(feed.Items[2]);  // the empty element
    auto late = std::dynamic_pointer_cast<NW::NWWinningsFeedItem>(feed.Items[3]);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->GameType, GameTypes::AsteroidGame);  // "gameType" did not parse: "game"

    // Only the skipped item warns; the fallback from "gameType" to "game" is silent. The message
    // names the parsed value, unknown, and not the "Surge" text that was sent.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Cannot parse invalid FeedType value unknown"), std::string::npos);
}

TEST(Feed, UnknownTypeStillFailsOnItsOwnAndOtherFaultsFailTheFeed) {
    const boost::json::value surge = boost::json::parse(R"({"type":"Surge"})");
    // Written as try and catch because the message is checked as well. Without the ADD_FAILURE a
    // call that did not throw would pass.
    try {
        NW::NWFeedItem::From(&surge);
        ADD_FAILURE() << "expected a failure";
    } catch (const NW::InvalidFeedTypeException& e) {
        EXPECT_EQ(e.Message(), "Cannot parse invalid FeedType value unknown");
    }
    // Only an unknown type is forgiven. An item of a known type with a value of the wrong shape
    // fails the whole feed.
    EXPECT_THROW(ReadData<NW::NWFeedItems>(R"([{"type":"winnings","winnings":{}}])"), NW::JsonReadException);
    EXPECT_EQ(ReadData<NW::NWFeedItems>(R"({"type":"winnings"})").Items.Count(), 0u);  // not an array

    NW::NWAdhocEventFeedItem item;
    item.FeedId = "kept";
    // The reset puts the item's numbers back to -1 but leaves FeedId alone, so it does not give a
    // blank item.
    item.ResetState();
    EXPECT_EQ(item.FeedId, "kept");
    EXPECT_EQ(item.Round, -1);
    EXPECT_EQ(item.Rank, -1);
    EXPECT_THROW(item.ToJson(), NW::NotImplementedException);
}

TEST(SpecialEventBodies, WriteEveryKey) {
    NW::NWPostSpecialEvent body;
    body.EventId = "se-1";
    EXPECT_EQ(boost::json::serialize(body.ToJson()),
              R"({"eventId":"se-1","claimant":null,"inviteCode":null,"validate":false,"originalURL":null})");
    // The body is for sending only, and reading throws whatever is passed, even a null pointer.
    EXPECT_THROW(body.FromJson(nullptr), NW::NotImplementedException);
    NW::NWPostCreateSpecialEvent create;
    create.Type = "adhocQF";
    EXPECT_EQ(boost::json::serialize(create.ToJson()), R"({"prize":null,"type":"adhocQF"})");

    EXPECT_EQ(ReadData<NW::NWCreateInviteURLResult>(R"({"url":"https://x.test/i"})").URL, "https://x.test/i");

    // The event type is not stored but worked out from the Timer text. Only the exact "Real-Time"
    // gives the QF type; "Casual" and also "real-time" give the mini type, with no error for the
    // odd spelling.
    NW::CreateTournamentData choices;
    EXPECT_EQ(choices.Timer, "Casual");
    EXPECT_EQ(choices.SpecialEventTypeApiArg(), "adhocMini");
    choices.Timer = "Real-Time";
    EXPECT_EQ(choices.SpecialEventTypeApiArg(), "adhocQF");
    EXPECT_EQ(choices.SpecialEventType(), NW::SpecialEventType::AdhocQF);
    choices.Timer = "real-time";
    EXPECT_EQ(choices.SpecialEventType(), NW::SpecialEventType::AdhocMini);
}
