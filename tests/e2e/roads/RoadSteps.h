#pragma once
// Steps the roads of RoadsTest, ChallengeRoadTest, FaultsRoadTest and others share:
// the local server's settings and seeds, the phone log-in, what the shell's
// bars must show by the server's account, and the back key pressed as a
// player would at each screen.

#include <boost/json.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/roads/ScriptedPlayer.h"
#include "support/LocalServerProcess.h"

namespace Quorvel::Roads {

TestSupport::LocalServerOptions Server(std::vector<std::string> args);

// A copy of the local server's seed, in `folder`, with every mini-game
// unlocked (the template game among them), so that live matches go through
// the five in turn, no onboarding game, power play on (a graduated player's
// live match at the default level), and the player at `xp` experience (a
// rank spans 100 XP from rank 2 at 0).
std::string EveryGameUnlocked(const std::filesystem::path& folder, std::int64_t xp);

// The LOCAL stack's settings with the real sign-in service, pointed at the
// identity double of `server`, in an assets folder of the road's own.
std::filesystem::path AssetsWithTheIdentityDouble(const TestSupport::LocalServerProcess& server,
                                                  const std::string& road);

// Has the server log what it served to a fresh file of the roads' output
// folder, named `name`; the file's path.
std::filesystem::path LogServedTo(TestSupport::LocalServerOptions& options, const std::string& name);
// How many lines of that log hold `request` ("POST /v1/users/cashout_finish ->").
int ServedLines(const std::filesystem::path& log, const std::string& request);

// The seeded player's phone number, as typed and as the phone screen shows it.
inline constexpr const char* PHONE = "5555550100";
inline constexpr const char* PHONE_SHOWN = "(555) 555-0100";

// From the landing page to the shell: LOG IN, the phone number, the SMS
// `code`. With `pressBack`, the back key is pressed on each screen first and
// the road goes on from where it led.
void LogInWithThePhone(ScriptedPlayer& player, const std::string& code, bool pressBack);
// The same from the sign-in options ("USE PHONE NUMBER") on.
void SignInWithThePhone(ScriptedPlayer& player, const std::string& code, bool pressBack);

// Dollars as the client writes an account in cents: "$1,234.05".
std::string Usd(std::int64_t cents);

// The player's record as the server has it now (GET /users).
boost::json::object ServerUser(const TestSupport::LocalServerProcess& server);

// The top bar's balance, secondary balance and rank, and the bottom bar's
// badges (goals: the unclaimed-goal notifications; match-ups: challenges in
// play awaiting the player outside any event; events: those inside one),
// waited for until they show what the server says.
void ExpectBarsAsTheServerSays(ScriptedPlayer& player, const TestSupport::LocalServerProcess& server);

// A player acts on a screen once it has come in: a view takes taps and the
// back key only when its show transition (at most 300 ms) has ended.
void LetTheScreenComeIn();

// The back key on a screen where it must change nothing: the same scene
// and screen after it, and still taking taps.
void BackStays(ScriptedPlayer& player);
// The back key on a screen it closes: it leads to `screen` (of `scene`, or
// of the same scene when empty).
void BackLeadsTo(ScriptedPlayer& player, const std::string& screen, const std::string& scene = "");

// Taps a bottom-bar tab by its caption and waits for its screen.
void OpenTab(ScriptedPlayer& player, const std::string& caption, const std::string& screen);

// The button captioned `caption` of the challenge hub's cell of `opponent`, if shown.
std::optional<Box> CellButton(ScriptedPlayer& player, const std::string& opponent, const std::string& caption);
// Waits for that button and taps it.
void TapCellButton(ScriptedPlayer& player, const std::string& opponent, const std::string& caption);
// On the new challenge: "+" to the first stake; the start button once it names a stake above nothing.
Box TheFirstStake(ScriptedPlayer& player);

}  // namespace Quorvel::Roads
