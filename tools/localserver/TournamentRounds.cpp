/*
 * Plays a tournament's rounds against the bot, one play session per round, and writes the results
 * into the event's JSON in the world. Entered starts a round; when its match ends, OnMatchOver
 * books the result and starts the next round, repeats a drawn one, leaves the event open for a
 * rejoin, or closes it through EndEvent. FollowMatches lets the bot move and copies the scores
 * into the running sessions, and Acknowledge drops a finished one. The rounds, settings and
 * failure counter share one mutex; StartRound, EndEvent and RoundsOf do not take it and run under
 * their caller's lock.
 */
#include "tools/localserver/TournamentRounds.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "tools/localserver/GameService.h"
#include "tools/localserver/Stakes.h"
#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

namespace {

// Bounds the rounds setting as well as a seeded count. The message in Check spells the number out
// and has to follow it.
constexpr int MAX_ROUNDS = 20;
// Written for the opponent of a session and for both sides of a feed item.
constexpr int BOT_RANK = 4;
// A round of a tournament that is not real-time gives a day to move.
constexpr auto MOVE_TIME = std::chrono::hours(24);

// A missing key, a null and a value of another type all read as empty text, so callers cannot tell
// them apart.
std::string Text(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}
// Only a signed 64-bit integer counts; a number stored as a double or as unsigned yields the
// fallback, just like a missing key.
std::int64_t Number(const boost::json::object& o, const char* key, std::int64_t fallback = 0) {
    const auto* v = o.if_contains(key);
    return v && v->is_int64() ? v->as_int64() : fallback;
}

// Gives UTC in whole seconds with a closing Z. With no argument it is the present moment, and with
// MOVE_TIME the same time of day tomorrow.
std::string TimeFromNow(std::chrono::system_clock::duration after = {}) {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + after);
    std::tm utc{};
    // gmtime_r fills the caller's own struct, where plain gmtime would share one buffer between
    // threads.
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Takes digits alone, so signs and blanks are refused. The limit of six digits keeps stoi from
// overflowing, as the largest text it can see is 999999.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int n = std::stoi(text);
    if (n < low || n > high) return std::nullopt;
    return n;
}

// Creates the leaderboard and its top list when they are absent or of another type, so even a
// search through this function can change the event.
boost::json::array& Rows(boost::json::object& event) {
    auto& board = event["leaderboard"];
    if (!board.is_object()) board = boost::json::object{};
    auto& top = board.as_object()["top"];
    if (!top.is_array()) top = boost::json::array{};
    return top.as_array();
}

// The pointer leads into the top array. It is dead once a row is added or RankBoard replaces the
// array, so finish with it first.
boost::json::object* RowOf(boost::json::object& event, const std::string& username) {
    for (auto& row : Rows(event))
        if (row.is_object() && Text(row.as_object(), "username") == username) return &row.as_object();
    return nullptr;
}

// A row with no data object counts as Active, but one whose data lacks a status gives empty text
// and so does not.
std::string RowStatus(const boost::json::object& row) {
    const auto* data = row.if_contains("data");
    return data && data->is_object() ? Text(data->as_object(), "status") : "Active";
}

// A new data object starts with prizeIndex -1, meaning no prize; an existing one keeps its other
// keys. An empty eliminatedBy leaves an earlier value in place.
void SetRowStatus(boost::json::object& row, const std::string& status, const std::string& eliminatedBy = "") {
    auto& data = row["data"];
    if (!data.is_object()) data = boost::json::object{{"prizeIndex", -1}};
    data.as_object()["status"] = status;
    if (!eliminatedBy.empty()) data.as_object()["eliminatedBy"] = eliminatedBy;
}

// Ranks the board by score, highest first (ties keep their order), and
// notes the player's place and status on it.
void RankBoard(boost::json::object& event, const std::string& me) {
    auto& rows = Rows(event);
    // Highest score first, a tie in board order.
    std::vector<std::pair<std::int64_t, std::size_t>> order;
    // The score is negated so that an ascending sort puts the highest first, and the index settles
    // ties. Scores 2, 5, 5 become (-2,0), (-5,1), (-5,2) and come out as rows 1, 2, 0. An entry
    // that is no object sorts as score 0.
    for (std::size_t i = 0; i < rows.size(); ++i)
        order.emplace_back(rows[i].is_object() ? -Number(rows[i].as_object(), "score") : 0, i);
    std::sort(order.begin(), order.end());
    boost::json::array sorted;
    for (const auto& [score, i] : order) sorted.push_back(rows[i]);
    rows = std::move(sorted);
    auto& board = event["leaderboard"].as_object();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].is_object()) continue;
        auto& row = rows[i].as_object();
        row["rank"] = static_cast<std::int64_t>(i + 1);
        if (Text(row, "username") != me) continue;
        // userRank counts from 0 while the row's rank counts from 1: the third row has rank 3 and
        // userRank 2.
        board["userRank"] = static_cast<std::int64_t>(i);
        board["userScore"] = Number(row, "score");
        // The prize index comes from the row, but the status and the eliminator come from the
        // event. Callers must therefore update both before ranking, or the board shows the old
        // state.
        const auto* data = row.if_contains("data");
        boost::json::object userData{{"status", Text(event, "userStatus")},
                                     {"prizeIndex", data && data->is_object() ? Number(data->as_object(), "prizeIndex", -1) : -1}};
        const std::string by = Text(event, "userEliminatedBy");
        userData["eliminatedBy"] = by.empty() ? boost::json::value(nullptr) : boost::json::value(by);
        board["userData"] = std::move(userData);
    }
}

void AddFeedItem(boost::json::object& event, const std::string& winner, const std::string& loser, int round,
                 const std::string& matchId, const std::string& gameType) {
    auto& feed = event["feed"];
    if (!feed.is_array()) feed = boost::json::array{};
    auto& items = feed.as_array();
    // New items go to the front, so the feed reads newest first. The feedId joins match and round,
    // as in "M-round-2" for match M.
    items.insert(items.begin(), boost::json::object{{"type", "adhoc"},
                                                    {"timestamp", TimeFromNow()},
                                                    {"feedId", fmt::format("{}-round-{}", matchId, round)},
                                                    {"username", winner},
                                                    {"pictureURL", nullptr},
                                                    {"rank", BOT_RANK},
                                                    {"gameId", matchId},
                                                    {"gameType", gameType},
                                                    {"eliminatedUsername", loser},
                                                    {"eliminatedPictureURL", nullptr},
                                                    {"eliminatedRank", BOT_RANK},
                                                    {"round", round}});
}

}  // namespace

// Without an '=' the value is empty, which each of the three settings refuses; an unknown name
// leaves ok false. The ranges must stay the same as in Configure, which reads the text again
// without reporting errors.
bool TournamentRounds::Check(const std::string& nameValue, std::string& error) {
    const auto eq = nameValue.find('=');
    const std::string name = nameValue.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : nameValue.substr(eq + 1);
    bool ok = false;
    if (name == "rounds") ok = WholeNumber(value, 1, MAX_ROUNDS).has_value();
    if (name == "bot") ok = value == "loses" || value == "wins";
    if (name == "user-fails-after-join") ok = WholeNumber(value, 0, 1000).has_value();
    if (!ok)
        error = "--tournament takes rounds=1..20, bot=loses|wins or user-fails-after-join=N, not '" + nameValue + "'";
    return ok;
}

TournamentRounds::TournamentRounds(WorldState& world, std::shared_ptr<GameService> games, Stakes& stakes)
    : world(world), games(std::move(games)), stakes(stakes) {}

// Expects entries that passed Check. When a name is repeated, the later entry wins.
void TournamentRounds::Configure(const std::vector<std::string>& list) {
    std::lock_guard lock(mutex);
    for (const auto& nameValue : list) {
        const auto eq = nameValue.find('=');
        const std::string name = nameValue.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : nameValue.substr(eq + 1);
        if (name == "rounds") settings.rounds = WholeNumber(value, 1, MAX_ROUNDS);
        if (name == "bot") settings.bot = value;
        if (name == "user-fails-after-join") settings.userFailuresAfterJoin = WholeNumber(value, 0, 1000).value_or(0);
    }
}

// Zero means that the event is not played in rounds. The rounds setting replaces a positive seeded
// count and does not turn other events into tournaments: seeded 5 with rounds=2 gives 2, seeded 0
// stays 0, and seeded 50 without the setting is cut to 20.
int TournamentRounds::RoundsOf(const boost::json::object& event) const {
    const std::int64_t seeded = Number(event, "rounds");
    if (seeded <= 0) return 0;
    return settings.rounds.value_or(static_cast<int>(std::min<std::int64_t>(seeded, MAX_ROUNDS)));
}

// Uses up one failure per call: after an entry with user-fails-after-join=2, two calls return true
// and the following ones false.
bool TournamentRounds::TakeUserFailure() {
    std::lock_guard lock(mutex);
    if (userFailures <= 0) return false;
    --userFailures;
    return true;
}

void TournamentRounds::Entered(const std::string& eventId) {
    std::lock_guard lock(mutex);
    // Set before the early return below, so each entry restarts the count even when a round is
    // already running.
    userFailures = settings.userFailuresAfterJoin;
    // A finished round that still awaits its acknowledgement does not block a new one, so a player
    // who lost can rejoin at once.
    for (const auto& [id, round] : rounds)
        if (round.eventId == eventId && !round.over) return;  // one round at a time
    StartRound(eventId);
    // An invite-only event the player plays in is one of the player's current events.
    bool plays = false;
    // The callback only reads the event here, to learn whether it is played in rounds.
    world.ChangeSpecialEvent(eventId, [&](boost::json::object& e) { plays = RoundsOf(e) > 0; });
    if (plays) world.ListAsCurrent(eventId);
}

// Puts the player on the board, picks an opponent, creates the match and its play session, and
// records the round. The caller must hold the mutex.
void TournamentRounds::StartRound(const std::string& eventId) {
    const std::string me = Text(world.User(UserProjection::Brief), "username");
    const std::int64_t now = world.MinutesSinceEventsEpoch();
    boost::json::object seeded;
    bool plays = false;
    world.ChangeSpecialEvent(eventId, [&](boost::json::object& e) {
        // An event without rounds, or one that has not started yet, is left unchanged and gets no
        // round.
        plays = RoundsOf(e) > 0 && Number(e, "startMinutes") <= now;
        if (!plays) return;
        // A new row takes over the event's userScore, and RankBoard replaces its rank of 0. A row
        // already present is set back to Active, which undoes the elimination of a player who has
        // rejoined.
        if (!RowOf(e, me))
            Rows(e).push_back(boost::json::object{{"username", me},
                                                  {"pictureURL", nullptr},
                                                  {"score", Number(e, "userScore")},
                                                  {"rank", 0},
                                                  {"data", {{"status", "Active"}, {"prizeIndex", -1}}}});
        else
            SetRowStatus(*RowOf(e, me), "Active");
        RankBoard(e, me);
        // Copied after the ranking, so the choice of opponent below works on the updated board.
        seeded = e;
    });
    if (!plays) return;
    const auto event = world.SpecialEvent(eventId);
    if (!event) return;
    // The opponent: the first active player of the board who is not the player.
    std::string opponent = GameService::BOT_NAME;
    // The board is sorted by score, so this finds the highest-placed active player other than the
    // player. If there is none, the bot's own name stays.
    for (const auto& row : Rows(seeded)) {
        if (!row.is_object() || Text(row.as_object(), "username") == me || RowStatus(row.as_object()) != "Active")
            continue;
        opponent = Text(row.as_object(), "username");
        break;
    }
    // The player's wins so far plus one: a userScore of 2 makes this round 3. A draw adds no win,
    // so its rematch has the same number.
    const int number = static_cast<int>(Number(seeded, "userScore")) + 1;
    // The running counter keeps session ids distinct even when a rematch repeats the round number.
    const std::string sessionId = fmt::format("tournament-{}-{}", eventId, ++nextRound);
    const auto match = games->CreateChallengeMatch("challenge", Text(seeded, "gameType"), sessionId);
    // A round stakes nothing: its record shows no amount to win.
    games->SetLevelAndStake(match[0], 0, 0);
    // The setting speaks of the bot but the outcome names the winner, so "loses" maps to the
    // player's win.
    if (settings.bot == "loses") games->EndAfterFirstRound(match[0], "PlayerWonOnScore");
    if (settings.bot == "wins") games->EndAfterFirstRound(match[0], "OpponentWonOnScore");
    world.AddPlaySession(boost::json::object{
        {"id", sessionId},
        {"type", "challenge"},
        {"isLive", false},
        {"requiresAction", true},
        {"status", "playing"},
        {"requestedLevel", 0},
        {"matchedLevel", 0},
        {"matchedLevelValue", 0},
        {"gameType", match[2]},
        {"game", match[0]},
        {"score", 0},
        {"opponentScore", 0},
        {"opponentUsername", opponent},
        {"opponentRank", BOT_RANK},
        {"opponentPictureURL", nullptr},
        {"escrow", 0},
        {"statusTs", TimeFromNow()},
        {"gameUpdatedTs", TimeFromNow()},
        {"expiryTime", TimeFromNow(MOVE_TIME)},
        {"roundNumber", 1},
        {"specialEventData",
         {{"id", eventId},
          {"type", Text(*event, "type")},
          {"name", Text(*event, "name")},
          {"startTs", Text(*event, "start")},
          {"data", {{"round", number}}}}}});
    // OnMatchOver finds the round by this session id. The caller's lock makes an end reported from
    // another thread wait until the entry is here.
    rounds[sessionId] = Round{eventId, sessionId, match[0], opponent, number, false};
    std::fprintf(stderr, "tournament %s: round %d against %s (%s)\n", eventId.c_str(), number, opponent.c_str(),
                 match[0].c_str());
}

// Lists the unfinished rounds under the lock, then works from that copy without it.
void TournamentRounds::FollowMatches() {
    std::vector<std::pair<std::string, std::string>> running;  // session, match
    {
        std::lock_guard lock(mutex);
        for (const auto& [id, round] : rounds)
            if (!round.over) running.emplace_back(id, round.matchId);
    }
    // Outside this lock: a move can end the match, whose end comes back here.
    for (const auto& [sessionId, matchId] : running) {
        if (auto view = games->View(matchId); view && !view->over && !view->playerToMove) games->BotMoves(matchId);
        // Viewed again because the bot's move may have changed the scores or ended the match.
        const auto view = games->View(matchId);
        // A finished match is skipped, as OnMatchOver writes the final state of its session.
        if (!view || view->over) continue;
        world.ChangePlaySession(sessionId, [&](boost::json::object& s) {
            s["roundNumber"] = view->round;
            s["requiresAction"] = view->playerToMove;
            s["score"] = view->playerScore;
            s["opponentScore"] = view->botScore;
        });
    }
}

// Returns false for an unknown session and for a round still running, and changes nothing then. A
// second call for the same session also gets false, because the first erased the round.
bool TournamentRounds::Acknowledge(const std::string& sessionId) {
    std::lock_guard lock(mutex);
    auto found = rounds.find(sessionId);
    if (found == rounds.end() || !found->second.over) return false;
    world.RemovePlaySession(sessionId);
    rounds.erase(found);
    std::fprintf(stderr, "tournament round %s: acknowledged\n", sessionId.c_str());
    return true;
}

void TournamentRounds::OnMatchOver(const MatchEnd& end) {
    std::lock_guard lock(mutex);
    auto found = rounds.find(end.sessionId);
    // Ends of matches that are no tournament rounds are ignored, and the over flag keeps a
    // repeated report from counting twice.
    if (found == rounds.end() || found->second.over) return;
    Round& round = found->second;
    round.over = true;
    world.ChangePlaySession(round.sessionId, [&](boost::json::object& s) {
        s["status"] = "completed";
        // The session stays in the world asking for action until Acknowledge removes it.
        s["requiresAction"] = true;
        s["score"] = end.playerScore;
        s["opponentScore"] = end.botScore;
        s["gameUpdatedTs"] = TimeFromNow();
    });
    const std::string me = Text(world.User(UserProjection::Brief), "username");
    const std::int64_t now = world.MinutesSinceEventsEpoch();
    // A copy, so the id passed on does not depend on an entry of rounds, a container StartRound
    // adds to.
    const std::string eventId = round.eventId;
    int roundsToWin = 0, reached = 0, prizes = 0;
    bool rejoinOffered = false;
    world.ChangeSpecialEvent(eventId, [&](boost::json::object& e) {
        roundsToWin = RoundsOf(e);
        const auto* list = e.if_contains("prizes");
        prizes = list && list->is_array() ? static_cast<int>(list->as_array().size()) : 0;
        // Either pointer may be null: the fallback opponent, for one, need not have a row. Both
        // are used before RankBoard below, which replaces the rows they lead to.
        auto* mine = RowOf(e, me);
        auto* theirs = RowOf(e, round.opponent);
        switch (end.outcome) {
            case MatchOutcome::Win:
                e["userScore"] = Number(e, "userScore") + 1;
                // The beaten opponent leaves the count, but the player is still in, so it does not
                // fall below 1. On a loss it may reach 0.
                e["activeCount"] = std::max<std::int64_t>(1, Number(e, "activeCount") - 1);
                if (mine) (*mine)["score"] = Number(*mine, "score") + 1;
                if (theirs) SetRowStatus(*theirs, "Eliminated", me);
                AddFeedItem(e, me, round.opponent, round.number, round.matchId, end.gameType);
                break;
            case MatchOutcome::Loss:
                e["userStatus"] = "Eliminated";
                e["userEliminatedBy"] = round.opponent;
                e["activeCount"] = std::max<std::int64_t>(0, Number(e, "activeCount") - 1);
                if (mine) SetRowStatus(*mine, "Eliminated", round.opponent);
                if (theirs) (*theirs)["score"] = Number(*theirs, "score") + 1;
                AddFeedItem(e, round.opponent, me, round.number, round.matchId, end.gameType);
                // A rejoin cost of 0 still counts as an offer; a missing cost reads as -1 and does
                // not. The event's closing time must also lie ahead.
                rejoinOffered = Number(e, "userNextRejoinCost", -1) >= 0 && now < Number(e, "closeMinutes");
                break;
            default:
                break;  // a tie or a match nobody won is played again
        }
        // Read after the switch, so it includes a win just booked.
        reached = static_cast<int>(Number(e, "userScore"));
        RankBoard(e, me);
    });
    std::fprintf(stderr, "tournament %s: round %d %s\n", eventId.c_str(), round.number,
                 end.outcome == MatchOutcome::Win ? "won" : end.outcome == MatchOutcome::Loss ? "lost" : "drawn, a rematch");
    if (end.outcome == MatchOutcome::Win) {
        // With three rounds, the third win makes reached 3 and takes the first prize, index 0;
        // after fewer wins the next round starts at once.
        if (reached >= roundsToWin) {
            EndEvent(eventId, "Won", 0);
        } else {
            StartRound(eventId);
        }
    } else if (end.outcome == MatchOutcome::Loss) {
        // The event stays open with the player marked Eliminated, and Entered can start a new
        // round after a rejoin.
        if (rejoinOffered) return;
        // Losing the last round is the second prize, the one before it the third, ...
        const int index = roundsToWin - reached;
        // The index is zero-based. With four rounds, losing after three wins gives 1, the second
        // prize; losing after one win gives 3, which a list of three prizes does not reach, so the
        // player is out without a prize.
        if (index >= 1 && index < prizes) {
            EndEvent(eventId, "RunnerUp", index);
        } else {
            EndEvent(eventId, "Eliminated", -1);
        }
    } else {
        StartRound(eventId);
    }
}

// Closes the event with the player's final status. A prizeIndex of -1 means no prize and leaves
// userPrize and the player's row as they are. The caller must hold the mutex.
void TournamentRounds::EndEvent(const std::string& eventId, const std::string& status, int prizeIndex) {
    const std::string me = Text(world.User(UserProjection::Brief), "username");
    const std::int64_t now = world.MinutesSinceEventsEpoch();
    std::int64_t rejoins = 0;
    world.ChangeSpecialEvent(eventId, [&](boost::json::object& e) {
        e["userStatus"] = status;
        if (prizeIndex >= 0) {
            const auto& prizes = e["prizes"].as_array();
            e["userPrize"] = prizes[static_cast<std::size_t>(prizeIndex)];
            if (auto* mine = RowOf(e, me)) {
                // Must come before the next line, as it makes sure that the row's data is an
                // object.
                SetRowStatus(*mine, status);
                (*mine)["data"].as_object()["prizeIndex"] = prizeIndex;
            }
        }
        if (status == "Won") {
            // The other players still in were knocked out in the rounds not played here.
            e["activeCount"] = 1;
            for (auto& row : Rows(e))
                if (row.is_object() && Text(row.as_object(), "username") != me && RowStatus(row.as_object()) == "Active")
                    SetRowStatus(row.as_object(), "Eliminated");
        }
        // The closing time is only ever moved earlier: with now at 300, a close of 500 becomes 300
        // and one of 200 stays. A missing one becomes now.
        e["closeMinutes"] = std::min(Number(e, "closeMinutes", now), now);
        e["endMinutes"] = now;
        e["isPreEntryActive"] = false;
        // Carried out of the callback because the fees are settled after the event has been
        // changed.
        rejoins = Number(e, "userRejoinCount");
        // Comes last so that the board's copy of the player's status and prize shows the values
        // set above.
        RankBoard(e, me);
    });
    // The fees held for the event are the house's now.
    stakes.Settle("special-event:" + eventId, MatchOutcome::Loss);
    // Rejoin fees sit under ids numbered from 0, so a count of 2 closes rejoin:0 and rejoin:1. A
    // loss pays nothing back, and an id with no stake settles to nothing.
    for (std::int64_t n = 0; n < rejoins; ++n)
        stakes.Settle(fmt::format("special-event:{}:rejoin:{}", eventId, n), MatchOutcome::Loss);
    std::fprintf(stderr, "tournament %s: ended, the player %s\n", eventId.c_str(), status.c_str());
}

}  // namespace Quorvel::LocalServer
