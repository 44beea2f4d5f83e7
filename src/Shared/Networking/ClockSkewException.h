#pragma once
// Thrown by the sign-in service when this device's clock is too far from the
// identity provider's for its tokens to be checked: the message tells the
// player, in plain words, how far off the clock is and what to do. A code
// check that finds the clock off before it is sent leaves the code unused.

#include <string>

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Services {

class ClockSkewException : public QuorvelException {
public:
    // `skewSeconds` > 0: the device's clock is ahead of the provider's.
    explicit ClockSkewException(std::int64_t skewSeconds)
        : QuorvelException(Describe(skewSeconds)), skewSeconds_(skewSeconds) {}
    std::int64_t SkewSeconds() const { return skewSeconds_; }

    static std::string Describe(std::int64_t skewSeconds) {
        const std::int64_t off = skewSeconds < 0 ? -skewSeconds : skewSeconds;
        std::string amount;
        if (off >= 90 * 60) {
            amount = "about " + std::to_string((off + 1800) / 3600) + " hours";
        } else {
            const std::int64_t minutes = (off + 30) / 60;
            amount = "about " + std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
        }
        return "Your device's clock is " + amount + (skewSeconds > 0 ? " ahead" : " behind") +
               ". Set the date and time to update automatically, then try again.";
    }

private:
    std::int64_t skewSeconds_;
};

}  // namespace Quorvel::Common::Services
