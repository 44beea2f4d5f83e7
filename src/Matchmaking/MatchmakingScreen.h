#pragma once
// MatchmakingScreen: stands between a play button and the game scene. It asks
// the server for a match (arcade, tower, live) or follows an existing play
// session (any other kind, by Config::SessionId), polls the user record every
// POLL_RATE seconds (never two fetches at once) and acts on each record's
// play status 1000 ms after it arrived:
//
//   waiting_opponent   the "Finding Opponent…" pulse, back arrow shown
//   confirmed/playing  the opponent-found presentation (ShowMatchedAnimation),
//                      which loads the game when the game ring has revealed
//                      it, at the latest LoadGameDelayDuration seconds later
//   unknown            the screen closes (a play started on another device
//                      reads as unknown)
//
// The back arrow cancels the request on the server first (a cancel answered
// AlreadyMatched keeps the search going into the match); the settings control
// pauses the search, cancels it and opens "MatchmakingSettingsScreen", and
// the search starts again with a fresh request when that screen closes.
//
// Ownership and lifetime: every wait runs in the Screen scope and in the
// screen's own life (cancelled by its dismissal), and resumes only through a
// handle that reads null once the screen is gone, so a dismissed screen
// neither polls, presents nor loads. The match request is sent once.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Components/Reveal/RevealRingView.h"
#include "src/Shared/Networking/Records/LevelData.h"
#include "src/Shared/Networking/Records/NWPublicUser.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Records/PLAYER_STATUS.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

class PowerPlaySettingsContainer;

// MatchmakingScreen::Config: what the opener asks for.
struct MatchmakingScreenConfig {
    Networking::LevelData LevelData{};
    std::string OverrideGameType;
    Networking::UserPlaySessionType MatchType = Networking::UserPlaySessionType::unknown;
    std::string SessionId;
    std::string PowerPlaySettingsText;
};

class MatchmakingScreen : public ScreenView<MatchmakingScreenConfig> {
public:
    using Config = MatchmakingScreenConfig;
    using PLAYER_STATUS = Networking::PLAYER_STATUS;
    static constexpr const char* TEMPLATE_KEY = "MatchmakingScreen";
    static constexpr const char* SETTINGS_TEMPLATE_KEY = "MatchmakingSettingsScreen";

    enum class DebitAnimationTrigger { Tower = 1, Arcade = 2, Matchup_Sender = 3, Matchup_Receiver = 4 };
    enum class OpponentResolutionAnimationState { OpponentFound = 1, OpponentKnown = 2 };

    static constexpr float POLL_RATE = 2.0f;
    static constexpr float FADE_DURATION = 0.5f;

    // ---- tunables
    float GameSelectorIntroDuration = 0.3f;
    float GameSelectorDelayDuration = 3;
    float BalanceChangeDelay = 0.2f;
    float MatchedAtLowerLevelHoldDelay = 1.2f;
    int LoadGameDelayDuration = 12;
    float DelayToPlayTriangleSFX = 1;
    int matchedAnimationDelayMs = 1000;

    // ---- designer references
    Engine::Ref<Components::RevealRingView> gameSelector;
    Engine::Ref<Engine::Text> playerTextField, opponentTextField, opponentNameField;
    Engine::Ref<Engine::Text> winAmountTitleFieldPrimary, winAmountTitleFieldSecondary;
    Engine::Ref<PowerPlaySettingsContainer> powerPlaySettingsContainerPrimary, powerPlaySettingsContainerSecondary;
    Engine::Ref<Engine::Text> winAmountField, userBalanceField, opponentBalanceField;
    Engine::Ref<Engine::Text> userDebitBalanceField, opponentDebitBalanceField;
    Engine::Ref<Components::ProfilePictureAvatar> playerAvatar, opponentAvatar;
    // The group of the opponent's side (name, avatar, balance), shown once found.
    Engine::Ref<Engine::GameObject> opponentGroup;
    // The control that pauses the search for the settings screen.
    Engine::Ref<Components::ColorButtonBase> settingsButton;

    void SetState(Config newState) override {
        stateSet = true;
        ScreenView::SetState(std::move(newState));
    }
    void OnStart() override;
    void Activate() override;
    void Dismiss() override;
    void TryDismiss() override;

    void StartMatchmaking();
    void TogglePolling(bool value);
    void OnGetUserSuccess(const Networking::NWUser& userData);
    static Networking::NWUser::PlaySession MyPlaySession(const Quorvel::List<Networking::NWUser::PlaySession>& input,
                                                         const std::string& sessionId);
    void UpdateStatus(PLAYER_STATUS newStatus);
    void UpdateOpponentSearch(PLAYER_STATUS playerStatus);
    void StopMatchmaking();
    void LoadIntoGame();
    void ToggleMatchmakingSettings();
    void ResumeMatchmaking();
    void HandleError(std::exception_ptr exception);
    void ShowMatchedAnimation();
    bool IsCLM() const;
    int GetDebitTriggerValue() const;
    void SubtractRiskFromPlayerAmounts();

    // ---- what the screen shows and has done, for its owner and tests
    PLAYER_STATUS MatchingStatus() const { return matchingStatus; }
    bool IsPolling() const { return isPolling; }
    bool Loaded() const { return loaded; }
    bool Paused() const { return pauseMatchmaking; }
    const Networking::NWUser::PlaySession& Session() const { return session; }
    const Networking::NWPublicUser& Opponent() const { return opponent; }
    const std::vector<std::string>& UnlockedGames() const { return unlockedGames; }
    // The opponent-search trigger last set ("Activate", "ChoiceLocked", "Deactivate").
    const std::string& OpponentSearchState() const { return opponentSearchState; }
    int PresentationsStarted() const { return presentationsStarted; }
    int LoadsStarted() const { return loadsStarted; }
    bool IsDismissed() const { return dismissed; }

protected:
    void Update() override;
    bool WantsUpdate() const override { return true; }
    void OnDestroy() override;

private:
    template <typename T>
    Engine::Task<T> InScreen(Engine::Task<T> task);
    Engine::Task<void> Wait(int milliseconds);
    Engine::Task<void> StartMatchmakingAsync();
    Engine::Task<void> PollForUser();
    Engine::Task<void> UpdateStatusAsync(PLAYER_STATUS newStatus);
    Engine::Task<void> ShowMatchedAnimationAsync();
    Engine::Task<void> WaitToLoadGame();
    Engine::Task<void> LoadIntoGameAsync();
    Engine::Task<void> TryCancelMatchmaking();
    Engine::Task<void> ToggleMatchmakingSettingsAsync();
    Engine::Task<void> HandleErrorAsync(std::exception_ptr exception);
    Engine::Task<void> Fade(Engine::Ref<Engine::Text> text, float to, float seconds);
    void Pulse();
    std::string Formatted(std::int64_t amount) const;
    std::string Balance(std::int64_t amount, const std::string& negative) const;
    bool RequestsMatch() const;

    std::vector<std::string> unlockedGames;
    PLAYER_STATUS matchingStatus = PLAYER_STATUS::unknown;
    bool isPolling = false;
    bool pauseMatchmaking = false;
    bool activeGetUserRequest = false;
    float timeSinceLastUpdate = 0;
    bool loaded = false;
    bool pulsing = false;
    bool dismissed = false;
    bool stateSet = false;
    Networking::NWUser::PlaySession session;
    Networking::NWPublicUser opponent;
    std::string opponentSearchState;
    int presentationsStarted = 0;
    int loadsStarted = 0;
    // Counts presentations: a newer one ends the older one's steps.
    int presentation = 0;
    Engine::Subscription settingsClick;
    Engine::CancellationTokenSource life;
    Utils::Logger logger{std::string("MatchmakingScreen")};
};

}  // namespace Quorvel::Common::Views
