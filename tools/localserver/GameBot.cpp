#include "tools/localserver/GameBot.h"

#include <stdexcept>

namespace Quorvel::LocalServer {

int GameBot::Pick(const std::vector<int>& available) {
    if (available.empty()) throw std::logic_error("the bot has no button left");
    // A 32-bit linear congruential step (the classic constants): repeatable, not secret.
    state = state * 1664525u + 1013904223u;
    return available[(state >> 16) % available.size()];
}

std::pair<int, int> GameBot::Score(int first, int second) {
    if (first > second) return {1, 0};
    if (second > first) return {0, 1};
    return {0, 0};
}

}  // namespace Quorvel::LocalServer
