#pragma once
// The cards of a card carousel and the size (layout units) of each card's
// picture or video.

#include <vector>

#include "engine/core/Math.h"
#include "src/Shared/Views/Carousel/CardData.h"

namespace Quorvel::Common::Views {

struct CarouselData {
    Engine::Vector2 ContentSize{600, 400};
    std::vector<CardData> Cards;
};

}  // namespace Quorvel::Common::Views
