/*
 * Shared steps for tests that drive the shipped client against a local server: preparing the
 * server's data and options, signing in, moving about the shell and comparing the screen with the
 * server's records. The preparing functions write to disk or fill in options, so they run before
 * the server process is built from those options. The walking functions hold no state of their
 * own; they find things by the drawn texts and their boxes, and wait on a condition before acting
 * on what they found. Expected values come from the server's JSON, formatted here the way the
 * client draws them, so that plain string comparison is enough.
 */
#include "e2e/roads/RoadSteps.h"

#include "support/EndToEnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
namespace json = boost::json;
using namespace std::chrono_literals;

namespace Quorvel::Roads {

TestSupport::LocalServerOptions Server(std::vector<std::string> args) {
    TestSupport::LocalServerOptions o;
    o.extraArgs = std::move(args);
    return o;
}

// Builds a server data folder from the default one and returns its path for use as the data
// directory. The old folder goes first because fs::copy reports an error on files that already
// exist, and the parent is created because the copy makes the target folder but not its missing
// ancestors.
std::string EveryGameUnlocked(const fs::path& folder, std::int64_t xp) {
    fs::remove_all(folder);
    fs::create_directories(folder.parent_path());
    fs::copy(TestSupport::LocalServerProcess::DataDir(), folder, fs::copy_options::recursive);
    std::ifstream in(folder / "player.json");
    std::stringstream text;
    text << in.rdbuf();
    auto player = json::parse(text.str()).as_object();
    auto& games = player["available_games"].as_object();
    // Added before the loop below, so that the loop finds this game in the list too, whether or
    // not the seed already had it.
    games["TemplateGame"] = json::object{{"isUnlocked", true}, {"progress", 1.0}, {"needRank", 1},
                                         {"wins", 0},         {"winRatio", 0.0}, {"longestWinStreak", 0}};
    for (auto& [name, game] : games) game.as_object()["isUnlocked"] = true;
    // No onboarding game: the shell's play would ask for it every time.
    player["onboard_game"] = nullptr;
    player["xp"] = xp;
    // Rank and its bounds follow from xp in steps of 100, by integer division. For xp 350 the rank
    // is 2 + 3 = 5, the current rank starts at 300 and the next one at 400.
    player["rank"] = 2 + xp / 100;
    player["currentRankXp"] = xp / 100 * 100;
    player["nextRankXp"] = xp / 100 * 100 + 100;
    // Power play on: a graduated player's live match is at its default level.
    player["profile"].as_object()["useDefaultMatchmakingLevel"] = true;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // path is handed back. The old content was read whole above, before this truncates it.
    std::ofstream(folder / "player.json", std::ios::trunc) << json::serialize(player);
    return folder.string();
}

// Points the server's log at a named file and returns its path for ServedLines. The file of an
// earlier run is removed so that its requests are not counted again.
fs::path LogServedTo(TestSupport::LocalServerOptions& options, const std::string& name) {
    const fs::path log = fs::path(ROADS_OUTPUT_DIR) / name;
    fs::create_directories(log.parent_path());
    fs::remove(log);
    options.logFile = log.string();
    return log;
}

// Counts the lines that contain the request text; a line holding it twice still counts once. A log
// that cannot be opened gives 0, the same as a log without the request.
int ServedLines(const fs::path& log, const std::string& request) {
    std::ifstream in(log);
    int lines = 0;
    for (std::string line; std::getline(in, line);) lines += line.find(request) != std::string::npos;
    return lines;
}

fs::path AssetsWithTheIdentityDouble(const TestSupport::LocalServerProcess& server, const std::string& road) {
    return TestSupport::AssetsWithTheIdentityDouble(server.Host(), fs::path(ROADS_OUTPUT_DIR) / (road + "-assets"));
}

// Walks from the landing page to the home screen. With pressBack the back key is tried at the
// steps on the way, and whatever it closed is opened again so that the walk goes on from the same
// place.
void LogInWithThePhone(ScriptedPlayer& player, const std::string& code, bool pressBack) {
    player.Step("the landing page");
    player.WaitForScene("LandingPage", 60s);
    player.WaitForText("LOG IN");
    if (pressBack) BackStays(player);
    player.Step("log in");
    player.TapText("LOG IN");
    player.Step("the sign-in options");
    player.WaitForScreen("MultiSignUpScreen");
    player.WaitForText("USE PHONE NUMBER");
    if (pressBack) {
        // The empty screen name is what the client must report here: the landing page scene with
        // no screen open over it.
        BackLeadsTo(player, "", "LandingPage");
        player.TapText("LOG IN");
        player.WaitForScreen("MultiSignUpScreen");
    }
    SignInWithThePhone(player, code, pressBack);
}

// Expects the sign-in options to be open already, and ends on the shell's home screen. The code
// has to be the one the server under test accepts.
void SignInWithThePhone(ScriptedPlayer& player, const std::string& code, bool pressBack) {
    player.Step("the sign-in options");
    player.TapText("USE PHONE NUMBER");
    player.Step("the phone number");
    player.WaitForScreen("SignUpScreen");
    if (pressBack) {
        player.WaitForText("+1 (");
        BackLeadsTo(player, "MultiSignUpScreen");
        player.TapText("USE PHONE NUMBER");
        player.WaitForScreen("SignUpScreen");
    }
    player.TapText("+1 (");
    player.Type(PHONE);
    // The number is drawn in another form than it was typed, so seeing that form shows that the
    // typing has arrived before NEXT is tapped.
    player.WaitForText(PHONE_SHOWN);
    player.TapText("NEXT");
    player.Step("the SMS code");
    player.WaitForText("Check your texts!");
    if (pressBack) {
        // Back to the number, which is kept; NEXT asks for a new code.
        BackLeadsTo(player, "SignUpScreen");
        player.WaitForText(PHONE_SHOWN);
        player.TapText("NEXT");
        player.WaitForText("Check your texts!");
    }
    player.Type(code);
    player.WaitForText(code);
    player.TapText("AGREE & CONTINUE");
    player.Step("the shell");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
}

std::string Usd(std::int64_t cents) {
    const bool negative = cents < 0;
    const std::int64_t v = negative ? -cents : cents;
    std::string whole = std::to_string(v / 100);
    // Commas go in from the right, so an insertion never shifts the places still to come.
    // 123456789 cents has the whole part 1234567: a comma at 4, then at 1, gives $1,234,567.89.
    // The sign stands before the dollar, as in -$0.05 for -5.
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ",");
    const std::int64_t c = v % 100;
    return std::string(negative ? "-" : "") + "$" + whole + "." + (c < 10 ? "0" : "") + std::to_string(c);
}

json::object ServerUser(const TestSupport::LocalServerProcess& server) {
    return ServerData(server, "GET", "/users?projection=standard").as_object();
}

namespace {

// The text of the drawn object `object` inside the drawn object `within`
// (both on top), or nothing.
std::optional<std::string> TextIn(ScriptedPlayer& player, const std::string& within, const std::string& object,
                                  bool digitsOnly = false) {
    const json::value found = player.Ask("find " + within);
    if (!found.at("found").as_bool()) return std::nullopt;
    // to_number takes JSON integers and fractions alike, so a box with whole coordinates is read
    // as well.
    const Box box{static_cast<float>(found.at("x").to_number<double>()),
                  static_cast<float>(found.at("y").to_number<double>()),
                  static_cast<float>(found.at("w").to_number<double>()),
                  static_cast<float>(found.at("h").to_number<double>())};
    for (const auto& t : player.Texts()) {
        if (!t.onTop || t.object != object) continue;
        // Tells a number apart from other texts drawn by objects of the same name. The empty check
        // is needed because an empty text has no non-digit either.
        if (digitsOnly && (t.text.empty() || t.text.find_first_not_of("0123456789") != std::string::npos)) continue;
        if (t.box.CentreX() >= box.x && t.box.CentreX() <= box.x + box.w && t.box.CentreY() >= box.y &&
            t.box.CentreY() <= box.y + box.h)
            return t.text;
    }
    return std::nullopt;
}

// A bottom-bar tab's badge count ("" when hidden): the "Count" text just
// above the tab's caption.
std::string Badge(ScriptedPlayer& player, const std::string& caption) {
    std::optional<Box> tab;
    for (const auto& t : player.Texts())
        if (t.onTop && t.object == "Label" && t.text == caption) tab = t.box;
    // A missing tab gives "?", which no wanted count equals, so it cannot pass for a hidden badge.
    if (!tab) return "?";
    for (const auto& t : player.Texts())
        if (t.onTop && t.object == "Count" && t.box.CentreX() >= tab->x && t.box.CentreX() <= tab->x + tab->w &&
            t.box.y < tab->y && t.box.y > tab->y - 100)
            return t.text;
    return "";
}

// Zero becomes the empty text, which is also what Badge gives for a hidden count.
std::string Count(std::int64_t n) {
    return n > 0 ? std::to_string(n) : "";
}

}  // namespace

// Reads the server's records once, then waits until the bars agree with them; a change on the
// server during the wait is not followed.
void ExpectBarsAsTheServerSays(ScriptedPlayer& player, const TestSupport::LocalServerProcess& server) {
    const json::object user = ServerUser(server);
    const std::string balance = Usd(user.at("account").to_number<std::int64_t>());
    const std::string secondary = std::to_string(user.at("secondaryAccount").to_number<std::int64_t>());
    const std::string rank = std::to_string(user.at("rank").to_number<std::int64_t>());
    std::int64_t goals = 0, matchups = 0, inEvents = 0;
    if (user.contains("notifications") && user.at("notifications").is_array())
        for (const auto& n : user.at("notifications").as_array())
            if (n.at("type") == "UnclaimedGoal") goals += n.at("count").to_number<std::int64_t>();
    for (const auto& s : user.at("sessions").as_array()) {
        const auto& o = s.as_object();
        // Of the sessions, those counted are challenges still being played that wait for this
        // player's action. They go to the events tab when they carry event data and to the
        // match-ups tab otherwise.
        if (o.at("type") != "challenge" || o.at("status") != "playing" || !o.at("requiresAction").as_bool()) continue;
        const bool inEvent = o.contains("specialEventData") && !o.at("specialEventData").is_null();
        ++(inEvent ? inEvents : matchups);
    }
    // Won ad hoc events waiting for their claim count on the events tab too.
    const json::object events = ServerData(server, "GET", "/special_events").as_object();
    for (const auto& [when, list] : events)
        if (list.is_array())
            for (const auto& e : list.as_array())
                if (e.at("type") == "Adhoc" && (e.at("userStatus") == "Won" || e.at("userStatus") == "RunnerUp"))
                    ++inEvents;
    // One line holds all the values, so they must be right in the same look, and the wait's
    // description names them. With one goal, no match-ups and two events the badges read 1//2.
    const std::string wanted = "balance " + balance + ", secondary " + secondary + ", rank " + rank + ", badges " +
                               Count(goals) + "/" + Count(matchups) + "/" + Count(inEvents);
    player.WaitUntil("the bars to show " + wanted, [&] {
        const std::string shown = "balance " + TextIn(player, "TopBar", "Balance").value_or("?") + ", secondary " +
                TextIn(player, "TopBar", "SecondaryBalance").value_or("?") + ", rank " +
                TextIn(player, "TopBar", "Label", true).value_or("?") + ", badges " + Badge(player, "Goals") + "/" +
                Badge(player, "Match-ups") + "/" + Badge(player, "Events");
        return shown == wanted;
    });
    player.Shot("the bars as the server says");
}

void LetTheScreenComeIn() {
    std::this_thread::sleep_for(600ms);
}

void BackStays(ScriptedPlayer& player) {
    LetTheScreenComeIn();
    const std::string scene = player.Scene(), screen = player.Screen();
    const auto before = player.TextsOnTop();
    player.Back();
    // The press is read at the end of a frame; a screen it closed would be
    // fading out within 200 ms.
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(player.Scene(), scene) << "the back key left the scene";
    EXPECT_EQ(player.Screen(), screen) << "the back key left the screen";
    // Nothing covers the screen (a dialog would take its texts off the top).
    const auto after = player.TextsOnTop();
    // At least half of the earlier texts must remain, which leaves room for texts that change by
    // themselves. Of 5 texts, 3 kept pass (6 >= 5) and 2 fail (4 < 5).
    const std::set<std::string> now(after.begin(), after.end());
    std::size_t kept = 0;
    for (const auto& t : before) kept += now.count(t);
    EXPECT_GE(kept * 2, before.size()) << "after the back key on " << scene << "/" << screen
                                       << " most of what was on top went";
}

void BackLeadsTo(ScriptedPlayer& player, const std::string& screen, const std::string& scene) {
    LetTheScreenComeIn();
    // An empty scene means the present one, so it is read before the key can change it. An empty
    // screen has no such meaning: it is compared as it stands.
    const std::string inScene = scene.empty() ? player.Scene() : scene;
    player.Back();
    player.WaitUntil("the back key to lead to " + inScene + "/" + (screen.empty() ? "(no screen)" : screen),
                     [&] { return player.Scene() == inScene && player.Screen() == screen; });
    LetTheScreenComeIn();
}

void OpenTab(ScriptedPlayer& player, const std::string& caption, const std::string& screen) {
    Box tab;
    player.WaitUntil("the tab \"" + caption + "\"", [&] {
        for (const auto& t : player.Texts())
            if (t.onTop && t.object == "Label" && t.text == caption) {
                tab = t.box;
                return true;
            }
        return false;
    });
    LetTheScreenComeIn();
    player.Shot(caption + " tab");
    player.Tap(tab);
    player.WaitForScreen(screen);
}

// Pairs a button with an opponent by position: its centre lies within the width of the name, and
// its top less than 150 below the top of the name. For a name at y 400 that is between 400 and
// 550. Both come from one reading of the texts, so their places belong together. When the
// opponent's name appears more than once, the first one with such a button is taken.
std::optional<Box> CellButton(ScriptedPlayer& player, const std::string& opponent, const std::string& caption) {
    const auto texts = player.Texts();
    for (const auto& name : texts) {
        if (!name.onTop || name.object != "Username" || name.text != opponent) continue;
        for (const auto& button : texts)
            if (button.onTop && button.text == caption && button.box.CentreX() >= name.box.x &&
                button.box.CentreX() <= name.box.x + name.box.w && button.box.y > name.box.y &&
                button.box.y < name.box.y + 150)
                return button.box;
    }
    return std::nullopt;
}

void TapCellButton(ScriptedPlayer& player, const std::string& opponent, const std::string& caption) {
    Box box;
    player.WaitUntil(opponent + "'s " + caption + " button on the hub", [&] {
        // The button is looked up anew on each try, and the box that ended the wait is the one
        // tapped.
        auto b = CellButton(player, opponent, caption);
        if (b) box = *b;
        return b.has_value();
    });
    player.Shot(player.Screen() + " " + opponent + " " + caption);
    player.Tap(box);
}

// Raises the stake by one tap and returns the start button's box without tapping it; starting the
// game is left to the caller.
Box TheFirstStake(ScriptedPlayer& player) {
    player.TapText("+");
    // The start button names the stake; at the first level it is no longer free.
    Box start;
    player.WaitUntil("START GAME at a stake above nothing", [&] {
        for (const auto& t : player.Texts())
            if (t.onTop && t.text.find("START GAME (RISK") != std::string::npos) {
                start = t.box;
                // While the button still names $0.00 the wait goes on, and the box is taken again
                // at the next look.
                return t.text.find("$0.00") == std::string::npos;
            }
        return false;
    });
    return start;
}

}  // namespace Quorvel::Roads
