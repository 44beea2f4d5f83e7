/*
 * Runs one spin from the press to the landing as a chain of coroutines. SpinAsync locks the wheel,
 * RequestAwardTokens asks the server and leaves the prize in ValueToLandOn, and AnimateSpin turns
 * to a slice with that value. An empty ValueToLandOn after the request ends the spin without a
 * turn. The wheel can be destroyed during a wait, so the coroutines hold a weak reference to
 * alive_ and test it before touching members again.
 */
#include "src/Shared/Components/Wheels/AwardTokensSpinner.h"

#include <algorithm>
#include <random>

#include "src/Shared/Components/Wheels/UseSpinItemRequest.h"
#include "src/Shared/Components/Wheels/WheelAngles.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Services/BoundedUserRead.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Common::Components {

using Sequencing::Tasks;
using Sequencing::Extensions::Async::Async;

namespace {

// Needs a count of at least 1, as the range 0 to count - 1 would otherwise be invalid. The engine
// is seeded once and then shared by later calls.
int RandomIndex(int count) {
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, count - 1)(engine);
}

}  // namespace

AwardTokensSpinner::AwardTokensSpinner(std::shared_ptr<Networking::INetworkApi> networkApi)
    : networkApi_(std::move(networkApi)) {}

AwardTokensSpinner::~AwardTokensSpinner() {
    // A turn in progress stops without completing, so its awaiting spin never
    // resumes into this destroyed wheel.
    if (spinTween_) spinTween_->Cancel(false, false);
}

// Adds to the slices already there. The top prize is styled once here, so a slice added later for
// an unlisted prize keeps its plain look.
void AwardTokensSpinner::SetSlices(const std::vector<std::int64_t>& values) {
    for (std::int64_t v : values) AddSlice(v);
    if (!slices_.empty()) FormatTopPrize();
}

void AwardTokensSpinner::AddSlice(std::int64_t value) {
    Slice slice;
    slice.SetState(value, TextFormatter, true);
    slices_.push_back(std::move(slice));
    ++dividers_;
    // Half a slice in whole degrees, recomputed as slices are added: 8 slices give 360 / 8 = 45,
    // halved to 22.
    dividerOffset_ = (360 / static_cast<int>(slices_.size())) / 2;
}

void AwardTokensSpinner::FormatTopPrize() {
    if (!TopPrizeFormatter) {
        logger.Warn("Top Prize Formatter data was not set. No formatting to the top prize will be applied");
        return;
    }
    // The first of several equal highest slices gets the style. The list must not be empty here,
    // which SetSlices checks before calling.
    auto top = std::max_element(slices_.begin(), slices_.end(),
                                [](const Slice& a, const Slice& b) { return a.Value() < b.Value(); });
    const TopPrizeStyle style = TopPrizeFormatter();
    top->SetFontColor(style.color);
    top->SetMaxFontSize(style.fontSize);
}

// Clearing interactive_ is what makes SpinAsync turn a press away; disabled_ is merely reported to
// the owner.
void AwardTokensSpinner::Disable() {
    disabled_ = true;
    interactive_ = false;
    startText_.clear();
}

void AwardTokensSpinner::Spin() {
    Engine::Spawn(SpinAsync());
}

Engine::Task<void> AwardTokensSpinner::SpinAsync() {
    if (!interactive_) co_return;
    // Held in the coroutine's own frame, so it can still be tested after the wheel and its members
    // are gone.
    std::weak_ptr<bool> alive = alive_;
    interactive_ = false;
    busy_ = true;
    co_await RequestAwardTokens();
    if (alive.expired()) co_return;
    // Reached with no value when there was no item to spend or the request failed. The button is
    // given back so the player can press again.
    if (!ValueToLandOn) {
        interactive_ = true;
        busy_ = false;
        logger.Warn("AwardTokensSpinner does not have a value to land on. No spin will happen");
        co_return;
    }
    OnSpinStart.Invoke();
    interactive_ = false;
    // The wheel starts from angle 0, so the text begins with the first slice until the turn
    // updates it.
    if (!slices_.empty()) startText_ = slices_.front().Text();
    co_await AnimateSpin();
    if (alive.expired()) co_return;
    busy_ = false;
    OnSpinComplete.Invoke();
    // Cleared after the event, so listeners can still read the prize, and before the next press,
    // so an old prize cannot be landed on again.
    ValueToLandOn.reset();
    interactive_ = true;
}

Engine::Task<void> AwardTokensSpinner::RequestAwardTokens() {
    std::weak_ptr<bool> alive = alive_;
    // Read before the request, because the account may change while it is under way. If the answer
    // names no prize, a balance going from 1000 to 1250 means a prize of 250.
    const std::int64_t before = StateData::LastUser().Account;
    std::shared_ptr<Networking::InventoryItem> item = GetItem ? GetItem() : nullptr;
    if (!item || item->WholeQuantity() == 0) co_return;
    std::optional<std::int64_t> prize;
    // A coroutine cannot await inside a catch block, so the failure is carried out of it and
    // handled below, where the player's record is read.
    std::exception_ptr failure;
    bool refused = false;
    try {
        Networking::NWItemArgs args;
        args.ItemType = item->ItemType();
        SpinAwardReply reply = co_await networkApi_->ExecuteRequest(
            std::make_shared<UseSpinItemRequest>(args), "RequestAwardTokens", __FILE__, __LINE__);
        if (alive.expired()) co_return;
        // Checked before anything of the answer is kept: a refused answer
        // draws no balance and turns nothing.
        prize = reply.PrizeSince(before);
        StateData::SetLastUser(static_cast<Networking::NWUser>(reply));
    } catch (const BadSpinReply&) {
        failure = std::current_exception();
        refused = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (alive.expired()) co_return;
        // Taken before the owner is told: telling it may close the screen
        // and destroy this wheel.
        auto api = networkApi_;
        if (OnException) OnException(failure);
        // The server answered, so it spent the spin item; or no verdict came
        // (no answer, one past the time-out, one that could not be read), so
        // it may have spent it and paid. Either way its record of the player
        // is read once, so the spins left and the balance everywhere show
        // what it holds rather than what they showed before the press; the
        // spin itself is never sent again.
        const bool inDoubt = !refused && Services::AnswerInDoubt(failure);
        if ((refused || inDoubt) && api) {
            auto user =
                co_await Services::ReadUserWithin(std::move(api), REFUSED_SPIN_READ_BOUND_MS,
                                                  refused ? "a refused spin" : "a spin left in doubt");
            // Stored without touching the wheel, which may be gone by now.
            if (user) StateData::SetLastUser(std::move(*user));
        }
        co_return;
    }
    // Paths without a prize have returned by now, so the optional holds a value.
    const std::int64_t value = *prize;
    const bool shown =
        std::any_of(slices_.begin(), slices_.end(), [value](const Slice& s) { return s.Value() == value; });
    // The new slice goes to the end, so existing indices stay valid, but the divider offset
    // changes: from 8 to 9 slices it goes from 22 to 20.
    if (!shown) AddSlice(value);
    ValueToLandOn = value;
}

Engine::Task<void> AwardTokensSpinner::AnimateSpin() {
    // Several slices may show the same prize, and one of them is picked. With slices 50, 100, 50
    // and a prize of 50 the matches are 0 and 2, so a pick of 1 lands on slice 2.
    std::vector<int> matches;
    for (int i = 0; i < static_cast<int>(slices_.size()); ++i)
        if (ValueToLandOn && slices_[i].Value() == *ValueToLandOn) matches.push_back(i);
    if (matches.empty()) {
        logger.Error("No slice to spin to for value {0}",
                     ValueToLandOn ? std::to_string(*ValueToLandOn) : std::string("(none)"));
        co_return;
    }
    const int count = static_cast<int>(matches.size());
    // PickIndex is asked only when there is a real choice. Its result indexes matches directly, so
    // it must lie between 0 and count - 1.
    const int index = count == 1 ? matches.front() : matches[(PickIndex ? PickIndex : RandomIndex)(count)];
    landedIndex_ = index;
    const float turn =
        WheelAngles::LandingTurn(index, static_cast<int>(slices_.size()), numberOfSpins, spinClockwise);
    auto tween =
        Tasks::Tween<AwardTokensSpinner*>(this, spinTime, [turn](AwardTokensSpinner*& self, float p) {
            // The clamp keeps an ease that overshoots from turning past the landing angle. With a
            // turn of 1080 degrees, a progress of 0.5 gives 540.
            const float angle = turn * std::clamp(p, 0.0f, 1.0f);
            self->rotation_ = angle;
            if (self->OnRotation) self->OnRotation(angle);
            const float normalised = WheelAngles::Normalised(angle);
            self->SetStartTextFromDegree(normalised);
            self->TryPlayTickSound(normalised);
        });
    tween->SetEase(spinEase);
    // Stored before the wait because the tween works on a raw pointer to this wheel; the
    // destructor needs the handle to cancel it.
    spinTween_ = tween;
    co_await Async(tween);
    spinTween_ = {};
    if (auto* sound = SoundManager::Instance.Get()) sound->PlaySingle(landFinalSliceSfx);
    if (PlayLanding) PlayLanding();
    // The last step, since the wheel may be destroyed during the flash; SpinAsync makes the alive
    // check afterwards.
    if (FlashScaleOnSpinEnd) co_await FlashScaleOnSpinEnd();
}

// A negative index leaves the text alone, and the comparison skips the copy while the pointer
// stays over the same text.
void AwardTokensSpinner::SetStartTextFromDegree(float angle) {
    const int index = WheelAngles::SliceUnderPointer(angle, static_cast<int>(slices_.size()));
    if (index >= 0 && startText_ != slices_[index].Text()) startText_ = slices_[index].Text();
}

// Called for each step of the turn, but ticks only when the slice differs from the last one
// ticked: indices 0, 0, 1, 1, 2 starting from 0 give two ticks. The remembered index carries over
// to the next spin.
void AwardTokensSpinner::TryPlayTickSound(float angle) {
    const int index = WheelAngles::TickSlice(angle, static_cast<int>(slices_.size()));
    if (index >= 0 && index != tickSfxIndex) {
        tickSfxIndex = index;
        if (auto* sound = SoundManager::Instance.Get()) sound->PlaySingle(tickSfx);
        if (PlayTick) PlayTick();
    }
}

}  // namespace Quorvel::Common::Components
