#pragma once
// The payload of a push deep link: the play session it is about and the
// type of the push message.

#include <string>

#include "src/Shared/Services/NotificationType.h"

namespace Quorvel::Common::Services {

struct MatchupDeepLink {
    std::string SessionId;
    NotificationType PushNoteType = NotificationType::Surge;
};

}  // namespace Quorvel::Common::Services
