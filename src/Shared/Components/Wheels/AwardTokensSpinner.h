#pragma once
// AwardTokensSpinner: the prize wheel. A press spends one spin item at the
// server, which decides the prize; the wheel then turns several whole turns
// and lands on a slice that shows that prize, with the start text following
// the slice under the pointer and a tick at each slice boundary.
//
// The prize is the one the server's answer names for this spin
// (SpinAwardReply::AwardedTokens); only an answer that names none falls back
// to the rise of the balance. An answer that cannot be a spin's (a prize or
// an account below zero: SpinAwardReply::PrizeSince) is refused as a failed
// request: OnException is told, the last user is not replaced by it and the
// wheel does not turn. The server spent the item all the same, so the
// player's record is then read once (within REFUSED_SPIN_READ_BOUND_MS) and
// stored, for the spins left and the balance to follow the server; so it is
// when no verdict came (no answer, one past the time-out, one that could not
// be read: the spin may have been paid), and the spin is never sent again. The
// start button stays off until that read has ended. A prize that no slice shows
// gets a slice of its own before the turn. The start button is off from the
// press until the landing, so spins never overlap. A wheel without slices
// shows nothing and never turns.
//
// The tick (tickSfx) and the landing (landFinalSliceSfx) are one-shots of
// the sound manager, so they follow the player's mute. The turning part and
// the pointer text are reached through the hooks below, so the owning screen
// decides how they are drawn.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "src/Shared/Components/Wheels/SpinningPieSlice.h"
#include "src/Shared/Networking/Records/InventoryItem.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Networking {
class INetworkApi;
}

namespace Quorvel::Common::Components {

class AwardTokensSpinner {
public:
    // Prizes are token amounts, which can pass the 32-bit range.
    using Slice = SpinningPieSlice<std::int64_t>;
    struct TopPrizeStyle {
        float fontSize;
        SliceColor color;
    };

    explicit AwardTokensSpinner(std::shared_ptr<Networking::INetworkApi> networkApi);
    ~AwardTokensSpinner();
    AwardTokensSpinner(const AwardTokensSpinner&) = delete;
    AwardTokensSpinner& operator=(const AwardTokensSpinner&) = delete;

    // ---- set by the owning screen
    std::optional<std::int64_t> ValueToLandOn;
    Engine::Event<> OnSpinStart;
    Engine::Event<> OnSpinComplete;
    std::function<void(std::exception_ptr)> OnException;
    std::function<std::shared_ptr<Networking::InventoryItem>()> GetItem;
    Slice::Formatter TextFormatter;
    std::function<TopPrizeStyle()> TopPrizeFormatter;
    // Picks one of `count` equal choices (0..count-1); random by default.
    std::function<int(int count)> PickIndex;
    // Called with every angle the turning part takes, in degrees.
    std::function<void(float degrees)> OnRotation;
    // Told once per tick and once on landing, as its sound is played.
    std::function<void()> PlayTick;
    std::function<void()> PlayLanding;
    // The landing flash, awaited after the landing sound: the spin completes
    // only when it has.
    std::function<Engine::Task<void>()> FlashScaleOnSpinEnd;

    // The bound of the read of the player after a refused answer.
    static constexpr int REFUSED_SPIN_READ_BOUND_MS = 6000;

    // ---- designer data
    int numberOfSpins = 3;
    float spinTime = 3;
    Utils::EaseType spinEase = Utils::EaseType::CircEaseInOut;
    bool spinClockwise = false;
    std::optional<std::string> tickSfx = std::string("Sounds/WheelTick");
    std::optional<std::string> landFinalSliceSfx = std::string("Sounds/WheelLand");

    void SetSlices(const std::vector<std::int64_t>& values);
    void AddSlice(std::int64_t value);
    void Disable();
    void SetInteractive(bool value) { interactive_ = value; }

    // The start button's press: fire and forget.
    void Spin();
    // The same, awaitable (for the owner's own flows and tests).
    Engine::Task<void> SpinAsync();
    Engine::Task<void> RequestAwardTokens();
    Engine::Task<void> AnimateSpin();

    const std::vector<Slice>& Slices() const { return slices_; }
    int DividerCount() const { return dividers_; }
    int DividerOffset() const { return dividerOffset_; }
    bool Interactive() const { return interactive_; }
    // From the start button's press until the wheel has landed (or the
    // request has come back without a prize).
    bool Busy() const { return busy_; }
    bool Disabled() const { return disabled_; }
    const std::string& StartText() const { return startText_; }
    float Rotation() const { return rotation_; }
    int LandedIndex() const { return landedIndex_; }

private:
    void FormatTopPrize();
    void SetStartTextFromDegree(float angle);
    void TryPlayTickSound(float angle);

    Utils::Logger logger{std::string("AwardTokensSpinner")};
    std::shared_ptr<Networking::INetworkApi> networkApi_;
    std::vector<Slice> slices_;
    int dividers_ = 0;
    int dividerOffset_ = 0;
    int tickSfxIndex = 0;
    int landedIndex_ = -1;
    bool interactive_ = true;
    bool busy_ = false;
    bool disabled_ = false;
    std::string startText_;
    float rotation_ = 0;
    Sequencing::FutureRef<> spinTween_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quorvel::Common::Components
