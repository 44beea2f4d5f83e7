/*
 * Runs live, tower and arcade sessions against a bot along a scripted list of statuses.
 * RequestMatch creates the match at once and enters the first step; OnUserRead counts down the
 * records of the current step and moves to the next. The first "confirmed" or "playing" step takes
 * the stake, after which a cancel is refused until the match is over, when OnMatchOver settles the
 * stake and adds a recent game. One mutex guards sessions, settings and recent games, and status
 * changes are copied to the world's play sessions.
 */
#include "tools/localserver/Matchmaking.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

namespace {

constexpr int ERR_ALREADY_MATCHED = 73;
constexpr int ERR_ERROR = 111;
constexpr int BOT_RANK = 4;
constexpr std::int64_t BOT_ACCOUNT = 1200;

// The statuses at which the stake is taken. A scheduled "received" or "completed" does not count
// as matched.
bool IsMatched(const std::string& status) {
    return status == "confirmed" || status == "playing";
}

std::string Now() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r fills a local struct; plain gmtime shares one buffer between threads, and requests
    // run on several.
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

const char* ResultOf(MatchOutcome outcome) {
    switch (outcome) {
        case MatchOutcome::Win:
            return "win";
        case MatchOutcome::Loss:
            return "loss";
        // A void match is reported as a tie too, as the result has only three values.
        default:
            return "tie";
    }
}

boost::json::object RecentGame(const MatchEnd& end, int level, const std::string& style, const std::string& at) {
    std::string endStatus = end.winStatus;
    // "PlayerWonOnScore" becomes "playerWonOnScore". An empty status has no first letter to change
    // and stays empty.
    if (!endStatus.empty()) endStatus[0] = static_cast<char>(std::tolower(endStatus[0]));
    return boost::json::object{{"gameId", end.matchId},
                               {"gameType", end.gameType},
                               {"gameStyle", style},
                               {"level", level},
                               {"score", end.playerScore},
                               {"opponentScore", end.botScore},
                               {"opponentRank", BOT_RANK},
                               {"opponentUsername", GameService::BOT_NAME},
                               {"opponentPictureURL", nullptr},
                               {"endedTs", at},
                               {"result", ResultOf(end.outcome)},
                               {"endStatus", endStatus}};
}

}  // namespace

Matchmaking::Matchmaking(WorldState& world, GameService& games) : world(world), games(games), stakes(world) {
    // Three finished matches for the recent games, oldest first; "replay-1"
    // is the game service's own seeded replay, made again the same way.
    const struct {
        const char* id;
        std::uint32_t seed;
        int level;
        const char* at;
    } seeded[] = {{GameService::SEEDED_REPLAY_ID, GameBot::DEFAULT_SEED + 1, 1, "2026-12-20T18:00:00Z"},
                  {"replay-2", GameBot::DEFAULT_SEED + 2, 3, "2026-12-22T18:00:00Z"},
                  {"replay-3", GameBot::DEFAULT_SEED + 3, 0, "2026-12-24T18:00:00Z"}};
    for (const auto& s : seeded)
        recentGames.push_back(RecentGame(games.SeedFinishedMatch(s.id, s.seed, s.level), s.level, "Tower", s.at));
    // The callback keeps `this`, so the game service must not report a finished match once this
    // object is gone.
    games.SetOnMatchOver([this](const MatchEnd& end) { OnMatchOver(end); });
}

// "waiting_opponent:2,playing" gives two steps, with 2 records and 1 record. An empty text or a
// trailing comma leaves an empty part, which is no known status, so the whole text is refused and
// `error` is set.
std::optional<std::vector<Matchmaking::Step>> Matchmaking::ParseSchedule(const std::string& text,
                                                                       std::string& error) {
    static const char* const STATUSES[] = {"unknown",  "waiting_opponent", "playing", "confirmed",
                                           "received", "rejected",         "completed"};
    std::vector<Step> steps;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t colon = part.find(':');
        Step step{part.substr(0, colon), 1};
        bool known = false;
        for (const char* status : STATUSES) known = known || step.status == status;
        if (colon != std::string::npos) {
            const std::string count = part.substr(colon + 1);
            // Four digits at most keep std::stoi from overflowing. A bad count becomes 0, which
            // the range check below refuses.
            const bool digits = !count.empty() && count.size() <= 4 &&
                                count.find_first_not_of("0123456789") == std::string::npos;
            step.records = digits ? std::stoi(count) : 0;
        }
        if (!known || step.records < 1 || step.records > 1000) {
            error = "--matchmaking takes STATUS[:RECORDS],... (a play status, 1 to 1000), not '" + text + "'";
            return std::nullopt;
        }
        steps.push_back(step);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return steps;
}

void Matchmaking::Configure(Settings s) {
    std::lock_guard lock(mutex);
    // Sessions already running keep the schedule and device id copied into them; the cancel
    // settings are read afresh at each call and so apply to them at once.
    settings = std::move(s);
}

boost::json::object Matchmaking::BotRecord() {
    return boost::json::object{{"id", std::string("user-") + GameService::BOT_NAME},
                               {"username", GameService::BOT_NAME},
                               {"account", BOT_ACCOUNT},
                               {"rank", BOT_RANK},
                               {"profile", boost::json::object{{"pictureURL", nullptr}}}};
}

// Levels count the tower's entries from 1 straight through the stages: with stages of 3 and 2
// entries, level 4 is the first entry of the second stage. Level 0 costs nothing. A negative
// level, one past the end or an amount that is no integer gives nullopt, which RequestMatch
// answers with 400.
std::optional<std::int64_t> Matchmaking::StakeOf(int level) const {
    if (level == 0) return 0;
    if (level < 0) return std::nullopt;
    int n = 0;
    const auto tower = world.TowerData();
    if (!tower.is_array()) return std::nullopt;
    for (const auto& stage : tower.as_array()) {
        if (!stage.is_array()) continue;
        for (const auto& entry : stage.as_array()) {
            if (++n != level) continue;
            const auto* amount = entry.is_object() ? entry.as_object().if_contains("amount") : nullptr;
            return amount && amount->is_int64() ? std::optional(amount->as_int64()) : std::nullopt;
        }
    }
    return std::nullopt;
}

Matchmaking::Reply Matchmaking::RequestMatch(const boost::json::object& body,
                                             const std::optional<std::string>& deviceId) {
    const std::string type = GameService::PlaySessionTypeName(body.if_contains("type"));
    // Challenges and tutorials are the game service's own.
    if (type != "live" && type != "tower" && type != "arcade") return games.RequestMatch(body);
    const auto* levelValue = body.if_contains("level");
    // A missing level, or one that is not an integer, counts as 0 and so needs no stake.
    const int level = levelValue && levelValue->is_int64() ? static_cast<int>(levelValue->as_int64()) : 0;
    const auto stake = StakeOf(level);
    if (!stake) return {400, ERR_ERROR, fmt::format("There is no level {}.", level), nullptr};
    // A stake equal to the balance is allowed. Both refusals come before the old search is
    // touched, so a refused request leaves it waiting.
    if (*stake > world.Account()) return {400, ERR_ERROR, "The balance does not cover the stake.", nullptr};
    const auto* asked = body.if_contains("gameType");
    std::string gameType = asked && asked->is_string() ? std::string(asked->as_string()) : "";
    const auto* botsOnly = body.if_contains("botsOnly");
    const bool atOnce = botsOnly && botsOnly->is_bool() && botsOnly->as_bool();

    std::lock_guard lock(mutex);
    if (gameType.empty()) {
        const auto unlocked = world.UnlockedGames();
        // Requests without a game type go round the unlocked games: with seed 5 and three games,
        // the first request takes index 2, the next 0, then 1. Requests that name a game move the
        // counter as well.
        gameType = unlocked.empty() ? "TemplateGame"
                                    : unlocked[(settings.seed + static_cast<std::uint32_t>(requests)) % unlocked.size()];
    }
    ++requests;
    // A new request replaces a search that still waits.
    if (auto old = sessions.find(current); old != sessions.end() && !old->second.matched) {
        stakes.Refund(old->second.id);
        world.RemovePlaySession(old->second.id);
        sessions.erase(old);
    }
    // The mutex is held here and OnMatchOver locks it too, so CreateMatch must not report a
    // finished match from within this call.
    const auto created = games.CreateMatch(type, gameType, level, *stake);
    Session& s = sessions[created.sessionId];
    s.id = created.sessionId;
    s.type = type;
    s.matchId = created.id;
    s.gameType = created.gameType;
    s.level = level;
    s.stake = *stake;
    // A configured value wins even when it is empty, which makes the record's deviceId null; the
    // request's device counts only when nothing is configured.
    s.deviceId = settings.deviceId ? *settings.deviceId : deviceId;
    s.schedule = atOnce ? std::vector<Step>{{"playing", 1}} : settings.schedule;
    // Enter reads the step at index 0, so the schedule must have at least one.
    if (s.schedule.empty()) s.schedule = {{"playing", 1}};
    current = s.id;
    // Enter has to run before Record, which reads the status, the matched flag and the escrow set
    // there. The user is read last, so that the reply reflects the new session.
    Enter(s, 0);
    world.PutPlaySession(Record(s));
    return {200, 0, "", boost::json::object{{"user", world.User(UserProjection::All)}, {"sessionId", s.id}}};
}

// The caller holds the mutex and passes a step within the schedule. The matched flag makes the
// stake a one-time charge: with "confirmed,playing" it is taken at "confirmed" and not again at
// "playing".
void Matchmaking::Enter(Session& s, std::size_t step) {
    s.step = step;
    s.status = s.schedule[step].status;
    s.recordsLeft = s.schedule[step].records;
    if (!s.matched && IsMatched(s.status)) {
        s.matched = true;
        stakes.Take(s.id, s.stake);
    }
}

void Matchmaking::OnUserRead() {
    std::lock_guard lock(mutex);
    auto found = sessions.find(current);
    if (found == sessions.end()) return;
    Session& s = found->second;
    // A completed or cancelled session must not move on, or a later step of the schedule would
    // overwrite its final status.
    if (s.status == "completed" || (!settings.cancelLeaves.empty() && s.status == settings.cancelLeaves)) return;
    // With "waiting_opponent:2,playing" the first read leaves 1 and changes nothing, and the
    // second reaches 0 and enters "playing". On the last step the status simply stays.
    if (--s.recordsLeft > 0) return;
    if (s.step + 1 < s.schedule.size()) {
        Enter(s, s.step + 1);
        world.UpdatePlaySession(s.id, Record(s));
    }
}

Matchmaking::Reply Matchmaking::Cancel() {
    std::lock_guard lock(mutex);
    auto found = sessions.find(current);
    // "completed" is tested before `matched`, because a finished session keeps that flag and would
    // otherwise be refused. With no session to cancel, the call still succeeds and returns the
    // user.
    if (found != sessions.end() && found->second.status != "completed") {
        if (found->second.matched)
            return {400, ERR_ALREADY_MATCHED, "The match has been made already.", nullptr};
        stakes.Refund(found->second.id);
        if (!settings.cancelLeaves.empty()) {
            // The session stays current and unmatched with this status, so clients can still read
            // it; the next RequestMatch removes it.
            found->second.status = settings.cancelLeaves;
            world.UpdatePlaySession(found->second.id, Record(found->second));
            return {200, 0, "", world.User(UserProjection::All)};
        }
        world.RemovePlaySession(found->second.id);
        sessions.erase(found);
        current.clear();
    }
    return {200, 0, "", world.User(UserProjection::All)};
}

std::optional<Matchmaking::Reply> Matchmaking::CancelMatch(const std::string& id) {
    std::lock_guard lock(mutex);
    auto found = sessions.find(id);
    // The empty result tells the caller that the id is not a matchmaking session, as opposed to a
    // refusal.
    if (found == sessions.end()) return std::nullopt;
    if (found->second.status != "completed") {
        // The setting forces the refusal even while the session is still waiting. Unlike Cancel,
        // this call ignores cancelLeaves and removes the session.
        if (found->second.matched || settings.cancelAlreadyMatched)
            return Reply{400, ERR_ALREADY_MATCHED, "The match has been made already.", nullptr};
        stakes.Refund(found->second.id);
        world.RemovePlaySession(found->second.id);
        if (current == id) current.clear();
        sessions.erase(found);
    }
    return Reply{200, 0, "", world.User(UserProjection::All)};
}

void Matchmaking::OnMatchOver(const MatchEnd& end) {
    std::lock_guard lock(mutex);
    auto found = sessions.find(end.sessionId);
    // Matches that RequestMatch passed straight to the game service, such as challenges, have no
    // session here and no stake to settle.
    if (found == sessions.end()) return;
    Session& s = found->second;
    // A match played before its session was matched still takes its stake.
    if (!s.matched) {
        s.matched = true;
        stakes.Take(s.id, s.stake);
    }
    // The stake is settled and the status set before the record is built, since Record reads the
    // escrow still held as well as the status.
    stakes.Settle(s.id, end.outcome);
    s.status = "completed";
    auto record = Record(s);
    // The scores live only in this record, not in the session; another Record of the same session
    // would lack them.
    record["score"] = end.playerScore;
    record["opponentScore"] = end.botScore;
    world.UpdatePlaySession(s.id, record);
    recentGames.push_back(RecentGame(end, s.level, s.type == "arcade" ? "Arcade" : "Tower", Now()));
}

// The caller holds the mutex. The requested and the matched level are the same, as the bot plays
// at whatever level was asked.
boost::json::object Matchmaking::Record(const Session& s) const {
    boost::json::object r{{"id", s.id},
                          {"type", s.type},
                          {"isLive", true},
                          {"requiresAction", s.status == "playing"},
                          {"status", s.status},
                          {"requestedLevel", s.level},
                          {"matchedLevel", s.level},
                          {"matchedLevelValue", s.stake},
                          {"gameType", s.gameType},
                          // The match exists from the request on.
                          {"game", s.matchId},
                          {"escrow", stakes.Held(s.id)},
                          {"roundNumber", 1}};
    if (s.deviceId)
        r["deviceId"] = *s.deviceId;
    else
        r["deviceId"] = nullptr;
    // The opponent's keys are left out, not set to null, until the session is matched.
    if (s.matched) {
        r["opponentUsername"] = GameService::BOT_NAME;
        r["opponentRank"] = BOT_RANK;
        r["opponentPictureURL"] = nullptr;
    }
    return r;
}

boost::json::object Matchmaking::Stats() const {
    std::lock_guard lock(mutex);
    // The list is copied under the lock, oldest first, with the three seeded matches at its head.
    return boost::json::object{{"recentGames", recentGames}};
}

}  // namespace Quorvel::LocalServer
