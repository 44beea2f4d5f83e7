#pragma once
// IProgressTrackerService: what the latest goals reply says beyond the
// goals themselves: the active season's name, and the badge of complete but
// unclaimed goals on the bottom bar's goals button.

#include <string>

#include "src/Shared/Networking/Records/NWUserObjectives.h"

namespace Quorvel::Common::Services {

// A notification badge: a count below 1 hides it, any other shows the number.
class INotificationBadge {
public:
    virtual ~INotificationBadge() = default;
    virtual void Set(int count) = 0;
};

// A bottom bar whose buttons carry badges; the bar component implements it.
class IBarButtonBadges {
public:
    virtual ~IBarButtonBadges() = default;
    // The badge of the button with that screen key; null without one.
    virtual INotificationBadge* GetBarButtonBadge(const std::string& screenKey) = 0;
};

class IProgressTrackerService {
public:
    virtual ~IProgressTrackerService() = default;
    // "Season" until the first update, then the latest reply's season name.
    virtual const std::string& ActiveSeasonName() const = 0;
    virtual void ProgressTrackersUpdated(const Networking::NWUserObjectives& userProgressTrackers) = 0;
};

}  // namespace Quorvel::Common::Services
