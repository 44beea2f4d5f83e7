#pragma once
// The clock of the system and the one place where times become texts. Every
// server time is UTC; only the day-and-time text is shown in local time.

#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/Services/TimeFormat.h"

namespace Quorvel::Common::Services {

class ITimeService {
public:
    virtual ~ITimeService() = default;

    // The device's local date-time (UTC shifted by the local offset).
    virtual Engine::DateTime Now() const = 0;
    virtual Engine::DateTime UTCNow() const = 0;
    // "Tue 3:05p": day name, a space, the time as "h:mmt" in lower case.
    // `time` is shown as given: callers pass a local time.
    virtual std::string ToDayAndTimeDisplayString(Engine::DateTime time) const = 0;
    virtual Engine::DateTime ConvertToLocalTime(Engine::DateTime time) const = 0;
    // dateTime - UTCNow (positive for a future time).
    virtual Engine::TimeSpan GetTimeSpan(Engine::DateTime dateTime) const = 0;
    virtual std::string FormatTimerFor(Engine::DateTime dateTime, TimeFormat timeFormat,
                                       bool dayFormatOverride = false) const = 0;
    // "3w", "6d", "1h", "5m", "59s" (a future time gives negative seconds).
    virtual std::string ConvertToTimeAgoString(Engine::DateTime past) const = 0;
    // A duration in at most `totalUnits` units: "1w 3d", "2d 5h", "5m 30s".
    virtual std::string ConvertTimeSpanToString(Engine::TimeSpan timeSpan, int totalUnits) const = 0;
};

}  // namespace Quorvel::Common::Services
