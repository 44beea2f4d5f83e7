/*
 * Steps one end of the player's stake range and saves each step to the server. A press runs from
 * the button's click through ClickUpLevel or ClickDownLevel, which check the limits, to
 * CallUpdateUserMatchmakingLevel, which sends the changed record, stores the reply and ends in
 * AfterSave. The subclasses supply the limits, the profile field and the label. The last user in
 * StateData is the state the two controls share: each reacts to the other's saves through
 * OnLastUserChange.
 */
#include "src/Shared/Components/Levels/MatchmakingLevelButtons.h"

#include <algorithm>

#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/UpdateUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/StateData.h"

namespace Quorvel::Common::Components {

using Networking::NWUser;

namespace {

bool PowerPlay(const NWUser& user) {
    return user.Profile.UseDefaultMatchmakingLevel;
}
// The highest control stores this value as its top step, above the plain level numbers.
int MaxLevel() {
    return StateData::AppData.MaxMatchmakingLevel;
}

}  // namespace

// ---- base

BaseMatchmakingButtons::BaseMatchmakingButtons(StepButton* upButton, StepButton* downButton,
                                               std::shared_ptr<Networking::INetworkApi> networkApi)
    : UpButton(upButton), DownButton(downButton), networkApi_(std::move(networkApi)) {
    // The handlers capture this, so the subscriptions are kept as members. The click methods are
    // virtual and run after construction, so a press reaches the subclass's version.
    if (UpButton) upClick_ = UpButton->OnClick.Add([this] { Engine::Spawn(ClickUpLevel()); });
    if (DownButton) downClick_ = DownButton->OnClick.Add([this] { Engine::Spawn(ClickDownLevel()); });
    userChange_ = StateData::OnLastUserChange().Add(
        [this](const NWUser& oldUser, const NWUser& newUser) { OnLastUserChange(oldUser, newUser); });
}

// Destroying alive_ expires the weak pointer held by a save in flight, which then ends without
// touching the control.
BaseMatchmakingButtons::~BaseMatchmakingButtons() = default;

int BaseMatchmakingButtons::HighestLevel() const {
    return StateData::GetMaxLevelUnlocked();
}
// The lowest control uses this field as it stands; the highest one overrides the method.
int BaseMatchmakingButtons::CurrentLevel() const {
    return StateData::LastUser().Profile.LowestMatchmakingLevel;
}

// This step can only disable: a button within its limits keeps the state it came with.
void BaseMatchmakingButtons::OnStart() {
    if (UpButton) UpButton->DisabledAlpha = disabledAlphaByte;
    if (DownButton) DownButton->DisabledAlpha = disabledAlphaByte;
    const NWUser& user = StateData::LastUser();
    if (!PowerPlay(user) || CurrentLevel() >= HighestLevel()) DisableButton(UpButton);
    if (!PowerPlay(user) || LowestLevel() >= CurrentLevel()) DisableButton(DownButton);
    SetLevelText(CurrentLevel());
    ApplyTextAlpha(user);
}

void BaseMatchmakingButtons::OnLastUserChange(const NWUser& oldUser, const NWUser& newUser) {
    if (PowerPlay(oldUser) == PowerPlay(newUser)) return;
    if (PowerPlay(newUser)) {
        EnableButton(UpButton);
        EnableButton(DownButton);
    } else {
        DisableButton(UpButton);
        DisableButton(DownButton);
    }
    ApplyTextAlpha(newUser);
}

// The level is read from the stored record at each press. With a current level of 3 and a highest
// of 4 it saves 4; at 4 the press does nothing.
Engine::Task<void> BaseMatchmakingButtons::ClickUpLevel() {
    if (CurrentLevel() < HighestLevel()) co_await CallUpdateUserMatchmakingLevel(CurrentLevel() + 1);
}

Engine::Task<void> BaseMatchmakingButtons::ClickDownLevel() {
    if (LowestLevel() < CurrentLevel()) co_await CallUpdateUserMatchmakingLevel(CurrentLevel() - 1);
}

Engine::Task<void> BaseMatchmakingButtons::CallUpdateUserMatchmakingLevel(int newLevel) {
    if (saving_) co_return;
    // Taken before the await and kept in the coroutine's frame, so it can be tested even after the
    // control is gone.
    std::weak_ptr<bool> alive = alive_;
    saving_ = true;
    DisableButton(DownButton);
    DisableButton(UpButton);
    // The label shows the new level before the server has answered; AfterSave sets it again from
    // the stored record.
    SetLevelText(newLevel);
    // Both are copies, since the request takes the record before and after the change.
    const NWUser stored = StateData::LastUser();
    const NWUser changed = SetUserMatchmakingLevel(stored, newLevel);
    bool failed = false;
    try {
        NWUser reply = co_await networkApi_->ExecuteRequest(
            std::make_shared<Networking::Requests::UpdateUserRequest>(stored, changed),
            "CallUpdateUserMatchmakingLevel", __FILE__, __LINE__);
        if (alive.expired()) co_return;
        StateData::SetLastUser(std::move(reply));
    } catch (const std::exception& e) {
        // The request can also fail after the control was destroyed, so the test comes before
        // logger or any other member is used.
        if (alive.expired()) co_return;
        logger.Warn("Could not update user due to :{0}", std::string(e.what()));
        failed = true;
    }
    // Cleared before AfterSave and the event, so a listener told of the failure can start a new
    // save at once.
    saving_ = false;
    AfterSave();
    if (failed) OnSaveFailed.Invoke(SAVE_FAILED_TEXT);
}

void BaseMatchmakingButtons::DisableButton(StepButton* button) {
    if (!button) return;
    button->ColorIndex = 0;
    button->Interactive = false;
}

void BaseMatchmakingButtons::EnableButton(StepButton* button) {
    if (!button) return;
    button->ColorIndex = 1;
    button->Interactive = true;
}

void BaseMatchmakingButtons::ApplyTextAlpha(const NWUser& user) {
    textAlpha_ = PowerPlay(user) ? 1.0f : disabledAlpha;
}

// Levels count from 1 and the table from 0. With 10 entries, level 10 reads entry 9, while 0 and
// 11 clear the label.
void BaseMatchmakingButtons::SetStakeText(int level) {
    const auto& levels = StateData::FlattendLevelData();
    if (level < 1 || level > static_cast<int>(levels.size())) {
        text_.clear();
        return;
    }
    auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
    text_ = currency->ToFormattedDefault(levels[level - 1].Amount);
}

// ---- lowest

int LowestMatchmakingLevelButtons::HighestLevel() const {
    const NWUser& user = StateData::LastUser();
    // The lowest level may not pass the highest one, nor the other two limits. With 8 available,
    // 10 unlocked and a highest level of 6, the result is min(8, 9, 6) = 6.
    return std::min({StateData::GetMaxLevelAvailable(), StateData::GetMaxLevelUnlocked() - 1,
                     user.Profile.DefaultMatchmakingLevel});
}

void LowestMatchmakingLevelButtons::SetLevelText(int level) {
    if (level < 1)
        SetText(NO_MIN_TEXT);
    else
        SetStakeText(level);
}

NWUser LowestMatchmakingLevelButtons::SetUserMatchmakingLevel(NWUser user, int level) const {
    user.Profile.LowestMatchmakingLevel = level;
    return user;
}

void LowestMatchmakingLevelButtons::AfterSave() {
    // After a failed save the stored record still holds the old level, so the label falls back to
    // it.
    SetLevelText(CurrentLevel());
    if (CurrentLevel() < HighestLevel()) EnableButton(UpButton);
    if (LowestLevel() < CurrentLevel()) EnableButton(DownButton);
}

void LowestMatchmakingLevelButtons::OnLastUserChange(const NWUser& oldUser, const NWUser& newUser) {
    if (oldUser.Profile.DefaultMatchmakingLevel != newUser.Profile.DefaultMatchmakingLevel)
        SetButtonsEnabled(newUser);
    // A value of -1 in either record rules the comparison out, so only a change between two other
    // limits is looked at.
    if (oldUser.MaxLevelToPlay != -1 && newUser.MaxLevelToPlay != -1 &&
        oldUser.MaxLevelToPlay != newUser.MaxLevelToPlay) {
        const int level = StateData::GetMaxLevelAvailable(newUser);
        // The stored record is still the old one here.
        if (level < CurrentLevel()) Engine::Spawn(PullDownTo(level));
    }
    if (PowerPlay(oldUser) != PowerPlay(newUser)) {
        if (PowerPlay(newUser)) {
            SetButtonsEnabled(newUser);
        } else {
            DisableButton(UpButton);
            DisableButton(DownButton);
        }
        ApplyTextAlpha(newUser);
    }
}

Engine::Task<void> LowestMatchmakingLevelButtons::PullDownTo(int level) {
    co_await CallUpdateUserMatchmakingLevel(level);
}

void LowestMatchmakingLevelButtons::SetButtonsEnabled(const NWUser& user) {
    if (UpButton) {
        // The same limits as in HighestLevel(), but taken from the record passed in, because
        // LastUser() can still return the old one during a change.
        const int top =
            std::min({StateData::GetMaxLevelAvailable(user), StateData::GetMaxLevelUnlocked(user) - 1,
                      user.Profile.DefaultMatchmakingLevel});
        if (user.Profile.LowestMatchmakingLevel == top)
            DisableButton(UpButton);
        else
            EnableButton(UpButton);
    }
    if (DownButton) {
        if (0 < CurrentLevel())
            EnableButton(DownButton);
        else
            DisableButton(DownButton);
    }
}

// ---- highest

int HighestMatchmakingLevelButtons::HighestLevel() const {
    // The last plain level. With 10 unlocked, the steps run up to 9, and the next press saves
    // MaxLevel().
    return StateData::GetMaxLevelUnlocked() - 1;
}
int HighestMatchmakingLevelButtons::LowestLevel() const {
    // With no minimum stored (0) the highest level still stops at 1, the first level that has a
    // stake.
    return std::max(StateData::LastUser().Profile.LowestMatchmakingLevel, 1);
}
int HighestMatchmakingLevelButtons::CurrentLevel() const {
    return StateData::LastUser().Profile.DefaultMatchmakingLevel;
}

void HighestMatchmakingLevelButtons::OnStart() {
    BaseMatchmakingButtons::OnStart();
    // Has to follow the base set-up, which disables the up button at HighestLevel() although the
    // step to MaxLevel() is still open there.
    if (PowerPlay(StateData::LastUser()) && CurrentLevel() != MaxLevel())
        EnableButton(UpButton);
    else
        DisableButton(UpButton);
}

Engine::Task<void> HighestMatchmakingLevelButtons::ClickUpLevel() {
    if (CurrentLevel() == MaxLevel()) co_return;
    if (CurrentLevel() < HighestLevel())
        co_await CallUpdateUserMatchmakingLevel(CurrentLevel() + 1);
    else
        co_await CallUpdateUserMatchmakingLevel(MaxLevel());
}

Engine::Task<void> HighestMatchmakingLevelButtons::ClickDownLevel() {
    // Stepping down from the top value returns to the last plain level, not to MaxLevel() - 1.
    // With 10 unlocked it goes to 9, then to 8.
    if (CurrentLevel() == MaxLevel())
        co_await CallUpdateUserMatchmakingLevel(HighestLevel());
    else
        co_await BaseMatchmakingButtons::ClickDownLevel();
}

void HighestMatchmakingLevelButtons::SetLevelText(int level) {
    // The top value stands for the highest unlocked level: entry HighestLevel.
    SetStakeText(level < MaxLevel() ? level : HighestLevel() + 1);
}

NWUser HighestMatchmakingLevelButtons::SetUserMatchmakingLevel(NWUser user, int level) const {
    user.Profile.DefaultMatchmakingLevel = level;
    return user;
}

void HighestMatchmakingLevelButtons::AfterSave() {
    SetLevelText(CurrentLevel());
    // Compared with MaxLevel(), not HighestLevel(), since the top value is one more step up.
    if (CurrentLevel() < MaxLevel()) EnableButton(UpButton);
    if (LowestLevel() < CurrentLevel()) EnableButton(DownButton);
}

void HighestMatchmakingLevelButtons::OnLastUserChange(const NWUser& oldUser, const NWUser& newUser) {
    // The stored lowest level is this control's lower limit, so a save by the other control can
    // open or close the down button.
    if (oldUser.Profile.LowestMatchmakingLevel != newUser.Profile.LowestMatchmakingLevel)
        SetButtonsEnabled(newUser);
    if (PowerPlay(oldUser) != PowerPlay(newUser)) {
        if (PowerPlay(newUser)) {
            SetButtonsEnabled(newUser);
        } else {
            DisableButton(UpButton);
            DisableButton(DownButton);
        }
        ApplyTextAlpha(newUser);
    }
}

void HighestMatchmakingLevelButtons::SetButtonsEnabled(const NWUser& user) {
    if (DownButton) {
        // The lower limit comes from the new record: if the lowest level rises to 5 while the
        // highest is 5, the down button is disabled.
        if (user.Profile.DefaultMatchmakingLevel == std::max(user.Profile.LowestMatchmakingLevel, 1))
            DisableButton(DownButton);
        else
            EnableButton(DownButton);
    }
    if (UpButton) {
        if (CurrentLevel() == MaxLevel())
            DisableButton(UpButton);
        else
            EnableButton(UpButton);
    }
}

}  // namespace Quorvel::Common::Components
