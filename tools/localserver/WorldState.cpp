/*
 * Builds the server's world from JSON files and then serves and changes it for several threads.
 * Load checks the shapes that later code takes for granted, and throws before a half-read world
 * can get out. After that the player's record is one JSON object that the methods edit in place
 * under the mutex, and callers get copies of it, never references. The mutex is not recursive, so
 * code that already holds it calls the helpers ending in Locked instead of the public methods that
 * lock.
 */
#include "tools/localserver/WorldState.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Quorvel::LocalServer {

namespace {

// Uses the error_code form of parse so that the exception can name the file. An empty file yields
// empty text, which is refused as invalid JSON.
boost::json::value ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("cannot read {}", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(text.str(), ec);
    if (ec) throw std::runtime_error(fmt::format("{} is not valid JSON: {}", file.string(), ec.message()));
    return v;
}

// Checks the outermost kind only. Load calls as_object() on some of the results, which relies on
// this check having passed.
boost::json::value ReadKind(const std::filesystem::path& file, boost::json::kind kind, const char* what) {
    boost::json::value v = ReadJson(file);
    if (v.kind() != kind) throw std::runtime_error(fmt::format("{} must hold {}", file.string(), what));
    return v;
}

// The keys of the user record that a brief read returns.
constexpr const char* BRIEF_KEYS[] = {"phone",   "username",  "account",       "secondaryAccount",
                                      "xp",      "rank",      "currentRankXp", "nextRankXp",
                                      "profile", "inviteData"};

// The keys of a user change object, with what each may hold.
enum class Allowed { TextOrNull, Flag, Integer };

// "profile" is absent here because CheckChange handles it before asking; any other key that gives
// nothing makes the whole change fail.
std::optional<Allowed> TopLevelKey(std::string_view key) {
    if (key == "adjustId" || key == "firebasePNToken") return Allowed::TextOrNull;
    if (key == "deleteAccount") return Allowed::Flag;
    return std::nullopt;
}

std::optional<Allowed> ProfileKey(std::string_view key) {
    if (key == "strictMatchmakingMode" || key == "useDefaultMatchmakingLevel" || key == "excludeBots")
        return Allowed::Flag;
    if (key == "defaultMatchmakingLevel" || key == "lowestMatchmakingLevel" || key == "subscribePN")
        return Allowed::Integer;
    if (key == "pictureURL") return Allowed::TextOrNull;
    return std::nullopt;
}

bool Fits(const boost::json::value& v, Allowed allowed) {
    switch (allowed) {
        case Allowed::TextOrNull:
            return v.is_string() || v.is_null();
        case Allowed::Flag:
            return v.is_bool();
        case Allowed::Integer:
            // An integer may be stored signed or unsigned, so both forms are tested against the
            // 32-bit range: 2147483647 fits and 2147483648 does not. A number stored as a double,
            // such as 3.0, is refused.
            return (v.is_int64() && v.as_int64() >= INT32_MIN && v.as_int64() <= INT32_MAX) ||
                   (v.is_uint64() && v.as_uint64() <= INT32_MAX);
    }
    return false;
}

// Returns the text of the first fault, or nothing when the whole change is acceptable; an empty
// object passes. It reads only its argument, so it needs no lock.
std::optional<std::string> CheckChange(const boost::json::object& change) {
    for (const auto& [key, value] : change) {
        if (key == "profile") {
            if (!value.is_object()) return "\"profile\" must be an object";
            for (const auto& [pkey, pvalue] : value.as_object()) {
                auto allowed = ProfileKey(pkey);
                if (!allowed) return fmt::format("unknown profile key \"{}\"", std::string_view(pkey));
                if (!Fits(pvalue, *allowed))
                    return fmt::format("profile key \"{}\" has a value of the wrong kind",
                                       std::string_view(pkey));
            }
            continue;
        }
        auto allowed = TopLevelKey(key);
        if (!allowed) return fmt::format("unknown key \"{}\"", std::string_view(key));
        if (!Fits(value, *allowed))
            return fmt::format("key \"{}\" has a value of the wrong kind", std::string_view(key));
    }
    return std::nullopt;
}

}  // namespace

// Works on a local object that no other thread can see yet, so it fills the fields without the
// lock.
WorldState WorldState::Load(const std::string& dataDir) {
    const std::filesystem::path dir(dataDir);
    WorldState w;
    w.appData = ReadKind(dir / "appdata.json", boost::json::kind::object, "an object");
    w.towerData = ReadKind(dir / "towerdata.json", boost::json::kind::array, "an array of stages");
    w.charityData = ReadKind(dir / "charitydata.json", boost::json::kind::object, "an object");
    w.player = ReadKind(dir / "player.json", boost::json::kind::object, "an object").as_object();
    const boost::json::object world =
        ReadKind(dir / "world.json", boost::json::kind::object, "an object").as_object();
    const auto* token = world.if_contains("accessToken");
    if (!token || !token->is_string() || token->as_string().empty())
        throw std::runtime_error(
            fmt::format("{} needs a non-empty text \"accessToken\"", (dir / "world.json").string()));
    w.accessToken = token->as_string();
    // The list is optional, and entries that are not text are skipped rather than refused. These
    // names are the ones Activate treats as taken and FindUsers can find.
    if (const auto* users = world.if_contains("users"); users && users->is_array()) {
        for (const auto& u : users->as_array())
            if (u.is_string()) w.knownUsers.emplace_back(u.as_string());
    }
    // Without the key the rank stays at its default of 0. The upper bound keeps the cast to int
    // from losing digits.
    if (const auto* rank = world.if_contains("queueRank")) {
        if (!rank->is_int64() || rank->as_int64() < 0 || rank->as_int64() > INT32_MAX)
            throw std::runtime_error(fmt::format("{}: \"queueRank\" must be a non-negative whole number",
                                                 (dir / "world.json").string()));
        w.queueRank = static_cast<int>(rank->as_int64());
    }
    w.LoadAppServices(dir);
    w.LoadGoals(dir);
    if (const auto* prizes = world.if_contains("spinPrizes")) {
        if (!prizes->is_object())
            throw std::runtime_error(
                fmt::format("{}: \"spinPrizes\" must be an object", (dir / "world.json").string()));
        for (const auto& [type, list] : prizes->as_object()) {
            // UseItem depends on this check: it takes the list's size as a divisor and reads
            // entries with as_int64(). So [10, 0, 25] passes, while [], [5, -1] and [2.5] stop the
            // load.
            bool ok = list.is_array() && !list.as_array().empty();
            if (ok)
                for (const auto& v : list.as_array()) ok = ok && v.is_int64() && v.as_int64() >= 0;
            if (!ok)
                throw std::runtime_error(fmt::format(
                    "{}: \"spinPrizes\".\"{}\" must be a non-empty list of non-negative whole numbers",
                    (dir / "world.json").string(), std::string(type)));
        }
        w.spinPrizes = prizes->as_object();
    }
    return w;
}

// Written by hand because a std::mutex cannot be copied; the new object gets its own. Declaring it
// also means there is no implicit move, so a return by value that is not elided comes through
// here. Fields not assigned below start from their defaults in the class, and a new field is
// carried over only if it is added here.
WorldState::WorldState(const WorldState& other) {
    std::lock_guard lock(other.mutex);
    appData = other.appData;
    towerData = other.towerData;
    charityData = other.charityData;
    player = other.player;
    accessToken = other.accessToken;
    knownUsers = other.knownUsers;
    queueRank = other.queueRank;
    spinPrizes = other.spinPrizes;
    spinsUsed = other.spinsUsed;
    hasPlayer = other.hasPlayer;
    adStarted = other.adStarted;
    appServices = other.appServices;
    goals = other.goals;
    seasonName = other.seasonName;
    nextDailiesMinutes = other.nextDailiesMinutes;
    week1DaySeconds = other.week1DaySeconds;
    week1Next = other.week1Next;
    spinRefusal = other.spinRefusal;
    goalsRolledBack = other.goalsRolledBack;
}

// The match is exact and case-sensitive; any other text gives nothing, which leaves the answer to
// the caller.
std::optional<UserProjection> WorldState::ParseProjection(std::string_view text) {
    if (text == "brief") return UserProjection::Brief;
    if (text == "standard") return UserProjection::Standard;
    if (text == "all") return UserProjection::All;
    return std::nullopt;
}

void WorldState::SetAccessToken(std::string token) {
    std::lock_guard lock(mutex);
    accessToken = std::move(token);
}

bool WorldState::IsPlayerToken(std::string_view token) const {
    std::lock_guard lock(mutex);
    // Compares every byte whatever the first difference, so the answer time
    // tells nothing about how much of a guess was right.
    if (token.size() != accessToken.size()) return false;
    // Collects the differing bits of all bytes: equal bytes add 0, and a bit once set stays set.
    // For 'a' and 'c' (0x61 and 0x63) the XOR is 0x02, so the result can no longer be 0.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < token.size(); ++i)
        diff |= static_cast<unsigned char>(token[i] ^ accessToken[i]);
    return diff == 0;
}

void WorldState::SetAppDataText(const std::string& key, std::string value) {
    std::lock_guard lock(mutex);
    // Adds the key when it is missing and replaces a value of any kind.
    if (appData.is_object()) appData.as_object()[key] = std::move(value);
}

void WorldState::AnchorPrizeIcons(const std::string& base) {
    std::lock_guard lock(mutex);
    if (!appData.is_object()) return;
    auto* prizes = appData.as_object().if_contains("prizeDefinitions");
    if (!prizes || !prizes->is_object()) return;
    for (auto& [name, prize] : prizes->as_object()) {
        if (!prize.is_object()) continue;
        auto* icon = prize.as_object().if_contains("iconUrl");
        // Only addresses starting with "/" are changed, so with a base that does not itself start
        // with "/" a second call leaves the icons as they are.
        if (icon && icon->is_string() && icon->as_string().starts_with("/"))
            *icon = base + std::string(icon->as_string());
    }
}

bool WorldState::HasPlayer() const {
    std::lock_guard lock(mutex);
    return hasPlayer;
}

void WorldState::SetHasPlayer(bool has) {
    std::lock_guard lock(mutex);
    hasPlayer = has;
}

void WorldState::MakeNewPlayer() {
    std::lock_guard lock(mutex);
    auto& invite = player["inviteData"];
    if (!invite.is_object()) invite = boost::json::object();
    invite.as_object()["status"] = "admitted";
    // Called last because a key added to the player can move its entries in memory and leave the
    // invite reference dangling. The Locked form is needed as this method holds the mutex.
    SetIntroPlayedLocked(false);
}

boost::json::value WorldState::AppData() const {
    std::lock_guard lock(mutex);
    return appData;
}

boost::json::value WorldState::TowerData() const {
    std::lock_guard lock(mutex);
    return towerData;
}

boost::json::value WorldState::CharityData() const {
    std::lock_guard lock(mutex);
    return charityData;
}

int WorldState::QueueRank() const {
    std::lock_guard lock(mutex);
    return queueRank;
}

boost::json::object WorldState::User(UserProjection projection) const {
    std::lock_guard lock(mutex);
    // Standard and All both get the complete record; only Brief is cut down.
    if (projection != UserProjection::Brief) return player;
    boost::json::object brief;
    for (const char* key : BRIEF_KEYS)
        if (const auto* v = player.if_contains(key)) brief[key] = *v;
    return brief;
}

boost::json::object WorldState::Register() {
    std::lock_guard lock(mutex);
    // A player new to the server has not been through the first-time guide.
    if (!hasPlayer) SetIntroPlayedLocked(false);
    hasPlayer = true;
    return player;
}

// Replaces a missing or non-array "sessions" with an empty list, then appends without looking for
// a session of the same id.
void WorldState::AddPlaySession(boost::json::object session) {
    std::lock_guard lock(mutex);
    auto& sessions = player["sessions"];
    if (!sessions.is_array()) sessions = boost::json::array();
    sessions.as_array().push_back(std::move(session));
}

// Builds a new list of what stays and swaps it in, which keeps the order. Only sessions with the
// status "waiting_opponent" or "confirmed" go; one that is "playing", or has no text status, is
// kept. The account is not touched here.
boost::json::object WorldState::CancelRequestLevel() {
    std::lock_guard lock(mutex);
    if (auto* sessions = player.if_contains("sessions"); sessions && sessions->is_array()) {
        boost::json::array kept;
        for (const auto& s : sessions->as_array()) {
            const auto* status = s.is_object() ? s.as_object().if_contains("status") : nullptr;
            const bool waiting =
                status && status->is_string() &&
                (status->as_string() == "waiting_opponent" || status->as_string() == "confirmed");
            if (!waiting) kept.push_back(s);
        }
        *sessions = std::move(kept);
    }
    return player;
}

// Both refusals come before the first write, so a refused name leaves the record unchanged.
// Allowed characters are single bytes, so size() counts characters: "a.b" fits and "ab" is too
// short.
std::optional<boost::json::object> WorldState::Activate(const std::string& username, std::string& error) {
    std::lock_guard lock(mutex);
    const bool fits =
        username.size() >= 3 && username.size() <= 12 &&
        username.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._") ==
            std::string::npos;
    if (!fits) {
        error = "Usernames are 3 to 12 letters, digits, periods or underscores.";
        return std::nullopt;
    }
    for (const auto& known : knownUsers) {
        // Compares exactly, so names that differ only in case count as different.
        if (known == username) {
            error = "That username is taken.";
            return std::nullopt;
        }
    }
    player["username"] = username;
    auto& invite = player["inviteData"];
    if (!invite.is_object()) invite = boost::json::object();
    invite.as_object()["status"] = "playing";
    return player;
}

// The id is made from the name, so the same name gives the same id on each call. No match gives an
// empty array.
boost::json::array WorldState::FindUsers(const std::string& username) const {
    std::lock_guard lock(mutex);
    boost::json::array found;
    for (const auto& known : knownUsers) {
        if (known == username)
            found.push_back(boost::json::object{{"id", "user-" + known}, {"username", known}});
    }
    return found;
}

// Replaces an earlier inviter, and leaves the other invite fields as they are.
boost::json::object WorldState::SetInviter(const std::string& inviter) {
    std::lock_guard lock(mutex);
    auto& invite = player["inviteData"];
    if (!invite.is_object()) invite = boost::json::object();
    invite.as_object()["referrer"] = inviter;
    return player;
}

std::optional<std::string> WorldState::ApplyUserChange(const boost::json::object& change) {
    // The whole change is checked before anything is written, so a bad key at the end cannot leave
    // the earlier ones applied. The as_object() and as_bool() calls below rely on it too.
    if (auto error = CheckChange(change)) return error;
    std::lock_guard lock(mutex);
    for (const auto& [key, value] : change) {
        if (key == "profile") {
            auto& profile = player["profile"];
            if (!profile.is_object()) profile = boost::json::object();
            // Merges key by key, so profile fields the change does not name keep their values.
            for (const auto& [pkey, pvalue] : value.as_object()) profile.as_object()[pkey] = pvalue;
        } else if (key == "deleteAccount") {
            // A deleted account is gone: the player has none until registering again.
            if (value.as_bool()) hasPlayer = false;
        } else {
            player[key] = value;
        }
    }
    return std::nullopt;
}

boost::json::object WorldState::StartAd() {
    std::lock_guard lock(mutex);
    // A flag, not a count: two starts in a row still allow one finish.
    adStarted = true;
    return player;
}

std::optional<boost::json::object> WorldState::FinishAd() {
    std::lock_guard lock(mutex);
    if (!adStarted) return std::nullopt;
    adStarted = false;
    return player;
}

// Finds the item, spends one, then pays a prize if its type has a list. The lock is held
// throughout, so two threads cannot spend the same last item.
std::variant<WorldState::ItemUse, std::string> WorldState::UseItem(const std::string& itemType) {
    std::lock_guard lock(mutex);
    auto* inventory = player.if_contains("inventory");
    boost::json::object* held = nullptr;
    if (inventory && inventory->is_array())
        for (auto& item : inventory->as_array()) {
            if (!item.is_object()) continue;
            const auto* type = item.as_object().if_contains("itemType");
            // The search goes on after a match, so with several entries of one type the last is
            // used.
            if (type && type->is_string() && type->as_string() == itemType) held = &item.as_object();
        }
    const auto* quantity = held ? held->if_contains("quantity") : nullptr;
    // Power-ups are tried only when the inventory has no usable quantity: no entry, not a signed
    // integer, or 0 and below. A power-up spent this way pays no prize.
    if ((!quantity || !quantity->is_int64() || quantity->as_int64() <= 0) && UsePowerUpLocked(itemType))
        return ItemUse{player, 0};
    if (!quantity || !quantity->is_int64() || quantity->as_int64() <= 0)
        return fmt::format("The player holds no {}.", itemType);
    (*held)["quantity"] = quantity->as_int64() - 1;
    ItemUse use;
    if (const auto* prizes = spinPrizes.if_contains(itemType)) {
        const auto& list = prizes->as_array();
        // The remainder wraps the counter around the list: with three prizes, counts 0, 1, 2, 3
        // pick entries 0, 1, 2, 0. One counter serves the lists of all item types.
        use.prize = list[spinsUsed++ % list.size()].as_int64();
        const auto* account = player.if_contains("account");
        // An account that is missing or not a signed integer counts as 0 before the prize is
        // added.
        player["account"] = (account && account->is_int64() ? account->as_int64() : 0) + use.prize;
    }
    // Copied last, so the returned record shows both the lower quantity and the paid prize.
    use.user = player;
    return use;
}

}  // namespace Quorvel::LocalServer
