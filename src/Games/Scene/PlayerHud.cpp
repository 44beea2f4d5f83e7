/*
 * Shows one player's name, score, score bar and locked-in tab. The panel's parts are optional:
 * setters skip a missing one, and animations answer with an empty tween, so callers can chain the
 * result either way. The bar is scaled only by SetPlayerScore, using the stored total, so a new
 * total has to be set before the score.
 */
#include "src/Games/Scene/PlayerHud.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Utils/TextBounds.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::Sequencing::Tasks;

void PlayerHud::Init() {
    SetTotalScore(10);
    SetPlayerScore(0);
    SetUsernameText("");
}

void PlayerHud::SetTotalScore(int newTotalScore) {
    totalScore = newTotalScore;
    // Rewrites the current score, not the total; the bar keeps its old share until the next
    // SetPlayerScore.
    if (scoreText) scoreText->SetText(std::to_string(currentScore));
}

float PlayerHud::FillShare(int score, int total) {
    if (total <= 0) return 0;
    // Converted before dividing, as integer division would turn 3 of 10 into 0 instead of 0.3. A
    // score of 12 of 10 is held at 1, so the bar never outgrows its frame.
    return std::clamp(static_cast<float>(score) / static_cast<float>(total), 0.0f, 1.0f);
}

// The number changes at once, while the bar takes BAR_TIME to reach its new width.
PlayerHud::FutureRef<> PlayerHud::SetPlayerScore(int newPlayerScore) {
    currentScore = newPlayerScore;
    if (scoreText) scoreText->SetText(std::to_string(currentScore));
    if (!scoreFill) return Tasks::EmptyTween();
    return Tasks::Scale(*scoreFill, {FillShare(currentScore, totalScore), 1, 1}, BAR_TIME);
}

void PlayerHud::SetUsernameText(const std::string& newUsername) {
    if (playerUsernameText)
        playerUsernameText->SetText(Quorvel::Common::Utils::TextBounds::PlayerName(newUsername));
}

void PlayerHud::Reconnect(const std::string& username, int newTotalScore, int newPlayerScore) {
    SetUsernameText(username);
    // Total before score: with 4 of 8 the bar heads for 0.5, where an old total of 10 would give
    // 0.4.
    SetTotalScore(newTotalScore);
    SetPlayerScore(newPlayerScore);
    if (parentAnimController) parentAnimController->Reconnect();
}

PlayerHud::FutureRef<> PlayerHud::LockedInAnimateIn() {
    if (isLockedInPanelOut || !lockedInPanel) return Tasks::EmptyTween();
    // Flipped before the slide begins, so a repeated call during it gets an empty tween instead of
    // restarting the tab from rest.
    isLockedInPanelOut = true;
    lockedInPanel->SetAnchoredPosition({0, 0});
    return Tasks::MoveTo(*lockedInPanel, TAB_OUT, TAB_TIME);
}

PlayerHud::FutureRef<> PlayerHud::LockedInAnimateOut() {
    if (!isLockedInPanelOut || !lockedInPanel) return Tasks::EmptyTween();
    isLockedInPanelOut = false;
    return Tasks::MoveTo(*lockedInPanel, {0, 0}, TAB_TIME);
}

PlayerHud::FutureRef<> PlayerHud::AnimateOn() {
    if (!parentAnimController) return Tasks::EmptyTween();
    return parentAnimController->WaitForAnimationComplete(animOn);
}

PlayerHud::FutureRef<> PlayerHud::AnimateOff() {
    if (!parentAnimController) return Tasks::EmptyTween();
    return parentAnimController->WaitForAnimationComplete(animOff);
}

// Without a score text, the panel's own position stands in.
Engine::Vector3 PlayerHud::GetTokenPosition() const {
    return scoreText ? scoreText->GetGameObject().GetTransform().Position()
                     : GetGameObject().GetTransform().Position();
}

}  // namespace Quorvel::Games::Common
