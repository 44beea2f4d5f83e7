#pragma once
// The one match the client is about to enter, is playing or is watching as a
// replay: which game record to load, its play session, the mini-game, the
// kind of session, the special event and style it counts for, and, for a
// replay, the replay record itself (loaded inside the game scene).
//
// GetRoundData turns one round of the replay record into the shape of a live
// game record, so a finished match is shown round by round with the code
// that plays a live one. It reads the held record and changes nothing; the
// game objects inside the result are the replay record's own, shared.

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "src/Shared/Networking/Records/GameStyle.h"
#include "src/Shared/Networking/Records/IWatchableGameData.h"
#include "src/Shared/Networking/Records/NWGameData.h"
#include "src/Shared/Networking/Records/NWWatchableGameData.h"
#include "src/Shared/Networking/Records/SharedRecordConvert.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"

namespace Quorvel::Common::Networking {

class ActiveGameData {
public:
    // The live-shaped record of the replay round with index currentRound
    // (counted from 0). The type arguments must be those of the held record.
    //
    // Throws, changing nothing: std::logic_error when no replay record is
    // held; std::bad_cast when it belongs to another mini-game;
    // std::out_of_range when the record lacks the rounds or the two sides
    // the index needs (or the index is negative).
    template <GameTagRecord T, GameStateRecord TGameState, InteractionRecord TInteraction,
              PlayerStateRecord TPlayerState, RoundResultRecord TRoundResult>
    NWGameData<T, TGameState, TInteraction, TPlayerState, TRoundResult> GetRoundData(int currentRound) const {
        using Replay = NWWatchableGameData<T, TGameState, TInteraction, TPlayerState, TRoundResult>;
        using Live = NWGameData<T, TGameState, TInteraction, TPlayerState, TRoundResult>;
        using LiveSide = typename Live::DataTree::Side;
        using LiveRound = typename Live::DataTree::Round;
        using SideRound = typename LiveSide::Round;

        if (!WatchableGameData) throw std::logic_error("GetRoundData: there is no replay record");
        const auto* w = dynamic_cast<const Replay*>(WatchableGameData.get());
        if (!w) throw std::bad_cast();
        if (currentRound < 0) {
            throw std::out_of_range("GetRoundData: round index " + std::to_string(currentRound) +
                                    " is negative");
        }

        // Taken from the index as passed, before a finished replay can lower it.
        const int previous = std::clamp(currentRound - 1, 0, currentRound);

        Networking::GameStatus status = w->Data.GameStatus;
        if (w->Data.GameStatus.IsGameOver) {
            status.MainTimer = 5;
            status.AlertTimer = 5;
            if (w->Data.RoundData.IsNull())
                throw std::out_of_range("GetRoundData: RoundData: there is no list");
            const int n = static_cast<int>(w->Data.RoundData.Count());
            if (currentRound < n) {
                status.IsGameOver = currentRound == n - 1;
                status.RoundNumber = currentRound + 1;
            } else {
                // One past the end shows the last round as the end of the match.
                status.IsGameOver = true;
                currentRound -= 1;
            }
        }

        auto side = [&](int index) {
            const auto& p = SharedRecordConvert::At(w->Data.Players, index, "GetRoundData: Players");
            const auto& now =
                SharedRecordConvert::At(p->RoundData, currentRound, "GetRoundData: player RoundData");
            const auto& before =
                SharedRecordConvert::At(p->RoundData, previous, "GetRoundData: player RoundData");
            auto s = std::make_shared<LiveSide>();
            s->TimeStamp = p->TimeStamp;
            s->Score = now->Score;
            s->RequiresAction = !now->Interaction;
            s->PlayerHasLoadedGame = p->PlayerHasLoadedGame;
            s->CurrentRoundData =
                std::make_shared<SideRound>(SideRound{now->Score, now->Interaction, now->PlayerState});
            s->PreviousRoundData = std::make_shared<SideRound>(
                SideRound{before->Score, before->Interaction, before->PlayerState});
            return s;
        };
        auto round = [&](int index) {
            const auto& r = SharedRecordConvert::At(w->Data.RoundData, index, "GetRoundData: RoundData");
            auto copy = std::make_shared<LiveRound>();
            copy->RoundNumber = r->RoundNumber;
            copy->GameState = r->GameState;
            copy->RoundResult = r->RoundResult;
            return copy;
        };

        Live live{};
        live.Data.Player = side(0);
        live.Data.Opponent = side(1);
        live.Data.CurrentRoundData = round(currentRound);
        live.Data.PreviousRoundData = round(previous);
        live.Data.GameStatus = status;
        live.Id = w->Id;
        live.type = w->type;
        live.Version = w->Version;
        live.Status = w->Status;
        live.Timestamp = w->Timestamp;
        live.Level = w->Level;
        live.LevelValue = w->LevelValue;
        live.IsBot = w->IsBot;
        live.BotPlayDisabled = false;
        return live;
    }

    // Id of the play session the match belongs to; none for replays.
    std::optional<std::string> SessionId;
    // Id of the game record to load (the key of the game and replay requests).
    std::optional<std::string> LoadedGameId;
    // The mini-game, as its GameTypes member name.
    std::optional<std::string> GameType;
    UserPlaySessionType PlaySessionType = UserPlaySessionType::unknown;
    // The special event the match counts for; none when it counts for none.
    std::optional<std::string> AdhocSpecialEventId;
    // Set for replays only.
    ::Quorvel::Games::Common::GameStyle GameStyle = ::Quorvel::Games::Common::GameStyle::Unknown;
    // The replay record, once loaded; none for every live match.
    std::shared_ptr<IWatchableGameData> WatchableGameData;
};

}  // namespace Quorvel::Common::Networking
