/*
 * Runs the rounds of a button-picking game: the panel is filled from the player's state in the
 * current record, a pick is confirmed on its button, and the reveal turns the picked number into
 * tokens that fly to the HUD before the scores are written. SetReferences has to come first,
 * because the later hooks use the panel and the spawner without testing them. PrepareBoard gives
 * the buttons their values and click handlers, while OnPrepareRound and the reconnect path only
 * refresh which buttons take input. The round hooks hand back futures that cover their animations.
 */
#include "src/Games/Template/Game/TemplateGameManager.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "src/Games/Template/Game/TemplateGameArt.h"
#include "src/Shared/Sequencing/SequenceTask.h"

namespace Quorvel::Games::TemplateGame {

using ::Quorvel::Games::Common::GameLoader;

namespace {
// A spent button fades back.
void ShowSpent(::Quorvel::Games::Common::GameButton& button, bool spent) {
    // A button with no animation controller, or whose object has no CanvasGroup, keeps its look;
    // input is handled apart from this.
    if (!button.myAnimController) return;
    if (auto* look = button.myAnimController->GetGameObject().GetComponent<Engine::CanvasGroup>())
        look->SetAlpha(spent ? 0.3f : 1.0f);
}
}  // namespace

void TemplateGameManager::Register() {
    TemplateGameArt::Register();
    GameLoader::RegisterManagerOf<TemplateGameManager>(::Quorvel::Games::Common::GameTypes::TemplateGame);
}

void TemplateGameManager::SetReferences(GameLoader& gameLoader) {
    Logger = ::Quorvel::Common::Utils::Logger(std::string("Quorvel.Games.TemplateGame"));
    SceneGameManager::SetReferences(gameLoader);
    playerButtons = gameLoader.GetGameAssetInstance<ButtonPanel>("ButtonPanel");
    if (!playerButtons) throw std::runtime_error("The template game has no button panel.");
    // The list is copied once here and the later loops walk this copy, so buttons added to the
    // panel afterwards would not be seen.
    buttons = playerButtons->Buttons;
    tokenSpawner = gameLoader.GetGameAssetInstance<::Quorvel::Games::Common::TokenSpawner>("TokenSpawner");
    if (!tokenSpawner) throw std::runtime_error("The template game has no token spawner.");
}

void TemplateGameManager::OnBeginGame() {
    // Hidden until PrepareBoard turns the panel on again.
    playerButtons->GetGameObject().SetActive(false);
    tokenSpawner->Init();
}

TemplateGameManager::FutureRef<> TemplateGameManager::OnSetupPreviousRound() {
    tokenSpawner->ResetTokens();
    return Tasks::EmptyTween();
}

TemplateGameManager::FutureRef<> TemplateGameManager::PrepareBoard() {
    playerButtons->GetGameObject().SetActive(true);
    auto sequence = Tasks::Sequence();
    const auto& player = CurrentGameData.Data.Player;
    const auto* state =
        player && player->CurrentRoundData ? player->CurrentRoundData->PlayerState.get() : nullptr;
    // The click handler keeps this Ref and tests it before calling in, so a late press on a button
    // finds out that the manager is gone.
    Engine::Ref<TemplateGameManager> self(this);
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        GameButton* button = buttons[k].Get();
        if (!button) continue;
        // These defaults serve a null list, a short list and a null entry alike: with five buttons
        // and three entries, k = 3 and k = 4 keep -1 and false.
        int value = -1;
        bool active = false;
        // A record with fewer entries than the panel leaves the extra buttons hidden and off.
        if (state && !state->Buttons.IsNull() && k < state->Buttons.Count() && state->Buttons[k]) {
            value = state->Buttons[k]->Value;
            active = state->Buttons[k]->IsActive;
        }
        button->Init(value, true, active, button->GetGameObject().GetTransform().Position(),
                     [self](GameButton& pressed) {
                         if (self) self->HandleInteraction(pressed);
                     });
        ShowSpent(*button, !active);
        // Appended one by one, unlike the All in OnPrepareRound, so the buttons come on in panel
        // order.
        sequence->Append(button->EnableOn());
    }
    return sequence;
}

TemplateGameManager::FutureRef<> TemplateGameManager::OnPrepareRound() {
    tokenSpawner->ResetTokens();
    // The flags from the record go in before the loop below asks each button whether it is
    // enabled.
    RefreshButtonInput();
    std::vector<FutureRef<>> enables;
    for (auto& b : buttons)
        if (b) enables.push_back(b->IsButtonEnabled() ? b->EnableOn() : b->EnabledOff());
    return Tasks::All(enables);
}

void TemplateGameManager::RefreshButtonInput() {
    const auto& player = CurrentGameData.Data.Player;
    const auto* state =
        player && player->CurrentRoundData ? player->CurrentRoundData->PlayerState.get() : nullptr;
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        if (!buttons[k]) continue;
        // A missing player, round, list or entry gives false, so gaps in the record turn a button
        // off. The value set by PrepareBoard is left alone.
        const bool active = state && !state->Buttons.IsNull() && k < state->Buttons.Count() &&
                            state->Buttons[k] && state->Buttons[k]->IsActive;
        buttons[k]->SetInputEnabled(active);
        ShowSpent(*buttons[k], !active);
    }
}

TemplateGameManager::FutureRef<> TemplateGameManager::OnSubmitInteraction(GameButton& selection) {
    return selection.ChoiceLocked();
}

TemplateGameManager::FutureRef<> TemplateGameManager::OnResolveRound() {
    auto sequence = Tasks::Sequence();
    const auto& player = CurrentGameData.Data.Player;
    const auto& previous = player ? player->PreviousRoundData : nullptr;
    // The pick comes from the previous round's data. A Button of 3 asks for a fan of 3 tokens, and
    // a missing interaction gives -1, which skips the fan but not the flight or the scores.
    const int picked = previous && previous->Interaction ? previous->Interaction->Button : -1;
    if (picked >= 0) {
        sequence->Append(
            tokenSpawner->FanOutTokens(picked, tokenSpawner->GetGameObject().GetTransform().Position()));
    }
    auto flight =
        tokenSpawner->MoveTokensToHud(gameHud->playerHud->GetGameObject().GetTransform().Position());
    Engine::Ref<TemplateGameManager> self(this);
    // Scores are read when the flight ends, not when the sequence is built, so the HUD shows the
    // record held at that moment; a missing player or opponent counts as 0.
    flight->Then([self] {
        if (!self) return;
        const auto& data = self->CurrentGameData.Data;
        self->gameHud->SetPlayerScores(data.Player ? data.Player->Score : 0,
                                       data.Opponent ? data.Opponent->Score : 0);
        if (auto sound = ::Quorvel::Common::SoundManager::Instance)
            sound->PlaySingle(self->SharedGameConfig->TokenCollectedSFX);
    });
    sequence->Append(flight);
    return sequence;
}

std::optional<std::string> TemplateGameManager::MalformedReason(const Record& record) const {
    // The base check goes first and its reason wins. The next line reads record.Data.Player
    // without a test, so it relies on the base to refuse a record that has none.
    if (auto reason = SceneGameManager::MalformedReason(record)) return reason;
    const auto& round = record.Data.Player->CurrentRoundData;
    // Only a null list is refused; an empty one passes and PrepareBoard then leaves every button
    // inactive.
    if (!round || !round->PlayerState || round->PlayerState->Buttons.IsNull())
        return std::string("the player's round has no buttons");
    return std::nullopt;
}

TemplateGameManager::FutureRef<> TemplateGameManager::OnSetReconnectContinueGame() {
    tokenSpawner->ResetTokens();
    std::vector<FutureRef<>> enables;
    for (auto& b : buttons)
        if (b) enables.push_back(b->Reconnect(true, true));
    // Called after the Reconnect calls so that the record's active flags are the last ones
    // applied.
    RefreshButtonInput();
    return Tasks::All(enables);
}

}  // namespace Quorvel::Games::TemplateGame
