#pragma once
// TemplateRules: the template game. Each side holds the buttons 1..BUTTONS
// and plays each once; the higher button of a round scores a point (a tie
// scores none); first to WINNING_SCORE, or the buttons run out. The bot
// picks from what it has left by a seeded rule.

#include <vector>

#include "tools/localserver/GameBot.h"
#include "tools/localserver/games/GameRules.h"

namespace Quorvel::LocalServer {

class TemplateRules : public GameRules {
public:
    static constexpr int WINNING_SCORE = 3;

    explicit TemplateRules(const GameSetup& setup);

    std::string Type() const override { return "TemplateGame"; }
    int WinningScore() const override { return WINNING_SCORE; }
    std::optional<std::string> Refuse(Seat seat, int round, int value) const override;
    int BotAnswer(int round) override;
    void Answered(Seat seat, int round, int value) override;
    Outcome Decide(int round, int playerAnswer, int botAnswer) override;
    boost::json::object PlayerState(Seat seat, int round) const override;
    boost::json::object WatchedPlayerState(Seat seat, int round) const override;
    boost::json::object Interaction(Seat seat, int round, int value) const override;
    boost::json::object GameState(int) const override { return {}; }
    boost::json::object RoundResult(int) const override { return {}; }

    // The buttons the seat has not played.
    const std::vector<int>& Left(Seat seat) const { return seat == Seat::Player ? playerLeft : botLeft; }

private:
    GameBot bot;
    std::vector<int> playerLeft;
    std::vector<int> botLeft;
    std::vector<int> playerPlayed;
    std::vector<int> botPlayed;
};

}  // namespace Quorvel::LocalServer
