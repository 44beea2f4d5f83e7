#pragma once
// The pictures of DialogManager's ready-made dialogs, registered as templates
// under the dialogs' keys: a coloured badge with a short caption each. The
// rank-up picture's caption is its only text, which the dialog sets to the
// rank; the generic item icon is an image at its root, which the dialog sets
// to the item's sprite.

namespace Quorvel::Common::Views {

class HelpDialogTemplates {
public:
    // Registers (or replaces) the eight pictures.
    static void Register();
};

}  // namespace Quorvel::Common::Views
