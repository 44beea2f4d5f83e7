#include "tools/localserver/GameService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

namespace {

// A challenge's turn lasts a day: the client treats it as a long-timer match.
constexpr int CHALLENGE_TIMER_MS = 86400000;
// The client's codes for these failures.
constexpr int ERR_GAME_NOT_FOUND = 60;
constexpr int ERR_GAME_ALREADY_ENDED = 67;
constexpr int ERR_ERROR = 111;

std::vector<int> AllButtons() {
    std::vector<int> all;
    for (int b = 1; b <= GameBot::BUTTONS; ++b) all.push_back(b);
    return all;
}

boost::json::object Buttons(const std::vector<int>& left) {
    boost::json::array buttons;
    for (int b = 1; b <= GameBot::BUTTONS; ++b) {
        const bool active = std::find(left.begin(), left.end(), b) != left.end();
        buttons.push_back(boost::json::object{{"Value", b}, {"Index", b - 1}, {"IsActive", active}});
    }
    return boost::json::object{{"Buttons", std::move(buttons)}};
}

const boost::json::object* Child(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_object() ? &v->as_object() : nullptr;
}

std::optional<int> IntOf(const boost::json::object* o, const char* key) {
    if (!o) return std::nullopt;
    const auto* v = o->if_contains(key);
    if (!v || !v->is_int64()) return std::nullopt;
    return static_cast<int>(v->as_int64());
}

std::string TypeName(const boost::json::value* v) {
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

}  // namespace

GameService::GameService(WorldState& world) : world(world) {
    const auto user = world.User(UserProjection::Brief);
    if (const auto* name = user.if_contains("username"); name && name->is_string())
        playerName = std::string(name->as_string());
    // A finished match to watch: the player plays its highest button each round.
    Match& replay = NewMatch(SEEDED_REPLAY_ID, "live");
    replay.player.loaded = replay.bot.loaded = true;
    GameBot other(GameBot::DEFAULT_SEED + 1);
    while (!replay.over) {
        int mine = *std::max_element(replay.player.left.begin(), replay.player.left.end());
        replay.player.picks.push_back(mine);
        replay.player.left.erase(std::find(replay.player.left.begin(), replay.player.left.end(), mine));
        int theirs = other.Pick(replay.bot.left);
        replay.bot.picks.push_back(theirs);
        replay.bot.left.erase(std::find(replay.bot.left.begin(), replay.bot.left.end(), theirs));
        Resolve(replay);
    }
}

void GameService::Configure(const Settings& s) {
    std::lock_guard lock(mutex);
    settings = s;
}

GameService::Match& GameService::NewMatch(const std::string& id, const std::string& type) {
    Match& m = matches[id];
    m = Match{};
    m.id = id;
    m.sessionId = "session-" + id;
    m.playSessionType = type;
    m.player.left = AllButtons();
    m.bot.left = AllButtons();
    Touch(m);
    return m;
}

void GameService::Touch(Match& m) {
    m.stamp = ++clock;
}

std::string GameService::Stamp(std::int64_t seq) const {
    // Whole seconds after a fixed instant: strictly later for every change.
    const std::int64_t s = seq;
    return fmt::format("2026-12-26T{:02}:{:02}:{:02}Z", 8 + s / 3600, (s / 60) % 60, s % 60);
}

GameService::Reply GameService::NotFound(const std::string& id) {
    return {400, ERR_GAME_NOT_FOUND, fmt::format("No game {}.", id), nullptr};
}

void GameService::BotAnswers(Match& m) {
    const int pick = bot.Pick(m.bot.left);
    m.bot.picks.push_back(pick);
    m.bot.left.erase(std::find(m.bot.left.begin(), m.bot.left.end(), pick));
    m.bot.stamp = ++clock;
    m.botReadsLeft = -1;
    Resolve(m);
}

void GameService::Resolve(Match& m) {
    if (static_cast<int>(m.player.picks.size()) < m.round || static_cast<int>(m.bot.picks.size()) < m.round) {
        Touch(m);
        return;
    }
    auto [mine, theirs] = GameBot::Score(m.player.picks.back(), m.bot.picks.back());
    m.player.score += mine;
    m.bot.score += theirs;
    if (m.player.score >= WINNING_SCORE || m.bot.score >= WINNING_SCORE || m.player.left.empty()) {
        m.over = true;
    } else {
        ++m.round;
        m.timersStarted = false;
    }
    Touch(m);
}

int GameService::MainTimerLength(const Match& m) const {
    return m.playSessionType == "challenge" ? CHALLENGE_TIMER_MS : settings.mainTimerMs;
}

int GameService::ElapsedMs(const Match& m) const {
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
    const int intoAlert = ElapsedMs(m) - MainTimerLength(m);
    return intoAlert <= 0 ? settings.alertTimerMs : std::max(0, settings.alertTimerMs - intoAlert);
}

void GameService::ExpireRound(Match& m) {
    if (m.over || !m.timersStarted || ElapsedMs(m) < MainTimerLength(m) + settings.alertTimerMs) return;
    const bool playerAnswered = static_cast<int>(m.player.picks.size()) >= m.round;
    if (static_cast<int>(m.bot.picks.size()) < m.round) {
        const int pick = bot.Pick(m.bot.left);
        m.bot.picks.push_back(pick);
        m.bot.left.erase(std::find(m.bot.left.begin(), m.bot.left.end(), pick));
        m.bot.stamp = ++clock;
        m.botReadsLeft = -1;
    }
    if (playerAnswered) {
        Resolve(m);
        return;
    }
    std::fprintf(stderr, "game %s: round %d expired without the player's answer\n", m.id.c_str(), m.round);
    m.over = true;
    m.playerTimedOut = true;
    m.player.stamp = ++clock;
    Touch(m);
}

boost::json::object GameService::ServedRecord(const Match& m) const {
    boost::json::object record = Record(m);
    if (settings.malformed == Malformed::NoData) record.erase("data");
    if (settings.malformed == Malformed::NullPlayer) record["data"].as_object()["Player"] = nullptr;
    return record;
}

boost::json::object GameService::Record(const Match& m) const {
    auto side = [&](const Side& s, bool showPending) {
        const int resolved = m.over ? m.round : m.round - 1;
        auto roundOf = [&](int index, int score) {
            boost::json::object r{{"Score", score}};
            if (index >= 0 && index < static_cast<int>(s.picks.size()) && (index < resolved || showPending))
                r["Interaction"] =
                    boost::json::object{{"Button", s.picks[index]}, {"Index", s.picks[index] - 1}};
            r["PlayerState"] = Buttons(s.left);
            return r;
        };
        const bool needsAction = !m.over && static_cast<int>(s.picks.size()) < m.round;
        return boost::json::object{
            {"TimeStamp", Stamp(s.stamp)},
            {"Score", s.score},
            {"RequiresAction", needsAction},
            {"PlayerHasLoadedGame", s.loaded},
            {"CurrentRoundData", roundOf(m.round - 1, s.score)},
            // A finished match's last round is its previous one.
            {"PreviousRoundData", roundOf(m.over ? m.round - 1 : std::max(0, m.round - 2), s.score)}};
    };
    auto round = [](int number) {
        return boost::json::object{{"RoundNumber", number},
                                   {"GameState", boost::json::object()},
                                   {"RoundResult", boost::json::object()}};
    };
    const bool tie = m.over && m.player.score == m.bot.score;
    const bool won = m.over && m.player.score > m.bot.score;
    const bool onScore = m.player.score >= WINNING_SCORE || m.bot.score >= WINNING_SCORE;
    std::string winStatus;
    if (m.over) winStatus = tie ? "ScoreTie" : won ? "PlayerWonOnScore" : "OpponentWonOnScore";
    if (m.over && !onScore && !tie) winStatus = won ? "PlayerWonOnScore" : "OpponentWonOnScore";
    if (m.playerTimedOut) winStatus = "PlayerDidNotSubmit";
    const bool isWinner = won && !m.playerTimedOut;
    const bool isTie = tie && !m.playerTimedOut;
    boost::json::object status{{"PossibleTimer", MainTimerLength(m) + settings.alertTimerMs},
                               {"MainTimer", MainTimer(m)},
                               {"AlertTimer", AlertTimer(m)},
                               {"RoundNumber", m.round},
                               {"WinningScore", WINNING_SCORE},
                               {"InstructionTimer", 0},
                               {"IsGameOver", m.over},
                               {"IsWinner", isWinner},
                               {"IsTie", isTie},
                               {"IsLive", m.playSessionType == "live"}};
    if (!winStatus.empty()) status["WinStatus"] = winStatus;
    return boost::json::object{
        {"id", m.id},
        {"type", "TemplateGame"},
        {"version", "1"},
        {"status", m.over ? "finished" : "playing"},
        {"timestamp", Stamp(m.stamp)},
        {"level", 1},
        {"levelValue", 100},
        {"isBot", true},
        {"botPlayDisabled", false},
        {"data", boost::json::object{{"Player", side(m.player, true)},
                                     {"Opponent", side(m.bot, false)},
                                     {"CurrentRoundData", round(m.round)},
                                     {"PreviousRoundData", round(std::max(1, m.round - 1))},
                                     {"GameStatus", status}}}};
}

boost::json::object GameService::WatchRecord(const Match& m) const {
    auto side = [&](const Side& s) {
        boost::json::array rounds;
        std::vector<int> left = AllButtons();
        int score = 0;
        for (std::size_t i = 0; i < s.picks.size(); ++i) {
            const Side& other = &s == &m.player ? m.bot : m.player;
            auto points = GameBot::Score(s.picks[i], i < other.picks.size() ? other.picks[i] : 0);
            score += points.first;
            rounds.push_back(boost::json::object{
                {"Score", score},
                {"Interaction", boost::json::object{{"Button", s.picks[i]}, {"Index", s.picks[i] - 1}}},
                {"PlayerState", Buttons(left)}});
            left.erase(std::find(left.begin(), left.end(), s.picks[i]));
        }
        return boost::json::object{{"TimeStamp", Stamp(s.stamp)},
                                   {"Score", s.score},
                                   {"RequiresAction", false},
                                   {"PlayerHasLoadedGame", true},
                                   {"RoundData", std::move(rounds)}};
    };
    boost::json::array rounds;
    for (std::size_t i = 0; i < m.player.picks.size(); ++i)
        rounds.push_back(boost::json::object{{"RoundNumber", static_cast<int>(i) + 1},
                                             {"GameState", boost::json::object()},
                                             {"RoundResult", boost::json::object()}});
    boost::json::object record = Record(m);
    record["isFollowingPlayer"] = true;
    auto status = record["data"].as_object()["GameStatus"];
    record["data"] =
        boost::json::object{{"Users", boost::json::array{boost::json::object{{"Username", playerName}},
                                                         boost::json::object{{"Username", BOT_NAME}}}},
                            {"Players", boost::json::array{side(m.player), side(m.bot)}},
                            {"RoundData", std::move(rounds)},
                            {"GameStatus", status}};
    return record;
}

GameService::Reply GameService::RequestMatch(const boost::json::object& body) {
    const std::string type = TypeName(body.if_contains("type"));
    if (type != "live" && type != "challenge" && type != "arcade" && type != "tower" && type != "tutorial")
        return {400, ERR_ERROR, "\"type\" must name a play session type.", nullptr};
    std::string sessionId;
    std::string id;
    {
        std::lock_guard lock(mutex);
        id = fmt::format("match-{}", nextMatch++);
        sessionId = NewMatch(id, type).sessionId;
    }
    world.AddPlaySession(boost::json::object{{"id", sessionId},
                                             {"type", type},
                                             {"isLive", type == "live"},
                                             {"requiresAction", true},
                                             {"gameType", "TemplateGame"},
                                             {"game", id},
                                             {"opponentUsername", BOT_NAME},
                                             {"roundNumber", 1}});
    return {200, 0, "",
            boost::json::object{{"user", world.User(UserProjection::All)}, {"sessionId", sessionId}}};
}

GameService::Reply GameService::GetGame(const std::string& id) {
    std::lock_guard lock(mutex);
    auto found = matches.find(id);
    if (found == matches.end()) return NotFound(id);
    Match& m = found->second;
    ExpireRound(m);
    if (m.botReadsLeft > 0 && --m.botReadsLeft == 0) BotAnswers(m);
    return {200, 0, "", ServedRecord(m)};
}

GameService::Reply GameService::PostEvent(const std::string& id, const boost::json::object& body) {
    std::lock_guard lock(mutex);
    auto found = matches.find(id);
    if (found == matches.end()) return NotFound(id);
    Match& m = found->second;
    ExpireRound(m);
    const auto* event = Child(body, "event");
    const auto* type = event ? event->if_contains("type") : nullptr;
    const std::string name = type && type->is_string() ? std::string(type->as_string()) : "";
    if (name == "finishedLoading") {
        m.player.loaded = m.bot.loaded = true;
        m.player.stamp = ++clock;
        Touch(m);
    } else if (name == "beginRoundTimer") {
        const auto round = IntOf(Child(*event, "data"), "round");
        if (m.over) return {400, ERR_GAME_ALREADY_ENDED, "The game has ended.", nullptr};
        if (round != m.round)
            return {400, ERR_ERROR, fmt::format("Round {} is not running.", round.value_or(-1)), nullptr};
        if (!m.timersStarted) {
            m.timersStarted = true;
            m.roundStarted = std::chrono::steady_clock::now();
            Touch(m);
        }
    } else if (name == "ackResult") {
        if (!m.over) return {400, ERR_ERROR, "The game has not ended.", nullptr};
        m.acknowledged = true;
    } else {
        return {400, ERR_ERROR, "Unknown event type.", nullptr};
    }
    return {200, 0, "", ServedRecord(m)};
}

GameService::Reply GameService::PostAnswer(const std::string& id, const boost::json::object& body) {
    std::lock_guard lock(mutex);
    auto found = matches.find(id);
    if (found == matches.end()) return NotFound(id);
    Match& m = found->second;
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
    auto left = std::find(m.player.left.begin(), m.player.left.end(), *value);
    if (left == m.player.left.end())
        return {400, ERR_ERROR, fmt::format("Button {} is not available.", *value), nullptr};
    m.player.left.erase(left);
    m.player.picks.push_back(*value);
    m.player.stamp = ++clock;
    m.botReadsLeft = m.playSessionType == "challenge" ? 2 : 1;
    Touch(m);
    return {200, 0, "", ServedRecord(m)};
}

GameService::Reply GameService::Watch(const std::string& id) {
    std::lock_guard lock(mutex);
    auto found = matches.find(id);
    if (found == matches.end()) return NotFound(id);
    if (!found->second.over) return {400, ERR_ERROR, "Only a finished game can be watched.", nullptr};
    return {200, 0, "", WatchRecord(found->second)};
}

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

}  // namespace Quorvel::LocalServer
