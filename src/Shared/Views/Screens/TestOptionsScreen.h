#pragma once
// TestOptionsScreen: the developer options screen, opened from the settings
// by TEMPLATE_KEY. It is a plain screen with a back arrow; its controls are
// its template's. RegisterTemplate adds a layout with the build's facts.

#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

class TestOptionsScreen : public ScreenView<> {
public:
    static constexpr const char* TEMPLATE_KEY = "TestOptionsScreen";

    static void RegisterTemplate();
};

}  // namespace Quorvel::Common::Views
