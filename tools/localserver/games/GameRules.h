#pragma once
// GameRules: what one match of one game does on the local server.
//
// GameService keeps what every game shares: the round number, the timers,
// each side's answers and scores, the time stamps, the bot's timing, the
// record's frame and the end of a match by score or by a missing answer.
// A game's rules keep the game's own state (buttons left, prizes, water,
// roles, the field) and fill in the game's parts of the record:
//
//   data.{Player,Opponent}.{Current,Previous}RoundData.PlayerState   PlayerState
//   data.{Player,Opponent}.{Current,Previous}RoundData.Interaction   Interaction
//   data.{Current,Previous}RoundData.GameState                       GameState
//   data.{Current,Previous}RoundData.RoundResult                     RoundResult
//
// Every answer is one whole number (the client's "data" of an answer).
// Rounds count from 1. One object serves one match; GameService calls it
// under its lock, never from two threads at once.

#include <boost/json.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Quorvel::LocalServer {

enum class Seat { Player, Bot };

struct GameSetup {
    // Differs from match to match and is the same for the same match of two
    // runs with the same --game-seed, so a test can replay a match exactly.
    std::uint32_t seed = 7;
    // live, challenge, arcade, tower or tutorial.
    std::string playSessionType;
    // --game-option NAME=VALUE pairs, for a game's own settings.
    std::map<std::string, std::string> options;

    // The option's value as a whole number in [low, high], else `fallback`.
    int IntOption(const std::string& name, int fallback, int low, int high) const;
};

class GameRules {
public:
    virtual ~GameRules() = default;

    // The game's wire name ("TemplateGame", "MagnetGame", ...).
    virtual std::string Type() const = 0;
    // The record's GameStatus.WinningScore.
    virtual int WinningScore() const = 0;
    // The record's levelValue.
    virtual int LevelValue() const { return 100; }

    // Why `value` cannot be the seat's answer to `round`; nothing when it can.
    virtual std::optional<std::string> Refuse(Seat seat, int round, int value) const = 0;
    // The bot's answer to `round`: one Refuse accepts.
    virtual int BotAnswer(int round) = 0;
    // A seat's accepted answer to `round`, before the round is decided (the
    // other seat may not have answered yet).
    virtual void Answered(Seat /*seat*/, int /*round*/, int /*value*/) {}

    struct Outcome {
        int playerPoints = 0;
        int botPoints = 0;
        // The match ends with this round (by score, or because the game has
        // nothing left to play). GameService also ends it when a score
        // reaches WinningScore().
        bool over = false;
    };
    // Decides `round` from both answers.
    virtual Outcome Decide(int round, int playerAnswer, int botAnswer) = 0;

    // ---- the record's parts ----------------------------------------------
    // The seat's PlayerState as the record shows it with `round`.
    virtual boost::json::object PlayerState(Seat seat, int round) const = 0;
    // The seat's PlayerState in a finished match's round-by-round record:
    // the state it answered `round` from. PlayerState's by default.
    virtual boost::json::object WatchedPlayerState(Seat seat, int round) const { return PlayerState(seat, round); }
    // The seat's Interaction for its answer `value` to `round`.
    virtual boost::json::object Interaction(Seat seat, int round, int value) const = 0;
    // The round's GameState, as the player sees it.
    virtual boost::json::object GameState(int round) const = 0;
    // The round's RoundResult from the player's side: empty until decided.
    virtual boost::json::object RoundResult(int round) const = 0;
};

// The rules of `gameType` for a new match; the template game's when no game
// has that name.
std::unique_ptr<GameRules> MakeGameRules(const std::string& gameType, const GameSetup& setup);

}  // namespace Quorvel::LocalServer
