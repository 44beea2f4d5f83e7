#pragma once
// The choices of the create-private-tournament screen: the prize and the
// timer ("Real-Time" makes a quick-fire tournament, anything else a mini one).

#include <optional>
#include <string>
#include <string_view>

#include "src/Shared/Networking/Records/SpecialEventType.h"

namespace Quorvel::Common::Networking {

class CreateTournamentData {
public:
    static constexpr std::string_view ADHOC_QF_API_ARG = "adhocQF";
    static constexpr std::string_view ADHOC_MINI_API_ARG = "adhocMini";

    // The "type" the create request sends.
    std::string SpecialEventTypeApiArg() const {
        return std::string(IsRealTime() ? ADHOC_QF_API_ARG : ADHOC_MINI_API_ARG);
    }
    Networking::SpecialEventType SpecialEventType() const {
        return IsRealTime() ? Networking::SpecialEventType::AdhocQF : Networking::SpecialEventType::AdhocMini;
    }

    std::optional<std::string> Prize;
    std::optional<std::string> Timer = std::string("Casual");

private:
    // Case-sensitive on purpose: the screen's option text is the key.
    bool IsRealTime() const { return Timer == std::string_view("Real-Time"); }
};

}  // namespace Quorvel::Common::Networking
