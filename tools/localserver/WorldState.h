#pragma once
// The server's in-memory world: the app data, tower and charity settings, and
// the one signed-in player, seeded from the JSON files of a data folder:
//   appdata.json      the app-data record ("data" of /startup and /config/appData)
//   towerdata.json    the tower: an array of stages, each an array of levels
//   charitydata.json  the charity settings of cash-out
//   player.json       the signed-in player's user record
//   world.json        {"accessToken": the player's token, "queueRank": a number,
//                      "spinPrizes": {item type: [prize, ...]} (optional)}
//
// Handlers run on several threads; every member takes the one lock.

#include <boost/json.hpp>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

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

    boost::json::value AppData() const;
    // Sets one text field of the app data.
    void SetAppDataText(const std::string& key, std::string value);
    boost::json::value TowerData() const;
    boost::json::value CharityData() const;
    int QueueRank() const;

    boost::json::object User(UserProjection projection) const;
    // Registers the player (who then has an account) and returns the record.
    boost::json::object Register();
    // Drops the player's matchmaking waits and returns the record.
    boost::json::object CancelRequestLevel();
    // Applies a user change object. Returns the error text for a change
    // object that holds an unknown key or a value of the wrong kind, in which
    // case nothing is changed.
    std::optional<std::string> ApplyUserChange(const boost::json::object& change);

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

private:
    WorldState() = default;

    mutable std::mutex mutex;
    boost::json::value appData;
    boost::json::value towerData;
    boost::json::value charityData;
    boost::json::object player;
    std::string accessToken;
    int queueRank = 0;
    boost::json::object spinPrizes;
    std::size_t spinsUsed = 0;
    bool hasPlayer = true;
};

}  // namespace Quorvel::LocalServer
