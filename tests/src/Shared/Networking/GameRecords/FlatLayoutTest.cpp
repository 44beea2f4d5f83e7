/*
 * Parses small replies into game records whose flat members are filled from nested sections such
 * as player_info, opponent_info and game_config. The tests start from a record that has been
 * reset, so a member left at its reset value shows that its section was skipped, while a null list
 * or sentinel shows that the section was read without that key. The last test covers the other
 * direction, where writing these records throws.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "src/Shared/Networking/GameRecords/GameRecordFixtures.h"
#include "src/Shared/Networking/NotImplementedException.h"

using namespace GameRecordTests;

namespace {

// The record is taken by value, so the caller's copy stays as it was. The parsed JSON lives only
// until this function returns, so the record must not keep pointers into it.
template <typename T>
T ReadFlat(const char* json, T record = {}) {
    const boost::json::value v = boost::json::parse(json);
    record.FromJson(&v);
    return record;
}

// Goes through ResetState because the values it sets need not be those of a newly constructed
// record.
template <typename T>
T Reset() {
    T r{};
    r.ResetState();
    return r;
}

}  // namespace

// Only game_config is sent first, so the player and opponent members must keep what the reset gave
// them.
TEST(FlatLayout, AsteroidSectionsAreReadOnlyWhenTheyHaveValues) {
    const auto a = ReadFlat(R"({"game_config":{"travel_distance":40,"auto_progression":3,
        "next_asteroids":[{"type":"tokens","value":5,"isYours":true},{},{"type":"fuel","value":1}]}})",
                            Reset<Asteroid::AsteroidSpecificData>());
    EXPECT_EQ(a.PlayerFuel, -1);
    EXPECT_EQ(a.OpponentPlayedButton, -1);
    EXPECT_EQ(a.PlayerAvailableButtons.Count(), 0u);
    // Empty but not null is the reset state, which proves the list was not touched. Once
    // player_info is read without its buttons, the same list becomes null, as the second record
    // shows.
    EXPECT_FALSE(a.PlayerAvailableButtons.IsNull());
    EXPECT_EQ(a.TravelDistance, 40);
    EXPECT_EQ(a.AutoProgression, 3);
    ASSERT_EQ(a.NextAsteroids.Count(), 3u);
    EXPECT_EQ(a.NextAsteroids[0].Value, 5);
    EXPECT_FALSE(a.NextAsteroids[1].Type);  // the empty entry keeps its reset values
    EXPECT_EQ(a.NextAsteroids[1].Value, -1);
    EXPECT_FALSE(a.NextAsteroids[1].IsYours);
    EXPECT_FALSE(a.NextAsteroids[2].IsYours);

    const auto p = ReadFlat(R"({"player_info":{"fuel":2,"current_played_button":1},
        "opponent_info":{"available_buttons":[1,2,3]}})",
                            Reset<Asteroid::AsteroidSpecificData>());
    EXPECT_EQ(p.PlayerFuel, 2);
    // The section is present but lacks this key, so the -1 is the reader's sentinel for a missing
    // number.
    EXPECT_EQ(p.PrevPlayerButton, -1);
    EXPECT_TRUE(p.PlayerAvailableButtons.IsNull());  // a section that is read writes every field
    EXPECT_EQ(p.OpponentAvailableButtons, (Quorvel::List<int>{1, 2, 3}));
    EXPECT_EQ(p.TravelDistance, -1);  // no "game_config"
}

TEST(FlatLayout, MagnetAndShootingGalleryReadTheirConfig) {
    const auto m = ReadFlat(R"({"player_info":{"prev_played_button":2,"current_played_button":3,
        "available_buttons":[1,3]},"opponent_info":{"prev_played_button":1},
        "game_config":{"round_tie":false,"round_winner":true,"prize":80}})",
                            Reset<Magnet::MagnetSpecificData>());
    EXPECT_EQ(m.PrevPlayerButton, 2);
    EXPECT_EQ(m.PlayerAvailableButtons, (Quorvel::List<int>{1, 3}));
    EXPECT_EQ(m.OpponentPlayedButton, 1);
    // The opponent section has one field and no button list, so it is read and the list becomes
    // null, as in the asteroid record.
    EXPECT_TRUE(m.OpponentAvailableButtons.IsNull());
    EXPECT_TRUE(m.RoundWinner);
    EXPECT_EQ(m.Prize, 80);

    const auto g = ReadFlat(R"({"player_info":{"water":7,"prev_played_value":2},
        "opponent_info":{"water":5},"game_config":{"max_water":12,"auto_progress":1,
        "next_prizes":[{"value":30,"isMystery":true,"roundNumber":4}]}})",
                            Reset<Gallery::ShootingGallerySpecificData>());
    EXPECT_EQ(g.PlayerWater, 7);
    EXPECT_EQ(g.CurrentPlayerValue, -1);
    EXPECT_EQ(g.OpponentWater, 5);
    EXPECT_EQ(g.MaxWater, 12);
    EXPECT_EQ(g.AutoProgress, 1);
    ASSERT_EQ(g.NextPrizes.Count(), 1u);
    EXPECT_TRUE(g.NextPrizes[0].IsMystery);
    EXPECT_EQ(g.NextPrizes[0].RoundNumber, 4);
}

// Covers three depths of absence: full deflection data, a config without it, and deflection data
// without a direction. The last two give different directions.
TEST(FlatLayout, MiningDeflection) {
    const auto withBat = ReadFlat(R"({"player_info":{"is_attacker":true},
        "game_config":{"lanes":[5,10],"prize":15,"dropped_lane":2,"winning_lane":1,
        "deflection_data":{"lane":1,"direction":1}}})",
                                  Reset<Mining::OmbrithData>());
    EXPECT_TRUE(withBat.IsPlayerAttacker);
    EXPECT_EQ(withBat.Lanes, (Quorvel::List<std::int64_t>{5, 10}));
    EXPECT_EQ(withBat.RoundPrizeValue, 15);
    EXPECT_EQ(withBat.DeflectionData.Lane, 1);
    EXPECT_EQ(withBat.DeflectionData.Direction, Mining::DeflectionDirections::Right);

    const auto noBat = ReadFlat(R"({"game_config":{"prize":3}})", Reset<Mining::OmbrithData>());
    EXPECT_EQ(noBat.DeflectionData.Lane, -1);
    // With no deflection_data in the config, the nested record is not read and stays at its reset
    // direction, Left.
    EXPECT_EQ(noBat.DeflectionData.Direction, Mining::DeflectionDirections::Left);
    EXPECT_TRUE(noBat.Lanes.IsNull());

    // Here the nested record is read directly, so the missing direction is converted to -1 instead
    // of keeping the reset value.
    const auto noDirection = ReadFlat(R"({"lane":2})", Reset<Mining::NWDeflectionData>());
    EXPECT_EQ(static_cast<int>(noDirection.Direction), -1);  // names no direction
}

// The player's available_buttons fill RoundOptions, which outlives a reset, while the previously
// played button does not.
TEST(FlatLayout, TemplateButtonsAndKeptOptions) {
    const auto t = ReadFlat(R"({"player_info":{"prev_played_button":{"value":4,"index":1},
        "available_buttons":[{"value":7,"isActive":true},{"index":2}]},
        "opponent_info":{"prev_played_button":{"isActive":true}}})",
                            Reset<Tmpl::TemplateGameData>());
    // Stops the test if the button is missing, because the next checks dereference it.
    ASSERT_TRUE(t.PrevPlayerButton);
    EXPECT_EQ(t.PrevPlayerButton->Value, 4);
    EXPECT_FALSE(t.PrevPlayerButton->IsActive);
    ASSERT_EQ(t.RoundOptions.Count(), 2u);
    EXPECT_EQ(t.RoundOptions[0].Index, -1);  // by member name: absent keeps the constructor's -1
    EXPECT_EQ(t.RoundOptions[1].Value, -1);
    ASSERT_TRUE(t.OpponentPlayedButton);
    EXPECT_EQ(t.OpponentPlayedButton->Value, -1);  // by hand: absent gives the sentinel

    // ResetState clears the played button but leaves the options. Reading a reply with an empty
    // opponent section then leaves them alone too, so the list still shares its storage with the
    // one in t, through every copy made on the way.
    auto kept = t;
    kept.ResetState();
    EXPECT_FALSE(kept.PrevPlayerButton);
    const auto again = ReadFlat(R"({"opponent_info":{}})", kept);
    EXPECT_TRUE(again.RoundOptions.SharesWith(t.RoundOptions));
}

// Default records are enough, as the call is expected to throw with no data set. A record that
// gained a writer would fail here.
TEST(FlatLayout, HandWrittenRecordsAreNeverWritten) {
    EXPECT_THROW(Asteroid::AsteroidSpecificData{}.ToJson(), NW::NotImplementedException);
    EXPECT_THROW(Asteroid::NWAsteroidData{}.ToJson(), NW::NotImplementedException);
    EXPECT_THROW(Mining::OmbrithData{}.ToJson(), NW::NotImplementedException);
    EXPECT_THROW(Mining::NWDeflectionData{}.ToJson(), NW::NotImplementedException);
    EXPECT_THROW(Magnet::MagnetSpecificData{}.ToJson(), NW::NotImplementedException);
    EXPECT_THROW(Gallery::ShootingGallerySpecificData{}.ToJson(), NW::NotImplementedException);
    EXPECT_THROW(Gallery::NWSGPrizeData{}.ToJson(), NW::NotImplementedException);
    EXPECT_THROW(Tmpl::TemplateGameData{}.ToJson(), NW::NotImplementedException);
}
