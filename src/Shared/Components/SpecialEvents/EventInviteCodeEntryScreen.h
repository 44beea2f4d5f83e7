#pragma once
// EventInviteCodeEntryScreen: the one-field form where the player types an
// event's access code. With an event in its record (join mode) it asks the
// server only to check the code for that event (nothing is joined here:
// the join follows the entry quiz, once); without one (lookup mode) it looks
// the invite-only event up by the code and puts it into the record. Either
// way a good code confirms the record and closes the screen; a wrong code
// shows "The access code entered was not valid." under the field, and the
// screen stays for another try.

#include <memory>

#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Screens/BaseSingleInputFormScreen.h"
#include "src/Shared/Views/Screens/InputFormData.h"

namespace Quorvel::Common::Components {

class EventInviteCodeEntryScreen : public Views::BaseSingleInputFormScreen<Views::EventCodeFormData> {
public:
    static constexpr const char* TEMPLATE_KEY = "EventInviteCodeEntryScreen";
    static constexpr const char* INVALID_CODE = "The access code entered was not valid.";

    Engine::Task<void> ConfirmInput() override;
    // Checks that ended (a code confirmed or refused, or a failure shown).
    int ChecksEnded() const { return checksEnded; }

private:
    Engine::Task<void> Check();
    int checksEnded = 0;
    Utils::Logger logger{std::string("EventInviteCodeEntryScreen")};
};

}  // namespace Quorvel::Common::Components
