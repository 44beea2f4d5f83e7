#pragma once
// SingleInputFormScreen: the e-mail form. After a valid address has been
// stored, it asks the player to confirm it with an alert built from the
// record's confirmation texts ("Is `{0}` correct?" with the address, "Yes"
// and "No", and a close button). "Yes" sets InputConfirmed and closes the
// screen; "No" or the close button leaves the screen open with the address in
// the field, to be edited and submitted again. The address is the player's
// text: it is escaped into the alert's body.

#include "engine/core/Task.h"
#include "src/Shared/Views/Screens/BaseSingleInputFormScreen.h"

namespace Quorvel::Common::Views {

class SingleInputFormScreen : public BaseSingleInputFormScreen<EmailFormData> {
public:
    Engine::Task<void> ConfirmInput() override;
};

}  // namespace Quorvel::Common::Views
