#pragma once
// What a screen uses of its own header bar (back arrow and title); the bar
// component implements it.

#include <string>

#include "engine/core/Event.h"

namespace Quorvel::Common::Views {

class INavigationBar {
public:
    virtual ~INavigationBar() = default;
    // Raised when the leading (back) button is pressed.
    virtual Engine::Event<>& OnLeadingPressed() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // While false the bar's buttons raise nothing (a busy screen).
    virtual void SetInteractive(bool value) = 0;
    // Called by the screen stack each time the screen comes to the top.
    virtual void Init(bool showTopBar) = 0;
};

}  // namespace Quorvel::Common::Views
