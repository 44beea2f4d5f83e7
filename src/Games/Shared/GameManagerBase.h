#pragma once
// GameManagerBase<Traits>: the match engine over one mini-game's records.
//
// Traits names the game's records and its input component:
//
//     struct TemplateGameTraits {
//         using Tag = TemplateGame::TemplateGameData;
//         using GameState = TemplateGame::TemplateGameState;
//         using Interaction = Networking::ButtonInteraction<int>;
//         using PlayerState = TemplateGame::TemplatePlayerState;
//         using RoundResult = Networking::EmptyRoundResult;
//         using InteractionHandler = GameButton;  // derives from IInteractionHandler
//     };
//     class TemplateGameManager : public GameManagerBase<TemplateGameTraits> {...};
//
// It keeps the game record by value (replaced whole when new data arrives)
// and makes the match's server calls with their failure policy
// (GameRequestPolicy). Presentation stays with GameManager's virtuals.

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "src/Games/Shared/GameManager.h"
#include "src/Games/Shared/GameRequestPolicy.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Games/Shared/IInteractionHandler.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NWComparisons.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/AckResultEvent.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/NWGameData.h"
#include "src/Shared/Networking/Records/NWMatchArg.h"
#include "src/Shared/Networking/Records/NWWatchableGameData.h"
#include "src/Shared/Networking/Requests/AcknowledgeMatchRequest.h"
#include "src/Shared/Networking/Requests/GameEventRequest.h"
#include "src/Shared/Networking/Requests/GameInteractionRequest.h"
#include "src/Shared/Networking/Requests/GetGameDataRequest.h"
#include "src/Shared/Networking/Requests/GetWatchableGameDataRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/GamePlayException.h"

namespace Quorvel::Games::Common {

// The non-template halves of the server calls (GameManagerBase.cpp).
class GameManagerCalls {
public:
    // Logs a failure as its handler's kind and classifies it.
    static DataResponseType FailurePostGameEvent(const Quorvel::Common::Utils::Logger& logger,
                                                 const std::exception_ptr& e, int& currentEventFailures,
                                                 const Quorvel::Common::Networking::INWGameEvent* payload);
    static DataResponseType FailureGetGameData(const Quorvel::Common::Utils::Logger& logger,
                                               const std::exception_ptr& e, int currentEventFailures,
                                               int& currentFetchFailures);
    static DataResponseType FailurePostGameAnswer(const Quorvel::Common::Utils::Logger& logger,
                                                  const std::exception_ptr& e, int& currentAnswerFailures);
    static bool GameRequiresImmediateAction(const Quorvel::Common::Networking::IGameData& gameData,
                                            bool currentIsLive);
    static bool GameEndedFromNonsubmission(bool isGameOver, bool didPlayerSubmit, bool didOpponentSubmit) {
        return isGameOver && !(didPlayerSubmit && didOpponentSubmit);
    }
    static std::shared_ptr<Quorvel::Common::Networking::INetworkApi> NetworkApi();
    // Whether a failed post may still have been applied by the server: false
    // only when the server answered with a refusal of its own (a 4xx other
    // than 408). Without an answer (a refused connection included: the
    // pipeline has already repeated what it knew was not sent) or with a
    // 408 or 5xx the record is read before anything is posted again.
    static bool MayHaveBeenDelivered(const std::exception_ptr& e);
};

template <typename Traits>
class GameManagerBase : public GameManager {
public:
    using T = typename Traits::Tag;
    using TGameState = typename Traits::GameState;
    using TInteraction = typename Traits::Interaction;
    using TPlayerState = typename Traits::PlayerState;
    using TRoundResult = typename Traits::RoundResult;
    using TInteractionHandler = typename Traits::InteractionHandler;
    using Record =
        Quorvel::Common::Networking::NWGameData<T, TGameState, TInteraction, TPlayerState, TRoundResult>;
    using WatchableRecord = Quorvel::Common::Networking::NWWatchableGameData<T, TGameState, TInteraction,
                                                                             TPlayerState, TRoundResult>;
    static_assert(std::is_base_of_v<IInteractionHandler, TInteractionHandler>,
                  "the interaction handler must be an IInteractionHandler");

    GameManagerBase() { CurrentGameData.ResetState(); }

    // The latest record of the match.
    Record CurrentGameData{};
    std::shared_ptr<Quorvel::Common::Networking::INWGameEvent> CurrentEventPayload;
    // The input component pressed last (a scene component; cleared by ResetInteractionData).
    TInteractionHandler* InteractionHandler = nullptr;

    std::shared_ptr<const Quorvel::Common::Networking::IGameData> GameData() const override {
        return std::make_shared<Record>(CurrentGameData);
    }
    bool IsBot() const override { return CurrentGameData.IsBot; }
    bool BotPlayDisabled() const override { return CurrentGameData.BotPlayDisabled; }

    // The press callback of the game's input components. A press while input
    // is closed changes nothing: the handler of the round's accepted press
    // stays the one whose value is submitted.
    void HandleInteraction(TInteractionHandler& handler) {
        if (!CanInteract) return;
        InteractionHandler = &handler;
        GameManager::HandleInteraction();
    }

    // ---- the record predicates --------------------------------------------
    bool IsNewGameData(const Record& newGameInfo, const Record& prevGameInfo) const {
        bool isNew = Quorvel::Common::Networking::NWComparisons::CompareTimestamps(newGameInfo.Timestamp,
                                                                                   prevGameInfo.Timestamp);
        Logger.Info("Is new game data: {0}", isNew);
        return isNew;
    }
    bool IsNewPlayerData(const Record& newGameInfo, const Record& prevGameInfo) const {
        auto stamp = [](const Record& r) {
            return r.Data.Player ? r.Data.Player->TimeStamp : Quorvel::Common::Networking::NWNulls::DATETIME;
        };
        bool isNew = Quorvel::Common::Networking::NWComparisons::CompareTimestamps(stamp(newGameInfo),
                                                                                   stamp(prevGameInfo));
        Logger.Info("Is new player data: {0}", isNew);
        return isNew;
    }
    bool IsGameOver(const Record& gameData) const {
        Logger.Info("Checking game over: {0}", gameData.Data.GameStatus.IsGameOver);
        return gameData.Data.GameStatus.IsGameOver;
    }
    bool HasSubmittedRoundAnswer(const Record& gameData) const {
        return gameData.Data.Player && !gameData.Data.Player->RequiresAction;
    }
    bool OpponentHasSubmittedRoundAnswer(const Record& gameData) const {
        return gameData.Data.Opponent && !gameData.Data.Opponent->RequiresAction;
    }
    bool GameRequiresImmediateAction(const Record& gameData) const {
        return GameManagerCalls::GameRequiresImmediateAction(gameData,
                                                             CurrentGameData.Data.GameStatus.IsLive);
    }
    // Whether a game's board shows the round played last before play goes
    // on: never when the match needs the player's answer at once; otherwise
    // when the player still owes the current round's answer or the match is
    // over, unless this is the first round (there is none before it).
    bool ShouldReplayPreviousRound() const override {
        if (GameRequiresImmediateAction(CurrentGameData)) return false;
        const bool owesOrOver =
            !HasSubmittedRoundAnswer(CurrentGameData) || CurrentGameData.Data.GameStatus.IsGameOver;
        const auto& round = CurrentGameData.Data.CurrentRoundData;
        const int number = round ? round->RoundNumber : CurrentGameData.Data.GameStatus.RoundNumber;
        return owesOrOver && number != 1;
    }

    // ---- server calls -----------------------------------------------------
    void SetGameEvent(std::shared_ptr<Quorvel::Common::Networking::INWGameEvent> eventPayload) override {
        CurrentEventPayload = std::move(eventPayload);
    }

    Engine::Task<DataResponseType> SubmitGameEvent() override {
        using Req = Quorvel::Common::Networking::Requests::GameEventRequest<Record>;
        std::exception_ptr failure;
        try {
            if (!CurrentEventPayload) throw std::logic_error("SubmitGameEvent: no event was set");
            auto request = Engine::detail::MakePooled<Req>(gameId, CurrentEventPayload);
            request->SetTimeoutInSeconds(RequestSettings.ApiRequestTimeoutInSeconds);
            auto reply = co_await GameManagerCalls::NetworkApi()->ExecuteRequest(request);
            if (!HoldsNoRecord(reply)) {
                ThrowIfMalformed(reply);
                CurrentGameData = std::move(reply);
                NoteRecordReceived();
            }
            currentEventFailures = 0;
            co_return DataResponseType::Ok;
        } catch (const Engine::OperationCanceledException&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        co_return GameManagerCalls::FailurePostGameEvent(Logger, failure, currentEventFailures,
                                                         CurrentEventPayload.get());
    }

    // Posts the round's answer at most once. A post that failed after it may
    // have reached the server (anything but a connection refused before a
    // byte went out) leaves the answer in doubt: the next call reads the
    // record instead, and posts again only when the record shows the round
    // still waiting for the player's answer. A reply that shows the answer
    // taken (or the round gone on) ends the round's posting for good.
    Engine::Task<DataResponseType> SubmitInteraction() override {
        using Answer = Quorvel::Common::Networking::NWGameAnswer;
        using Req = Quorvel::Common::Networking::Requests::GameInteractionRequest<Record, Answer>;
        const int round = RoundNumber();
        if (acceptedAnswerRound && *acceptedAnswerRound == round) co_return DataResponseType::Ok;
        std::exception_ptr failure;
        bool posting = false;
        try {
            if (answerInDoubtRound && *answerInDoubtRound == round) {
                auto probe =
                    std::make_shared<Quorvel::Common::Networking::Requests::GetGameDataRequest<Record>>(
                        gameId);
                probe->SetTimeoutInSeconds(RequestSettings.ApiRequestTimeoutInSeconds);
                Record seen = co_await GameManagerCalls::NetworkApi()->ExecuteRequest(probe);
                ThrowIfMalformed(seen);
                if (seen.Data.GameStatus.RoundNumber != round || seen.Data.GameStatus.IsGameOver ||
                    HasSubmittedRoundAnswer(seen)) {
                    CurrentGameData = std::move(seen);
                    NoteRecordReceived();
                    AnswerAccepted(round);
                    co_return DataResponseType::Ok;
                }
                // The record shows that the answer did not arrive: it goes again.
                Logger.Info("The answer of round {0} did not reach the server; posting it again", round);
                answerInDoubtRound.reset();
            }
            posting = true;
            CurrentGameAnswer = Answer(round, GetInteractionValue());
            auto request = std::make_shared<Req>(gameId, CurrentGameAnswer);
            request->SetTimeoutInSeconds(RequestSettings.ApiRequestTimeoutInSeconds);
            Record reply = co_await GameManagerCalls::NetworkApi()->ExecuteRequest(request);
            // The server took the answer, whatever the reply holds.
            AnswerAccepted(round);
            if (HoldsNoRecord(reply)) co_return DataResponseType::Ok;
            ThrowIfMalformed(reply);
            CurrentGameData = std::move(reply);
            NoteRecordReceived();
            co_return DataResponseType::Ok;
        } catch (const Engine::OperationCanceledException&) {
            if (posting && !(acceptedAnswerRound == round)) answerInDoubtRound = round;
            throw;
        } catch (...) {
            failure = std::current_exception();
            if (posting && !(acceptedAnswerRound == round) && GameManagerCalls::MayHaveBeenDelivered(failure))
                answerInDoubtRound = round;
        }
        const DataResponseType verdict =
            GameManagerCalls::FailurePostGameAnswer(Logger, failure, currentAnswerFailures);
        // An answer the server refuses because the match has already ended (it
        // came after the round's time) ends on the match's result, as a round
        // left untapped does: the record says how it ended.
        if (verdict == DataResponseType::ErrorGameOver &&
            GameRequestPolicy::ErrorOf(failure).ErrCode ==
                Quorvel::Common::Networking::ErrCode::GameAlreadyEnded) {
            if (co_await ReadEndedRecord()) co_return DataResponseType::OkGameOver;
        }
        co_return verdict;
    }

    // Reads the record of a match the server says has ended; true when it
    // shows the match over (it is then the current record).
    Engine::Task<bool> ReadEndedRecord() {
        using Req = Quorvel::Common::Networking::Requests::GetGameDataRequest<Record>;
        std::optional<Record> seen;
        try {
            auto probe = std::make_shared<Req>(gameId);
            probe->SetTimeoutInSeconds(RequestSettings.ApiRequestTimeoutInSeconds);
            seen = co_await GameManagerCalls::NetworkApi()->ExecuteRequest(probe);
            ThrowIfMalformed(*seen);
        } catch (const Engine::OperationCanceledException&) {
            throw;
        } catch (const std::exception& e) {
            Logger.Warn("Could not read the result of the ended match: {0}", e);
            co_return false;
        } catch (...) {
            co_return false;
        }
        if (!IsGameOver(*seen)) co_return false;
        Logger.Info("The server ended the match before the answer of round {0}; showing its result",
                    RoundNumber());
        CurrentGameData = std::move(*seen);
        NoteRecordReceived();
        co_return true;
    }

    Engine::Task<DataResponseType> RequestGameData() override {
        using Req = Quorvel::Common::Networking::Requests::GetGameDataRequest<Record>;
        auto& active = Quorvel::Common::StateData::ActiveGameData;
        if (active && active->WatchableGameData) {
            if (active->WatchableGameData->RoundsAvailable() < 1) co_return DataResponseType::ErrorGameOver;
            CurrentGameData =
                active->template GetRoundData<T, TGameState, TInteraction, TPlayerState, TRoundResult>(
                    roundIndex);
            co_return DataResponseType::Ok;
        }
        std::exception_ptr failure;
        std::optional<Record> reply;
        try {
            auto request = std::make_shared<Req>(gameId);
            request->SetMaxAttempts(
                CurrentGameStateType() == GameStateType::RecoverGame ? 1 : RequestSettings.MaxEventRetries);
            request->SetTimeoutInSeconds(RequestSettings.ApiRequestTimeoutInSeconds);
            reply.emplace(co_await GameManagerCalls::NetworkApi()->ExecuteRequest(request));
            ThrowIfMalformed(*reply);
        } catch (const Engine::OperationCanceledException&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            co_return GameManagerCalls::FailureGetGameData(Logger, failure, currentEventFailures,
                                                           currentFetchFailures);
        }
        currentFetchFailures = 0;
        const bool isNewGame = IsNewGameData(*reply, CurrentGameData);
        const bool isNewPlayer = IsNewPlayerData(*reply, CurrentGameData);
        auto runner = GameRunner::ActiveGameRunner();
        const int waitingFor = runner ? runner->WaitingForRoundNumber : 1;
        if (IsGameOver(*reply)) {
            CurrentGameData = std::move(*reply);
            NoteRecordReceived();
            co_return DataResponseType::OkGameOver;
        }
        if (!isNewGame && !isNewPlayer && reply->Data.GameStatus.RoundNumber < waitingFor)
            co_return DataResponseType::OkNoChange;
        CurrentGameData = std::move(*reply);
        NoteRecordReceived();
        co_return DataResponseType::Ok;
    }

    Engine::Task<DataResponseType> RequestWatchableGameData() override {
        using Req = Quorvel::Common::Networking::Requests::GetWatchableGameDataRequest<WatchableRecord>;
        try {
            auto reply =
                co_await GameManagerCalls::NetworkApi()->ExecuteRequest(std::make_shared<Req>(gameId));
            if (auto& active = Quorvel::Common::StateData::ActiveGameData)
                active->WatchableGameData = std::make_shared<WatchableRecord>(std::move(reply));
            co_return DataResponseType::Ok;
        } catch (const Engine::OperationCanceledException&) {
            throw;
        } catch (const std::exception& e) {
            Logger.Error("Could not retrieve game data for id: {0}{1}", gameId.value_or(""), e);
        }
        co_return DataResponseType::ErrorFailed;
    }

    Engine::Task<void> AcknowledgeResults() override {
        try {
            Quorvel::Common::Networking::NWMatchArg arg{};
            if (auto& active = Quorvel::Common::StateData::ActiveGameData) arg.SessionId = active->SessionId;
            auto request =
                std::make_shared<Quorvel::Common::Networking::Requests::AcknowledgeMatchRequest>(arg);
            request->SetTimeoutInSeconds(RequestSettings.ApiRequestTimeoutInSeconds);
            co_await GameManagerCalls::NetworkApi()->ExecuteRequest(request);
        } catch (const Engine::OperationCanceledException&) {
            throw;
        } catch (const std::exception& e) {
            Logger.Error("Could not ack: {0}", e);
        }
    }

    void ResetGameData() override { CurrentGameData.ResetState(); }
    void ResetInteractionData() override {
        InteractionHandler = nullptr;
        TakePendingInteraction();  // without its handler a press has no value
    }
    void ResetAnswerDelivery() override {
        GameManager::ResetAnswerDelivery();
        acceptedAnswerRound.reset();
        answerInDoubtRound.reset();
    }

    // Why a record read from the server cannot be played, or nothing. A
    // record without its "data" (read into a reset record: no player), or
    // without the player, is malformed for every game; so is a match still
    // running whose round is below 1 (rounds count from 1; a round not yet
    // begun is told by its unstarted timers, not by its number), as no round
    // of the match can be placed for it and waiting for it to move on would
    // wait for ever. A game adds what its own state needs.
    virtual std::optional<std::string> MalformedReason(const Record& record) const {
        if (!record.Data.Player) return std::string("the record has no player (or no \"data\")");
        const auto& status = record.Data.GameStatus;
        if (!status.IsGameOver && status.RoundNumber < 1)
            return "the running match is at round " + std::to_string(status.RoundNumber);
        return std::nullopt;
    }

protected:
    // The answer of the pressed handler.
    int GetInteractionValue() const {
        return InteractionHandler ? GetSpecificInteractionValue(*InteractionHandler)
                                  : CurrentGameAnswer.Answer;
    }
    virtual int GetSpecificInteractionValue(const TInteractionHandler& selection) const {
        return selection.ButtonValue();
    }
    void ResetCurrentGameData() override {
        CurrentGameData.ResetState();
        currentFetchFailures = 0;
        acceptedAnswerRound.reset();
        answerInDoubtRound.reset();
    }

private:
    void AnswerAccepted(int round) {
        acceptedAnswerRound = round;
        answerInDoubtRound.reset();
        currentAnswerFailures = 0;
    }
    // A reply to an event or an answer whose "data" is null (the tutorial's
    // mock server answers so) carries no record: the current one stays.
    static bool HoldsNoRecord(const Record& reply) { return !reply.Id && !reply.Data.Player; }
    // A record that cannot be played is a failed read: it never replaces the current one.
    void ThrowIfMalformed(const Record& record) const {
        if (auto reason = MalformedReason(record))
            throw Quorvel::Common::Utils::GamePlayException("Malformed game record " +
                                                            record.Id.value_or("(no id)") + ": " + *reason);
    }

    int currentFetchFailures = 0;
    std::optional<int> acceptedAnswerRound;
    std::optional<int> answerInDoubtRound;
};

}  // namespace Quorvel::Games::Common
