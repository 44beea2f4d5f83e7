/*
 * Picks a fixed display title by enum value, separate from the identifiers that select colour
 * themes, so changing a title affects no lookup; a value without a case falls through to the
 * default branch.
 */
#include "src/Shared/Components/Colours/SharedLocalization.h"

namespace Quorvel::Games::Common {

std::string SharedLocalization::GetLocalizedGameTitle(GameTypes game) {
    switch (game) {
        case GameTypes::MagnetGame:
            return "Feldcrank";
        case GameTypes::AsteroidGame:
            return "Drellion";
        case GameTypes::ShootingGalleryGame:
            return "Jabberlow";
        case GameTypes::OmbritGame:
            return "Ombrith";
        case GameTypes::TemplateGame:
            return "Template Game";
        default:
            return {};
    }
}

}  // namespace Quorvel::Games::Common
