#pragma once
// Where a loaded game asset is placed in the match's container. The gaps in
// the numbering belong to the stored format.

namespace Quorvel::Games::Common {

enum class AssetLocation : int {
    StaticBackground = 0,
    Main = 1,
    SafeArea = 200,
    SafeAreaSceneObjects = 201,
    Gui = 202,
    SafeAreaBackground = 203,
    FullScreen = 300,
    NonSafeAreaSceneObjects = 301,
    CabinetArt = 302,
    NonSafeAreaBackground = 303,
};

}  // namespace Quorvel::Games::Common
