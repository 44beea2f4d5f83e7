#pragma once
// The server's in-memory world: the app data, tower and charity settings, and
// the one signed-in player, seeded from the JSON files of a data folder:
//   appdata.json      the app-data record ("data" of /startup and /config/appData)
//   towerdata.json    the tower: an array of stages, each an array of levels
//   charitydata.json  the charity settings of cash-out
//   player.json       the signed-in player's user record
//   world.json        {"accessToken": the player's token, "queueRank": a number,
//                      "spinPrizes": {item type: [prize, ...]} (optional)}
//   appservices.json  optional: the leaderboards, the winnings feed and the
//                     active-player count (see WorldStateAppServices.cpp),
//                     and the special events (WorldStateSpecialEvents.cpp)
//
// Handlers run on several threads; every member takes the one lock.

#include <boost/json.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Quorvel::LocalServer {

// How much of the user record a read returns ("projection" of the query).
enum class UserProjection { Brief, Standard, All };

class WorldState {
public:
    // Reads the seed files of `dataDir`; throws std::runtime_error naming the
    // file and the fault when one is missing or malformed.
    static WorldState Load(const std::string& dataDir);

    WorldState(const WorldState& other);
    WorldState& operator=(const WorldState&) = delete;

    static std::optional<UserProjection> ParseProjection(std::string_view text);

    void SetAccessToken(std::string token);
    // Whether `token` is the signed-in player's access token.
    bool IsPlayerToken(std::string_view token) const;

    // Whether the player has an account on the server. Without one, session
    // start and the user reads answer "user not found" until /users/register.
    bool HasPlayer() const;
    void SetHasPlayer(bool has);
    // The player as one just admitted (a user name still to choose) who has
    // not been through the first-time guide.
    void MakeNewPlayer();

    // Activation: the player takes `username` and is let in to play.
    // Nothing when the name is refused (the message is in `error`).
    std::optional<boost::json::object> Activate(const std::string& username, std::string& error);
    // The public records of the known users named exactly `username`.
    boost::json::array FindUsers(const std::string& username) const;
    // Records the player's inviter.
    boost::json::object SetInviter(const std::string& inviter);

    boost::json::value AppData() const;
    // Sets one text field of the app data.
    void SetAppDataText(const std::string& key, std::string value);
    // Prefixes every prize icon address that starts with "/" (a file of this
    // server, such as "/media/x.png") with `base`.
    void AnchorPrizeIcons(const std::string& base);
    boost::json::value TowerData() const;
    boost::json::value CharityData() const;
    int QueueRank() const;

    boost::json::object User(UserProjection projection) const;
    // Registers the player (who then has an account) and returns the record.
    boost::json::object Register();
    // Adds a play session to the player's "sessions" (the game service's matches).
    void AddPlaySession(boost::json::object session);
    // Challenges (WorldStateChallenges.cpp): moves tokens into the account (out
    // of it when negative; refused, false, when it would go below 0); changes
    // the play session `id` in place (false when there is none);
    // the player's public record.
    bool MoveTokens(std::int64_t delta);
    bool ChangePlaySession(const std::string& id, const std::function<void(boost::json::object&)>& change);
    boost::json::object PublicPlayer() const;
    // Drops the player's matchmaking waits and returns the record.
    boost::json::object CancelRequestLevel();
    // Applies a user change object. Returns the error text for a change
    // object that holds an unknown key or a value of the wrong kind, in which
    // case nothing is changed.
    std::optional<std::string> ApplyUserChange(const boost::json::object& change);
    // An interstitial ad: StartAd marks one as started and returns the record;
    // FinishAd ends the started ad and returns the record, or nothing when no
    // ad was started (each start allows one finish).
    boost::json::object StartAd();
    std::optional<boost::json::object> FinishAd();

    // The leaderboard of that type (a member name), its rows from `offset`,
    // at most `limit`; none for a type without a seeded board.
    std::optional<boost::json::object> Leaderboard(std::string_view type, int offset, int limit) const;
    // The feed items of that type from `offset`; none for an unknown type.
    std::optional<boost::json::array> ActivityFeed(std::string_view type, int offset) const;
    std::int64_t ActiveUserCount() const;
    // The special events the player can see: {"current", "next", "last"},
    // each a list (empty when not seeded).
    boost::json::object SpecialEvents() const;
    // The events of those groups seeded for the home list.
    boost::json::array HomeSpecialEvents() const;
    // One event, of any group or invite-only, by id or by access code.
    std::optional<boost::json::object> SpecialEvent(std::string_view id) const;
    std::optional<boost::json::object> InviteOnlySpecialEvent(std::string_view code) const;
    // An event's adHocScore board from `offset`, at most `limit` rows, and its
    // adhoc feed from `offset`; none for an unknown event.
    std::optional<boost::json::object> SpecialEventLeaderboard(std::string_view id, int offset,
                                                               int limit) const;
    std::optional<boost::json::array> SpecialEventFeed(std::string_view id, int offset) const;
    // How many of a seeded board's `total` rows this read shows (one more a
    // read from "fillFrom"; all without it). Called under the lock.
    std::size_t RevealedRows(const boost::json::object& event, std::size_t total) const;

    // Spends one of the player's items of `itemType`. A spin item pays the
    // next prize of its seeded list ("spinPrizes", in turn, from the start
    // again after the last) into the account. Answers the new user record and
    // the prize (0 for an item without prizes), or the error text when the
    // player holds none of that item, in which case nothing changes.
    struct ItemUse {
        boost::json::object user;
        std::int64_t prize = 0;
    };
    std::variant<ItemUse, std::string> UseItem(const std::string& itemType);

    // The cash-out and the profile picture (WorldStateCashout.cpp).
    struct Refusal {
        int status = 400;
        int code = 111;
        std::string message;
    };
    boost::json::object CashoutStart();
    std::variant<boost::json::object, Refusal> CashoutFinish(const boost::json::object& body);
    boost::json::array CashoutsReceived() const;
    // The developer's balance change: the account becomes `amount` cents.
    boost::json::object SetBalance(std::int64_t amount);
    void AnchorCharityImages(const std::string& base);
    // Keeps an uploaded picture under a new media name and makes
    // `mediaBase` + "/" + that name the player's picture URL.
    boost::json::object SetProfilePicture(std::string bytes, const std::string& mediaBase);
    std::optional<std::string> UploadedMedia(const std::string& name) const;
    // Goals and first-week prizes (WorldStateGoals.cpp, seeded from goals.json).
    boost::json::object ProgressTrackers() const;
    // The goals reply after claiming goal `id`, or the refusal's text.
    std::variant<boost::json::object, std::string> ClaimProgressTracker(std::int64_t id);
    // Gives the player a week-one record: a status (0..3) per day, the next
    // day `daySeconds` from now.
    void SetWeek1(const std::vector<int>& statuses, int daySeconds);
    void RollWeek1();
    std::variant<boost::json::object, std::string> ClaimWeek1Prize();
    // --spin-refusal: 45 refuses every item use, 80 a mega spin below the
    // app data's minimum rank; the code of the refusal for this use, if any.
    void SetSpinRefusal(int code);
    std::optional<int> SpinRefusal(const std::string& itemType) const;
    // Matchmaking's part of the player (WorldStateMatchmaking.cpp).
    // Adds `delta` to the account and returns the new balance.
    std::int64_t AddToAccount(std::int64_t delta);
    std::int64_t Account() const;
    // Puts `session` first among the player's sessions, replacing the one
    // with its id, and drops the live sessions that are completed.
    void PutPlaySession(const boost::json::object& session);
    // Changes the fields of the session with that id; false when none has it.
    bool UpdatePlaySession(const std::string& id, const boost::json::object& fields);
    void RemovePlaySession(const std::string& id);
    // The tournaments' part (WorldStateTournaments.cpp): changes the seeded
    // event `id` in place (false when there is none); files a new event
    // among the invite-only ones; drops one; moves the secondary currency
    // (refused, false, below 0); a number field of the player's record; the
    // whole minutes since the seeded events' times began.
    bool ChangeSpecialEvent(std::string_view id, const std::function<void(boost::json::object&)>& change);
    void AddSpecialEvent(boost::json::object event);
    bool RemoveSpecialEvent(std::string_view id);
    // Moves an invite-only event among the current ones (false when it is not invite-only).
    bool ListAsCurrent(std::string_view id);
    bool MoveSecondary(std::int64_t delta);
    std::int64_t PlayerNumber(const char* field) const;
    std::int64_t MinutesSinceEventsEpoch() const;
    // Pays a prize by name into the record, as a goal's prize is paid.
    void PayPrize(const std::string& name, std::int64_t amount);
    // The names of the games the player has unlocked, in the record's order.
    std::vector<std::string> UnlockedGames() const;
    // The developer routes' changes and the first-time guide's completion
    // (WorldStateDeveloper.cpp).
    bool IsPlayerPhone(std::string_view phone) const;
    boost::json::object SetXp(std::int64_t xp);
    // The goals reply after setting goal `id`'s progress, or the refusal's text.
    std::variant<boost::json::object, std::string> SetGoalProgress(std::int64_t id, std::int64_t progress);
    boost::json::object RollbackGoalTimestamps();
    boost::json::object CompleteFtue();
    // The profile's onboarding flag the first-time guide reads; under the lock.
    void SetIntroPlayedLocked(bool played);
    // The tower's part of the player (WorldStateTower.cpp): an empty balance
    // refilled with `refill` once `ms` have passed (ms_to_penny counts down
    // in each record until then), the spins left today, seeded items and
    // power-ups ("TowerJump" is a power-up, anything else an item).
    void SetZeroBalance(int ms, std::int64_t refill);
    void RollRefill();
    void SetSpinsRemaining(int spins);
    void SeedTowerItem(const std::string& type, int quantity);

    // The home screen's settings (WorldStateHome.cpp): the active-player
    // count, and which events the home list keeps ("seeded": all of its
    // own; "surge" or "tournament": only those; "none": nothing).
    void SetActiveUserCount(std::int64_t count);
    void SetHomeEvents(std::string kinds);

private:
    // Whether the home list keeps `event` under the --home-events setting.
    static bool KeptOnHome(const boost::json::object& event, const std::string& kinds);

    WorldState() = default;
    void LoadAppServices(const std::filesystem::path& dir);
    void LoadGoals(const std::filesystem::path& dir);
    boost::json::object ObjectivesLocked(boost::json::array awarded) const;
    void PayPrizeLocked(const std::string& name, std::int64_t amount);
    // The player's "UnclaimedGoal" notification counts the complete goals (ids from 1).
    void CountUnclaimedGoalsLocked();
    boost::json::array* Week1StatusLocked();

    mutable std::mutex mutex;
    boost::json::value appData;
    boost::json::value towerData;
    boost::json::value charityData;
    boost::json::object player;
    std::string accessToken;
    std::vector<std::string> knownUsers;
    int queueRank = 0;
    boost::json::object spinPrizes;
    std::size_t spinsUsed = 0;
    bool hasPlayer = true;
    bool adStarted = false;
    boost::json::object appServices;
    std::optional<std::int64_t> cashoutStartBalance;
    boost::json::array cashoutsReceived;
    std::vector<std::pair<std::string, std::string>> uploads;  // name, bytes (the newest few)
    std::size_t uploadSerial = 0;
    // Reads of each filling tournament board so far, by event id.
    mutable std::map<std::string, std::size_t> boardReads;
    // The seeded events' times count from here (the world's loading).
    std::chrono::system_clock::time_point eventsEpoch = std::chrono::system_clock::now();
    boost::json::array goals;
    std::string seasonName;
    std::int64_t nextDailiesMinutes = 600;
    int week1DaySeconds = 0;
    std::chrono::system_clock::time_point week1Next{};
    int spinRefusal = 0;
    // How far the developer has moved the goals' times back.
    std::chrono::minutes goalsRolledBack{0};
    std::optional<std::chrono::steady_clock::time_point> refillAt;
    std::int64_t refillAmount = 0;
    // Spends one power-up of that type; false when the player holds none.
    bool UsePowerUpLocked(const std::string& type);
    // The home screen's settings (WorldStateHome.cpp).
    std::optional<std::int64_t> activeUsers;
    std::string homeEvents = "seeded";
};

}  // namespace Quorvel::LocalServer
