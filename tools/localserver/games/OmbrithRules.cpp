/*
 * Runs a seeded match of mining and stealing over a row of lanes, kept as a list of round records.
 * The constructor reads the options and begins round 1; Decide settles a round's record, scores it
 * and begins the next, so an undecided round stands at the end of the list. GameState and
 * RoundResult only read those records. Boards and bats come from rng while the bot picks through
 * its own GameBot, so its picks do not change the board.
 */
#include "tools/localserver/games/OmbrithRules.h"

#include <fmt/format.h>

namespace Quorvel::LocalServer {

namespace {

std::string Option(const GameSetup& setup, const std::string& name) {
    auto found = setup.options.find(name);
    return found == setup.options.end() ? std::string() : found->second;
}

}  // namespace

OmbrithRules::OmbrithRules(const GameSetup& setup) : bot(setup.seed), rng(setup.seed) {
    const std::string first = Option(setup, "firstAttacker");
    if (first == "player") {
        firstAttacker = Seat::Player;
    } else if (first == "bot") {
        firstAttacker = Seat::Bot;
    } else {
        // Drawn only when no side is named, so naming one gives the same seed other coins and
        // bats.
        firstAttacker = rng() % 2 == 0 ? Seat::Player : Seat::Bot;
    }
    winningScore = setup.IntOption("winningScore", WINNING_SCORE, 1, 100000);
    roundLimit = setup.IntOption("rounds", ROUNDS, 1, 100);
    const std::string bat = Option(setup, "bat");
    batAlways = bat == "always" ? 1 : bat == "never" ? 0 : -1;
    // The default 0 lies outside 1..LANES, so it can stand for a lane that was not given; botLane
    // does the same.
    batLane = setup.IntOption("batLane", 0, 1, LANES);
    const std::string direction = Option(setup, "batDirection");
    batDirection = direction == "Left" ? 0 : direction == "Right" ? 1 : -1;
    botLane = setup.IntOption("botLane", 0, 1, LANES);
    const std::string dropped = Option(setup, "droppedLane");
    droppedLaneForm = dropped == "absent" ? DroppedLaneForm::Absent
                      : dropped == "zero" ? DroppedLaneForm::Zero
                      : dropped == "null" ? DroppedLaneForm::Null
                                          : DroppedLaneForm::Value;
    std::vector<int> lanes;
    for (int k = 0; k < LANES; ++k) lanes.push_back(Coins());
    // BeginRound reads the bat options, so it has to come after they are set.
    BeginRound(std::move(lanes));
}

int OmbrithRules::Coins() {
    return MIN_COINS + static_cast<int>(rng() % (MAX_COINS - MIN_COINS + 1));
}

void OmbrithRules::BeginRound(std::vector<int> lanes) {
    Round next;
    next.lanes = std::move(lanes);
    // Round 1 draws no bat, yet bat=always still hangs one there.
    const int number = static_cast<int>(rounds.size()) + 1;
    // Draw every round's bat, so forcing it does not shift the rest of the match.
    const bool drawn = number > 1 && rng() % BAT_ODDS == 0;
    const int drawnLane = 1 + static_cast<int>(rng() % LANES);
    const bool drawnRight = rng() % 2 == 0;
    if (batAlways == 1 || (batAlways == -1 && drawn)) {
        Bat b;
        b.lane = batLane > 0 ? batLane : drawnLane;
        b.right = batDirection >= 0 ? batDirection == 1 : drawnRight;
        // The coins always bounce to a lane of the board.
        if (b.lane == 1) b.right = true;
        if (b.lane == LANES) b.right = false;
        next.bat = b;
    }
    rounds.push_back(std::move(next));
}

const OmbrithRules::Round* OmbrithRules::RoundAt(int number) const {
    if (number < 1 || number > static_cast<int>(rounds.size())) return nullptr;
    return &rounds[static_cast<std::size_t>(number - 1)];
}

bool OmbrithRules::IsAttacker(Seat seat, int round) const {
    const bool firstsTurn = round % 2 == 1;
    // With the bot as first attacker, round 2 is not the first attacker's turn and the player is
    // not the first attacker; the two agree, so the player attacks.
    return (seat == firstAttacker) == firstsTurn;
}

std::optional<std::string> OmbrithRules::Refuse(Seat, int, int value) const {
    if (value < 1 || value > LANES)
        return fmt::format("Lane {} is not a lane of the board (1 to {}).", value, LANES);
    return std::nullopt;
}

int OmbrithRules::BotAnswer(int) {
    if (botLane > 0) return botLane;
    return bot.Pick({1, 2, 3, 4});
}

// Call it once for each round, in order, since every call appends a round. A round not begun makes
// at() throw.
GameRules::Outcome OmbrithRules::Decide(int round, int playerAnswer, int botAnswer) {
    Round& r = rounds.at(static_cast<std::size_t>(round - 1));
    const bool playerAttacks = IsAttacker(Seat::Player, round);
    const int mined = playerAttacks ? playerAnswer : botAnswer;
    const int netted = playerAttacks ? botAnswer : playerAnswer;
    r.dropped = mined;
    r.winning = r.bat && r.bat->lane == mined ? mined + (r.bat->right ? 1 : -1) : mined;
    r.prize = r.lanes.at(static_cast<std::size_t>(mined - 1));
    const bool defenderWins = netted == r.winning;
    // Lane 2 mined under a bat pointing right lands in 3: a net at 3 wins for the defender, at 2
    // ties, at 1 or 4 leaves the coins to the attacker. Without a bounce a net at 2 is the
    // defender's win, so no tie can arise.
    r.tie = !defenderWins && r.winning != mined && netted == mined;
    r.playerWins = !r.tie && (defenderWins != playerAttacks);
    r.decided = true;

    Outcome outcome;
    if (!r.tie) (r.playerWins ? outcome.playerPoints : outcome.botPoints) = r.prize;
    outcome.over = round >= roundLimit;
    // A copy, so the decided round keeps its starting coins for GameState. BeginRound may
    // reallocate the list, so r must not be used after it.
    std::vector<int> lanes = r.lanes;
    lanes[static_cast<std::size_t>(mined - 1)] = Coins();
    BeginRound(std::move(lanes));
    return outcome;
}

boost::json::object OmbrithRules::PlayerState(Seat seat, int round) const {
    return boost::json::object{{"IsAttacker", IsAttacker(seat, round)}};
}

boost::json::object OmbrithRules::Interaction(Seat, int, int value) const {
    return boost::json::object{{"Value", value}};
}

boost::json::object OmbrithRules::GameState(int round) const {
    const Round* r = RoundAt(round);
    if (!r) return {};
    boost::json::array lanes;
    for (int coins : r->lanes) lanes.push_back(coins);
    boost::json::object state{{"Lanes", std::move(lanes)}};
    if (r->bat) {
        state["DeflectionData"] =
            boost::json::object{{"Lane", r->bat->lane}, {"Direction", r->bat->right ? "Right" : "Left"}};
    } else {
        state["DeflectionData"] = nullptr;
    }
    // Until the round is decided, the prize and dropped lane are null and there is no WinningLane
    // key; the bat is already shown.
    if (!r->decided) {
        state["Prize"] = nullptr;
        state["DroppedLane"] = nullptr;
        return state;
    }
    state["Prize"] = r->prize;
    switch (droppedLaneForm) {
        case DroppedLaneForm::Value:
            state["DroppedLane"] = r->dropped;
            break;
        case DroppedLaneForm::Absent:
            break;
        case DroppedLaneForm::Zero:
            state["DroppedLane"] = 0;
            break;
        case DroppedLaneForm::Null:
            state["DroppedLane"] = nullptr;
            break;
    }
    state["WinningLane"] = r->winning;
    return state;
}

boost::json::object OmbrithRules::RoundResult(int round) const {
    const Round* r = RoundAt(round);
    if (!r || !r->decided) return {};
    return boost::json::object{{"PlayerIsWinner", r->playerWins}, {"IsTie", r->tie}};
}

}  // namespace Quorvel::LocalServer
