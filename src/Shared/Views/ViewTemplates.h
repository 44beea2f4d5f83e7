#pragma once
// The layouts of the framework's own views, registered as templates:
//   "SimpleDialog"           dimmed backdrop, a panel with title, body,
//                            extra line, child area, button row, waiting
//                            text and a close (X) button
//   "DialogPrimaryButton"    filled button with a label
//   "DialogSecondaryButton"  outlined-style button with a label
//   "LoadingScreen"          full-screen backdrop, a spinner and a text line
//   "CarouselDialog"         the card carousel (CarouselTemplates)
// and, from their own files, the pictures of the ready-made dialogs
// (HelpDialogTemplates), "ServerAssetScreen", "TestOptionsScreen" and the
// default inventory item view "ItemView" (Components::ItemView).

#include <functional>
#include <string>

namespace Engine {
class GameObject;
}

namespace Quorvel::Common::Views {

class SimpleDialog;

class ViewTemplates {
public:
    static constexpr const char* SIMPLE_DIALOG = "SimpleDialog";
    static constexpr const char* PRIMARY_BUTTON = "DialogPrimaryButton";
    static constexpr const char* SECONDARY_BUTTON = "DialogSecondaryButton";
    static constexpr const char* LOADING_SCREEN = "LoadingScreen";

    // Registers (or replaces) the templates.
    static void RegisterDefaults();
    // The "SimpleDialog" layout under `parent`, named `name`; `addDialog`
    // adds the dialog component (SimpleDialog or a kind of it) to the root,
    // whose parts are then wired to the layout.
    static Engine::GameObject* BuildDialogLayout(
        Engine::GameObject* parent, const std::string& name,
        const std::function<SimpleDialog*(Engine::GameObject&)>& addDialog);
};

}  // namespace Quorvel::Common::Views
