/*
 * Plays scripted matches between the player and a bot, kept in one map under one mutex. The
 * player's answer leaves the bot's turn pending; a later read or BotMoves plays it, Resolve scores
 * the round once both sides have answered, and EndMatch queues the result. Time passes only when a
 * request looks at the clock: reads, events and answers first let an overdue round expire.
 * Requests that can end a match run through Locked, which reports the queued results after
 * releasing the mutex. The private helpers that take a Match expect the mutex to be held already.
 */
#include "tools/localserver/GameService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "tools/localserver/WorldState.h"
#include "tools/localserver/games/TemplateRules.h"

namespace Quorvel::LocalServer {

namespace {

// A challenge's turn lasts a day: the client treats it as a long-timer match.
constexpr int CHALLENGE_TIMER_MS = 86400000;
// The client's codes for these failures.
constexpr int ERR_GAME_NOT_FOUND = 60;
constexpr int ERR_GAME_ALREADY_ENDED = 67;
constexpr int ERR_ERROR = 111;

// Gives null for a missing key as well as for a value that is no object, so callers have one case
// to test.
const boost::json::object* Child(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_object() ? &v->as_object() : nullptr;
}

// Accepts a null object so that it can be chained onto Child. A string or a fractional number
// counts as absent and is not converted.
std::optional<int> IntOf(const boost::json::object* o, const char* key) {
    if (!o) return std::nullopt;
    const auto* v = o->if_contains(key);
    if (!v || !v->is_int64()) return std::nullopt;
    return static_cast<int>(v->as_int64());
}


}  // namespace

GameService::GameService(WorldState& world) : world(world) {
    // The name is read once, here; WatchRecord uses this copy instead of asking the world while
    // the mutex is held.
    const auto user = world.User(UserProjection::Brief);
    if (const auto* name = user.if_contains("username"); name && name->is_string())
        playerName = std::string(name->as_string());
    // A finished template match to watch.
    SeedFinishedMatch(SEEDED_REPLAY_ID, GameBot::DEFAULT_SEED + 1, 1);
}

// Plays a whole match at once, the player using the highest button left in each round. Locked
// empties the queue of ends before it releases the mutex, so clearing it here drops nothing but
// this match's own end.
MatchEnd GameService::SeedFinishedMatch(const std::string& id, std::uint32_t seed, int level) {
    std::lock_guard lock(mutex);
    Match& replay = NewMatch(id, "live", "TemplateGame");
    GameSetup setup;
    setup.seed = seed;
    // Replaces the rules NewMatch built from the configured seed, so the replay depends only on
    // the seed passed in.
    replay.rules = std::make_unique<TemplateRules>(setup);
    replay.level = level;
    auto& rules = static_cast<TemplateRules&>(*replay.rules);
    replay.player.loaded = replay.bot.loaded = true;
    // Only Resolve, through EndMatch, ends this loop, and it needs both answers of the round in
    // place first.
    while (!replay.over) {
        Answer(replay, Seat::Player, *std::max_element(rules.Left(Seat::Player).begin(), rules.Left(Seat::Player).end()));
        Answer(replay, Seat::Bot, rules.BotAnswer(replay.round));
        Resolve(replay);
    }
    // A seeded match moves no money: its end is nobody's to report.
    ended.clear();
    return EndOf(replay);
}

void GameService::SetOnMatchOver(std::function<void(const MatchEnd&)> handler) {
    std::lock_guard lock(mutex);
    onMatchOver = std::move(handler);
}

void GameService::AlsoOnMatchOver(std::function<void(const MatchEnd&)> handler) {
    std::lock_guard lock(mutex);
    alsoOnMatchOver = std::move(handler);
}

// Only stores the status. It takes effect when the match's next round resolves, where Resolve ends
// the match whatever the score; an unknown id is ignored.
void GameService::EndAfterFirstRound(const std::string& id, std::string status) {
    std::lock_guard lock(mutex);
    if (auto found = matches.find(id); found != matches.end()) found->second.endStatus = std::move(status);
}

// Once set, the stake is what Record shows as levelValue, in place of the value the rules give for
// the level.
void GameService::SetLevelAndStake(const std::string& id, int level, std::int64_t stake) {
    std::lock_guard lock(mutex);
    if (auto found = matches.find(id); found != matches.end()) {
        found->second.level = level;
        found->second.stake = stake;
    }
}

// Runs the body under the mutex and calls the handlers after releasing it, so a handler may call
// back into this service without deadlock. They still run before the reply is returned, so what
// they change is in place when the caller gets it, though the reply itself was built earlier.
template <typename F>
GameService::Reply GameService::Locked(F&& body) {
    std::vector<MatchEnd> done;
    std::function<void(const MatchEnd&)> handler, second;
    Reply reply;
    {
        std::lock_guard lock(mutex);
        reply = body();
        // The swap leaves the queue empty under the lock, so two requests finishing together
        // cannot report the same end twice. The handlers are copied here because a setter may
        // replace them once the lock is gone.
        done.swap(ended);
        handler = onMatchOver;
        second = alsoOnMatchOver;
    }
    for (const auto& end : done) {
        if (handler) handler(end);
        if (second) second(end);
    }
    return reply;
}

void GameService::EndMatch(Match& m) {
    // A forced status replaces one that an expired round left, and the match's own endStatus,
    // applied second, wins over the tower setting. Both must be settled before EndOf reads
    // missingAnswer for the report.
    if (m.playSessionType == "tower" && !settings.towerEndStatus.empty()) m.missingAnswer = settings.towerEndStatus;
    if (!m.endStatus.empty()) m.missingAnswer = m.endStatus;
    m.over = true;
    ended.push_back(EndOf(m));
}

MatchEnd GameService::EndOf(const Match& m) const {
    MatchEnd end;
    end.matchId = m.id;
    end.sessionId = m.sessionId;
    end.playSessionType = m.playSessionType;
    end.gameType = m.rules->Type();
    end.playerScore = m.player.score;
    end.botScore = m.bot.score;
    // A status in missingAnswer outranks the score: a player leading 2 to 1 who lets the round
    // expire is reported as PlayerDidNotSubmit, not as PlayerWonOnScore.
    if (!m.missingAnswer.empty()) {
        end.winStatus = m.missingAnswer;
        end.outcome = OutcomeOfEndStatus(m.missingAnswer);
    } else if (m.player.score == m.bot.score) {
        end.winStatus = "ScoreTie";
        end.outcome = MatchOutcome::Tie;
    } else {
        const bool won = m.player.score > m.bot.score;
        end.winStatus = won ? "PlayerWonOnScore" : "OpponentWonOnScore";
        end.outcome = won ? MatchOutcome::Win : MatchOutcome::Loss;
    }
    return end;
}

// Existing matches keep the seed and game options they were created with, but timers, skipped
// rounds and the tower status are read from the settings as they play, so a change reaches them
// too.
void GameService::Configure(const Settings& s) {
    std::lock_guard lock(mutex);
    settings = s;
}

GameService::Match& GameService::NewMatch(const std::string& id, const std::string& type,
                                          const std::string& gameType) {
    // An id that is already in use starts over: the old match is overwritten, with no end reported
    // for it.
    Match& m = matches[id];
    m = Match{};
    m.id = id;
    m.sessionId = "session-" + id;
    m.playSessionType = type;
    // CreateMatch and RequestMatch have already advanced nextMatch when they get here, hence the 2
    // below: with nextMatch at 3 and a seed of 7 the match gets 7 + 7919 = 7926. Challenge matches
    // have their own counter and do not shift these seeds.
    GameSetup setup;
    // The first match plays the seed itself; later ones step away from it.
    setup.seed = settings.seed + static_cast<std::uint32_t>(std::max(0, nextMatch - 2)) * 7919u;
    setup.playSessionType = type;
    setup.options = settings.gameOptions;
    m.rules = MakeGameRules(gameType, setup);
    Touch(m);
    return m;
}

// Marks a change of the match, and for a challenge passes its state to the hook. Call it after the
// change is complete, since the hook sees the fields as they are now.
void GameService::Touch(Match& m) {
    m.stamp = ++clock;
    if (challengeChanged && m.playSessionType == "challenge" && m.rules) {
        // Each answer adds one pick, so fewer picks than the round number means the current round
        // is unanswered: in round 3, two picks leave the player to move.
        const bool playerToMove = !m.over && static_cast<int>(m.player.picks.size()) < m.round;
        // The last three values are a tie, a win for the player and a match ended without a
        // submission. With a missingAnswer the scores stop counting: 2 to 2 with
        // NoPlayerSubmission sets only the last one.
        challengeChanged({m.id, m.sessionId, m.round, m.player.score, m.bot.score, m.over, m.acknowledged,
                          playerToMove,
                          m.over && m.player.score == m.bot.score && m.missingAnswer.empty(),
                          m.over && (m.missingAnswer.empty() ? m.player.score > m.bot.score
                                                             : m.missingAnswer == "OpponentDidNotSubmit"),
                          m.over && m.missingAnswer == "NoPlayerSubmission"});
    }
}

std::vector<std::string> GameService::CreateChallengeMatch(const std::string& type, const std::string& gameType,
                                                  const std::string& sessionId) {
    std::lock_guard lock(mutex);
    const std::string id = fmt::format("challenge-match-{}", nextChallengeMatch++);
    Match& m = NewMatch(id, type, gameType);
    // NewMatch has already touched the match, so the hook was called once with the default session
    // id; the given one appears from the next Touch on.
    if (!sessionId.empty()) m.sessionId = sessionId;
    return {id, m.sessionId, m.rules->Type()};
}

// Both hooks are called with the mutex held, so they must not call this service's locking methods;
// doing so would deadlock.
void GameService::SetChallengeHooks(std::function<void(const MatchView&)> changed,
                                    std::function<bool(const std::string&)> mayPlay) {
    std::lock_guard lock(mutex);
    challengeChanged = std::move(changed);
    botMayPlay = std::move(mayPlay);
}

// Plays a pending bot turn without waiting for more reads. PostAnswer makes botReadsLeft positive
// and the bot's turn sets it to -1, so a repeated call does nothing. When the hook forbids the
// move, the turn stays pending for a later call or read.
void GameService::BotMoves(const std::string& id) {
    // Through Locked: a move that ends the match reports its end.
    (void)Locked([&]() -> Reply {
        auto found = matches.find(id);
        if (found == matches.end() || found->second.over || found->second.botReadsLeft <= 0) return {};
        if (botMayPlay && !botMayPlay(found->second.sessionId)) return {};
        BotAnswers(found->second);
        return {};
    });
}

std::optional<GameService::MatchView> GameService::View(const std::string& id) const {
    std::lock_guard lock(mutex);
    auto found = matches.find(id);
    if (found == matches.end()) return std::nullopt;
    const Match& m = found->second;
    MatchView v;
    v.id = m.id;
    v.sessionId = m.sessionId;
    v.round = m.round;
    v.playerScore = m.player.score;
    v.botScore = m.bot.score;
    v.over = m.over;
    v.acknowledged = m.acknowledged;
    v.playerToMove = !m.over && static_cast<int>(m.player.picks.size()) < m.round;
    return v;
}

bool GameService::SetBotPlayDisabled(const std::string& id, bool disabled) {
    std::lock_guard lock(mutex);
    auto found = matches.find(id);
    if (found == matches.end()) return false;
    found->second.botPlayDisabled = disabled;
    return true;
}

std::string GameService::GameOption(const std::string& name) const {
    std::lock_guard lock(mutex);
    auto found = settings.gameOptions.find(name);
    return found == settings.gameOptions.end() ? "" : found->second;
}

// Records an answer without checking it: the caller makes sure the side has not answered this
// round, as picks are looked up by round number minus one. It does not touch the match either;
// callers follow up with Resolve or Touch.
void GameService::Answer(Match& m, Seat seat, int value) {
    Side& side = seat == Seat::Player ? m.player : m.bot;
    side.picks.push_back(value);
    side.stamp = ++clock;
    m.rules->Answered(seat, m.round, value);
}

std::string GameService::Stamp(std::int64_t seq) const {
    // Whole seconds after a fixed instant: strictly later for every change.
    const std::int64_t s = seq;
    // A sequence number of 3725 gives 09:02:05. The hour stays below 24 as long as the number is
    // below 57600.
    return fmt::format("2026-12-26T{:02}:{:02}:{:02}Z", 8 + s / 3600, (s / 60) % 60, s % 60);
}

GameService::Reply GameService::NotFound(const std::string& id) {
    return {400, ERR_GAME_NOT_FOUND, fmt::format("No game {}.", id), nullptr};
}

void GameService::BotAnswers(Match& m) {
    // Cleared before the checks, so a turn that is disabled or skipped is used up and not tried
    // again on the next read. The round then stays open until its timers expire.
    m.botReadsLeft = -1;
    if (m.botPlayDisabled) return;
    if (settings.botSkipsRounds.count(m.round)) {
        std::fprintf(stderr, "game %s: the bot skips round %d\n", m.id.c_str(), m.round);
        return;
    }
    Answer(m, Seat::Bot, m.rules->BotAnswer(m.round));
    Resolve(m);
}

// Scores the round once both sides have answered, and otherwise only marks the change. Advancing
// the round keeps a second call from scoring it again; a finished match keeps its round number, so
// this must not be called once the match is over.
void GameService::Resolve(Match& m) {
    if (static_cast<int>(m.player.picks.size()) < m.round || static_cast<int>(m.bot.picks.size()) < m.round) {
        Touch(m);
        return;
    }
    const auto outcome = m.rules->Decide(m.round, m.player.picks.back(), m.bot.picks.back());
    m.player.score += outcome.playerPoints;
    m.bot.score += outcome.botPoints;
    // These are running totals, not the points of one round: rounds worth 1, 0 and 1 are stored as
    // 1, 1, 2. WatchRecord shows them round by round.
    m.player.scores.push_back(m.player.score);
    m.bot.scores.push_back(m.bot.score);
    const int winning = m.rules->WinningScore();
    const bool forcedEnd = (m.playSessionType == "tower" && !settings.towerEndStatus.empty()) || !m.endStatus.empty();
    if (outcome.over || forcedEnd || m.player.score >= winning || m.bot.score >= winning) {
        EndMatch(m);
    } else {
        ++m.round;
        // The new round's time does not run until the client sends beginRoundTimer, so a slow
        // result screen costs the player nothing.
        m.timersStarted = false;
    }
    // Comes after EndMatch, so that the challenge hook sees the match as over.
    Touch(m);
}

int GameService::MainTimerLength(const Match& m) const {
    return m.playSessionType == "challenge" ? CHALLENGE_TIMER_MS : settings.mainTimerMs;
}

int GameService::ElapsedMs(const Match& m) const {
    // Meaningful only once the round's timers have started. The cap of 2^30 ms, about 12 days, is
    // applied before the narrowing to int, so a match left open for weeks cannot wrap to a
    // negative time.
    const auto elapsed = std::chrono::steady_clock::now() - m.roundStarted;
    return static_cast<int>(std::min<std::int64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 1LL << 30));
}

int GameService::MainTimer(const Match& m) const {
    if (m.over) return 0;
    if (!m.timersStarted) return -1;
    return std::max(0, MainTimerLength(m) - ElapsedMs(m));
}

int GameService::AlertTimer(const Match& m) const {
    if (m.over) return 0;
    if (!m.timersStarted) return -1;
    // The alert time starts to fall only when the main time is used up: with 10000 ms main and
    // 5000 ms alert, 12000 ms into the round the main timer is 0 and the alert timer 3000.
    const int intoAlert = ElapsedMs(m) - MainTimerLength(m);
    return intoAlert <= 0 ? settings.alertTimerMs : std::max(0, settings.alertTimerMs - intoAlert);
}

// Closes a round whose main and alert time are both used up. Requests call it before anything
// else, so that they act on the state after the expiry. At most one round expires per call,
// because a new round starts with its timers stopped.
void GameService::ExpireRound(Match& m) {
    if (m.over || !m.timersStarted || ElapsedMs(m) < MainTimerLength(m) + settings.alertTimerMs) return;
    // The bot still gets its answer in if its turn was pending, so a player who answered in time
    // has the round scored normally. Only a round the bot is set to skip leaves its side empty.
    if (static_cast<int>(m.bot.picks.size()) < m.round && !settings.botSkipsRounds.count(m.round)) {
        Answer(m, Seat::Bot, m.rules->BotAnswer(m.round));
        m.botReadsLeft = -1;
    }
    const bool playerAnswered = static_cast<int>(m.player.picks.size()) >= m.round;
    const bool botAnswered = static_cast<int>(m.bot.picks.size()) >= m.round;
    if (playerAnswered && botAnswered) {
        Resolve(m);
        return;
    }
    std::fprintf(stderr, "game %s: round %d expired without the %s answer\n", m.id.c_str(), m.round,
                 playerAnswered ? "bot's" : botAnswered ? "player's" : "player's or the bot's");
    // If the player answered and the bot skips this round, the opponent is at fault; if the bot
    // answered alone, the player is; with neither answer, nobody submitted. Set before EndMatch,
    // which builds its report from it.
    m.missingAnswer = playerAnswered ? "OpponentDidNotSubmit" : botAnswered ? "PlayerDidNotSubmit" : "NoPlayerSubmission";
    EndMatch(m);
    m.player.stamp = ++clock;
    Touch(m);
}

// The record as game requests get it, damaged on purpose when the settings ask for a malformed
// reply. Watch does not go through here, so replays stay whole.
boost::json::object GameService::ServedRecord(const Match& m) const {
    boost::json::object record = Record(m);
    if (settings.malformed == Malformed::NoData) record.erase("data");
    if (settings.malformed == Malformed::NullPlayer) record["data"].as_object()["Player"] = nullptr;
    return record;
}

boost::json::object GameService::Record(const Match& m) const {
    const GameRules& rules = *m.rules;
    auto side = [&](const Side& s, Seat seat, bool showPending) {
        // Counts the rounds whose picks may be shown to both sides. In round 3 of a running match
        // it is 2, so a bot pick for round 3 is held back while the player's own is shown; when
        // the match is over, the last round counts too.
        const int resolved = m.over ? m.round : m.round - 1;
        auto roundOf = [&](int round, int score) {
            const int index = round - 1;
            boost::json::object r{{"Score", score}};
            if (index >= 0 && index < static_cast<int>(s.picks.size()) && (index < resolved || showPending))
                r["Interaction"] = rules.Interaction(seat, round, s.picks[index]);
            r["PlayerState"] = rules.PlayerState(seat, round);
            return r;
        };
        const bool needsAction = !m.over && static_cast<int>(s.picks.size()) < m.round;
        return boost::json::object{
            {"TimeStamp", Stamp(s.stamp)},
            {"Score", s.score},
            {"RequiresAction", needsAction},
            {"PlayerHasLoadedGame", s.loaded},
            {"CurrentRoundData", roundOf(m.round, s.score)},
            // A finished match's last round is its previous one.
            {"PreviousRoundData", roundOf(m.over ? m.round : std::max(1, m.round - 1), s.score)}};
    };
    auto round = [&](int number) {
        return boost::json::object{{"RoundNumber", number},
                                   {"GameState", rules.GameState(number)},
                                   {"RoundResult", rules.RoundResult(number)}};
    };
    // In round 1 there is no earlier round, so the previous one is clamped to 1 and both entries
    // describe the same round.
    const int previousRound = m.over ? m.round : std::max(1, m.round - 1);
    const int winning = rules.WinningScore();
    const bool tie = m.over && m.player.score == m.bot.score;
    const bool won = m.over && m.player.score > m.bot.score;
    std::string winStatus;
    if (m.over) winStatus = tie ? "ScoreTie" : won ? "PlayerWonOnScore" : "OpponentWonOnScore";
    // As in EndOf, a missing answer or forced status replaces the result by score, and the two
    // flags below follow it, so that they agree with WinStatus.
    if (!m.missingAnswer.empty()) winStatus = m.missingAnswer;
    const bool isWinner = m.missingAnswer.empty() ? won : OutcomeOfEndStatus(m.missingAnswer) == MatchOutcome::Win;
    const bool isTie = m.missingAnswer.empty() ? tie : m.missingAnswer == "ScoreTie";
    boost::json::object status{{"PossibleTimer", MainTimerLength(m) + settings.alertTimerMs},
                               {"MainTimer", MainTimer(m)},
                               {"AlertTimer", AlertTimer(m)},
                               {"RoundNumber", m.round},
                               {"WinningScore", winning},
                               {"InstructionTimer", 0},
                               {"IsGameOver", m.over},
                               {"IsWinner", isWinner},
                               {"IsTie", isTie},
                               {"IsLive", m.playSessionType == "live"}};
    // Left out while the match is running, when there is no status to give.
    if (!winStatus.empty()) status["WinStatus"] = winStatus;
    return boost::json::object{
        {"id", m.id},
        {"type", rules.Type()},
        {"version", "1"},
        {"status", m.over ? "finished" : "playing"},
        {"timestamp", Stamp(m.stamp)},
        {"level", m.level},
        {"levelValue", m.stake ? *m.stake : static_cast<std::int64_t>(rules.LevelValue())},
        {"isBot", true},
        {"botPlayDisabled", m.botPlayDisabled},
        {"data", boost::json::object{{"Player", side(m.player, Seat::Player, true)},
                                     {"Opponent", side(m.bot, Seat::Bot, false)},
                                     {"CurrentRoundData", round(m.round)},
                                     // A finished match's last round is its previous one, as for the sides.
                                     {"PreviousRoundData", round(previousRound)},
                                     {"GameStatus", status}}}};
}

boost::json::object GameService::WatchRecord(const Match& m) const {
    const GameRules& rules = *m.rules;
    // Every round either side played, each side with an entry for each (a
    // round a side missed has no interaction), as the client reads them.
    const std::size_t played = std::max(m.player.picks.size(), m.bot.picks.size());
    auto side = [&](const Side& s, Seat seat) {
        boost::json::array rounds;
        for (std::size_t i = 0; i < played; ++i) {
            const int round = static_cast<int>(i) + 1;
            // A last round that expired has a pick from at most one side and was not scored, so
            // scores is one entry short. With two scored rounds and a third expired, round 3 shows
            // the final total.
            const int score = i < s.scores.size() ? s.scores[i] : s.score;
            boost::json::object r{{"Score", score}, {"PlayerState", rules.WatchedPlayerState(seat, round)}};
            if (i < s.picks.size()) r["Interaction"] = rules.Interaction(seat, round, s.picks[i]);
            rounds.push_back(std::move(r));
        }
        return boost::json::object{{"TimeStamp", Stamp(s.stamp)},
                                   {"Score", s.score},
                                   {"RequiresAction", false},
                                   {"PlayerHasLoadedGame", true},
                                   {"RoundData", std::move(rounds)}};
    };
    boost::json::array rounds;
    for (std::size_t i = 0; i < played; ++i) {
        const int round = static_cast<int>(i) + 1;
        rounds.push_back(boost::json::object{{"RoundNumber", round},
                                             {"GameState", rules.GameState(round)},
                                             {"RoundResult", rules.RoundResult(round)}});
    }
    boost::json::object record = Record(m);
    record["isFollowingPlayer"] = true;
    // Copied out before data is replaced below, which would destroy it.
    auto status = record["data"].as_object()["GameStatus"];
    record["data"] =
        boost::json::object{{"Users", boost::json::array{boost::json::object{{"Username", playerName}},
                                                         boost::json::object{{"Username", BOT_NAME}}}},
                            {"Players", boost::json::array{side(m.player, Seat::Player), side(m.bot, Seat::Bot)}},
                            {"RoundData", std::move(rounds)},
                            {"GameStatus", status}};
    return record;
}

// Creates the match only. Unlike RequestMatch it adds no play session to the world; the returned
// ids let the caller do that.
GameService::Created GameService::CreateMatch(const std::string& type, const std::string& gameType, int level,
                                              std::int64_t stake) {
    std::lock_guard lock(mutex);
    const std::string id = fmt::format("match-{}", nextMatch++);
    Match& m = NewMatch(id, type, gameType);
    m.level = level;
    m.stake = stake;
    return {id, m.sessionId, m.rules->Type()};
}

GameService::Reply GameService::RequestMatch(const boost::json::object& body) {
    const std::string type = PlaySessionTypeName(body.if_contains("type"));
    if (type != "live" && type != "challenge" && type != "arcade" && type != "tower" && type != "tutorial")
        return {400, ERR_ERROR, "\"type\" must name a play session type.", nullptr};
    const auto* asked = body.if_contains("gameType");
    const std::string askedGame = asked && asked->is_string() ? std::string(asked->as_string()) : "";
    std::string sessionId;
    std::string id;
    std::string gameType;
    {
        // Held only while the match is created, so the calls into the world below run without this
        // mutex. What they need is copied out, as the match must not be read after the block.
        std::lock_guard lock(mutex);
        id = fmt::format("match-{}", nextMatch++);
        Match& m = NewMatch(id, type, askedGame);
        sessionId = m.sessionId;
        // Taken from the rules and not from the request, where the game type may be missing.
        gameType = m.rules->Type();
    }
    world.AddPlaySession(boost::json::object{{"id", sessionId},
                                             {"type", type},
                                             {"isLive", type == "live"},
                                             {"requiresAction", true},
                                             {"gameType", gameType},
                                             {"game", id},
                                             {"opponentUsername", BOT_NAME},
                                             {"roundNumber", 1}});
    return {200, 0, "",
            boost::json::object{{"user", world.User(UserProjection::All)}, {"sessionId", sessionId}}};
}

GameService::Reply GameService::GetGame(const std::string& id) {
    return Locked([&]() -> Reply {
    auto found = matches.find(id);
    if (found == matches.end()) return NotFound(id);
    Match& m = found->second;
    ExpireRound(m);
    // Tested before the countdown, so reads made while the hook holds the bot back do not use up
    // its waiting time.
    const bool mayPlay = !botMayPlay || m.playSessionType != "challenge" || botMayPlay(m.sessionId);
    // After an answer, a count of 1 has the bot move on the next read; a challenge's 2 makes the
    // first read show the bot still thinking and the second bring its move. The record is built
    // afterwards, so this reply already contains the move.
    if (mayPlay && m.botReadsLeft > 0 && --m.botReadsLeft == 0) BotAnswers(m);
    return {200, 0, "", ServedRecord(m)};
    });
}

GameService::Reply GameService::PostEvent(const std::string& id, const boost::json::object& body) {
    return Locked([&]() -> Reply {
    auto found = matches.find(id);
    if (found == matches.end()) return NotFound(id);
    Match& m = found->second;
    ExpireRound(m);
    const auto* event = Child(body, "event");
    const auto* type = event ? event->if_contains("type") : nullptr;
    const std::string name = type && type->is_string() ? std::string(type->as_string()) : "";
    if (name == "finishedLoading") {
        // The bot has nothing to load, so it counts as loaded together with the player.
        m.player.loaded = m.bot.loaded = true;
        m.player.stamp = ++clock;
        Touch(m);
    } else if (name == "beginRoundTimer") {
        const auto round = IntOf(Child(*event, "data"), "round");
        if (m.over) return {400, ERR_GAME_ALREADY_ENDED, "The game has ended.", nullptr};
        // A missing round number is refused here as well, since an empty optional equals no
        // number; the message then shows -1.
        if (round != m.round)
            return {400, ERR_ERROR, fmt::format("Round {} is not running.", round.value_or(-1)), nullptr};
        // A repeated event for the same round is accepted but does not restart the clock, so the
        // client cannot gain time by resending it.
        if (!m.timersStarted) {
            m.timersStarted = true;
            m.roundStarted = std::chrono::steady_clock::now();
            Touch(m);
        }
    } else if (name == "ackResult") {
        if (!m.over) return {400, ERR_ERROR, "The game has not ended.", nullptr};
        m.acknowledged = true;
        Touch(m);
    } else {
        return {400, ERR_ERROR, "Unknown event type.", nullptr};
    }
    return {200, 0, "", ServedRecord(m)};
    });
}

GameService::Reply GameService::PostAnswer(const std::string& id, const boost::json::object& body) {
    return Locked([&]() -> Reply {
    auto found = matches.find(id);
    if (found == matches.end()) return NotFound(id);
    Match& m = found->second;
    // Comes before the checks below, so an answer that arrives after the time ran out meets a
    // finished match and is refused.
    ExpireRound(m);
    const auto* answer = Child(body, "answer");
    const auto round = IntOf(answer, "round");
    const auto value = IntOf(answer, "data");
    if (m.over) return {400, ERR_GAME_ALREADY_ENDED, "The game has ended.", nullptr};
    if (!round || !value) return {400, ERR_ERROR, "The answer needs \"round\" and \"data\".", nullptr};
    if (*round != m.round) return {400, ERR_ERROR, fmt::format("Round {} is not running.", *round), nullptr};
    if (static_cast<int>(m.player.picks.size()) >= m.round) {
        std::fprintf(stderr, "game %s: a second answer for round %d\n", id.c_str(), *round);
        return {400, ERR_ERROR, "This round was answered already.", nullptr};
    }
    // Asked before Answer, so a value the rules refuse leaves the match unchanged and the player
    // can try again.
    if (auto refused = m.rules->Refuse(Seat::Player, m.round, *value)) return {400, ERR_ERROR, *refused, nullptr};
    Answer(m, Seat::Player, *value);
    // The number of reads until the bot moves; GetGame counts it down.
    m.botReadsLeft = m.playSessionType == "challenge" ? 2 : 1;
    Touch(m);
    return {200, 0, "", ServedRecord(m)};
    });
}

GameService::Reply GameService::Watch(const std::string& id) {
    std::lock_guard lock(mutex);
    auto found = matches.find(id);
    if (found == matches.end()) return NotFound(id);
    if (!found->second.over) return {400, ERR_ERROR, "Only a finished game can be watched.", nullptr};
    return {200, 0, "", WatchRecord(found->second)};
}

// Searches by session id, because the map is keyed by match id. Unlike the ackResult event it does
// not touch the match, so the timestamp stays and the challenge hook is not called.
GameService::Reply GameService::Acknowledge(const boost::json::object& body) {
    std::lock_guard lock(mutex);
    const auto* session = body.if_contains("sessionId");
    for (auto& [id, m] : matches) {
        if (session && session->is_string() && m.sessionId == session->as_string()) {
            m.acknowledged = true;
            return {200, 0, "", boost::json::object()};
        }
    }
    return {400, ERR_GAME_NOT_FOUND, "No such session.", nullptr};
}

// Clients may name the type or send its number. A name is passed through unchecked and an unknown
// number becomes empty; RequestMatch refuses both if they are not among its types.
std::string GameService::PlaySessionTypeName(const boost::json::value* v) {
    if (!v) return "";
    if (v->is_string()) return std::string(v->as_string());
    if (v->is_int64()) {
        switch (v->as_int64()) {
            case 1:
                return "arcade";
            case 2:
                return "tower";
            case 3:
                return "challenge";
            case 4:
                return "live";
            case 5:
                return "tutorial";
            default:
                return "";
        }
    }
    return "";
}

}  // namespace Quorvel::LocalServer
