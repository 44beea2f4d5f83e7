#pragma once
// ShellBars: makes the three bars of the shell in code and hands them to the
// screen manager, which shows and hides them with each screen on top.
//
// The bars are placed beside the manager's stack under its canvas (never
// inside the stack, which deactivates itself when it is empty), in front of
// the screens: the top bar along the top, the bottom bar along the bottom,
// and the suggested-action strip just above the bottom bar.
//
//     auto bars = ShellBars::Attach(*screens, canvasRoot, ShellBars::DefaultItems());

#include <vector>

#include "engine/scene/GameObject.h"
#include "src/Shared/Views/Bars/BottomBar.h"
#include "src/Shared/Views/Bars/SuggestedActionBar.h"
#include "src/Shared/Views/Bars/TopBar.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Views::Bars {

struct ShellBarsSet {
    TopBar* topBar = nullptr;
    BottomBar* bottomBar = nullptr;
    SuggestedActionBar* suggestedActionBar = nullptr;
};

class ShellBars {
public:
    static constexpr float TOP_BAR_HEIGHT = 150;
    static constexpr float BOTTOM_BAR_HEIGHT = 190;
    static constexpr float SUGGESTED_BAR_HEIGHT = 170;

    // The tabs of the shell, in display order.
    static std::vector<BottomBarItem> DefaultItems();

    static TopBar* CreateTopBar(Engine::GameObject* parent);
    static BottomBar* CreateBottomBar(Engine::GameObject* parent, std::vector<BottomBarItem> items);
    static SuggestedActionBar* CreateSuggestedActionBar(Engine::GameObject* parent);

    // Makes the bars under `root` (the manager's canvas), gives them to the
    // manager, and registers the card templates. The bars start hidden.
    static ShellBarsSet Attach(ScreenManager& manager, Engine::GameObject* root,
                               std::vector<BottomBarItem> items);

    // The bars a manager holds (none when it holds none of that kind).
    static TopBar* TopBarOf(const ScreenManager& manager);
    static BottomBar* BottomBarOf(const ScreenManager& manager);
};

}  // namespace Quorvel::Common::Views::Bars
