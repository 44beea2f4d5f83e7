/*
 * Fills the power-play settings from the stored user and changes the setting through
 * ChangeProfileSwitch. OnStart wires the clicks and the user listener, then SetPowerPlayContent
 * picks the locked or unlocked look and writes the texts. The button and the toggle start the same
 * task, and ShowOn swaps the active and inactive parts once the server has answered. A second
 * small screen announces the unlock and closes on its button.
 */
#include "src/Matchmaking/PowerPlaySettingsScreen.h"

#include "engine/system/Application.h"
#include "src/Matchmaking/ProfileSwitch.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/UpdateUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Common::Views {

namespace {

// Cents never cut on whole dollars, no cents sign, no token sign.
const Utils::CurrencyUtils::UsdFormat USD_FORMAT{false, false, false};

std::string Usd(std::int64_t amount) {
    auto c = Services::ServiceLocator::Get<Services::CurrencyService>();
    return c ? c->ToFormattedUsd(amount, USD_FORMAT) : Services::CurrencyService{}.ToFormattedUsd(amount, USD_FORMAT);
}

// Replaces only the first {0}, so one value fits per pattern; a pattern without it comes back
// unchanged.
std::string Fill(std::string pattern, const std::string& value) {
    if (auto at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

// The flattened level n, or none outside the list.
const Networking::LevelData* Level(int n) {
    // Levels count from 1 while the list counts from 0: level 1 is levels[0], and level 0 gives
    // null.
    const auto& levels = StateData::FlattendLevelData();
    if (n < 1 || n > static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<std::size_t>(n - 1)];
}

}  // namespace

void PowerPlaySettingsScreen::OnStart() {
    ScreenView::OnStart();
    Engine::Ref<PowerPlaySettingsScreen> self(this);
    userChange = StateData::OnLastUserChange().Add([self](const Networking::NWUser& oldUser,
                                                         const Networking::NWUser& newUser) {
        // Other profile changes, such as the switch itself, leave the bet texts as they are.
        if (self && oldUser.Profile.DefaultMatchmakingLevel != newUser.Profile.DefaultMatchmakingLevel)
            self->SetPowerPlayMaxBetText(newUser);
    });
    if (learnMoreButton)
        learnClick = learnMoreButton->OnClick().Add([self] {
            if (self) self->OnLearnMoreClicked();
        });
    auto toggle = [self] {
        if (self) Engine::Spawn(self->OnPowerPlayToggleClicked());
    };
    if (powerPlayButton) buttonClick = powerPlayButton->OnClick().Add(toggle);
    if (powerPlayToggle) toggleClick = powerPlayToggle->OnClick().Add(toggle);
    if (powerPlayLockedToggle) {
        powerPlayLockedToggle->SetInteractive(false);
        powerPlayLockedToggle->SetSelected(false, true);
    }
    SetPowerPlayContent();
}

void PowerPlaySettingsScreen::ShowOn(bool on) {
    if (powerPlayActiveContainer) powerPlayActiveContainer->SetActive(on);
    if (powerPlayMaxWinText) powerPlayMaxWinText->GetGameObject().SetActive(on);
    if (powerPlayInactiveContainer) powerPlayInactiveContainer->SetActive(!on);
}

void PowerPlaySettingsScreen::SetPowerPlayContent() {
    const auto& user = StateData::LastUser();
    // Reaching the graduation rank is enough: if it were 3, rank 2 would be locked and rank 3
    // would not.
    const bool locked = user.Rank < StateData::AppData.FtueGraduationRank;
    if (powerPlayLockedButton) powerPlayLockedButton->GetGameObject().SetActive(locked);
    if (powerPlayLockedContainer) powerPlayLockedContainer->SetActive(locked);
    if (powerPlayButton) powerPlayButton->GetGameObject().SetActive(!locked);
    if (powerPlayContainer) powerPlayContainer->SetActive(!locked);
    if (locked) {
        // ShowOn is not run on this path, so the win text, which it toggles on its own, must be
        // hidden here.
        if (powerPlayMaxWinText) powerPlayMaxWinText->GetGameObject().SetActive(false);
    } else {
        ShowOn(user.Profile.UseDefaultMatchmakingLevel);
        if (powerPlayToggle) powerPlayToggle->SetSelected(user.Profile.UseDefaultMatchmakingLevel, true);
        SetPowerPlayMaxBetText(user);
        if (powerPlayMinBetText)
            powerPlayMinBetText->SetText("<color=#D498DE>Increasing this may take longer to find opponent</color>");
    }
    if (powerPlayDescriptionText)
        powerPlayDescriptionText->SetText(
            "The system will find a match within the bet range you set. \nYour opponent puts in the same, winner "
            "takes all!");
}

void PowerPlaySettingsScreen::SetPowerPlayMaxBetText(const Networking::NWUser& user) {
    const int level = user.Profile.DefaultMatchmakingLevel;
    const int maxLevel = StateData::GetMaxLevelUnlocked(user);
    const int affordable = StateData::GetMaxLevelAvailable();
    const int towerMax = StateData::TowerData().MaxLevelAvailable;
    // Runs before any text is touched, so an unusable level leaves the previous texts standing.
    if (level < 1 || maxLevel < 1) return;
    // A stored level equal to MaxMatchmakingLevel means the highest the player has unlocked. With
    // that maximum at 20 and 7 unlocked, a stored 20 becomes 7, while a stored 5 stays 5.
    const int betLevel = level == StateData::AppData.MaxMatchmakingLevel ? maxLevel : level;
    // A stored level past the list has no stake: nothing to show for it.
    const auto* bet = Level(betLevel);
    if (!bet) return;
    const std::int64_t amount = bet->Amount;
    const std::string capped =
        "<color=#D498DE>Currently </color><color=#53F6AF>capped at {0}</color> <color=#D498DE>due to balance</color>";
    // The balance is checked first, then the rank, and the growth text is what remains. With a
    // stake of 16 and 8 affordable the text says capped at 8; with equal amounts it goes on to the
    // rank. A negative affordable level skips this text but not the winnings below.
    if (powerPlayMaxBetText && affordable >= 0) {
        const auto* afford = Level(affordable);
        // Level 0 has no entry in the list, so afford is null here and a zero cap needs its own
        // branch.
        if (affordable == 0) {
            powerPlayMaxBetText->SetText(Fill(capped, Usd(0)));
        } else if (afford && afford->Amount < amount) {
            powerPlayMaxBetText->SetText(Fill(capped, Usd(afford->Amount)));
        } else if (maxLevel < towerMax && Level(maxLevel + 1)) {
            // The condition has already tested Level(maxLevel + 1), so the dereference holds even
            // if towerMax goes past the list.
            powerPlayMaxBetText->SetText(Fill(
                "<color=#D498DE>Higher amounts available at rank {0}</color> <color=white><sprite tint=1 "
                "name=\"rank\"></color>",
                std::to_string(Level(maxLevel + 1)->UnlocksAtRank)));
        } else {
            powerPlayMaxBetText->SetText("<color=#D498DE>Higher amounts available as our community grows!</color>");
        }
    }
    if (powerPlayMaxWinText)
        powerPlayMaxWinText->SetText(
            Fill("You could win up to {0} per game!", Usd(Common::Utils::CurrencyUtils::Twice(amount))));
}

void PowerPlaySettingsScreen::OnLearnMoreClicked() {
    if (const auto& link = StateData::AppData.PowerPlayInfoLink; link && !link->empty())
        Engine::Application::OpenURL(*link);
}

void PowerPlaySettingsScreen::SetControlsEnabled(bool enabled) {
    if (powerPlayToggle) powerPlayToggle->SetInteractive(enabled);
    if (powerPlayButton) powerPlayButton->SetInteractive(enabled);
}

Engine::Task<void> PowerPlaySettingsScreen::OnPowerPlayToggleClicked() {
    static constexpr ProfileSwitch powerPlay{
        [](const Networking::NWUser& user) { return user.Profile.UseDefaultMatchmakingLevel; },
        [](Networking::NWUser& user, bool on) { user.Profile.UseDefaultMatchmakingLevel = on; }, "power play"};
    Engine::Ref<PowerPlaySettingsScreen> self(this);
    // The lambda captures the bare this; self is passed as owner because ChangeProfileSwitch tests
    // the owner before it calls back after the request.
    const auto user = co_await ChangeProfileSwitch(self, powerPlayToggle, powerPlay,
                                                   [this](bool enabled) { SetControlsEnabled(enabled); }, logger);
    // The parts were not swapped when the switch turned, so a failure has nothing to undo here.
    if (user && self) ShowOn(powerPlay.shown(*user));
}

void PowerPlaySettingsScreen::OnDestroy() {
    // All four go before the base teardown, so no click or user change is handled while it runs.
    learnClick.Reset();
    buttonClick.Reset();
    toggleClick.Reset();
    userChange.Reset();
    ScreenView::OnDestroy();
}

void PowerPlayUnlockedScreen::OnStart() {
    // The base start is not run: no back arrow is wired.
    View::OnStart();
    if (trainingCompleteSubtext)
        trainingCompleteSubtext->SetText("You unlocked <sprite tint=1 name=\"lightning\">Power Play");
    if (trainingCompleteDescription)
        trainingCompleteDescription->SetText(
            "With <sprite tint=1 name=\"lightning\">Power Play, each win doubles what you risk to exponentially "
            "boost your earnings!");
    // The Ref turns a click after the screen has gone into nothing.
    Engine::Ref<PowerPlayUnlockedScreen> self(this);
    if (continueButton)
        continueClick = continueButton->OnClick().Add([self] {
            if (self) self->Dismiss();
        });
}

void PowerPlayUnlockedScreen::OnDestroy() {
    continueClick.Reset();
    ScreenView::OnDestroy();
}

}  // namespace Quorvel::Common::Views
