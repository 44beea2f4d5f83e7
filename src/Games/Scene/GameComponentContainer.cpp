/*
 * Maps a location to the branch that loaded assets go under. The result is null when that branch
 * was not set, and GameAsset::Instantiate then uses the container's own object as the parent.
 */
#include "src/Games/Scene/GameComponentContainer.h"

namespace Quorvel::Games::Common {

Engine::Transform* GameComponentContainer::GetLocationTransform(AssetLocation location) const {
    switch (location) {
        case AssetLocation::StaticBackground:
            return StaticBackground.Get();
        case AssetLocation::SafeArea:
            return SafeArea.Get();
        case AssetLocation::SafeAreaSceneObjects:
            return SafeSceneObjects.Get();
        case AssetLocation::Gui:
            return Gui.Get();
        case AssetLocation::SafeAreaBackground:
            return SafeBackground.Get();
        case AssetLocation::FullScreen:
            return FullScreen.Get();
        case AssetLocation::NonSafeAreaSceneObjects:
            return NonSafeSceneObjects.Get();
        case AssetLocation::CabinetArt:
            return CabinetArt.Get();
        case AssetLocation::NonSafeAreaBackground:
            return NonSafeBackground.Get();
        case AssetLocation::Main:
        // Main shares the default, so a location added to the enum without a case of its own lands
        // here without an error.
        default:
            return Main.Get();
    }
}

}  // namespace Quorvel::Games::Common
