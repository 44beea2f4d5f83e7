/*
 * Runs challenges between the player and a fixed set of simulated opponents, from sending or
 * receiving one to its acknowledged end. A request takes the stake, has the game service create a
 * match and adds a play session to the world; the game service then reports the match back through
 * hooks, which update the session, settle the stake and record the result. A background thread
 * answers sent challenges and triggers the opponents' turns when they fall due. `mutex` guards the
 * shared challenge state, and the game service is called without holding it, since its hooks take
 * the same mutex.
 */
#include "tools/localserver/ChallengeService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

namespace {

constexpr int ERR_GAME_NOT_FOUND = 60;
constexpr int ERR_USER_NOT_FOUND = 5;
constexpr int ERR_ERROR = 111;
constexpr int DEFAULT_ANSWER_MS = 2000;
constexpr int DEFAULT_TURN_MS = 3000;
// Bounds the list of recent games in FindStats; the tallies there still count the older ones.
constexpr std::size_t MAX_RECENT_GAMES = 10;
const char* const DEFAULT_GAME = "TemplateGame";

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The numbers are State values, cast to int by AddSession. A state without a case of its own reads
// as "playing".
const char* StatusName(int state) {
    switch (state) {
        case 1:
            return "received";
        case 3:
            return "rejected";
        case 4:
            return "completed";
        default:
            return "playing";
    }
}

}  // namespace

// The order matters: `opponents` is filled before Seed, because AddSession looks up ranks in it,
// and the hooks are set after Seed, so creating the seeded matches calls nothing back into a
// half-built object. The thread starts last, when the state it reads is complete.
ChallengeService::ChallengeService(WorldState& world, std::shared_ptr<GameService> gameService)
    : world(world), games(std::move(gameService)), stakes(world) {
    // The flag is `accepts`: Tamsin is the one opponent who turns challenges down, which exercises
    // the rejection and refund in AnswerDue.
    opponents = {{"Kestrel", 6, 1200, true}, {"Marlow", 4, 640, true}, {"Tamsin", 8, 3100, false},
                 {"Quill", 2, 90, true},    {"Ossian", 5, 400, true}, {"Pell", 3, 75, true},
                 {"Rook", 7, 2200, true}};
    Seed();
    games->SetChallengeHooks([this](const GameService::MatchView& m) { OnMatchChanged(m); },
                             [this](const std::string& sessionId) { return BotMayPlay(sessionId); });
    answering = std::thread([this] { AnswerLoop(); });
}

ChallengeService::~ChallengeService() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // Joined without holding the mutex, because the loop must take it again to return from its
    // wait.
    if (answering.joinable()) answering.join();
    // The hooks capture `this`, and the shared game service may outlive this object, so they are
    // taken out before the members go.
    games->SetChallengeHooks(nullptr, nullptr);
}

// Formats the wall clock minus `ago` in UTC. At 12:00:00 UTC, hours(5) gives a time ending in
// T07:00:00Z; a negative `ago` gives a time ahead, which AddSession uses for an expiry 24 hours
// from now.
std::string ChallengeService::Timestamp(Clock::duration ago) {
    const auto when = std::chrono::system_clock::now() -
                      std::chrono::duration_cast<std::chrono::system_clock::duration>(ago);
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // std::tm counts years from 1900 and months from 0, hence the two corrections.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// The seeded challenges: Kestrel has two open ones (a received one, older,
// and one where it is the player's move); Marlow's oldest belongs to a
// special event, its newer one is the player's move; Kestrel and Tamsin
// have finished games with the player (Tamsin ten, the newest at the top
// level of the tower and one at a level past it).
void ChallengeService::Seed() {
    using namespace std::chrono;
    const std::string me = PlayerName();
    auto open = [&](const std::string& sessionId, const std::string& opponent, int level, State state,
                    hours ago, boost::json::object extra) {
        Challenge c;
        c.sessionId = sessionId;
        c.opponent = opponent;
        c.gameType = DEFAULT_GAME;
        c.level = level;
        c.stake = StakeOf(level).value_or(0);
        c.state = state;
        // A seeded challenge that brings its own "requiresAction" gets no match: Marlow's
        // special-event one keeps an empty `matchId`, and its session has no "game".
        if (state == State::Playing && !extra.contains("requiresAction")) {
            c.matchId = games->CreateChallengeMatch("challenge", DEFAULT_GAME, sessionId)[0];
        }
        // These replace the current times that AddSession fills in, because it copies `extra` over
        // its defaults.
        extra["statusTs"] = Timestamp(ago);
        extra["gameUpdatedTs"] = Timestamp(ago);
        // A seeded running challenge's stake left the account before this server started.
        if (state == State::Playing) stakes.Hold(sessionId, c.stake);
        AddSession(c, std::move(extra));
        challenges[sessionId] = c;
    };
    open("challenge-kestrel-1", "Kestrel", 1, State::Received, hours(5), {});
    open("challenge-kestrel-2", "Kestrel", 2, State::Playing, hours(2), {});
    open("challenge-marlow-1", "Marlow", 1, State::Playing, hours(9),
         {{"requiresAction", false},
          {"roundNumber", 2},
          {"specialEventData", {{"id", "event-winter-cup"}, {"type", "tournament"}, {"name", "Winter Cup"}}}});
    open("challenge-marlow-2", "Marlow", 1, State::Playing, hours(1), {});

    auto past = [&](const std::string& opponent, int level, const std::string& winner, int mine, int theirs,
                    hours ago) {
        Result r;
        // The size is read before the push, so the numbering starts at "seeded-1".
        r.gameId = fmt::format("seeded-{}", history.size() + 1);
        r.gameType = DEFAULT_GAME;
        r.opponent = opponent;
        r.winner = winner;
        // An empty winner stands for a tie, here and in FindStats.
        r.tie = winner.empty();
        r.level = level;
        r.playerScore = mine;
        r.opponentScore = theirs;
        r.stake = StakeOf(level).value_or(0);
        r.endedTs = Timestamp(ago);
        history.push_back(r);
    };
    // Each opponent's games are added oldest first, because FindStats walks `history` from the
    // back to list the newest first. New entries for an opponent must keep that order.
    past("Kestrel", 2, "Kestrel", 1, 3, hours(72));
    past("Kestrel", 1, me, 3, 2, hours(48));
    past("Kestrel", 3, "Kestrel", 2, 3, hours(30));
    // Ten games, the newest at the top level (5).
    for (int i = 0; i < 9; ++i)
        past("Tamsin", 1 + i % 4, i % 3 == 0 ? me : i % 3 == 1 ? "Tamsin" : "", 3 - i % 3, 1 + i % 3,
             hours(200 - i * 10));
    // With this one the player has four wins against Tamsin (i = 0, 3, 6 and this game), Tamsin
    // has three, and three are ties.
    past("Tamsin", 5, me, 3, 1, hours(50));
    // One of eight decided games won, three of eight, and three ties.
    for (int i = 0; i < 8; ++i) past("Ossian", 1, i == 0 ? me : "Ossian", i == 0 ? 3 : 1, i == 0 ? 1 : 3, hours(90 - i));
    for (int i = 0; i < 8; ++i) past("Pell", 2, i < 3 ? me : "Pell", i < 3 ? 3 : 0, i < 3 ? 0 : 3, hours(90 - i));
    for (int i = 0; i < 3; ++i) past("Rook", 1, "", 2, 2, hours(40 - i));
    // Marlow: a game past the level table (left out) and one at a level the
    // table has no entry for (listed without its amount).
    past("Marlow", 6, "Marlow", 0, 3, hours(80));
    // StakeOf gives no value for level -1, so `past` stores a stake of 0.
    past("Marlow", -1, me, 3, 0, hours(70));
}

// Builds the play session the client sees for a challenge. `opponents` must be filled already, or
// the rank falls back to 1. The escrow is 0 for a received challenge, since its stake is not taken
// until Accept.
void ChallengeService::AddSession(const Challenge& c, boost::json::object extra) {
    const Opponent* opponent = FindOpponent(c.opponent);
    boost::json::object session{{"id", c.sessionId},
                                {"type", "challenge"},
                                {"isLive", false},
                                {"requiresAction", true},
                                {"status", StatusName(static_cast<int>(c.state))},
                                {"requestedLevel", c.level},
                                {"matchedLevel", c.level},
                                {"matchedLevelValue", c.stake},
                                {"gameType", c.gameType},
                                {"score", 0},
                                {"opponentScore", 0},
                                {"opponentUsername", c.opponent},
                                {"opponentRank", opponent ? opponent->rank : 1},
                                {"escrow", c.state == State::Received ? 0 : c.stake},
                                {"statusTs", Timestamp()},
                                {"gameUpdatedTs", Timestamp()},
                                {"expiryTime", Timestamp(-std::chrono::hours(24))},
                                {"roundNumber", 1}};
    if (!c.matchId.empty()) session["game"] = c.matchId;
    // Copied last, so that a key in `extra` overrides the default of the same name.
    for (auto& [key, value] : extra) session[key] = value;
    world.AddPlaySession(std::move(session));
}

// The type may come as the string "challenge" or as the number 3; the string "3" does not count. A
// missing or empty username makes it an ordinary match request.
bool ChallengeService::IsNamedChallenge(const boost::json::object& body) {
    const auto* type = body.if_contains("type");
    const bool challenge = type && ((type->is_string() && type->as_string() == "challenge") ||
                                    (type->is_int64() && type->as_int64() == 3));
    const auto* name = body.if_contains("username");
    return challenge && name && name->is_string() && !name->as_string().empty();
}

// The check on the left guarantees that "username" is a string, so at() cannot throw here. A name
// that is not an opponent's gives false, and the route then leaves the request to the game
// service.
bool ChallengeService::Takes(const boost::json::object& body) const {
    return IsNamedChallenge(body) && FindOpponent(std::string(body.at("username").as_string()));
}

// Asks the world again on each call instead of keeping a copy. The result is empty when the player
// has no username string.
std::string ChallengeService::PlayerName() const {
    const auto user = world.PublicPlayer();
    const auto* name = user.if_contains("username");
    return name && name->is_string() ? std::string(name->as_string()) : "";
}

// Ignores case. The pointer leads into `opponents`, which is filled once in the constructor, so it
// stays valid after the call and needs no lock.
const ChallengeService::Opponent* ChallengeService::FindOpponent(const std::string& username) const {
    for (const auto& o : opponents)
        if (Lower(o.username) == Lower(username)) return &o;
    return nullptr;
}

// Levels are numbered from 1 straight through the stages of the tower: with stages of 3 and 2
// entries, level 4 is the first entry of the second stage. Level 0 is a free game with stake 0. A
// negative level, or one past the last entry, gives no value, which Request turns into a refusal.
std::optional<std::int64_t> ChallengeService::StakeOf(int level) const {
    if (level == 0) return 0;
    if (level < 0) return std::nullopt;
    int entry = 0;
    const auto tower = world.TowerData();
    if (!tower.is_array()) return std::nullopt;
    for (const auto& stage : tower.as_array()) {
        if (!stage.is_array()) continue;
        for (const auto& l : stage.as_array()) {
            // Entries are counted before they are looked at, so a malformed one keeps its level
            // number and is worth 0 instead of shifting the levels after it.
            if (++entry != level) continue;
            const auto* amount = l.is_object() ? l.as_object().if_contains("amount") : nullptr;
            return amount && amount->is_int64() ? amount->as_int64() : 0;
        }
    }
    return std::nullopt;
}

// Reads a delay in milliseconds, limited to between 0 and one day: "-5" gives 0 and "90000000"
// gives 86400000. Text that is no number, or is too large for an int, gives `fallback` instead of
// the limit. It calls the game service, so the caller must not hold `mutex`.
int ChallengeService::DelayOption(const char* name, int fallback) const {
    const std::string option = games->GameOption(name);
    if (option.empty()) return fallback;
    try {
        return std::clamp(std::stoi(option), 0, 86400000);
    } catch (const std::exception&) {
        return fallback;
    }
}

int ChallengeService::AnswerDelayMs() const {
    return DelayOption("challenge-answer-ms", DEFAULT_ANSWER_MS);
}

// Gives an empty string when the id is missing or not a string. No challenge is stored under that,
// so the callers' lookups fail in the normal way.
std::string ChallengeService::SessionIdOf(const boost::json::object& body) {
    const auto* id = body.if_contains("sessionId");
    return id && id->is_string() ? std::string(id->as_string()) : "";
}

boost::json::object ChallengeService::UserReply() const {
    return world.User(UserProjection::All);
}

// Sends a challenge to an opponent; the body must have passed Takes. The cheap checks come first,
// then the stake, then the match, and the challenge is stored last, so a refused request leaves
// neither a match nor a session behind.
ChallengeService::Reply ChallengeService::Request(const boost::json::object& body) {
    const std::string name(body.at("username").as_string());
    if (Lower(name) == Lower(PlayerName())) return {400, ERR_ERROR, "You cannot challenge yourself.", nullptr};
    const Opponent* opponent = FindOpponent(name);
    if (!opponent) return {400, ERR_USER_NOT_FOUND, "No such player.", nullptr};
    const auto* levelValue = body.if_contains("level");
    // A missing level, or one that is not an integer, counts as 0, a game without a stake.
    const int level = levelValue && levelValue->is_int64() ? static_cast<int>(levelValue->as_int64()) : 0;
    const auto stake = StakeOf(level);
    if (!stake) return {400, ERR_ERROR, fmt::format("There is no level {}.", level), nullptr};
    std::string sessionId;
    {
        // Held just for the counter and the stake, and released before the calls to the game
        // service below. A refusal for lack of tokens still uses up a number, so the ids can have
        // gaps.
        std::lock_guard lock(mutex);
        sessionId = fmt::format("challenge-sent-{}", ++nextSent);
        if (!stakes.TakeCovered(sessionId, *stake))
            return {400, ERR_ERROR, "Not enough tokens for this stake.", nullptr};
    }
    const auto* asked = body.if_contains("gameType");
    std::string gameType = asked && asked->is_string() ? std::string(asked->as_string()) : "";
    // The configured game is used when the request names none or an empty one.
    if (gameType.empty()) gameType = games->GameOption("challenge-game");
    // The result holds the match id, the session id and the game type, in that order. A stake is
    // passed on for levels above 0 only.
    const auto match = games->CreateChallengeMatch(
        "challenge", gameType, sessionId, level, level > 0 ? std::optional<std::int64_t>(*stake) : std::nullopt);
    Challenge c;
    c.sessionId = match[1];
    c.matchId = match[0];
    c.gameType = match[2];
    c.opponent = opponent->username;
    c.level = level;
    c.stake = *stake;
    // While the challenge is Sent, BotMayPlay holds the opponent back, although the match already
    // exists and the player may move in it.
    c.state = State::Sent;
    c.answerAt = Clock::now() + std::chrono::milliseconds(AnswerDelayMs());
    {
        std::lock_guard lock(mutex);
        AddSession(c, {});
        challenges[c.sessionId] = c;
    }
    // The loop may be waiting without a deadline or for a later one, so it has to work out its
    // next due time again.
    wake.notify_all();
    std::fprintf(stderr, "challenge %s: sent to %s at level %d (stake %lld)\n", c.sessionId.c_str(),
                 c.opponent.c_str(), level, static_cast<long long>(c.stake));
    return {200, 0, "", boost::json::object{{"user", UserReply()}, {"sessionId", c.sessionId}}};
}

// Works in two locked steps, because the match has to be created without the mutex. The first step
// claims the challenge and its stake, the second enters the match in the challenge and its
// session.
ChallengeService::Reply ChallengeService::Accept(const boost::json::object& body) {
    const std::string id = SessionIdOf(body);
    Challenge c;
    {
        std::lock_guard lock(mutex);
        auto found = challenges.find(id);
        if (found == challenges.end()) return {400, ERR_GAME_NOT_FOUND, "No such challenge.", nullptr};
        if (found->second.state != State::Received)
            return {400, ERR_ERROR, "This challenge is not waiting for an answer.", nullptr};
        // Comes after the state check, so that a repeated accept cannot take the stake twice.
        if (!stakes.TakeCovered(id, found->second.stake))
            return {400, ERR_ERROR, "Not enough tokens to accept this challenge.", nullptr};
        // Taken now, so a second accept finds the challenge answered.
        found->second.state = State::Playing;
        c = found->second;
    }
    const auto match = games->CreateChallengeMatch("challenge", c.gameType, id);
    {
        std::lock_guard lock(mutex);
        // The entry is still there after the unlocked gap: Decline, Cancel and Acknowledge refuse
        // a Playing challenge, and OnMatchChanged ignores it until the match id is set.
        challenges[id].matchId = match[0];
        world.ChangePlaySession(id, [&](boost::json::object& s) {
            s["status"] = "playing";
            s["game"] = match[0];
            s["gameType"] = match[2];
            s["requiresAction"] = true;
            s["roundNumber"] = 1;
            s["escrow"] = c.stake;
            s["statusTs"] = s["gameUpdatedTs"] = Timestamp();
        });
    }
    std::fprintf(stderr, "challenge %s: accepted (stake %lld)\n", id.c_str(), static_cast<long long>(c.stake));
    return {200, 0, "", UserReply()};
}

// Drops a received challenge before it has a match. Nothing is refunded, since a received
// challenge has not taken a stake yet.
ChallengeService::Reply ChallengeService::Decline(const boost::json::object& body) {
    const std::string id = SessionIdOf(body);
    std::lock_guard lock(mutex);
    auto found = challenges.find(id);
    if (found == challenges.end()) return {400, ERR_GAME_NOT_FOUND, "No such challenge.", nullptr};
    if (found->second.state != State::Received)
        return {400, ERR_ERROR, "This challenge is not waiting for an answer.", nullptr};
    challenges.erase(found);
    // Remembers the id, so that a late acknowledgement gets "No such challenge." instead of being
    // passed on to the game service.
    ended.insert(id);
    world.RemovePlaySession(id);
    std::fprintf(stderr, "challenge %s: declined\n", id.c_str());
    return {200, 0, "", UserReply()};
}

// Withdraws a sent challenge as long as the opponent has not answered. Once AnswerDue has moved it
// to Playing or Rejected, this refuses.
ChallengeService::Reply ChallengeService::Cancel(const boost::json::object& body) {
    const std::string id = SessionIdOf(body);
    std::lock_guard lock(mutex);
    auto found = challenges.find(id);
    if (found == challenges.end()) return {400, ERR_GAME_NOT_FOUND, "No such challenge.", nullptr};
    if (found->second.state != State::Sent)
        return {400, ERR_ERROR, "Only a challenge not yet answered can be cancelled.", nullptr};
    // Unlike in Decline, the stake was already taken when the challenge was sent.
    stakes.Refund(id);
    challenges.erase(found);
    ended.insert(id);
    world.RemovePlaySession(id);
    std::fprintf(stderr, "challenge %s: cancelled, stake back\n", id.c_str());
    return {200, 0, "", UserReply()};
}

// Has three kinds of result: success, a refusal for a challenge that is still running or already
// gone, and no value for an id that was not found here, which the route passes to the game
// service.
std::optional<ChallengeService::Reply> ChallengeService::Acknowledge(const boost::json::object& body) {
    const std::string id = SessionIdOf(body);
    std::lock_guard lock(mutex);
    auto found = challenges.find(id);
    if (found == challenges.end()) {
        // The game's acknowledgement of its result may have ended a completed
        // challenge just before the player's own: that one is acknowledged too.
        if (seenByGame.erase(id)) {
            std::fprintf(stderr, "challenge %s: acknowledged\n", id.c_str());
            return Reply{200, 0, "", boost::json::object()};
        }
        // Reached on a second acknowledgement too: the erase above works once per id, and
        // OnMatchChanged puts such ids into `ended` as well.
        if (ended.count(id)) return Reply{400, ERR_GAME_NOT_FOUND, "No such challenge.", nullptr};
        return std::nullopt;
    }
    if (found->second.state != State::Rejected && found->second.state != State::Completed)
        return Reply{400, ERR_ERROR, "This challenge has not ended.", nullptr};
    challenges.erase(found);
    ended.insert(id);
    world.RemovePlaySession(id);
    std::fprintf(stderr, "challenge %s: acknowledged\n", id.c_str());
    return Reply{200, 0, "", boost::json::object()};
}

// The game service calls this through the hook when a match changes. It holds `mutex` throughout,
// so it must not call back into the game service; opponents' turns are left to AnswerLoop instead.
void ChallengeService::OnMatchChanged(const GameService::MatchView& m) {
    std::lock_guard lock(mutex);
    auto found = challenges.find(m.sessionId);
    if (found == challenges.end() || found->second.matchId != m.id) return;
    Challenge& c = found->second;
    // The game has acknowledged the result by itself. The id goes into `seenByGame`, so that the
    // player's own acknowledgement still succeeds once.
    if (m.over && m.acknowledged && c.state == State::Completed) {
        world.RemovePlaySession(c.sessionId);
        ended.insert(c.sessionId);
        seenByGame.insert(c.sessionId);
        // Erased last, because `c` refers to this entry and its session id is used above.
        challenges.erase(found);
        return;
    }
    // True once per challenge, at the first report that the match is over. Later reports find it
    // Completed, so the stake is not settled and the result not recorded a second time.
    const bool ends = m.over && c.state != State::Completed && c.state != State::Rejected;
    world.ChangePlaySession(c.sessionId, [&](boost::json::object& s) {
        // A finished match needs action as well, since the player has to acknowledge it.
        s["requiresAction"] = m.playerToMove || ends;
        s["roundNumber"] = m.round;
        s["score"] = m.playerScore;
        s["opponentScore"] = m.botScore;
        s["gameUpdatedTs"] = Timestamp();
        if (ends) s["status"] = "completed";
    });
    if (!ends) {
        // The bot's turn comes after a while when the player has moved.
        if (m.playerToMove || m.over) {
            // The player is to move or the match is over, so a turn planned earlier no longer
            // applies.
            c.botTurnAt.reset();
        } else if (!c.botTurnAt) {
            // Set only when no turn is planned, so further reports during the opponent's turn do
            // not keep pushing it back. With the default of 3000 ms the turn comes three seconds
            // after the first such report.
            c.botTurnAt = Clock::now() + std::chrono::milliseconds(turnDelayMs);
            wake.notify_all();
        }
        return;
    }
    c.botTurnAt.reset();
    c.state = State::Completed;
    // As a matched session's: twice the stake for a win, the stake back for a
    // tie or a match nobody moved in.
    stakes.Settle(c.sessionId, m.playerWon ? MatchOutcome::Win
                               : m.tie     ? MatchOutcome::Tie
                               : m.voided  ? MatchOutcome::Void
                                           : MatchOutcome::Loss);
    Result r;
    r.gameId = c.matchId;
    r.gameType = c.gameType;
    r.opponent = c.opponent;
    r.tie = m.tie;
    r.winner = m.tie ? "" : m.playerWon ? PlayerName() : c.opponent;
    r.level = c.level;
    r.playerScore = m.playerScore;
    r.opponentScore = m.botScore;
    r.stake = c.stake;
    r.endedTs = Timestamp();
    // Appended at the end, which keeps the newest game last for FindStats.
    history.push_back(r);
    std::fprintf(stderr, "challenge %s: completed (%s)\n", c.sessionId.c_str(),
                 m.tie ? "tie" : m.playerWon ? "player won" : "opponent won");
}

// The game service asks this before the bot plays. An unknown session is not a challenge and is
// let through; a Sent, Received or Rejected challenge holds the bot back.
bool ChallengeService::BotMayPlay(const std::string& sessionId) {
    std::lock_guard lock(mutex);
    auto found = challenges.find(sessionId);
    return found == challenges.end() || found->second.state == State::Playing ||
           found->second.state == State::Completed;
}

// The thread's loop: find the earliest due time, sleep until then or until woken, answer the due
// challenges, then make the due turns. The mutex is held except during the waits and the calls to
// the game service.
void ChallengeService::AnswerLoop() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        // Read without this lock: the game service's lock comes first.
        lock.unlock();
        const int turnMs = DelayOption("challenge-turn-ms", DEFAULT_TURN_MS);
        lock.lock();
        // Kept under the lock for OnMatchChanged and AnswerDue, which hold it and so cannot read
        // the option themselves.
        turnDelayMs = turnMs;
        // The earliest of the pending answers and turns. With an answer due in 2 s and a turn due
        // in 3 s, the loop sleeps 2 s and finds the turn on its next round.
        std::optional<Clock::time_point> next;
        for (const auto& [id, c] : challenges) {
            if (c.state == State::Sent && (!next || c.answerAt < *next)) next = c.answerAt;
            if (c.state == State::Playing && c.botTurnAt && (!next || *c.botTurnAt < *next)) next = c.botTurnAt;
        }
        if (next) {
            // May return early, after a notification or for no reason. That does no harm, because
            // the due times are compared with the clock again below.
            wake.wait_until(lock, *next);
        } else {
            wake.wait(lock);
        }
        if (stopping) break;
        AnswerDue();
        // The bot's due turns, made without this lock (the game service's
        // hooks take it).
        std::vector<std::string> turns;
        const auto now = Clock::now();
        for (auto& [id, c] : challenges) {
            if (c.state != State::Playing || !c.botTurnAt || *c.botTurnAt > now) continue;
            // Cleared before the move, so the same turn is not made twice. If the opponent is to
            // move again afterwards, OnMatchChanged plans a new turn.
            c.botTurnAt.reset();
            turns.push_back(c.matchId);
        }
        if (turns.empty()) continue;
        lock.unlock();
        for (const auto& match : turns) games->BotMoves(match);
        lock.lock();
    }
}

// Under the lock.
void ChallengeService::AnswerDue() {
    const auto now = Clock::now();
    // Changes entries but erases none, so the iteration stays valid. A rejected challenge remains
    // in the map until the player acknowledges it.
    for (auto& [id, c] : challenges) {
        if (c.state != State::Sent || c.answerAt > now) continue;
        const Opponent* opponent = FindOpponent(c.opponent);
        // An opponent that is not found counts as accepting.
        if (opponent && !opponent->accepts) {
            c.state = State::Rejected;
            stakes.Refund(id);
            world.ChangePlaySession(id, [&](boost::json::object& s) {
                s["status"] = "rejected";
                s["requiresAction"] = true;
                s["escrow"] = 0;
                s["statusTs"] = Timestamp();
            });
            std::fprintf(stderr, "challenge %s: %s declined, stake back\n", id.c_str(), c.opponent.c_str());
        } else {
            c.state = State::Playing;
            // A player who has moved meanwhile gets the bot's turn after a while.
            c.botTurnAt = now + std::chrono::milliseconds(turnDelayMs);
            std::fprintf(stderr, "challenge %s: %s accepted\n", id.c_str(), c.opponent.c_str());
        }
    }
}

// Pages through the opponents in their fixed order. A negative offset counts as 0, one past the
// end gives an empty list, and a limit of 0 or less means no limit. With seven opponents, offset 5
// and limit 3 give Pell and Rook.
boost::json::object ChallengeService::FindChallengees(int offset, int limit) const {
    boost::json::array users;
    for (std::size_t i = static_cast<std::size_t>(std::max(0, offset)); i < opponents.size(); ++i) {
        if (limit > 0 && static_cast<int>(users.size()) >= limit) break;
        users.push_back(boost::json::object{
            {"username", opponents[i].username}, {"rank", opponents[i].rank}, {"pictureURL", nullptr}});
    }
    return boost::json::object{{"users", std::move(users)}};
}

// Finds at most one user, by the whole name in either case. The player is looked for after the
// opponents, and an empty name is ruled out so that it cannot match a player without a username.
boost::json::array ChallengeService::FindUsers(const std::string& username) const {
    boost::json::array found;
    if (const Opponent* o = FindOpponent(username)) {
        found.push_back(boost::json::object{{"id", "user-" + o->username},
                                            {"username", o->username},
                                            {"account", o->account},
                                            {"rank", o->rank},
                                            {"profile", boost::json::object{{"pictureURL", nullptr}}}});
    } else if (!username.empty() && Lower(username) == Lower(PlayerName())) {
        auto me = world.PublicPlayer();
        me["id"] = "user-self";
        found.push_back(std::move(me));
    }
    return found;
}

// Sums up the player's finished games with one opponent, in total and by game type, and lists the
// latest. Without such games "stats" and "recentGames" are empty, and there is not even a "total".
ChallengeService::Reply ChallengeService::FindStats(const std::string& username) const {
    const Opponent* opponent = FindOpponent(username);
    if (!opponent) return {400, ERR_USER_NOT_FOUND, "No such player.", nullptr};
    const std::string me = PlayerName();
    std::lock_guard lock(mutex);
    struct Tally {
        int matches = 0, ties = 0, mine = 0, theirs = 0;
        std::int64_t myWinnings = 0, theirWinnings = 0;
    };
    std::map<std::string, Tally> tallies;
    boost::json::array recent;
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (it->opponent != opponent->username) continue;
        // Each game counts in two tallies, created at first use. References into a std::map
        // survive further inserts, so both pointers are good.
        for (Tally* t : {&tallies["total"], &tallies[it->gameType]}) {
            ++t->matches;
            if (it->tie) ++t->ties;
            if (!it->tie && it->winner == me) {
                ++t->mine;
                // Winnings add up the stakes of won games; lost stakes are not subtracted. Against
                // Kestrel the seeded games give the player one win at level 1, and Kestrel two, at
                // levels 2 and 3.
                t->myWinnings += it->stake;
            }
            if (!it->tie && it->winner == opponent->username) {
                ++t->theirs;
                t->theirWinnings += it->stake;
            }
        }
        // Skips instead of leaving the loop, so an eleventh game is not listed but has still been
        // counted above.
        if (recent.size() >= MAX_RECENT_GAMES) continue;
        boost::json::object game{{"gameId", it->gameId},
                                 {"gameType", it->gameType},
                                 {"level", it->level},
                                 {"endedTs", it->endedTs},
                                 {"tie", it->tie},
                                 {"scores", {{me, it->playerScore}, {opponent->username, it->opponentScore}}}};
        // A tie is stored with an empty winner and goes out as null.
        game["winner"] = it->winner.empty() ? boost::json::value(nullptr) : boost::json::value(it->winner);
        recent.push_back(std::move(game));
    }
    boost::json::object stats;
    for (const auto& [key, t] : tallies) {
        stats[key] = boost::json::object{
            {"gameType", key == "total" ? boost::json::value(nullptr) : boost::json::value(key)},
            {"matches", t.matches},
            {"ties", t.ties},
            {"wins",
             {{me, {{"username", me}, {"count", t.mine}, {"winnings", t.myWinnings}}},
              {opponent->username,
               {{"username", opponent->username}, {"count", t.theirs}, {"winnings", t.theirWinnings}}}}}};
    }
    return {200, 0, "",
            boost::json::object{{"players", boost::json::array{me, opponent->username}},
                                {"stats", std::move(stats)},
                                {"recentGames", std::move(recent)}}};
}

}  // namespace Quorvel::LocalServer
