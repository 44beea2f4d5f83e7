/*
 * Drives the match HUD and its options button. GameHud passes scores and names on to the two
 * panels and skips parts that aren't set. The options button comes up in stages: OnCreated leaves
 * it transparent and disabled, EnableGameOptions shows it, dimmed while it is still disabled, and
 * SetEnabled makes it usable and fades it to full strength. Clicks and the back key both end in
 * onOptionsClicked.
 */
#include "src/Games/Scene/GameHud.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::Sequencing::Tasks;

void InGameOptions::OnCreated() {
    if (optionsToggleButton) {
        optionsToggleButton->SetInteractable(false);
        // The handler tests this reference on each click instead of using a bare this, so a click
        // after the component is gone does nothing.
        Engine::Ref<InGameOptions> self(this);
        clicked = optionsToggleButton->OnClick().Add([self] {
            if (self && self->onOptionsClicked) self->onOptionsClicked();
        });
    }
    if (canvasGroup) canvasGroup->SetAlpha(0);
    backButtons = Quorvel::Common::Services::ServiceLocator::Get<Quorvel::Common::Services::BackButtonService>();
    if (backButtons) backButtons->AddListener(this);
}

bool InGameOptions::HandleBackButton() {
    // The button must be interactable, the object active and a handler set; otherwise the press is
    // used up with no effect.
    if (optionsToggleButton && optionsToggleButton->Interactable() && GetGameObject().ActiveInHierarchy() &&
        onOptionsClicked)
        onOptionsClicked();
    return true;
}

void InGameOptions::OnDestroy() {
    // The service was given this object as a listener, so it has to be taken off before the object
    // goes.
    if (backButtons) backButtons->RemoveListener(this);
    backButtons.reset();
}

void InGameOptions::SetEnabled() {
    // Comes before the fade, because AnimateIn picks its target from this state: 1.0 when
    // interactable, 0.65 when not.
    if (optionsToggleButton) optionsToggleButton->SetInteractable(true);
    AnimateIn();
}

FutureRef<> InGameOptions::AnimateIn() {
    if (!canvasGroup) return Tasks::EmptyTween();
    const bool interactable = optionsToggleButton && optionsToggleButton->Interactable();
    return Tasks::Fade(*canvasGroup, interactable ? 1.0f : 0.65f, FADE_TIME);
}

void GameHud::Init() {
    for (auto* panel : {playerHud.Get(), opponentHud.Get()})
        if (panel) panel->Init();
    if (prizeAmount) prizeAmount->SetText("");
    SetPlayerScores(0, 0);
    SetTotalScores(0);
    SetPlayerNames("", "");
    if (gameOptions) gameOptions->GetGameObject().SetActive(false);
    if (scrim) scrim->GetGameObject().SetActive(false);
}

void GameHud::SetPlayerScores(int playerScore, int opponentScore) {
    if (playerHud) playerHud->SetPlayerScore(playerScore);
    if (opponentHud) opponentHud->SetPlayerScore(opponentScore);
}

void GameHud::SetTotalScores(int maxScore) {
    if (playerHud) playerHud->SetTotalScore(maxScore);
    if (opponentHud) opponentHud->SetTotalScore(maxScore);
}

void GameHud::SetPlayerNames(const std::string& playerName, const std::string& opponentName) {
    if (playerHud) playerHud->SetUsernameText(playerName);
    if (opponentHud) opponentHud->SetUsernameText(opponentName);
}

void GameHud::EnableScrim() {
    if (scrim) scrim->GetGameObject().SetActive(true);
}

FutureRef<> GameHud::EnableGameOptions() {
    if (!gameOptions) return Tasks::EmptyTween();
    // Init switched the object off, so it goes back on before the fade starts.
    gameOptions->GetGameObject().SetActive(true);
    return gameOptions->AnimateIn();
}

FutureRef<> GameHud::AnimateIn() {
    auto sequence = Tasks::Sequence();
    std::vector<FutureRef<>> both;
    for (auto* panel : {playerHud.Get(), opponentHud.Get()})
        if (panel) both.push_back(panel->AnimateOn());
    sequence->Append(Tasks::All(std::move(both)));
    return sequence;
}

}  // namespace Quorvel::Games::Common
