#pragma once
// TestOptionsScreen: the developer options screen, opened from the settings
// by TEMPLATE_KEY. It is a plain screen with a back arrow; its controls are
// its template's. RegisterTemplate adds a layout with the build's facts and
// the parent of the options menu (_content). The menu's widgets, by value
// key, would go in testOptions; nothing builds the menu and nothing opens
// the screen (the settings screen hides its entry).

#include <map>
#include <string>

#include "engine/core/Object.h"
#include "src/Shared/Views/ScreenView.h"

namespace Engine {
class GameObject;
}
// The test overlays stand above the views; the screen only holds handles.
namespace Quorvel::Testing {
class TestOverlayBase;
}

namespace Quorvel::Common::Views {

class TestOptionsScreen : public ScreenView<> {
public:
    static constexpr const char* TEMPLATE_KEY = "TestOptionsScreen";

    static void RegisterTemplate();

    Engine::Ref<Engine::GameObject> _content;
    std::map<std::string, Engine::Ref<Testing::TestOverlayBase>> testOptions;
};

}  // namespace Quorvel::Common::Views
