#pragma once
// GameBot: the scripted opponent of the template game. Each side holds the
// buttons 1..BUTTONS and plays each once; the higher button of a round
// scores a point (a tie scores none). The bot picks from what it has left by
// a seeded rule, so a test can replay a match exactly.

#include <cstdint>
#include <vector>

namespace Quorvel::LocalServer {

class GameBot {
public:
    static constexpr int BUTTONS = 5;
    static constexpr std::uint32_t DEFAULT_SEED = 7;

    explicit GameBot(std::uint32_t seed = DEFAULT_SEED) : state(seed == 0 ? 1 : seed) {}

    // The button the bot plays from those it has left (never empty).
    int Pick(const std::vector<int>& available);
    // The points of a round: {first side's, second side's}.
    static std::pair<int, int> Score(int first, int second);

private:
    std::uint32_t state;
};

}  // namespace Quorvel::LocalServer
