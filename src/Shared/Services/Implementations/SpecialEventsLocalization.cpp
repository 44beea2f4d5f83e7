/*
 * Supplies the surge panel's fixed texts as a tuple, filled for Surge and made of empty strings
 * for other event kinds.
 */
#include "src/Shared/Services/Implementations/SpecialEventsLocalization.h"

namespace Quorvel::Common::Services {

SpecialEventsLocalization::PanelStrings SpecialEventsLocalization::GetStrings(
    Networking::SpecialEventType eventKey) {
    if (eventKey == Networking::SpecialEventType::Surge)
        return {"SURGE", " LIVE!", "NEXT ", "Time Left:", "Next starts:", "SOON!"};
    return {};
}

}  // namespace Quorvel::Common::Services
