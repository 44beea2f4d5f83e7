#pragma once
// TutorialConfig: the instruction cards of one mini-game's tutorial, a
// designer asset (JSON) under "Tutorials/" named by the game's type name:
//
//   { "Data": { "ContentSize": { "x": 760, "y": 520 },
//               "Cards": [ { "Title": "...", "Body": "...", "ButtonLabel": "",
//                            "SpriteRef": "Tutorials/Pictures/...", "VideoRef": null } ] } }
//
// SpriteRef and VideoRef are resource keys of the card's picture or clip;
// either may be absent. The cards' texts are designer text, shown as rich text.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Quorvel::Common::Services {
class IAssetService;
}

namespace Quorvel::Common::Views {

struct CardData {
    std::string Title;
    std::string Body;
    // The card's own button; empty for none.
    std::string ButtonLabel;
    std::optional<std::string> SpriteRef;
    std::optional<std::string> VideoRef;
};

struct CarouselData {
    // Size of a card's picture or video, in layout units.
    Engine::Vector2 ContentSize{};
    std::vector<CardData> Cards;
};

struct TutorialConfig {
    static constexpr const char* FOLDER = "Tutorials/";

    CarouselData Data;

    // Reads the designer JSON; throws std::runtime_error naming what does not read.
    static TutorialConfig FromJson(std::string_view text);
    // The tutorial of a game (its type name) through the asset service; none
    // when the game has no tutorial. Either way the service counts one
    // reference: release it with UnloadAsset(gameType, FOLDER).
    static std::optional<TutorialConfig> Load(Services::IAssetService& assets, const std::string& gameType);
};

}  // namespace Quorvel::Common::Views
