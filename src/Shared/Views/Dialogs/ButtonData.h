#pragma once
// One button of a SimpleDialog.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Task.h"

namespace Quorvel::Common::Views {

struct ButtonData {
    // Work run when the button is tapped; the dialog waits for it.
    std::function<Engine::Task<void>()> CallbackAsync;
    // Run after CallbackAsync has succeeded.
    std::function<void()> Callback;
    std::string Label;
    // Colour override (see SimpleDialog).
    std::vector<Engine::Color> Colors;
    // Shown while CallbackAsync runs; empty means "Loading...".
    std::string waitMessage;
    bool IsDisabled = false;

    static ButtonData WithLabel(std::string label) {
        ButtonData data;
        data.Label = std::move(label);
        return data;
    }
};

}  // namespace Quorvel::Common::Views
