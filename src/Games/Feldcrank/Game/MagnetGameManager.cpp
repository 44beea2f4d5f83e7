/*
 * Turns the match's round data into the play of two magnets, a prize stack, banners and scores.
 * SetReferences binds the scene's parts, then OnStartGame and OnBeginGame make the buttons, and
 * the round hooks rely on both. OnPrepareRound and OnSetReconnectContinueGame read the current
 * round, while OnSetupPreviousRound, OnPreResolveRound and OnResolveRound read the previous one,
 * whose charges are revealed. Hooks that animate build their tasks up front and return one for the
 * caller; sounds, texts and scores hang on the start or end of those tasks, so that they come at
 * the right moment.
 */
#include "src/Games/Feldcrank/Game/MagnetGameManager.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "src/Games/Feldcrank/Game/MagnetGameArt.h"
#include "src/Shared/Sequencing/CompleterTask.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Games::MagnetGame {

using ::Quorvel::Games::Common::GameLoader;

void MagnetGameManager::Register() {
    MagnetGameArt::Register();
    GameLoader::RegisterManagerOf<MagnetGameManager>(::Quorvel::Games::Common::GameTypes::MagnetGame);
}

// Without a sound manager the call does nothing. It needs no manager object of this class, so task
// callbacks can use it without holding one.
void MagnetGameManager::Play(const std::optional<std::string>& clip) {
    if (auto sound = ::Quorvel::Common::SoundManager::Instance) sound->PlaySingle(clip);
}

void MagnetGameManager::SetReferences(GameLoader& gameLoader) {
    Logger = ::Quorvel::Common::Utils::Logger(std::string("Quorvel.Games.MagnetGame"));
    SceneGameManager::SetReferences(gameLoader);
    centerText = gameLoader.GetGameAssetInstance<CentralText>("CenterText");
    prizePedestal = gameLoader.GetGameAssetInstance<PrizePedestal>("PrizePedestal");
    playerMagnet = gameLoader.GetGameAssetInstance<MagnetApparatus>("PlayerApparatus");
    opponentMagnet = gameLoader.GetGameAssetInstance<MagnetApparatus>("OpponentApparatus");
    tokenSpawner = gameLoader.GetGameAssetInstance<PrizeSpawner>("TokenSpawner");
    prizeText = gameLoader.GetGameAssetInstance<::Quorvel::Games::MagnetGame::PrizeText>("PrizeText");
    // The flourishes and sounds are optional: they are not part of the check below, and each
    // flourish is tested before it is used.
    rayburstFlourish = gameLoader.GetGameAssetInstance<FlourishCreator>("RayBurstFlourish");
    glowFlourishOne = gameLoader.GetGameAssetInstance<FlourishCreator>("SunBeamFlourish1");
    glowFlourishTwo = gameLoader.GetGameAssetInstance<FlourishCreator>("SunBeamFlourish2");
    magnetWooshSFX = gameLoader.GetPlainAsset("WooshSfx");
    magnetWarmupSFX = gameLoader.GetPlainAsset("WarmupSfx");
    magnetChargeSFX = gameLoader.GetPlainAsset("ChargeSfx");
    magnetPopSFX = gameLoader.GetPlainAsset("PopSfx");
    // The hooks use these six without testing them, so a missing one has to stop the game here.
    if (!centerText || !prizePedestal || !playerMagnet || !opponentMagnet || !tokenSpawner || !prizeText)
        throw std::runtime_error(
            "The magnet game lacks its centre text, pedestal, magnets, token spawner or prize text.");
}

// A Button of -1 counts as no submission, just like a missing round or interaction. Callers read
// an empty result as "this side did not submit".
std::optional<int> MagnetGameManager::Charge(const std::shared_ptr<SideRound>& round) {
    if (!round || !round->Interaction || round->Interaction->Button == -1) return std::nullopt;
    return round->Interaction->Button;
}

// A missing round or state gives an empty list, which the magnets take as an order to turn their
// buttons off.
std::vector<int> MagnetGameManager::AvailableCharges(const std::shared_ptr<SideRound>& round) {
    std::vector<int> out;
    if (!round || !round->PlayerState || round->PlayerState->Buttons.IsNull()) return out;
    for (const auto& b : round->PlayerState->Buttons)
        if (b && b->IsActive) out.push_back(b->Value);
    return out;
}

void MagnetGameManager::OnStartGame() {
    // The buttons keep this callback, so it holds a ref and tests it at each click instead of
    // relying on a bare pointer to the manager.
    Engine::Ref<MagnetGameManager> self(this);
    playerMagnet->Init([self](GameButton& pressed) {
        if (self) self->HandleInteraction(pressed);
    });
}

void MagnetGameManager::OnBeginGame() {
    if (CenterScreenPoint) centerText->GetTransform().SetPosition(CenterScreenPoint->Position());
    centerText->SetEnabled(true);
    prizePedestal->Init();
    prizePedestal->SetEnabled(false);
    playerMagnet->SetEnabled(true);
    // The opponent's buttons get no callback. The player's magnet was set up in OnStartGame, so
    // only this one is left to initialise.
    opponentMagnet->Init(nullptr);
    opponentMagnet->SetEnabled(true);
    tokenSpawner->Init();
    prizeText->Init();
}

// The pedestal has been hidden since OnBeginGame; it has to be enabled before its animation can be
// seen.
MagnetGameManager::FutureRef<> MagnetGameManager::OnRemoveInstructions() {
    prizePedestal->SetEnabled(true);
    return prizePedestal->AnimateOn();
}

MagnetGameManager::FutureRef<> MagnetGameManager::SetupCenterText() {
    centerText->SetEnabled(true);
    centerText->SetText(START_TEXT);
    auto on = centerText->AnimateOn();
    Engine::Ref<CentralText> banner = centerText;
    // Only the banner's entry is returned. Its exit starts when the entry ends and is not awaited,
    // so the game can go on while the banner is still up. The delay is copied, so the callback
    // needs only the banner.
    on->Then([banner, delay = SharedGameConfig->TimeToShowCenterText] {
        if (banner) banner->AnimateOff(delay);
    });
    return on;
}

// The buttons go off while the magnets slide in, and stay off until a round's data enables them.
// Both magnets need their Init before this, or there would be no buttons to turn off.
MagnetGameManager::FutureRef<> MagnetGameManager::PrepareBoard() {
    std::vector<FutureRef<>> group;
    auto slide = playerMagnet->AnimateOn();
    // The two slides run together, so the sound hangs on one of them; on both it would play twice.
    slide->OnStarted([clip = magnetWooshSFX] { Play(clip); });
    group.push_back(slide);
    group.push_back(opponentMagnet->AnimateOn());
    for (auto* magnet : {playerMagnet.Get(), opponentMagnet.Get()})
        for (auto& t : magnet->DisableAllButtons()) group.push_back(t);
    return Tasks::All(std::move(group));
}

// Rebuilds the board as it stood before the reveal: the previous round's buttons, the player's
// locked choice, and the prize stack with its number. The opponent's choice is not marked on its
// button here.
MagnetGameManager::FutureRef<> MagnetGameManager::OnSetupPreviousRound() {
    const auto& data = CurrentGameData.Data;
    const auto playerRound = PreviousOf(data.Player);
    const auto opponentRound = PreviousOf(data.Opponent);
    std::vector<FutureRef<>> group;
    for (auto& t : playerMagnet->ChangeButtonStates(AvailableCharges(playerRound))) group.push_back(t);
    if (auto charge = Charge(playerRound))
        if (auto* button = playerMagnet->GetButton(*charge)) group.push_back(button->ChoiceLocked());
    for (auto& t : opponentMagnet->ChangeButtonStates(AvailableCharges(opponentRound))) group.push_back(t);
    const long long prize = PrizeOf(data.PreviousRoundData);
    // The clamp keeps the 64-bit prize within an int and lets -1 through: 5,000,000,000 becomes
    // 1,048,576 for the stack, while the text below still gets the full number.
    tokenSpawner->Reconnect(static_cast<int>(std::clamp<long long>(prize, -1, 1 << 20)));
    // A round without a prize (-1) shows no number.
    prizeText->SetEnabled(prize >= 0);
    // The stack has to be rebuilt first, because the number is placed at its top.
    prizeText->Reconnect(prize, tokenSpawner->GetTopPosition());
    return Tasks::All(std::move(group));
}

// Clears what the last reveal left, then enables each side's charges and drops the new prize. A
// choice already submitted for this round is locked again, so the hook also works when the data
// arrives with answers in it.
MagnetGameManager::FutureRef<> MagnetGameManager::OnPrepareRound() {
    opponentSelection = nullptr;
    tokenSpawner->ResetTokens();
    for (auto* b : {winBackground.Get(), lossBackground.Get()})
        if (b) b->SetEnabled(false);
    if (centerSubtext) centerSubtext->SetEnabled(false);

    const auto& data = CurrentGameData.Data;
    const auto playerRound = CurrentOf(data.Player);
    const auto playerCharge = Charge(playerRound);
    const long long prize = PrizeOf(data.CurrentRoundData);
    std::vector<FutureRef<>> group;
    for (auto& t : playerMagnet->ChangeButtonStates(AvailableCharges(playerRound))) group.push_back(t);
    for (auto& t : opponentMagnet->ChangeButtonStates(AvailableCharges(CurrentOf(data.Opponent))))
        group.push_back(t);
    // A prize of -1, or a match that is over, drops no tokens and so shows no burst or number
    // either.
    if (prize != -1 && !data.GameStatus.IsGameOver) {
        // The pool bounds the stack; the prize text says the true number.
        auto drop =
            tokenSpawner->DropPrizeTokens(static_cast<int>(std::clamp<long long>(prize, -1, 1 << 20)));
        Engine::Ref<MagnetGameManager> self(this);
        // This waits for the drop to end because the number goes on top of the stack. The prize is
        // copied, so later round data cannot change the number shown for this drop.
        drop->Then([self, prize] {
            if (!self) return;
            if (auto* burst = self->rayburstFlourish.Get()) {
                burst->GetTransform().SetPosition(self->prizePedestal->GetTransform().Position());
                burst->SetEnabled(true);
                burst->Flourish();
            }
            self->prizeText->AddPrizeText(prize, self->tokenSpawner->GetTopPosition());
            Play(self->SharedGameConfig->RayburstSFX);
        });
        group.push_back(drop);
    }
    if (playerCharge && IsShowingAsFirstPerson())
        if (auto* button = playerMagnet->GetButton(*playerCharge)) group.push_back(button->ChoiceLocked());
    // Shows that the opponent has answered without showing which charge: the magnet locks, but no
    // button does.
    if (OpponentHasSubmittedRoundAnswer(CurrentGameData)) group.push_back(opponentMagnet->ChoiceLocked());
    return Tasks::All(std::move(group));
}

MagnetGameManager::FutureRef<> MagnetGameManager::OnBeginRound() {
    return playerMagnet->TogglePanelGlow();
}

// Locks the pressed button only; the magnet's own lock follows in OnPlaceWaitingInstructions.
MagnetGameManager::FutureRef<> MagnetGameManager::OnSubmitInteraction(GameButton& selection) {
    Play(magnetWarmupSFX);
    return selection.ChoiceLocked();
}

MagnetGameManager::FutureRef<> MagnetGameManager::OnPlaceWaitingInstructions() {
    auto locked = playerMagnet->ChoiceLocked();
    Engine::Ref<MagnetApparatus> magnet = playerMagnet;
    auto loop = [magnet] {
        if (magnet) magnet->WaitingRevealIdle(true);
    };
    // The waiting loop must follow the lock animation. If the magnet was already locked,
    // ChoiceLocked hands back an empty task, so a task that is already complete starts the loop
    // directly instead of through Then.
    if (locked->IsComplete()) {
        loop();
    } else {
        locked->Then(loop);
    }
    return locked;
}

// Catches an opponent whose answer came after OnPrepareRound. If the magnet was locked there
// already, its flag makes this an empty task.
MagnetGameManager::FutureRef<> MagnetGameManager::OnPreResolveRound() {
    if (Charge(PreviousOf(CurrentGameData.Data.Opponent))) return opponentMagnet->ChoiceLocked();
    return Tasks::EmptyTween();
}

std::optional<std::string> MagnetGameManager::MissingSubtitle(bool didPlayerSubmit, bool didOpponentSubmit) {
    // The case of both missing comes first, or it would be reported as the player's miss alone.
    if (!didPlayerSubmit && !didOpponentSubmit) return std::string(NOBODY_SUBMITTED);
    if (!didPlayerSubmit) return std::string(PLAYER_MISSED);
    if (!didOpponentSubmit) return std::string(OPPONENT_MISSED);
    return std::nullopt;
}

MagnetGameManager::RevealTexts MagnetGameManager::TextsFor(bool isTie, bool playerIsWinner,
                                                           bool didPlayerSubmit, bool didOpponentSubmit) {
    RevealTexts texts;
    if (isTie) {
        texts = {TIE_TEXT, TIE_SUBTITLE};
    } else if (playerIsWinner) {
        texts = {WIN_TEXT, ""};
    } else {
        texts = {LOSS_TEXT, ""};
    }
    // A missing submission outranks the usual subtitle: a tie in which nobody submitted keeps
    // TIE_TEXT but shows NOBODY_SUBMITTED in place of TIE_SUBTITLE.
    if (auto missing = MissingSubtitle(didPlayerSubmit, didOpponentSubmit)) texts.subtitle = *missing;
    return texts;
}

MagnetGameManager::FutureRef<> MagnetGameManager::SubtitleChain(const std::string& text) {
    if (!centerSubtext) return Tasks::EmptyTween();
    centerSubtext->SetEnabled(true);
    auto on = centerSubtext->AnimateOn();
    Engine::Ref<CentralText> subtitle = centerSubtext;
    // The chain is built well before it plays in a reveal, so the text is set when the entry
    // starts and not when the chain is made.
    on->OnStarted([subtitle, text] {
        if (subtitle) subtitle->SetText(text);
    });
    return Tasks::Chain({on, centerSubtext->AnimateOff(SharedGameConfig->TimeToShowCenterText)});
}

// Builds the whole reveal before any of it is returned, then orders it in three steps: the magnets
// charge, the outcome shows while the tokens fly, and the masks drain. Code that must wait for its
// step belongs in an OnStarted or Then callback, because the body of this method runs at once.
MagnetGameManager::FutureRef<> MagnetGameManager::OnResolveRound() {
    const auto& data = CurrentGameData.Data;
    const auto playerCharge = Charge(PreviousOf(data.Player));
    const auto opponentCharge = Charge(PreviousOf(data.Opponent));
    const auto* result = data.PreviousRoundData ? data.PreviousRoundData->RoundResult.get() : nullptr;
    // Without a result both flags are false, and the code below then takes the path of an
    // opponent's win.
    const bool isTie = result && result->IsTie;
    const bool playerIsWinner = result && result->PlayerIsWinner;
    const int playerScore = data.Player ? data.Player->Score : 0;
    const int opponentScore = data.Opponent ? data.Opponent->Score : 0;
    const bool didPlayerSubmit = playerCharge.has_value();
    const bool didOpponentSubmit = opponentCharge.has_value();

    playerMagnet->WaitingRevealIdle(false);
    opponentMagnet->WaitingRevealIdle(false);

    // One side's charge and its three reveal tasks.
    std::vector<FutureRef<>> charges, reveals;
    // Adds one side's tasks to the first two steps: shake and fill together in the charge, then
    // button, magnet and glow in the reveal. A side that did not submit adds nothing, so its
    // magnet stays still.
    auto side = [&](MagnetApparatus& magnet, const std::optional<int>& charge, FlourishCreator* glow) {
        if (!charge) return;
        charges.push_back(Tasks::All({magnet.ShakeMagnet(), magnet.ChargeMagnet(*charge)}));
        GameButton* button = magnet.GetButton(*charge);
        if (button) reveals.push_back(button->EnactChoice());
        reveals.push_back(magnet.MagnetReveal());
        if (glow) {
            glow->GetTransform().SetPosition(magnet.GetTransform().Position());
            glow->SetEnabled(true);
            reveals.push_back(glow->Flourish());
        }
        if (&magnet == opponentMagnet.Get()) opponentSelection = button;
    };
    side(*playerMagnet, playerCharge, glowFlourishOne.Get());
    side(*opponentMagnet, opponentCharge, glowFlourishTwo.Get());

    RevealTexts texts = TextsFor(isTie, playerIsWinner, didPlayerSubmit, didOpponentSubmit);
    // When the player is not shown in first person, the banners keep their tasks, and so their
    // timing, but have empty texts.
    if (!IsShowingAsFirstPerson()) texts = {};

    // The token flight, and the round's background.
    FutureRef<> flight;
    FutureRef<> background = Tasks::EmptyTween();
    if (isTie) {
        flight = tokenSpawner->OffscreenTokens();
        flight->OnStarted([clip = SharedGameConfig->RoundTieSFX] { Play(clip); });
    } else {
        MagnetApparatus& magnet = playerIsWinner ? *playerMagnet : *opponentMagnet;
        auto* hud = playerIsWinner ? gameHud->playerHud.Get() : gameHud->opponentHud.Get();
        // A negative amount (a reconnect to a round without a prize) lands nowhere.
        const int tokens = std::clamp(tokenSpawner->PrizeAmount, 0, tokenSpawner->InPlayCount());
        // One point for each token that flies: a prize of 12 with 5 tokens in play asks for 5
        // points, and a prize of 3 asks for 3.
        const auto points = magnet.ChoosePointsOnMagnet(tokens);
        // Without a HUD the tokens fly to the origin, so the chain still has a target and can end.
        const Engine::Vector3 hudPosition = hud ? hud->GetTokenPosition() : Engine::Vector3{};
        flight = Tasks::Chain({tokenSpawner->MoveTokensToMagnet(points), Tasks::Wait(pauseTimeAtMagnet),
                               tokenSpawner->MoveTokensToHud(hudPosition)});
        auto* backdrop = playerIsWinner ? winBackground.Get() : lossBackground.Get();
        if (backdrop) {
            backdrop->SetEnabled(true);
            auto on = backdrop->AnimateOn();
            on->OnStarted([clip = playerIsWinner ? SharedGameConfig->RoundWinSFX
                                                 : SharedGameConfig->RoundLostSFX] { Play(clip); });
            // The backdrop's exit is part of the reveal step, so the step lasts at least as long
            // as its entry, pause and exit.
            background = Tasks::Chain({on, Tasks::Wait(pauseTimeBackground), backdrop->AnimateOff()});
        }
    }
    Engine::Ref<MagnetGameManager> self(this);
    // The scores change only when the tokens have arrived, or have left the screen in a tie. The
    // values were copied when the reveal was built, so newer data does not slip in; the collecting
    // sound is left out for a tie.
    flight->Then([self, playerScore, opponentScore, isTie] {
        if (!self) return;
        self->gameHud->playerHud->SetPlayerScore(playerScore);
        self->gameHud->opponentHud->SetPlayerScore(opponentScore);
        if (!isTie) Play(self->SharedGameConfig->TokenCollectedSFX);
    });

    auto centreOn = centerText->AnimateOn();
    Engine::Ref<CentralText> banner = centerText;
    centreOn->OnStarted([banner, text = texts.centre] {
        if (banner) banner->SetText(text);
    });
    auto centreChain =
        Tasks::Chain({centreOn, centerText->AnimateOff(SharedGameConfig->TimeToShowCenterText)});
    auto subtitleChain = SubtitleChain(texts.subtitle);

    // With no submissions this group is empty and the sounds are not attached, so the reveal goes
    // on to the outcome without a charging sound.
    auto chargeGroup = Tasks::All(charges);
    if (didPlayerSubmit || didOpponentSubmit) {
        chargeGroup->OnStarted([clip = magnetChargeSFX] { Play(clip); });
        chargeGroup->Then([clip = magnetPopSFX] { Play(clip); });
    }
    std::vector<FutureRef<>> second{background, centreChain, subtitleChain, prizeText->RemovePrizeText()};
    second.insert(second.end(), reveals.begin(), reveals.end());
    // Making these tasks already clears each magnet's lock flag, although the masks drain only in
    // the third step.
    std::vector<FutureRef<>> third{playerMagnet->UnchargeMagnet(), opponentMagnet->UnchargeMagnet()};
    // Everything but the flight ends before the board empties; a cut of any cuts the reveal.
    std::vector<FutureRef<>> awaited;
    // Tasks that are already complete, such as the empty ones of absent parts, are left out; if
    // none remain, no completer is made.
    for (const auto& t : second)
        if (t && !t->IsComplete()) awaited.push_back(t);
    for (const auto& t : third)
        if (t && !t->IsComplete()) awaited.push_back(t);
    // The flight joins the second step only after the awaited list is filled, which is what keeps
    // it out of the completer's wrap.
    second.push_back(flight);
    if (!awaited.empty()) third.push_back(Tasks::Completer()->Wrap(awaited));

    auto sequence = Tasks::Sequence();
    sequence->Append(chargeGroup);
    sequence->Append(Tasks::All(std::move(second)));
    sequence->Append(Tasks::All(std::move(third)));
    return sequence;
}

MagnetGameManager::FutureRef<> MagnetGameManager::OnGameEndedFromNonSubmission() {
    // No reveal follows: the magnet that waited for one stops.
    playerMagnet->WaitingRevealIdle(false);
    opponentMagnet->WaitingRevealIdle(false);
    // The prize goes to nobody, so the tokens leave as they do in a tie and the number goes with
    // them.
    std::vector<FutureRef<>> group{tokenSpawner->OffscreenTokens(), prizeText->RemovePrizeText()};
    // The match ends here without a reveal: the subtitle says who did not submit.
    const auto& data = CurrentGameData.Data;
    const auto missing = MissingSubtitle(Charge(PreviousOf(data.Player)).has_value(),
                                         Charge(PreviousOf(data.Opponent)).has_value());
    if (missing && IsShowingAsFirstPerson()) group.push_back(SubtitleChain(*missing));
    return Tasks::All(std::move(group));
}

MagnetGameManager::FutureRef<> MagnetGameManager::OnGameOver() {
    std::vector<FutureRef<>> group;
    // Parts that are hidden or disabled are skipped, such as a pedestal that was never shown
    // because the match ended before OnRemoveInstructions.
    auto live = [](Engine::Component* c) {
        return c && c->GetGameObject().ActiveInHierarchy() && c->Enabled();
    };
    if (live(playerMagnet.Get())) group.push_back(playerMagnet->AnimateOff());
    if (live(opponentMagnet.Get())) group.push_back(opponentMagnet->AnimateOff());
    if (live(prizePedestal.Get())) group.push_back(prizePedestal->AnimateOff());
    return Tasks::All(std::move(group));
}

// Puts the board straight into the state of the current round, for a player who rejoins in the
// middle of it. The parts are set through their Reconnect methods instead of tasks, so the task
// returned is empty.
MagnetGameManager::FutureRef<> MagnetGameManager::OnSetReconnectContinueGame() {
    const auto& data = CurrentGameData.Data;
    const long long prize = PrizeOf(data.CurrentRoundData);
    const auto playerCharges = AvailableCharges(CurrentOf(data.Player));
    const auto opponentCharges = AvailableCharges(CurrentOf(data.Opponent));
    opponentSelection = nullptr;
    prizePedestal->Reconnect();
    centerText->SetEnabled(true);
    centerText->Reconnect();
    // Each magnet is enabled before its Reconnect, which then sets its place, mask and buttons.
    playerMagnet->SetEnabled(true);
    playerMagnet->Reconnect(playerCharges);
    opponentMagnet->SetEnabled(true);
    opponentMagnet->Reconnect(opponentCharges);
    tokenSpawner->Reconnect(static_cast<int>(std::clamp<long long>(prize, -1, 1 << 20)));
    // A round without a prize (-1) shows no number.
    prizeText->SetEnabled(prize >= 0);
    // As in OnSetupPreviousRound, the stack has to stand before its top position is asked for.
    prizeText->Reconnect(prize, tokenSpawner->GetTopPosition());
    // The flourishes are optional, so the loop skips those that were not found.
    for (auto* f : {rayburstFlourish.Get(), glowFlourishOne.Get(), glowFlourishTwo.Get()}) {
        if (!f) continue;
        f->SetEnabled(true);
        f->Reconnect();
    }
    return Tasks::EmptyTween();
}

}  // namespace Quorvel::Games::MagnetGame
