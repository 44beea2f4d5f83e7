#pragma once
// TutorialConfig: the instruction cards of one mini-game's tutorial, a
// designer asset (JSON) under "Tutorials/" named by the game's type name:
//
//   { "Data": { "ContentSize": { "x": 760, "y": 520 },
//               "Cards": [ { "Title": "...", "Body": "...", "ButtonLabel": "",
//                            "SpriteRef": "Tutorials/Pictures/...", "VideoRef": null } ] } }
//
// SpriteRef and VideoRef are resource keys of the card's picture or clip
// (read into CardData.SpriteKey and CardData.VideoRef); either may be absent.
// The cards' texts are designer text, shown as rich text.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/Shared/Views/Carousel/CarouselData.h"

namespace Quorvel::Common::Services {
class IAssetService;
}

namespace Quorvel::Common::Views {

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
