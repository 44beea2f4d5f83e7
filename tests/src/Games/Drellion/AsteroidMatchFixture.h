#pragma once
// An asteroid-game match against the local server's bot over real HTTP, on
// the template game's fixture (the server, the request pipeline with the
// seeded player's token, the headless 540 x 960 screen and the game scene),
// with the asteroid game registered beside the template game. PlayMatch
// plays a live match to its end by tapping a boost button each round.

#include <functional>
#include <set>
#include <string>

#include "src/Games/Drellion/Game/AsteroidGameManager.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"

namespace AsteroidMatchTests {

using namespace TemplateMatchTests;
using Quorvel::Games::AsteroidGame::AsteroidGameManager;

struct AsteroidMatchFixture : TemplateMatchFixture {
    explicit AsteroidMatchFixture(const Quorvel::TestSupport::LocalServerOptions& options = {})
        : TemplateMatchFixture(options) {
        AsteroidGameManager::Register();
    }

    struct Played {
        int taps = 0;
        int rounds = 0;
        bool revealed = false;       // a round's result text was shown
        bool tokensFlew = false;     // a payout's tokens were seen in flight
        std::string endText;
        std::set<int> boostsTapped;
    };
    // Before each tap: the round and the manager (a test may reconnect here).
    std::function<void(int round, AsteroidGameManager&)> beforeTap;
    // Which enabled boost to tap in a round (default: the highest).
    std::function<int(int round, const std::vector<int>& enabled)> pick;

    Played PlayMatch(const std::function<void(Engine::Vector2)>& tap, const std::string& shots);
    Engine::Ref<AsteroidGameManager> StartMatch();
};

}  // namespace AsteroidMatchTests
