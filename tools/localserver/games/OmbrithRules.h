#pragma once
// OmbrithRules: the mining game ("OmbritGame"). Each round one side is the
// attacker (it mines) and the other the defender (it steals); the roles
// alternate, the first attacker drawn from the seed. The attacker answers
// the lane it mines, the defender the lane it nets (1..LANES). The mined
// lane's coins drop; when the bat hangs over that lane they bounce one lane
// towards the bat's direction, else they land in the lane they fell from.
// The defender wins the coins when its net is at the lane where they land,
// nobody wins them when it netted the mined lane and the bat knocked them
// away (a tie), the attacker wins them otherwise. The dropped lane is filled
// again for the next round; the other lanes keep their coins.
//
// Options (--game-option NAME=VALUE):
//   bat=always|never       force the bat into every round, or keep it out
//   batLane=N              the lane the bat hangs over (1..LANES)
//   batDirection=Left|Right the way it knocks the coins (kept in range)
//   botLane=N              the bot answers lane N every round
//   firstAttacker=player|bot
//   winningScore=N, rounds=N
//   droppedLane=absent|zero|null   a decided round's record carries its
//                          dropped lane so (a client's fault test)

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/localserver/GameBot.h"
#include "tools/localserver/games/GameRules.h"

namespace Quorvel::LocalServer {

class OmbrithRules : public GameRules {
public:
    static constexpr int LANES = 4;
    static constexpr int WINNING_SCORE = 20;
    static constexpr int ROUNDS = 10;
    static constexpr int MIN_COINS = 1;
    static constexpr int MAX_COINS = 8;
    // One round in BAT_ODDS brings the bat, from round 2 on.
    static constexpr int BAT_ODDS = 3;

    explicit OmbrithRules(const GameSetup& setup);

    std::string Type() const override { return "OmbritGame"; }
    int WinningScore() const override { return winningScore; }
    std::optional<std::string> Refuse(Seat seat, int round, int value) const override;
    int BotAnswer(int round) override;
    Outcome Decide(int round, int playerAnswer, int botAnswer) override;
    boost::json::object PlayerState(Seat seat, int round) const override;
    boost::json::object Interaction(Seat seat, int round, int value) const override;
    boost::json::object GameState(int round) const override;
    boost::json::object RoundResult(int round) const override;

    bool IsAttacker(Seat seat, int round) const;

    struct Bat {
        int lane = 0;
        bool right = true;  // the coins bounce to lane + 1
    };
    struct Round {
        std::vector<int> lanes;  // coins per lane at the round's start
        std::optional<Bat> bat;
        bool decided = false;
        int dropped = 0;
        int winning = 0;
        int prize = 0;
        bool playerWins = false;
        bool tie = false;
    };
    // Round `number` (from 1), or null when it has not begun.
    const Round* RoundAt(int number) const;

private:
    enum class DroppedLaneForm { Value, Absent, Zero, Null };

    void BeginRound(std::vector<int> lanes);
    int Coins();

    GameBot bot;
    std::mt19937 rng;
    std::vector<Round> rounds;
    Seat firstAttacker = Seat::Player;
    int winningScore = WINNING_SCORE;
    int roundLimit = ROUNDS;
    int batAlways = -1;     // -1 drawn, 0 never, 1 always
    int batLane = 0;        // 0: drawn
    int batDirection = -1;  // -1 drawn, 0 left, 1 right
    int botLane = 0;        // 0: drawn
    DroppedLaneForm droppedLaneForm = DroppedLaneForm::Value;
};

}  // namespace Quorvel::LocalServer
