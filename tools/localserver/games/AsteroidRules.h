#pragma once
// AsteroidRules: the asteroid game. One ship climbs a field of asteroids, one
// per row, each on the player's or the bot's side, holding tokens (possibly
// negative) or fuel. Each round both sides pick a boost of 0, 1 or 2; the
// ship mines the asteroid in row (player's boost + bot's boost), counted
// from the round's home row, and the owner of that asteroid's side collects
// its tokens or its fuel. The field then moves on by the two boosts plus the
// auto-progression, so the mined asteroid always scrolls away.
//
// Fuel: a side starts with START_FUEL (option "asteroid-fuel") of at most
// MAX_FUEL; a boost of b costs b fuel and a boost of 0 recharges one, so a
// side may pick the boosts up to its fuel (0 always). Fuel the side mines is
// added after the boost's cost, up to MAX_FUEL. A score never drops below 0.
// The match lasts "asteroid-rounds" rounds, or until a side reaches
// WINNING_SCORE.

#include <random>
#include <vector>

#include "tools/localserver/GameBot.h"
#include "tools/localserver/games/GameRules.h"

namespace Quorvel::LocalServer {

class AsteroidRules : public GameRules {
public:
    static constexpr int WINNING_SCORE = 60;
    static constexpr int MAX_BOOST = 2;
    static constexpr int MAX_FUEL = 5;
    static constexpr int START_FUEL = 3;
    static constexpr int ROUNDS = 6;
    static constexpr int AUTO_PROGRESSION = 1;
    // Rows the client's field shows above the home row (rows 0 to 4).
    static constexpr int VISIBLE_ROWS = 5;

    struct Asteroid {
        bool fuel = false;
        int value = 0;
        Seat owner = Seat::Player;
    };

    explicit AsteroidRules(const GameSetup& setup);

    std::string Type() const override { return "AsteroidGame"; }
    int WinningScore() const override { return WINNING_SCORE; }
    int LevelValue() const override { return 50; }
    std::optional<std::string> Refuse(Seat seat, int round, int value) const override;
    int BotAnswer(int round) override;
    Outcome Decide(int round, int playerAnswer, int botAnswer) override;
    boost::json::object PlayerState(Seat seat, int round) const override;
    boost::json::object WatchedPlayerState(Seat seat, int round) const override;
    boost::json::object Interaction(Seat seat, int round, int value) const override;
    boost::json::object GameState(int round) const override;
    boost::json::object RoundResult(int) const override { return {}; }

    // The field row that is round `round`'s home row (row 0).
    int HomeRow(int round) const;
    const Asteroid& At(int fieldRow) const { return field.at(static_cast<std::size_t>(fieldRow)); }
    int Fuel(Seat seat) const { return fuelAfter(seat).back(); }
    int AutoProgression() const { return autoProgression; }

private:
    const std::vector<int>& fuelAfter(Seat seat) const { return seat == Seat::Player ? playerFuel : botFuel; }
    std::vector<int>& fuelAfter(Seat seat) { return seat == Seat::Player ? playerFuel : botFuel; }
    static boost::json::object StateOf(int fuel);
    static boost::json::value Entry(const Asteroid& a);

    GameBot bot;
    int rounds;
    int autoProgression;
    // The whole field, made at the start from the seed.
    std::vector<Asteroid> field;
    // Each side's fuel at the start (entry 0) and after each decided round.
    std::vector<int> playerFuel;
    std::vector<int> botFuel;
    // The rows each decided round moved the field (its boosts and the auto-progression).
    std::vector<int> moved;
    int playerScore = 0;
    int botScore = 0;
    bool over = false;
};

}  // namespace Quorvel::LocalServer
