#pragma once
// PvPScreen: the head-to-head screen between the player and one opponent
// (its state): both players, the statistics of the pair over all game
// types, the finished games between them and the one running challenge,
// whose row carries the challenge actions (accept, decline, cancel,
// acknowledge, take turn). Rebuilt from the server on each activation and
// after each action.
//
// Levels are numbered from 1 (level L is entry L - 1 of the flattened level
// table). Each action locks the screen's input until its request, dialog and
// rebuild are over, so a double tap acts once.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Networking/Records/NWMatchup.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/IApiRequest.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Cells/PvpScreenRoute.h"

namespace Quorvel::Common::Views {

class PvPScreen : public PvpScreenRoute::Screen {
public:
    static constexpr int MAX_RECENT_GAMES = 10;
    static constexpr const char* HISTORY_ROW_TEMPLATE = "PvPHistoryRow";
    static constexpr const char* CHALLENGE_ROW_TEMPLATE = "PvPChallengeRow";

    Engine::Ref<Engine::Image> winOMeterFillImage, winOMeterOpponentImage;
    Engine::Ref<Components::ProfilePictureAvatar> playerAvatar, opponentAvatar;
    Engine::Ref<Engine::Text> playerRatioText, opponentRatioText, totalGamesText, winningsDeltaText;
    Engine::Ref<Engine::Text> playerAccountText, opponentAccountText, playerNameText, opponentNameText;
    Engine::Ref<Components::ColorButtonBase> newChallengeButton;
    Engine::Ref<Engine::Text> scrollInfoText;
    Engine::Ref<Engine::RectTransform> scrollContent;
    std::string inactiveTemplate = HISTORY_ROW_TEMPLATE;
    std::string activeTemplate = CHALLENGE_ROW_TEMPLATE;
    float winOMeterFillDuration = 0.5f;
    Engine::Color positiveWinningsColor = Engine::Color::FromRgba32(0, 235, 161);
    Engine::Color negativeWinningsColor = Engine::Color::FromRgba32(254, 81, 176);

    void OnStart() override;
    void Activate() override;
    Engine::Task<void> Rebuild(bool forceUpdateUser, bool forceUpdateOpponent);
    bool IsStaleOpponent() const;

    // The player's share of the won games, rounded half to even (0 to 100).
    static int PlayerPercent(int playerWins, int opponentWins);
    // The stake of the player's highest unlocked level (0 below level 1,
    // the top level's past the table).
    static std::int64_t HighestUnlockedStake(int maxLevelUnlocked);

    // The challenge actions.
    void ConfirmAcceptChallenge(const std::string& sessionId, std::int64_t amount);
    Engine::Task<void> AcceptChallenge(std::string sessionId);
    Engine::Task<void> DeclineChallenge(std::string sessionId);
    Engine::Task<void> CancelChallenge(std::string sessionId);
    Engine::Task<void> AcknowledgeChallenge(std::string sessionId);
    void TakeTurn(const Networking::NWUser::PlaySession& playSession);
    void RequestChallenge();

    std::string OpponentName() const;
    int InactiveCellCount() const { return inactiveCellCount; }
    const std::vector<Engine::Ref<Engine::GameObject>>& Cells() const { return cells; }
    bool ActionRunning() const { return actionRunning; }

protected:
    void OnTeardown() override;

private:
    void Clear();
    void AddPreviousChallenges(Networking::NWMatchup& matchup);
    void AddActiveChallenge(const Networking::NWUser::PlaySession& session);
    void SetScrollInfoContent(bool isEmpty);
    void SetHeaderState(const Networking::NWMatchupStats& stats, const std::string& playerUsername,
                        const std::string& opponentUsername);
    void SetEmptyMatchupHeaderState();
    void SetMeterFillToEmpty();
    void TweenFillMeter(float winningsPercent);
    void SetAvatarPictures();
    void SetPlayersAccounts(std::int64_t playerAccount, std::int64_t opponentAccount);
    // Runs one action with the input locked; false when one runs already.
    bool BeginAction();
    void EndAction();
    // Logs `failure` after `prefix` and shows the player the error.
    Engine::Task<void> ShowFailure(std::exception_ptr failure, const char* prefix);
    Engine::Task<void> FailAndRebuild(std::exception_ptr failure, const char* prefix, bool user, bool opponent);
    // How the player ends a challenge: the question asked first, its
    // confirming button, and what a failure logs and rebuilds.
    struct ChallengeEnding {
        const char* title;
        const char* question;
        const char* confirm;
        const char* failurePrefix;
        bool rebuildOpponentOnFailure;
    };
    // Asks first; on a yes sends `request` once, keeps the user it returns
    // and rebuilds the screen.
    Engine::Task<void> EndChallengeIfConfirmed(
        std::shared_ptr<Networking::Requests::IApiRequest<Networking::NWUser>> request, ChallengeEnding ending);

    std::vector<Engine::Ref<Engine::GameObject>> cells;
    int inactiveCellCount = 0;
    bool actionRunning = false;
    // A new challenge was opened from here: the next activation reads the
    // player's record again, since a challenge whose reply was lost may
    // still have been taken.
    bool rereadUser = false;
    std::string playerPicture, opponentPicture;
    std::shared_ptr<Services::IAssetService> assetService;
    Engine::Subscription newChallengeClick;
    Utils::Logger logger = Utils::Logger::GetLogger<PvPScreen>();
};

}  // namespace Quorvel::Common::Views
