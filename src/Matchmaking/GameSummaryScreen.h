#pragma once
// GameSummaryScreen: the result of a finished match, shown by the navigator
// under "GameSummaryScreen" before the shell loads. It shows the outcome with
// the amount won or refunded, the line of an abnormal end, both players and
// the stake level; then it fetches the fresh user record and the opponent,
// fills the XP ring, shows the rank-up dialog, lets the review prompt decide,
// and offers a report when the match recorded a connection error. Its main
// button leaves (after a post-game interstitial when one is loaded).
//
// The screen does not cancel the Screen scope when dismissed; its own waits
// end with its life and resume only while it exists.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Navigation/GameExitTransitionData.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/Networking/Records/NWPublicUser.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

class GameSummaryScreen : public ScreenView<Games::Common::GameExitTransitionData> {
public:
    static constexpr const char* TEMPLATE_KEY = "GameSummaryScreen";

    // ---- designer references
    Engine::Ref<Components::GradientButton> button, pvpStatsButton;
    Engine::Ref<Components::ColorButtonBase> trustButton;
    Engine::Ref<Engine::Image> background;
    Engine::Color winColor = Engine::Color::FromRgba32(18, 110, 72);
    Engine::Color tieColor = Engine::Color::FromRgba32(60, 64, 96);
    Engine::Color loseColor = Engine::Color::FromRgba32(110, 30, 48);
    Engine::Ref<Engine::Text> headerText, amountText, opponentAmountText, descriptionText, levelText;
    Engine::Ref<Engine::GameObject> amountContainer, opponentAmountContainer, descriptionContainer;
    Engine::Ref<Engine::Text> playerNameText, opponentNameText;
    Engine::Ref<Components::ProfilePictureAvatar> playerAvatar, opponentAvatar;
    Engine::Ref<Engine::GameObject> playerBanner, opponentBanner;
    Engine::Ref<Engine::GameObject> playerEliminatedBanner, opponentEliminatedBanner;
    // The special-event lines, hidden but for a special-event match.
    Engine::Ref<Engine::GameObject> specialEventContainer;
    Engine::Ref<Engine::Text> specialEventHeader, specialEventSubHeader, specialEventRoundNumber,
        specialEventPlayerCount;

    // ---- tunables
    float fadeOutDuration = 0.1f;
    float avatarScaleWaitDuration = 0.5f;
    float avatarScalePostWaitDuration = 0.5f;

    void SetState(Games::Common::GameExitTransitionData newState) override {
        stateSet = true;
        ScreenView::SetState(std::move(newState));
    }
    void OnStart() override;
    void Dismiss() override;
    Components::GradientButton* GetButton(int index) const;

    // ---- what the screen has worked out, for its owner and tests
    bool Initialised() const { return initialised; }
    std::int64_t BonusCash() const { return bonusCash; }
    bool NoReport() const { return noReport; }
    bool AdLoadStarted() const { return adLoadStarted; }
    const Networking::NWPublicUser& OpponentPayload() const { return opponentPayload; }
    bool IsDismissed() const { return dismissed; }
    // Whether the match is shown as a tie: the server's tie, or a match that
    // ended with neither side's move and no winner (the game shows it so and
    // the stake comes back).
    static bool ShownAsTie(const Games::Common::GameExitTransitionData& data);
    // Completes when the main button's leaving has ended.
    Engine::Task<void> OnButtonClickAsync();

protected:
    void OnDestroy() override;

private:
    Engine::Task<void> Init();
    Engine::Task<void> AnimatePlayerXp();
    Engine::Task<void> TryRankupMoment(std::int64_t bonus);
    Engine::Task<void> ConnectionErrorReport();
    Engine::Task<void> ShowReviewGameForm();
    Engine::Task<void> RemoveScreen();
    Engine::Task<void> Wait(int milliseconds);
    void SetVisuals(const std::string& header, const std::string& buttonText, Engine::Color color,
                    const std::vector<Engine::Ref<Engine::GameObject>>& toBeActivated);
    void OpenPvPScreen();
    void ShowSpecialEventLines(const Networking::NWSpecialEvent& specialEvent,
                               const Networking::NWLeaderboard& board);
    void SetupAdhocEventContainer(const std::string& header, const std::string& subheader,
                                  const std::string& roundNumber, const std::string& playersLeft,
                                  const std::vector<Engine::Ref<Engine::GameObject>>& toBeActivated);

    bool stateSet = false;
    bool wasNoRiskGame = false;
    bool wasAdhocGame = false;
    bool noReport = false;
    bool initialised = false;
    bool dismissed = false;
    bool adLoadStarted = false;
    std::int64_t bonusCash = 0;
    Networking::NWPublicUser opponentPayload;
    Engine::Subscription buttonClick, trustClick, pvpClick;
    Engine::CancellationTokenSource life;
    Utils::Logger logger{std::string("GameSummaryScreen")};
};

}  // namespace Quorvel::Common::Views
