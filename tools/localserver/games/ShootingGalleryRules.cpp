/*
 * Runs a seeded match in which two sides spend a refilling stock of water on prizes. The
 * constructor draws the whole belt and parses the forced shots and verdicts, so the bot's later
 * draws leave the prizes alone. Decide records the verdict, pays the prize and appends each side's
 * water for the next round. Water looks that history up by round number for Refuse, BotAnswer and
 * PlayerState, so Decide has to run once for each round, in order.
 */
#include "tools/localserver/games/ShootingGalleryRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

namespace Quorvel::LocalServer {

ShootingGalleryRules::ShootingGalleryRules(const GameSetup& setup)
    : random(setup.seed),
      autoProgression(setup.IntOption("auto-progression", 1, 1, 2)),
      rounds(setup.IntOption("gallery-rounds", ROUNDS, 1, ROUNDS)) {
    // The last round's prize is the last stack: 9 rounds at 2 columns need 8 * 2 + 1 = 17.
    const int stacks = (rounds - 1) * autoProgression + 1;
    std::uniform_int_distribution<int> value(1, 5);
    std::uniform_int_distribution<int> third(0, 2);
    for (int i = 0; i < stacks; ++i) {
        Stack s;
        s.value = value(random);
        // The first prize is always shown: the player sees what a round is worth.
        s.mystery = i > 0 && third(random) == 0;
        // At 2 columns a round, stack 4 is round 3's prize (4 / 2 + 1), while stack 3 is passed by
        // and gets 0.
        s.round = i % autoProgression == 0 ? i / autoProgression + 1 : 0;
        belt.push_back(s);
    }
    if (auto found = setup.options.find("bot-shots"); found != setup.options.end()) {
        std::stringstream list(found->second);
        // atoi reads an item that is not a number as 0, so it still takes up its round.
        for (std::string item; std::getline(list, item, ',');) botShots.push_back(std::atoi(item.c_str()));
    }
    if (auto found = setup.options.find("verdicts"); found != setup.options.end()) {
        std::stringstream list(found->second);
        for (std::string item; std::getline(list, item, ',');) {
            const auto colon = item.find(':');
            if (colon == std::string::npos) continue;
            const int round = std::atoi(item.substr(0, colon).c_str());
            const std::string who = item.substr(colon + 1);
            // Other words are skipped, and a round named twice keeps its last valid verdict.
            if (who == "player") verdicts[round] = Verdict::Player;
            if (who == "bot") verdicts[round] = Verdict::Bot;
            if (who == "tie") verdicts[round] = Verdict::Tie;
        }
    }
}

int ShootingGalleryRules::Water(Seat seat, int round) const {
    const auto& water = WaterOf(seat);
    // The list holds one entry more than the rounds decided; a round past its end reads the newest
    // entry.
    const int index = std::clamp(round - 1, 0, static_cast<int>(water.size()) - 1);
    return water[static_cast<std::size_t>(index)];
}

std::optional<std::string> ShootingGalleryRules::Refuse(Seat seat, int round, int value) const {
    const int water = Water(seat, round);
    if (value < 0 || value > water) return fmt::format("A shot is 0 to {} water.", water);
    return std::nullopt;
}

int ShootingGalleryRules::BotAnswer(int round) {
    const int water = Water(Seat::Bot, round);
    if (round - 1 < static_cast<int>(botShots.size()))
        return std::clamp(botShots[static_cast<std::size_t>(round - 1)], 0, water);
    // Mostly a fair share of what it holds, now and then all of it.
    std::uniform_int_distribution<int> share(water / 4, std::max(water / 4, water * 3 / 4));
    // One time in six the bot shoots everything; otherwise 25 to 75 from 100 water, or 0 to 2 from
    // 3.
    std::uniform_int_distribution<int> allIn(0, 5);
    return allIn(random) == 0 ? water : share(random);
}

// Decide takes the shots off instead, so Water for the current round stays what it was at the
// round's start.
void ShootingGalleryRules::Answered(Seat, int, int) {}

GameRules::Outcome ShootingGalleryRules::Decide(int round, int playerAnswer, int botAnswer) {
    Verdict verdict = playerAnswer > botAnswer   ? Verdict::Player
                      : botAnswer > playerAnswer ? Verdict::Bot
                                                 : Verdict::Tie;
    // A forced verdict also moves the prize, but the water is still spent by the real shots.
    if (auto forced = verdicts.find(round); forced != verdicts.end()) verdict = forced->second;
    decided[round] = verdict;
    const auto index = static_cast<std::size_t>((round - 1) * autoProgression);
    const int prize = index < belt.size() ? belt[index].value : 0;
    // From 100, a shot of 60 leaves 40 and refills to 65; a shot of 10 would reach 115 and stops
    // at MAX_WATER. Shots within Refuse's limit keep the level from falling below RECHARGE.
    auto refill = [&](std::vector<int>& water, int shot) {
        water.push_back(std::min(MAX_WATER, water.back() - shot + RECHARGE));
    };
    refill(playerWater, playerAnswer);
    refill(botWater, botAnswer);
    // Only the round count ends the match here; the winning score is not tested.
    return {verdict == Verdict::Player ? prize : 0, verdict == Verdict::Bot ? prize : 0, round >= rounds};
}

boost::json::object ShootingGalleryRules::PlayerState(Seat seat, int round) const {
    return boost::json::object{{"Water", Water(seat, round)}};
}

boost::json::object ShootingGalleryRules::Interaction(Seat, int, int value) const {
    return boost::json::object{{"Value", value}};
}

boost::json::object ShootingGalleryRules::StackJson(const Stack& s) const {
    return boost::json::object{{"Value", s.value}, {"IsMystery", s.mystery}, {"RoundNumber", s.round}};
}

boost::json::object ShootingGalleryRules::GameState(int round) const {
    // Round 1 lays the conveyor out from its front; a later round's list
    // starts with the stacks its move takes out of play (the last round's
    // prize and any the conveyor passes by), so the round's prize is entry
    // `AutoProgression`.
    const int size = static_cast<int>(belt.size());
    const int front = std::min(size - 1, (round - 1) * autoProgression);
    // At 2 columns, round 3 has its front at stack 4 and lists stacks 2 to 8, its prize third. In
    // round 1 nothing has left play, so the list starts at the prize itself.
    const int from = round <= 1 ? 0 : std::max(0, front - autoProgression);
    const int to = std::min(size, front + VISIBLE_STACKS);
    boost::json::array next;
    for (int i = from; i < to; ++i) next.push_back(StackJson(belt[static_cast<std::size_t>(i)]));
    return boost::json::object{{"Prize", StackJson(belt[static_cast<std::size_t>(front)])},
                               {"NextPrizes", std::move(next)},
                               {"MaxWater", MAX_WATER},
                               {"AutoProgression", autoProgression}};
}

boost::json::object ShootingGalleryRules::RoundResult(int round) const {
    auto found = decided.find(round);
    if (found == decided.end()) return {};
    return boost::json::object{{"PlayerIsWinner", found->second == Verdict::Player},
                               {"IsTie", found->second == Verdict::Tie}};
}

}  // namespace Quorvel::LocalServer
