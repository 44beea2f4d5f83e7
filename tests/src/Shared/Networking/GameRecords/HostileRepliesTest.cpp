// Replies that once failed whole or read wrong: amounts beyond 32 bits, an
// item that cannot be read, a game the user record does not list, null
// elements in the games' lists, floats beyond the float range and numbers
// read as text. Each row is one reply read through the envelope, as the
// request pipeline reads it, and what the record must then hold.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "src/Shared/Networking/GameRecords/GameRecordFixtures.h"
#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/Records/NWFeedItems.h"
#include "src/Shared/Networking/Records/NWMatchup.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Records/NWWinningsFeedItem.h"

using namespace GameRecordTests;
using NW::SpecialEventType;

namespace {

// Exceeds even the unsigned 32-bit maximum of 4294967295. Cut to 32 bits it would become
// 5000000000 - 4294967296 = 705032704, so a narrow field anywhere on the way gives a visibly
// different number.
constexpr std::int64_t kFiveBillion = 5000000000;

// One case of the parameterized suite. The row carries its own check because the rows decode into
// different record types, which a single expected value could not express.
struct ReplyRow {
    // Also becomes the last part of the test's name, so it must be unique among the rows and use
    // only characters that GoogleTest accepts there, such as letters and digits.
    const char* name;
    std::string data;  // the envelope's "data"
    // Receives the complete envelope, not just the data, and does the reading itself with the
    // record type it needs.
    std::function<void(const std::string& reply)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReplyRow. Without it a failing row would be printed as raw bytes instead of its name.
std::ostream& operator<<(std::ostream& os, const ReplyRow& r) {
    return os << r.name;
}

// Puts the data in unescaped next to a "success" flag: [] becomes {"success":true,"data":[]}.
std::string Envelope(const std::string& data) {
    return R"({"success":true,"data":)" + data + "}";
}

// Expects a reply that already has its envelope. ReadData would add a second one, and the record
// would then be looked for one level too high.
template <typename T>
T Read(const std::string& reply) {
    return NW::ApiDataCustomJsonConverter<T>::ReadJson(reply);
}

// The reply must fail with JsonReadException at exactly this path.
template <typename T>
std::function<void(const std::string&)> FailsAt(std::string path) {
    return [path](const std::string& reply) {
        try {
            Read<T>(reply);
            ADD_FAILURE() << "the reply was read";
        } catch (const NW::JsonReadException& e) {
            EXPECT_EQ(e.Path(), path);
        }
    };
}

// A live game reply whose "data" holds the given rounds (in "currentRoundData").
std::string LiveGame(const std::string& header, const std::string& round) {
    // The header is spliced in front of "data", so it must be empty or end with a comma. With
    // "levelValue":5, as header and null as round, the reply is
    // {"id":"g-1","type":"Game","levelValue":5,"data":{"currentRoundData":null}}.
    return R"({"id":"g-1","type":"Game",)" + header + R"("data":{"currentRoundData":)" + round + "}}";
}

// A fragment without outer braces, to be placed among the fields of a user. It lists one unlocked
// and one locked game and leaves the others out, which gives the three situations that
// EventIsUnlocked has to tell apart.
const std::string kUserGames =
    R"("available_games":{"MagnetGame":{"isUnlocked":true},"AsteroidGame":{"isUnlocked":false}})";

// Needs no set-up of its own; it exists to give the suite its parameter type.
class HostileReplies : public ::testing::TestWithParam<ReplyRow> {};

}  // namespace

// A fatal assertion inside a row returns from that row's lambda, not from this body. That is
// enough to stop the test, because the call to check is the last statement.
TEST_P(HostileReplies, ReadAsTheRowSays) {
    const ReplyRow& r = GetParam();
    r.check(Envelope(r.data));
}

// Each row builds its reply from a literal, so a new case needs no fixture file. The lambda at the
// end names the tests after their rows, where GoogleTest would otherwise number them.
INSTANTIATE_TEST_SUITE_P(
    Records, HostileReplies,
    ::testing::Values(
        // ---- Amounts of money are 64-bit everywhere.
        ReplyRow{"FeedWinnings", R"([{"type":"winnings","feedId":"f","winnings":5000000000}])",
                 [](const std::string& reply) {
                     // The count is asserted before the element is touched, so an item dropped by
                     // the reader stops the row here instead of at an invalid index.
                     const auto feed = Read<NW::NWFeedItems>(reply);
                     ASSERT_EQ(feed.Items.Count(), 1u);
                     // The feed holds its items through a common base, and the "type" text decides
                     // which class is built. The cast gives null if "winnings" produced another
                     // class.
                     auto item = std::dynamic_pointer_cast<NW::NWWinningsFeedItem>(feed.Items[0]);
                     ASSERT_TRUE(item);
                     EXPECT_EQ(item->Winnings, kFiveBillion);
                 }},
        ReplyRow{"MatchupStatsWins",
                 R"({"stats":{"total":{"wins":{"fox":{"username":"fox","winnings":5000000000}}}}})",
                 [](const std::string& reply) {
                     // Two maps are nested here: Stats is keyed by the name of the statistic and
                     // Wins by the player.
                     EXPECT_EQ(Read<NW::NWMatchup>(reply).Stats.At("total").Wins.At("fox").Winnings,
                               kFiveBillion);
                 }},
        ReplyRow{"GameLevelValue", LiveGame(R"("levelValue":5000000000,)", "null"),
                 [](const std::string& reply) {
                     // The round is null, so this row depends on the header alone. Field and
                     // getter are both checked because a getter with a narrow return type could
                     // still cut a field that was read correctly.
                     const auto g = Read<MagnetGameData>(reply);
                     EXPECT_EQ(g.LevelValue, kFiveBillion);
                     EXPECT_EQ(g.GetLevelValue(), kFiveBillion);
                 }},
        ReplyRow{
            "ReplayLevelValue", R"({"id":"g-1","levelValue":5000000000})",
            [](const std::string& reply) { EXPECT_EQ(Read<MagnetReplay>(reply).LevelValue, kFiveBillion); }},
        ReplyRow{"UserMatchedLevelValue",
                 R"({"username":"fox","sessions":[{"id":"s","isLive":true,"matchedLevelValue":5000000000}]})",
                 [](const std::string& reply) {
                     // The amount sent for the one live session is expected in two places, the
                     // session itself and the user's Play, and both have to be wide enough.
                     const auto u = Read<NW::NWUser>(reply);
                     ASSERT_EQ(u.Sessions.Count(), 1u);
                     EXPECT_EQ(u.Sessions[0].MatchedLevelValue, kFiveBillion);
                     EXPECT_EQ(u.Play.MatchedLevelValue, kFiveBillion);
                 }},
        ReplyRow{"AsteroidRoundPrize",
                 LiveGame("", R"({"gameState":{"nextAsteroids":[{"type":"tokens","value":5000000000}]}})"),
                 [](const std::string& reply) {
                     const auto g = Read<AsteroidGameData>(reply);
                     // The round and its state can each be missing. The && tests the round first,
                     // so the state is never reached through an empty round.
                     ASSERT_TRUE(g.Data.CurrentRoundData && g.Data.CurrentRoundData->GameState);
                     const auto& asteroids = g.Data.CurrentRoundData->GameState->NextAsteroids;
                     ASSERT_EQ(asteroids.Count(), 1u);
                     // Elements of a round's asteroid list can be empty, so each needs a test
                     // before use. The flat AsteroidSpecificData further down holds its asteroids
                     // by value.
                     ASSERT_TRUE(asteroids[0]);
                     EXPECT_EQ(asteroids[0]->Value, kFiveBillion);
                 }},
        ReplyRow{"MagnetRoundPrize", LiveGame("", R"({"gameState":{"prize":5000000000}})"),
                 [](const std::string& reply) {
                     const auto g = Read<MagnetGameData>(reply);
                     ASSERT_TRUE(g.Data.CurrentRoundData && g.Data.CurrentRoundData->GameState);
                     EXPECT_EQ(g.Data.CurrentRoundData->GameState->Prize, kFiveBillion);
                 }},
        ReplyRow{"MiningRoundPrizeAndLanes",
                 LiveGame("", R"({"gameState":{"prize":5000000000,"lanes":[5000000000,1]}})"),
                 [](const std::string& reply) {
                     // The lanes mix a wide and a small number, so the count of 2 also shows that
                     // the element after the wide one was kept.
                     const auto g = Read<MiningGameData>(reply);
                     ASSERT_TRUE(g.Data.CurrentRoundData && g.Data.CurrentRoundData->GameState);
                     const auto& state = *g.Data.CurrentRoundData->GameState;
                     EXPECT_EQ(state.Prize, kFiveBillion);
                     ASSERT_EQ(state.Lanes.Count(), 2u);
                     EXPECT_EQ(state.Lanes[0], kFiveBillion);
                 }},
        ReplyRow{
            "GalleryRoundPrize",
            LiveGame("",
                     R"({"gameState":{"prize":{"value":5000000000},"nextPrizes":[{"value":5000000000}]}})"),
            [](const std::string& reply) {
                const auto g = Read<GalleryGameData>(reply);
                ASSERT_TRUE(g.Data.CurrentRoundData && g.Data.CurrentRoundData->GameState);
                const auto& state = *g.Data.CurrentRoundData->GameState;
                // The current prize may be absent and is tested first, whereas the upcoming prizes
                // are plain values in their list.
                ASSERT_TRUE(state.Prize);
                EXPECT_EQ(state.Prize->Value, kFiveBillion);
                ASSERT_EQ(state.NextPrizes.Count(), 1u);
                EXPECT_EQ(state.NextPrizes[0].Value, kFiveBillion);
            }},
        ReplyRow{"AsteroidFlatPrize", R"({"game_config":{"next_asteroids":[{"value":5000000000}]}})",
                 [](const std::string& reply) {
                     // The flat rows read the game's specific data directly from a "game_config"
                     // object with snake_case keys. That is a separate route from the camelCase
                     // rounds of a live game, so its amounts need their own rows.
                     const auto a = Read<Asteroid::AsteroidSpecificData>(reply);
                     ASSERT_EQ(a.NextAsteroids.Count(), 1u);
                     EXPECT_EQ(a.NextAsteroids[0].Value, kFiveBillion);
                 }},
        ReplyRow{"MagnetFlatPrize", R"({"game_config":{"prize":5000000000}})",
                 [](const std::string& reply) {
                     EXPECT_EQ(Read<Magnet::MagnetSpecificData>(reply).Prize, kFiveBillion);
                 }},
        ReplyRow{"MiningFlatPrizeAndLanes", R"({"game_config":{"prize":5000000000,"lanes":[5000000000]}})",
                 [](const std::string& reply) {
                     // The wire key is "prize" here too, but this type stores it as
                     // RoundPrizeValue.
                     const auto m = Read<Mining::OmbrithData>(reply);
                     EXPECT_EQ(m.RoundPrizeValue, kFiveBillion);
                     ASSERT_EQ(m.Lanes.Count(), 1u);
                     EXPECT_EQ(m.Lanes[0], kFiveBillion);
                 }},
        ReplyRow{"GalleryFlatPrize", R"({"game_config":{"next_prizes":[{"value":5000000000}]}})",
                 [](const std::string& reply) {
                     const auto s = Read<Gallery::ShootingGallerySpecificData>(reply);
                     ASSERT_EQ(s.NextPrizes.Count(), 1u);
                     EXPECT_EQ(s.NextPrizes[0].Value, kFiveBillion);
                 }},
        // ---- An item with purchasable settings is read whole but for that
        // part, which has no wire form; the items around it are kept.
        ReplyRow{"PurchasableInventoryItemIsRead",
                 R"({"username":"fox","inventory":[{"itemType":"a","quantity":1},
                     {"itemType":"b","quantity":3,"consumable":{"used":2},
                      "purchasable":{"purchasedCount":1}},{"itemType":"c","quantity":4}]})",
                 [](const std::string& reply) {
                     // The purchasable item stands between two ordinary ones. A reader that gave
                     // up on it would lose "c", and one that skipped it would leave a count of 2.
                     const auto u = Read<NW::NWUser>(reply);
                     EXPECT_EQ(u.Username, "fox");
                     ASSERT_EQ(u.Inventory.Count(), 3u);
                     const auto& b = *u.Inventory[1];
                     EXPECT_EQ(b.ItemType, "b");
                     EXPECT_EQ(b.Quantity, 3);
                     // The consumable part of the same item must survive, which shows that the
                     // purchasable part alone is left out.
                     ASSERT_TRUE(b.Consumable);
                     EXPECT_EQ(b.Consumable->Used, 2);
                     EXPECT_FALSE(b.Purchasable);
                     EXPECT_EQ(u.Inventory[2]->Quantity, 4);
                 }},
        ReplyRow{"EmptyPurchasablePartIsRead",
                 R"({"username":"fox","inventory":[{"itemType":"b","quantity":2,"purchasable":{}}]})",
                 [](const std::string& reply) {
                     // An empty object is treated like a filled one: the part stays unset, and the
                     // quantity of 2 sent before it is kept.
                     const auto u = Read<NW::NWUser>(reply);
                     ASSERT_EQ(u.Inventory.Count(), 1u);
                     EXPECT_EQ(u.Inventory[0]->Quantity, 2);
                     EXPECT_FALSE(u.Inventory[0]->Purchasable);
                 }},
        // ---- A game the user record does not list is not unlocked.
        ReplyRow{"EventForAnUnlistedGame", R"({"username":"fox",)" + kUserGames + "}",
                 [](const std::string& reply) {
                     // All answers come from one user record, so they differ only by the event
                     // asked about. Unknown belongs to no game and is therefore not blocked by the
                     // list.
                     const auto u = Read<NW::NWUser>(reply);
                     EXPECT_TRUE(u.EventIsUnlocked(SpecialEventType::AdhocFK));   // magnet, unlocked
                     EXPECT_FALSE(u.EventIsUnlocked(SpecialEventType::AdhocDR));  // asteroid, locked
                     EXPECT_FALSE(u.EventIsUnlocked(SpecialEventType::AdhocOB));  // not listed
                     EXPECT_FALSE(u.EventIsUnlocked(SpecialEventType::AdhocSG));  // not listed
                     EXPECT_TRUE(u.EventIsUnlocked(SpecialEventType::Unknown));   // not a game's event
                     // Works on a copy with its map taken away. The magnet event, unlocked a
                     // moment ago, must now be refused: a missing map counts as listing nothing.
                     NW::NWUser noMap = u;
                     noMap.AvailableGames = nullptr;
                     EXPECT_FALSE(noMap.EventIsUnlocked(SpecialEventType::AdhocFK));
                 }},
        // ---- Null elements of the games' lists stay null entries.
        ReplyRow{"NullButtonElement",
                 R"({"id":"g-1","data":{"player":{"currentRoundData":{"playerState":)"
                 R"({"buttons":[{"value":4},null,{"value":6}]}}}}})",
                 [](const std::string& reply) {
                     // Null has to keep its place, because dropping it would move the button with
                     // value 6 from index 2 to index 1 and change which position each button
                     // stands for.
                     const auto g = Read<MagnetGameData>(reply);
                     ASSERT_TRUE(g.Data.Player && g.Data.Player->CurrentRoundData);
                     const auto& buttons = g.Data.Player->CurrentRoundData->PlayerState->Buttons;
                     ASSERT_EQ(buttons.Count(), 3u);
                     ASSERT_TRUE(buttons[0] && buttons[2]);
                     EXPECT_FALSE(buttons[1]);
                     EXPECT_EQ(buttons[2]->Value, 6);
                 }},
        ReplyRow{"NullAsteroidElement",
                 LiveGame("", R"({"gameState":{"nextAsteroids":[null,{"type":"fuel","value":1}]}})"),
                 [](const std::string& reply) {
                     // Here the null comes first, so the element after it must still be read in
                     // full and stay at index 1.
                     const auto g = Read<AsteroidGameData>(reply);
                     const auto& asteroids = g.Data.CurrentRoundData->GameState->NextAsteroids;
                     ASSERT_EQ(asteroids.Count(), 2u);
                     EXPECT_FALSE(asteroids[0]);
                     ASSERT_TRUE(asteroids[1]);
                     EXPECT_EQ(asteroids[1]->Type, "fuel");
                 }},
        // ---- Floats beyond the float range read as infinity.
        ReplyRow{"ProgressBeyondTheFloatRange",
                 R"({"username":"fox","available_games":{"MagnetGame":{"isUnlocked":true,"progress":1e39,
                     "winRatio":-1e39}}})",
                 [](const std::string& reply) {
                     // 1e39 fits a double but lies beyond the largest float, about 3.4e38. The
                     // value overflows when narrowed and must keep its sign, hence one positive
                     // and one negative field.
                     const auto u = Read<NW::NWUser>(reply);
                     const auto& game = u.AvailableGames.At("MagnetGame");
                     EXPECT_EQ(game.Progress, std::numeric_limits<float>::infinity());
                     EXPECT_EQ(game.WinRatio, -std::numeric_limits<float>::infinity());
                 }},
        // ---- A number in a text field reads as its invariant text.
        ReplyRow{"NumberAsText", R"({"username":1e21,"phone":2.5e-7})",
                 [](const std::string& reply) {
                     // The exponent is written with a capital E, a sign and at least two digits.
                     // So 1e21 becomes 1E+21 and 2.5e-7 becomes 2.5E-07, which is not the spelling
                     // that was sent.
                     const auto u = Read<NW::NWUser>(reply);
                     EXPECT_EQ(u.Username, "1E+21");
                     EXPECT_EQ(u.Phone, "2.5E-07");
                 }}),
    [](const auto& info) { return std::string(info.param.name); });
