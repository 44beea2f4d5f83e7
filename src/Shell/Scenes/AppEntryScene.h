#pragma once
// The entry scene "AppEntry" (its one controller is AppSetupContext) and the
// templates of the managers that live across scenes: "ScreenManager" (the
// screen stack with the loading screen) and "DialogManager" (the dialog
// stack, drawn above the screens) and "SoundManager" (music and effects).

namespace Quorvel::Shell::Scenes {

class AppEntryScene {
public:
    static constexpr int SCREEN_SORTING_ORDER = 10;
    static constexpr int DIALOG_SORTING_ORDER = 100;

    static void Register();
    static void RegisterPersistentManagers();
    static void RegisterSoundManager();
};

}  // namespace Quorvel::Shell::Scenes
