#pragma once
// MagnetRules: the magnet game. Each side holds the charges 1..CHARGES and
// plays each once; each round has a prize of PRIZE_MIN..PRIZE_MAX tokens
// (seeded), which the higher charge takes whole; a tie gives it to nobody.
// First to WINNING_SCORE (--game-option magnet-winning-score=N), or the charges run out. The bot picks from what
// it has left by a seeded rule.

#include <vector>

#include "tools/localserver/GameBot.h"
#include "tools/localserver/games/GameRules.h"

namespace Quorvel::LocalServer {

class MagnetRules : public GameRules {
public:
    static constexpr int CHARGES = 7;
    static constexpr int WINNING_SCORE = 10;
    static constexpr int PRIZE_MIN = 2;
    static constexpr int PRIZE_MAX = 5;

    explicit MagnetRules(const GameSetup& setup);

    std::string Type() const override { return "MagnetGame"; }
    int WinningScore() const override { return winningScore; }
    std::optional<std::string> Refuse(Seat seat, int round, int value) const override;
    int BotAnswer(int round) override;
    void Answered(Seat seat, int round, int value) override;
    Outcome Decide(int round, int playerAnswer, int botAnswer) override;
    boost::json::object PlayerState(Seat seat, int round) const override;
    boost::json::object WatchedPlayerState(Seat seat, int round) const override;
    boost::json::object Interaction(Seat seat, int round, int value) const override;
    boost::json::object GameState(int round) const override;
    boost::json::object RoundResult(int round) const override;

    // The prize of `round` (1..CHARGES); the last round's for any later one.
    int Prize(int round) const;

private:
    struct Result {
        bool tie = false;
        bool playerWon = false;
    };
    const std::vector<int>& Left(Seat seat) const { return seat == Seat::Player ? playerLeft : botLeft; }

    GameBot bot;
    int winningScore = WINNING_SCORE;
    std::vector<int> prizes;
    std::vector<int> playerLeft;
    std::vector<int> botLeft;
    std::vector<int> playerPlayed;
    std::vector<int> botPlayed;
    std::vector<Result> results;  // one per decided round, in order
};

}  // namespace Quorvel::LocalServer
