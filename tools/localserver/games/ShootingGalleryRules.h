#pragma once
// ShootingGalleryRules: the shooting gallery ("ShootingGalleryGame"). Each
// side holds water (MAX_WATER at the start) and shoots a whole amount from 0
// to what it holds each round; the larger shot takes the round's prize stack
// (its value in points), equal shots tie and nobody takes it. After each
// round both sides get RECHARGE water back, up to MAX_WATER. The prizes stand
// on a conveyor that moves `auto-progression` columns a round (1, or 2 by
// --game-option auto-progression=2); about one stack in three is a mystery.
// The match ends at WINNING_SCORE points or after ROUNDS rounds (fewer with
// --game-option gallery-rounds=N).
//
// Test settings (--game-option): bot-shots=V,V,... the bot's shot of each
// round in turn (held to its water; later rounds seeded), and
// verdicts=ROUND:WHO,... (WHO player, bot or tie) decides those rounds so
// whatever the shots, so a client can be shown a verdict the shots do not
// give.

#include <map>
#include <random>
#include <vector>

#include "tools/localserver/games/GameRules.h"

namespace Quorvel::LocalServer {

class ShootingGalleryRules : public GameRules {
public:
    static constexpr int MAX_WATER = 100;
    static constexpr int RECHARGE = 25;
    static constexpr int ROUNDS = 9;
    static constexpr int WINNING_SCORE = 12;
    // Stacks the record lays out ahead of the conveyor's move.
    static constexpr int VISIBLE_STACKS = 5;

    explicit ShootingGalleryRules(const GameSetup& setup);

    std::string Type() const override { return "ShootingGalleryGame"; }
    int WinningScore() const override { return WINNING_SCORE; }
    std::optional<std::string> Refuse(Seat seat, int round, int value) const override;
    int BotAnswer(int round) override;
    void Answered(Seat seat, int round, int value) override;
    Outcome Decide(int round, int playerAnswer, int botAnswer) override;
    boost::json::object PlayerState(Seat seat, int round) const override;
    boost::json::object Interaction(Seat seat, int round, int value) const override;
    boost::json::object GameState(int round) const override;
    boost::json::object RoundResult(int round) const override;

    // The water the seat holds when `round` starts.
    int Water(Seat seat, int round) const;
    int AutoProgression() const { return autoProgression; }
    int Rounds() const { return rounds; }

private:
    struct Stack {
        int value = 0;
        bool mystery = false;
        int round = 0;  // the round it is the prize of; 0 for a stack the conveyor passes by
    };
    enum class Verdict { Player, Bot, Tie };
    boost::json::object StackJson(const Stack& s) const;
    const std::vector<int>& WaterOf(Seat seat) const { return seat == Seat::Player ? playerWater : botWater; }

    std::mt19937 random;
    int autoProgression = 1;
    int rounds = ROUNDS;
    std::vector<Stack> belt;                  // every stack of the match, front first
    std::vector<int> playerWater{MAX_WATER};  // by round, from round 1
    std::vector<int> botWater{MAX_WATER};
    std::vector<int> botShots;
    std::map<int, Verdict> verdicts;
    std::map<int, Verdict> decided;
};

}  // namespace Quorvel::LocalServer
