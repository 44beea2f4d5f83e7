#pragma once
// DailyPrizeCell: one day of the first-week prize calendar. It shows the day
// number, a status word, and either the day's prize amount or, on a special
// day, a picture; its colours follow its status, and only a cell given a
// click handler takes taps.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "src/Shared/Components/StepButton.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Components {

struct CellColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const CellColor&) const = default;
};

class DailyPrizeCell {
public:
    enum class Status { Missed = 0, Claimed = 1, Active = 2, Next = 3, Later = 4 };

    struct StatusLook {
        std::array<CellColor, 2> backgroundColors{CellColor{255, 255, 255, 128},
                                                  CellColor{255, 255, 255, 128}};
        CellColor textColor;
        CellColor imageColor;
        bool hasParticles = false;
    };
    struct StateData {
        std::string word;
        StatusLook look;
    };

    // ---- designer data, by status
    std::array<StatusLook, 5> looks{};
    CellColor missedStatusTextColor{255, 0, 0, 255};

    // Throws std::invalid_argument for a status outside the enumeration.
    StateData GetStateData(Status status) const;
    // Throws std::invalid_argument for an ordinary day without an amount.
    void Init(int day, Status status, bool isMegajump, std::optional<std::int64_t> prizeAmount,
              std::function<void()> onClick);

    StepButton button;
    // What the cell shows.
    std::string headerText, statusText, centerText;
    CellColor headerColor, statusColor, centerTextColor, centerImageColor;
    bool centerTextEnabled = false, centerImageEnabled = false, particlesShown = false;
    std::array<CellColor, 2> background{};

private:
    Utils::Logger logger{std::string("DailyPrizeCell")};
    Engine::Subscription click_;
};

}  // namespace Quorvel::Common::Components
