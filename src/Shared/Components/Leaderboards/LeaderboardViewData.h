#pragma once
// What a leaderboard view keeps per LeaderboardType it serves: the score
// renderer, the three background colours (top gradient from 0 to 1, bottom
// gradient from 1 to 2, the player's own row in 2) and, for a ranked view,
// the set-up it runs and the container shown with the type.

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Components/Texts/TextScoreExtensions.h"

namespace Quorvel::Common::Components {

enum class RankedViewSetupType { Default = 0, Surge = 1, LoyaltyPoints = 2 };

struct RankedViewData {
    RankedViewSetupType SetupType = RankedViewSetupType::Default;
    ValueSetDelegate ScoreRenderMethod;
    std::vector<Engine::Color32> BackgroundColors;
    Engine::Ref<Engine::GameObject> Container;
};

struct FeedViewData {
    std::vector<Engine::Color32> BackgroundColors;
    ValueSetDelegate ScoreRenderMethod;
};

}  // namespace Quorvel::Common::Components
