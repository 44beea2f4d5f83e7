/*
 * Plays a match over a field that the constructor generates in full; after that, Decide only
 * appends to the histories of fuel and movement and adds to the scores. The record's parts are
 * worked out from those histories by round number, so earlier rounds can still be described. This
 * needs Decide to run once for each round, in order. Each fuel list is then one entry longer than
 * `moved`, because it begins with the starting fuel.
 */
#include "tools/localserver/games/AsteroidRules.h"

#include <fmt/format.h>

#include <algorithm>

namespace Quorvel::LocalServer {

namespace {
constexpr int MAX_ROUNDS = 50;
}

AsteroidRules::AsteroidRules(const GameSetup& setup)
    : bot(setup.seed),
      rounds(setup.IntOption("asteroid-rounds", ROUNDS, 1, MAX_ROUNDS)),
      // At least one row a round, so the mined asteroid always leaves the field.
      autoProgression(setup.IntOption("asteroid-auto-progression", AUTO_PROGRESSION, 1, 3)) {
    const int fuel = setup.IntOption("asteroid-fuel", START_FUEL, 0, MAX_FUEL);
    playerFuel.push_back(fuel);
    botFuel.push_back(fuel);
    // Every row a match can reach: each round moves at most two boosts and
    // the auto-progression, and the last shows VISIBLE_ROWS above that.
    const int rows = rounds * (2 * MAX_BOOST + autoProgression) + VISIBLE_ROWS;
    // Every row takes exactly three draws (side, kind, value), so more rounds for the same seed
    // only lengthen the field and leave its earlier rows as they were.
    std::mt19937 random(setup.seed);
    static constexpr int TOKENS[] = {-10, -5, 5, 10, 10, 15, 20, 25};
    for (int r = 0; r < rows; ++r) {
        Asteroid a;
        a.owner = random() % 2 == 0 ? Seat::Player : Seat::Bot;
        a.fuel = random() % 5 == 0;
        // Fuel is worth 1 or 2. The token 10 stands twice in the table and so comes up twice as
        // often as the others.
        a.value = a.fuel ? 1 + static_cast<int>(random() % 2) : TOKENS[random() % std::size(TOKENS)];
        field.push_back(a);
    }
}

// Sums the moves of the rounds before `round`: with moves of 3 and 1, round 1 is at row 0, round 2
// at row 3 and round 3 at row 4. Undecided rounds add nothing.
int AsteroidRules::HomeRow(int round) const {
    int row = 0;
    for (int r = 1; r < round && r - 1 < static_cast<int>(moved.size()); ++r) row += moved[r - 1];
    return row;
}

std::optional<std::string> AsteroidRules::Refuse(Seat seat, int, int value) const {
    if (value < 0 || value > MAX_BOOST || value > Fuel(seat))
        return fmt::format("Boost {} is not available.", value);
    return std::nullopt;
}

// The list is never empty, since a boost of 0 is in it even without fuel.
int AsteroidRules::BotAnswer(int) {
    std::vector<int> boosts;
    for (int b = 0; b <= std::min(MAX_BOOST, Fuel(Seat::Bot)); ++b) boosts.push_back(b);
    return bot.Pick(boosts);
}

GameRules::Outcome AsteroidRules::Decide(int round, int playerAnswer, int botAnswer) {
    // The cost or recharge comes before the mined fuel: 3 fuel with a boost of 2 leaves 1, and
    // mining 2 then gives 3. A boost of 0 on a full tank stays at MAX_FUEL.
    auto spend = [](int fuel, int boost) { return boost == 0 ? std::min(MAX_FUEL, fuel + 1) : fuel - boost; };
    int playerLeft = spend(Fuel(Seat::Player), playerAnswer);
    int botLeft = spend(Fuel(Seat::Bot), botAnswer);
    const Asteroid& mined = At(HomeRow(round) + playerAnswer + botAnswer);
    Outcome outcome;
    int& score = mined.owner == Seat::Player ? playerScore : botScore;
    int& fuel = mined.owner == Seat::Player ? playerLeft : botLeft;
    if (mined.fuel) {
        fuel = std::min(MAX_FUEL, fuel + mined.value);
    } else {
        // Limits a loss to what the side has: a score of 3 that mines -5 gets -3 points and ends
        // at 0. The outcome carries the limited number, so it matches the score kept here.
        const int points = std::max(mined.value, -score);
        score += points;
        (mined.owner == Seat::Player ? outcome.playerPoints : outcome.botPoints) = points;
    }
    playerFuel.push_back(playerLeft);
    botFuel.push_back(botLeft);
    moved.push_back(playerAnswer + botAnswer + autoProgression);
    // `over` includes a win by score, because PlayerState and GameState show a finished match
    // differently. The outcome reports only the round limit, as GameService ends a match by score
    // itself.
    over = round >= rounds || playerScore >= WINNING_SCORE || botScore >= WINNING_SCORE;
    outcome.over = round >= rounds;
    return outcome;
}

boost::json::object AsteroidRules::StateOf(int fuel) {
    boost::json::array buttons;
    for (int b = 0; b <= MAX_BOOST; ++b)
        buttons.push_back(boost::json::object{{"Value", b}, {"Index", b}, {"IsActive", b <= fuel}});
    return boost::json::object{{"Buttons", std::move(buttons)}, {"Fuel", fuel}, {"Type", 0}};
}

boost::json::object AsteroidRules::PlayerState(Seat seat, int round) const {
    const auto& fuel = fuelAfter(seat);
    // Entry 0 is the starting fuel, so the last index equals the number of decided rounds, and
    // round r is answered from entry r - 1.
    const int decided = static_cast<int>(fuel.size()) - 1;
    // A finished match's last round shows the fuel it ended with.
    const int index = over && round == decided ? round : round - 1;
    return StateOf(fuel.at(static_cast<std::size_t>(std::clamp(index, 0, decided))));
}

// Shows the fuel before the round's answer even for the last round, where PlayerState switches to
// the final fuel.
boost::json::object AsteroidRules::WatchedPlayerState(Seat seat, int round) const {
    const auto& fuel = fuelAfter(seat);
    return StateOf(fuel.at(static_cast<std::size_t>(std::clamp(round - 1, 0, static_cast<int>(fuel.size()) - 1))));
}

boost::json::object AsteroidRules::Interaction(Seat, int, int value) const {
    return boost::json::object{{"Button", value}, {"Index", value}};
}

boost::json::value AsteroidRules::Entry(const Asteroid& a) {
    return boost::json::object{{"Type", a.fuel ? "fuel" : "tokens"}, {"Value", a.value}, {"IsYours", a.owner == Seat::Player}};
}

boost::json::object AsteroidRules::GameState(int round) const {
    const int decided = static_cast<int>(moved.size());
    // The move that brought the field to this round (none before round 1).
    const int distance = round >= 2 && round - 2 < decided ? moved[round - 2] - autoProgression : 0;
    const int progression = round >= 2 ? autoProgression : 0;
    boost::json::array next;
    if (!(over && round == decided)) {
        // The field as the previous round left it: its first entries scroll
        // away with this move, the rest are rows 0 to 4 of this round.
        const int from = round >= 2 ? HomeRow(round - 1) : 0;
        // If round 1 moved the field by 3, round 2 sends rows 0 to 7: three that scroll away and
        // the five then visible.
        const int to = HomeRow(round) + VISIBLE_ROWS;
        for (int r = from; r < to && r < static_cast<int>(field.size()); ++r) next.push_back(Entry(At(r)));
    } else {
        // The last round: the field stays, its final move is still told.
        return boost::json::object{{"AutoProgression", autoProgression},
                                   {"DistanceTraveled", moved.back() - autoProgression},
                                   {"NextAsteroids", boost::json::array()}};
    }
    return boost::json::object{
        {"AutoProgression", progression}, {"DistanceTraveled", distance}, {"NextAsteroids", std::move(next)}};
}

}  // namespace Quorvel::LocalServer
