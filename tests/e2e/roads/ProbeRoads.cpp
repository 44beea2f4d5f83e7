// The shell's roads against a hostile server (the local server's --garble):
// texts of the server holding rich-text tags, walked by a scripted player
// (ScriptedPlayer.h) through the shipped client.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/roads/RoadSteps.h"
#include "e2e/roads/ScriptedPlayer.h"
#include "support/LocalServerProcess.h"

using namespace Quorvel::Roads;
using Quorvel::TestSupport::LocalServerProcess;
using namespace std::chrono_literals;

namespace {

// The texts of records that a player reads: names, titles, descriptions.
constexpr const char* SHOWN_TEXTS =
    "username|name|displayName|description|eventName|overrideText|host|seasonName|activeSeasonName|title|msg";
// What the server wraps each of them in (the local server's markup mode).
constexpr const char* TAG = "<color=red>";

// Every text on top that shows the server's tags as tags (not escaped).
std::vector<std::string> TagsRead(ScriptedPlayer& player) {
    std::vector<std::string> read;
    for (const DrawnText& t : player.Texts())
        if (t.onTop && t.text.find(TAG) != std::string::npos) read.push_back(t.object + ": " + t.text);
    return read;
}

// Every record's names and texts come wrapped in rich-text tags: each tab of
// the shell shows them as written, and its back key changes nothing.
TEST(ProbeRoadTest, ServerTextsHoldingTagsShowAsWrittenOnEveryTab) {
    // A graduated player, whose home screen features a tournament (its name
    // is the card's title).
    Quorvel::TestSupport::LocalServerOptions o =
        Server({"--garble", std::string("*=markup:") + SHOWN_TEXTS, "--home-events", "tournament"});
    o.dataDir = EveryGameUnlocked(std::filesystem::path(ROADS_OUTPUT_DIR) / "probe-server-tags-seed", 350);
    LocalServerProcess server(o);
    PlayerOptions options;
    options.road = "probe-server-tags";
    ScriptedPlayer player(server, options);
    player.Step("the shell");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
    // Each tab, and a text it shows once its records have arrived.
    const struct {
        const char *caption, *screen, *loaded;
    } tabs[] = {{"Tower", "TowerScreen", "size=300"},
                {"Goals", "ArcadeScreen", "Season of the Comet"},
                {"Match-ups", "MatchupsScreen", "Kestrel"},
                {"Events", "EventsScreen", "WINNER GETS"},
                {"Home", "HomeScreen", "Weekend Cup"}};
    for (const auto& [caption, screen, loaded] : tabs) {
        player.Step(std::string("the ") + caption + " tab");
        OpenTab(player, caption, screen);
        player.WaitForText(loaded);
        LetTheScreenComeIn();
        player.Shot(caption);
        const auto read = TagsRead(player);
        EXPECT_TRUE(read.empty()) << caption << " reads the server's tags in:\n"
                                  << [&] {
                                         std::string all;
                                         for (const auto& r : read) all += "  " + r.substr(0, 160) + "\n";
                                         return all;
                                     }();
        // The hub's back key goes home, as its back arrow does; every other tab stays.
        if (std::string(screen) == "MatchupsScreen")
            BackLeadsTo(player, "HomeScreen");
        else
            BackStays(player);
    }
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

}  // namespace
