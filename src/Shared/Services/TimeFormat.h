#pragma once

namespace Quorvel::Common::Services {

// The countdown text forms of ITimeService::FormatTimerFor.
enum class TimeFormat { Standard = 0, Events = 1, Goals = 2, TimedUserActions = 3 };

}  // namespace Quorvel::Common::Services
