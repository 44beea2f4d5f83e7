/*
 * Shows one head-to-head challenge and turns button taps into calls on the owner's callbacks.
 * SetState stores session and callbacks, drops the old click handlers, then picks labels,
 * handlers, tokens and scores by the session's status. The click handlers read the stored session
 * and callbacks when tapped, so those two must stay in step with what the cell displays.
 * OnTeardown removes the handlers, which capture this.
 */
#include "src/Shared/Views/Cells/ActiveFriendThreadCell.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Views/Cells/CellText.h"

namespace Quorvel::Common::Views {

using Networking::PLAYER_STATUS;

namespace {
void Show(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

std::string ActiveFriendThreadCell::ScoreText(std::int32_t score) {
    // A real score of 0 still reads "0"; the -1 marker alone becomes the placeholder.
    return score == -1 ? CellText::EMPTY_VALUE : std::to_string(score);
}

void ActiveFriendThreadCell::SetAction(const std::string& label, void (ActiveFriendThreadCell::*handler)()) {
    if (actionLabel) actionLabel->SetText(label);
    if (actionButton) actionClick = actionButton->OnClick().Add([this, handler] { (this->*handler)(); });
}

void ActiveFriendThreadCell::TokensActive() {
    Show(playerTokenDisabled, false);
    Show(opponentTokenDisabled, false);
    Show(playerTokenActive, true);
    Show(opponentTokenActive, true);
}

void ActiveFriendThreadCell::TokensDisabled() {
    Show(playerTokenActive, false);
    Show(opponentTokenActive, false);
    Show(playerTokenDisabled, true);
    Show(opponentTokenDisabled, true);
}

void ActiveFriendThreadCell::ShowScores() {
    SetPlayerScore(ScoreText(state.MyScore));
    SetOpponentScore(ScoreText(state.OpponentScore));
}

void ActiveFriendThreadCell::SetState(const Networking::NWUser::PlaySession& newState,
                                      Callbacks newCallbacks) {
    state = newState;
    callbacks = std::move(newCallbacks);
    // A state set again replaces the handlers of the one before.
    actionClick.Reset();
    acceptClick.Reset();
    declineClick.Reset();
    SetBacking(CellColors.PrimaryPair);
    const auto scoresRule = [this] {
        // Both scores must be in before either is shown: with 120 against -1 the score fields are
        // left untouched and the tokens go to their disabled look.
        if (state.MyScore != -1 && state.OpponentScore != -1) {
            ShowScores();
            TokensActive();
        } else {
            TokensDisabled();
        }
    };
    const std::string gameType = state.GameType.value_or(std::string());
    switch (state.Status) {
        case PLAYER_STATUS::playing:
            if (state.ActionRequired) {
                SetAction("TAKE TURN", &ActiveFriendThreadCell::TakeTurnOnClick);
                if (actionButton) actionButton->SetInteractive(true);
            } else {
                // Round 1 without an action reads WAITING..., any other round THEIR MOVE. The
                // handler is attached either way, and the button is then made non-interactive.
                SetAction(state.RoundNumber == 1 ? "WAITING..." : "THEIR MOVE",
                          &ActiveFriendThreadCell::TakeTurnOnClick);
                if (actionButton) actionButton->SetInteractive(false);
            }
            scoresRule();
            SetGameIcon(gameType);
            break;
        case PLAYER_STATUS::received:
            if (acceptLabel) acceptLabel->SetText("ACCEPT");
            if (acceptButton) acceptClick = acceptButton->OnClick().Add([this] { AcceptOnClick(); });
            if (declineLabel) declineLabel->SetText("DECLINE");
            if (declineButton) declineClick = declineButton->OnClick().Add([this] { DeclineOnClick(); });
            if (actionButton) actionButton->GetGameObject().SetActive(false);
            Show(receivedChallengeButtonsContainer, true);
            TokensDisabled();
            break;
        case PLAYER_STATUS::rejected:
            SetAction("OK", &ActiveFriendThreadCell::AcknowledgeOnClick);
            TokensDisabled();
            SetGameIcon(gameType);
            break;
        case PLAYER_STATUS::completed:
            SetAction("SEE RESULTS", &ActiveFriendThreadCell::TakeTurnOnClick);
            // Completed sessions skip the both-scores rule: a side still at -1 shows the
            // placeholder beside the other side's score.
            ShowScores();
            TokensActive();
            SetGameIcon(gameType);
            break;
        default:
            // No handler is attached for other statuses, and the old ones were reset above, so the
            // buttons raise none of this cell's actions.
            SetGameIcon(gameType);
            break;
    }
    const bool specialEvent = state.SpecialEventData.Id && !state.SpecialEventData.Id->empty();
    if (WinningsText)
        WinningsText->SetText(
            CellText::Amount(Utils::CurrencyUtils::Twice(state.MatchedLevelValue), specialEvent));
    // Only the text of the status is used here; the expired flag in second is ignored. Escaping
    // keeps markup characters in the text from being read as formatting.
    if (TimestampText && MatchupService)
        TimestampText->SetText(Engine::RichText::Escape(MatchupService->GetLocalizedStatus(state).first));
}

void ActiveFriendThreadCell::AcceptOnClick() {
    logger.Info("Accept challenge");
    // A session without an Id reaches the callback as an empty string; the same holds for the
    // decline, cancel and acknowledge handlers below.
    if (callbacks.AcceptCallback)
        callbacks.AcceptCallback(state.Id.value_or(std::string()), state.MatchedLevelValue);
}

void ActiveFriendThreadCell::DeclineOnClick() {
    logger.Info("decline challenge");
    if (callbacks.DeclineCallback) callbacks.DeclineCallback(state.Id.value_or(std::string()));
}

void ActiveFriendThreadCell::CancelOnClick() {
    logger.Info("cancel challenge");
    if (callbacks.CancelCallback) callbacks.CancelCallback(state.Id.value_or(std::string()));
}

void ActiveFriendThreadCell::AcknowledgeOnClick() {
    logger.Info("ack challenge");
    if (callbacks.AcknowledgeCallback) callbacks.AcknowledgeCallback(state.Id.value_or(std::string()));
}

void ActiveFriendThreadCell::TakeTurnOnClick() {
    logger.Info("take turn");
    if (callbacks.TakeTurnCallback) {
        // The callback may lead to a new SetState on this cell, which overwrites state; the copy
        // keeps the session it was given intact until it returns.
        const Networking::NWUser::PlaySession copy = state;
        callbacks.TakeTurnCallback(copy);
    }
}

void ActiveFriendThreadCell::OnTeardown() {
    BaseFriendThreadCell::OnTeardown();
    actionClick.Reset();
    acceptClick.Reset();
    declineClick.Reset();
}

}  // namespace Quorvel::Common::Views
