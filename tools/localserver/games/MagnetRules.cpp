/*
 * Plays a match in which each side holds the charges 1 to CHARGES, spends one a round, and the
 * higher charge takes the round's prize. Answered must run for both seats before Decide: it takes
 * the charge out of the hand, and Decide ends the match once a hand is empty. Refuse, BotAnswer
 * and PlayerState read the hand as it stands now, while WatchedPlayerState rebuilds an earlier one
 * from the order of play.
 */
#include "tools/localserver/games/MagnetRules.h"

#include <fmt/format.h>

#include <algorithm>

namespace Quorvel::LocalServer {

namespace {

std::vector<int> AllCharges() {
    std::vector<int> all;
    for (int c = 1; c <= MagnetRules::CHARGES; ++c) all.push_back(c);
    return all;
}

boost::json::object Buttons(const std::vector<int>& left) {
    boost::json::array buttons;
    for (int c = 1; c <= MagnetRules::CHARGES; ++c) {
        // Spent charges stay in the list as inactive buttons, so the number and order of buttons
        // do not change.
        const bool active = std::find(left.begin(), left.end(), c) != left.end();
        buttons.push_back(boost::json::object{{"Value", c}, {"Index", c - 1}, {"IsActive", active}});
    }
    return boost::json::object{{"Buttons", std::move(buttons)}};
}

}  // namespace

MagnetRules::MagnetRules(const GameSetup& setup)
    : bot(setup.seed),
      winningScore(setup.IntOption("magnet-winning-score", WINNING_SCORE, 1, CHARGES * PRIZE_MAX)),
      playerLeft(AllCharges()),
      botLeft(AllCharges()) {
    // The prizes come from their own stream, so the bot's picks do not move them.
    std::uint32_t state = setup.seed ^ 0x9e3779b9u;
    // One prize for each charge, as a match cannot outlast the hands. The unsigned arithmetic
    // wraps by definition, so a seed gives the same prizes on every run.
    for (int r = 0; r < CHARGES; ++r) {
        state = state * 1664525u + 1013904223u;
        // The remainder runs from 0 to PRIZE_MAX - PRIZE_MIN, which makes both limits possible
        // prizes.
        prizes.push_back(PRIZE_MIN + static_cast<int>((state >> 16) % (PRIZE_MAX - PRIZE_MIN + 1)));
    }
}

int MagnetRules::Prize(int round) const {
    // Rounds outside 1 to CHARGES get the first or last prize instead of reading past the list.
    return prizes[static_cast<std::size_t>(std::clamp(round, 1, CHARGES) - 1)];
}

std::optional<std::string> MagnetRules::Refuse(Seat seat, int, int value) const {
    const auto& left = Left(seat);
    if (std::find(left.begin(), left.end(), value) == left.end())
        return fmt::format("Charge {} is not available.", value);
    return std::nullopt;
}

int MagnetRules::BotAnswer(int) {
    return bot.Pick(botLeft);
}

// Also notes the charge in order of play; WatchedPlayerState relies on entry i being the answer to
// round i + 1.
void MagnetRules::Answered(Seat seat, int, int value) {
    auto& left = seat == Seat::Player ? playerLeft : botLeft;
    left.erase(std::remove(left.begin(), left.end(), value), left.end());
    (seat == Seat::Player ? playerPlayed : botPlayed).push_back(value);
}

GameRules::Outcome MagnetRules::Decide(int round, int playerAnswer, int botAnswer) {
    Result result{playerAnswer == botAnswer, playerAnswer > botAnswer};
    // Only ever grows the list, so results already stored are kept.
    if (static_cast<int>(results.size()) < round) results.resize(static_cast<std::size_t>(round));
    results[static_cast<std::size_t>(round - 1)] = result;
    const int prize = Prize(round);
    Outcome outcome;
    // On a tie neither side gets points, and the prize is not carried over to a later round.
    if (!result.tie) (result.playerWon ? outcome.playerPoints : outcome.botPoints) = prize;
    outcome.over = playerLeft.empty() || botLeft.empty();
    return outcome;
}

boost::json::object MagnetRules::PlayerState(Seat seat, int) const {
    return Buttons(Left(seat));
}

boost::json::object MagnetRules::WatchedPlayerState(Seat seat, int round) const {
    std::vector<int> left = AllCharges();
    const auto& played = seat == Seat::Player ? playerPlayed : botPlayed;
    // Removes the charges of the rounds before this one: after plays of 4 and 2, round 1 shows a
    // full hand, round 2 lacks 4, and round 3 lacks both.
    for (int i = 0; i + 1 < round && i < static_cast<int>(played.size()); ++i)
        left.erase(std::remove(left.begin(), left.end(), played[static_cast<std::size_t>(i)]), left.end());
    return Buttons(left);
}

boost::json::object MagnetRules::Interaction(Seat, int, int value) const {
    return boost::json::object{{"Button", value}, {"Index", value - 1}};
}

boost::json::object MagnetRules::GameState(int round) const {
    return boost::json::object{{"Prize", Prize(round)}};
}

boost::json::object MagnetRules::RoundResult(int round) const {
    // An undecided round has no entry yet and gives an empty object.
    if (round < 1 || round > static_cast<int>(results.size())) return {};
    const Result& r = results[static_cast<std::size_t>(round - 1)];
    return boost::json::object{{"IsTie", r.tie}, {"PlayerIsWinner", r.playerWon}};
}

}  // namespace Quorvel::LocalServer
