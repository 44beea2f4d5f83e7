/*
 * Plays a match in which each side uses up a row of numbered buttons. Answered moves a button from
 * a side's left list to its played list, Refuse and the bot's pick read what is left, and Decide
 * scores the pair. Answered has to run for the player before Decide, which ends the match once the
 * player's list is empty.
 */
#include "tools/localserver/games/TemplateRules.h"

#include <fmt/format.h>

#include <algorithm>

namespace Quorvel::LocalServer {

namespace {

std::vector<int> AllButtons() {
    std::vector<int> all;
    for (int b = 1; b <= GameBot::BUTTONS; ++b) all.push_back(b);
    return all;
}

// Builds the full row, marking played buttons inactive rather than leaving them out.
boost::json::object Buttons(const std::vector<int>& left) {
    boost::json::array buttons;
    for (int b = 1; b <= GameBot::BUTTONS; ++b) {
        const bool active = std::find(left.begin(), left.end(), b) != left.end();
        buttons.push_back(boost::json::object{{"Value", b}, {"Index", b - 1}, {"IsActive", active}});
    }
    return boost::json::object{{"Buttons", std::move(buttons)}};
}

}  // namespace

TemplateRules::TemplateRules(const GameSetup& setup)
    : bot(setup.seed), playerLeft(AllButtons()), botLeft(AllButtons()) {}

std::optional<std::string> TemplateRules::Refuse(Seat seat, int, int value) const {
    const auto& left = Left(seat);
    // Numbers outside the row are refused too, since the list never held them.
    if (std::find(left.begin(), left.end(), value) == left.end())
        return fmt::format("Button {} is not available.", value);
    return std::nullopt;
}

int TemplateRules::BotAnswer(int) {
    return bot.Pick(botLeft);
}

void TemplateRules::Answered(Seat seat, int, int value) {
    auto& left = seat == Seat::Player ? playerLeft : botLeft;
    left.erase(std::remove(left.begin(), left.end(), value), left.end());
    (seat == Seat::Player ? playerPlayed : botPlayed).push_back(value);
}

GameRules::Outcome TemplateRules::Decide(int, int playerAnswer, int botAnswer) {
    auto [mine, theirs] = GameBot::Score(playerAnswer, botAnswer);
    return {mine, theirs, playerLeft.empty()};
}

boost::json::object TemplateRules::PlayerState(Seat seat, int) const {
    return Buttons(Left(seat));
}

// Rebuilds the row as it stood when the round began: with 1, 3, 2 played, round 3 takes out 1 and
// 3 and still shows 2 as active. PlayerState drops a button as soon as it is answered.
boost::json::object TemplateRules::WatchedPlayerState(Seat seat, int round) const {
    std::vector<int> left = AllButtons();
    const auto& played = seat == Seat::Player ? playerPlayed : botPlayed;
    for (int i = 0; i + 1 < round && i < static_cast<int>(played.size()); ++i)
        left.erase(std::remove(left.begin(), left.end(), played[i]), left.end());
    return Buttons(left);
}

boost::json::object TemplateRules::Interaction(Seat, int, int value) const {
    return boost::json::object{{"Button", value}, {"Index", value - 1}};
}

}  // namespace Quorvel::LocalServer
