#pragma once
// TestGameScene: the developer test scene ("TestGameScene"), which the
// landing page offers on every server stack but PRODUCTION. Its layout is a
// column of the test controls under the TestGamesManager that drives them.

#include <string>
#include <vector>

#include "src/Testing/TestGamesManager.h"

namespace Quorvel::Testing {

class TestGameScene {
public:
    static constexpr const char* SCENE = "TestGameScene";
    static constexpr const char* BACK_BUTTON = "BackButton";

    // The games the scene offers, by their wire names.
    static std::vector<AvailableGameData> OfferedGames();
    // Registers the scene (replacing any placeholder of the same name).
    static void Register();
};

}  // namespace Quorvel::Testing
