/*
 * Serves current times, local conversion and countdown texts from the system clock, with UTC as
 * the base for measuring.
 */
#pragma once
// The clock of the system (ITimeService), stateless. Texts are English.

#include "src/Shared/Services/ITimeService.h"

namespace Quorvel::Common::Services {

class TimeService : public ITimeService {
public:
    Engine::DateTime Now() const override;
    Engine::DateTime UTCNow() const override;
    std::string ToDayAndTimeDisplayString(Engine::DateTime time) const override;
    // Expects UTC; a time that is already local would be shifted twice.
    Engine::DateTime ConvertToLocalTime(Engine::DateTime time) const override;
    Engine::TimeSpan GetTimeSpan(Engine::DateTime dateTime) const override;
    std::string FormatTimerFor(Engine::DateTime dateTime, TimeFormat timeFormat,
                               bool dayFormatOverride = false) const override;
    std::string ConvertToTimeAgoString(Engine::DateTime past) const override;
    // totalUnits limits the units counted from the largest that fits, including zero ones that
    // print nothing.
    std::string ConvertTimeSpanToString(Engine::TimeSpan timeSpan, int totalUnits) const override;
};

}  // namespace Quorvel::Common::Services
