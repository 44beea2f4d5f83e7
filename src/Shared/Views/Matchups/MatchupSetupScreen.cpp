/*
 * Sets up a challenge against one named opponent and sends it. SetState fills in what is known
 * locally and spawns SetupOpponent to look up the rest. Pressing start runs RequestMatch, which
 * finds the new session in the player's record and hands it to OnMatchRequestSuccess to enter the
 * game. The coroutines hold a Ref to the screen and test it after a wait before touching members,
 * because the screen may be gone by then. A failed lookup or request ends in an error dialog and
 * closes the screen.
 */
#include "src/Shared/Views/Matchups/MatchupSetupScreen.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/ui/RichText.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/NWMatchRequest.h"
#include "src/Shared/Networking/Requests/FindUserRequest.h"
#include "src/Shared/Networking/Requests/RequestMatchRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BoundedUserRead.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Matchups/MatchupHelpers.h"

namespace Quorvel::Common::Views {

namespace Net = Networking;
using Services::ServiceLocator;

using MatchupHelpers::JoinNames;
using MatchupHelpers::Shown;
using MatchupHelpers::Tokens;

void MatchupSetupScreen::OnCreated() {
    ScreenView<std::string>::OnCreated();
    if (riskStepper) riskChanged = riskStepper->Stepper().OnValueChange.Add([this](int v) { OnRiskChanged(v); });
    assetService = ServiceLocator::Get<Services::IAssetService>();
}

// With 3 entries, index 3 reads levels[2], while 4 and negative indexes give 0.
std::int64_t MatchupSetupScreen::GetRiskAmount(int index) {
    const auto& levels = StateData::FlattendLevelData();
    if (index <= 0) return 0;
    // Level i is entry i - 1; the top level (the table's size) is a stake too.
    if (static_cast<std::size_t>(index) <= levels.size()) return levels[static_cast<std::size_t>(index - 1)].Amount;
    return 0;
}

std::string MatchupSetupScreen::GetRiskString(int index) {
    return Tokens(GetRiskAmount(index));
}

// Index 0 is tested first, so a game without stake reads FOR FUN at any rank. Below the graduation
// rank the prize is replaced by TRAINING.
std::string MatchupSetupScreen::GetWinString(int index) {
    if (index == 0) return "<size=-8>FOR FUN</size>";
    if (StateData::LastUser().Rank < StateData::AppData.FtueGraduationRank) return "TRAINING";
    return Tokens(Utils::CurrencyUtils::Twice(GetRiskAmount(index)));
}

// The balance test alone is not enough: an index past the table costs 0 and would pass, so the
// highest available level limits it too. With stakes 50, 100 and 200 and a balance of 100, index 2
// can pass and index 3 fails.
bool MatchupSetupScreen::ValidateRiskAmount(int index) {
    return index >= 0 && StateData::LastUser().Account >= GetRiskAmount(index) &&
           StateData::GetMaxLevelAvailable() >= index;
}

void MatchupSetupScreen::SetState(std::string name) {
    ScreenView<std::string>::SetState(name);
    // The move empties name, so it has to follow the base call. SetupOpponent copies
    // opponentUsername, so this must also come before the spawn.
    opponentUsername = std::move(name);
    // Index 0 is no stake; levels 1 to N are the table's N entries.
    const int steps = static_cast<int>(StateData::FlattendLevelData().size()) + 1;
    // Three table entries give 4 steps, indexes 0 to 3. Init comes before RelabelStart, which
    // reads the stepper's value.
    if (riskStepper) riskStepper->Init(&ValidateRiskAmount, steps, 0, &GetWinString);
    SetTitleText("New Challenge");
    if (subHeaderText) subHeaderText->SetText("Choose Prize Amount");
    if (riskText) riskText->SetText("Tokens will be refunded if opponent doesn't accept within 24hrs.");
    HookStart();
    RelabelStart();
    // Not awaited, so the player's own details do not wait for the server. The opponent's name
    // comes from the state passed in.
    Engine::Spawn(SetupOpponent());
    const auto& user = StateData::LastUser();
    const std::string picture = user.Profile.PictureURL.value_or("");
    MatchupHelpers::LoadPicture(assetService, picture, playerAvatar.Get());
    if (playerAvatar) {
        playerAvatar->SetRank(user.Rank);
        playerAvatar->SetPlayerName(user.Username.value_or(""));
    }
    if (opponentAvatar) opponentAvatar->SetPlayerName(opponentUsername);
    if (playerUsernameText) playerUsernameText->SetText(Shown(user.Username.value_or("")));
    if (playerBalanceText) playerBalanceText->SetText(Tokens(user.Account));
}

// Also called by RequestMatch, to put back the handler that OnStartGameClicked dropped.
void MatchupSetupScreen::HookStart() {
    if (!startGameButton) return;
    startClick = startGameButton->OnClick().Add([this] { Engine::Spawn(OnStartGameClicked()); });
}

// Without a stepper the index is 0, the same fallback RequestMatch uses for the level, so label
// and request agree.
void MatchupSetupScreen::RelabelStart() {
    const int index = riskStepper ? riskStepper->Stepper().Value() : 0;
    const std::string label = Utils::Format("START GAME (RISK {0})", GetRiskString(index));
    if (startGameLabel) startGameLabel->SetText(label);
    if (startGameButton) startGameButton->SetLabel(label);
}

void MatchupSetupScreen::OnRiskChanged(int) {
    RelabelStart();
}

Engine::Task<void> MatchupSetupScreen::SetupOpponent() {
    Engine::Ref<MatchupSetupScreen> self(this);
    const std::string name = opponentUsername;
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        if (!api) throw std::logic_error("No request pipeline is bound");
        auto found = co_await api->ExecuteRequest(
            std::make_shared<Net::Requests::FindUserRequest>(name, true, false, Net::NWUserProjection::brief));
        if (!self) co_return;
        // Anything but exactly one match keeps the screen open with the name as given and a
        // balance of 0. The opponent record stays unset, but a challenge can still be sent, since
        // it goes by opponentUsername.
        if (found.Users.Count() != 1) {
            logger.Warn("Found an incorrect amount of users '{0}': {1}", found.Users.Count(), JoinNames(found.Users));
            if (opponentUsernameText) opponentUsernameText->SetText(Shown(name));
            if (opponentBalanceText) opponentBalanceText->SetText(Tokens(0));
            co_return;
        }
        opponent = found.Users[0];
        const std::string picture = opponent->Profile.PictureUrl.value_or("");
        if (!picture.empty() && assetService && opponentAvatar) {
            Engine::Ref<Components::ProfilePictureAvatar> avatar = opponentAvatar;
            // Awaited, so rank, name and balance are filled in only after this call finishes. The
            // callback holds its own Ref to the avatar and so does not depend on the screen.
            co_await assetService->GetRemoteSprite(picture, [avatar](const Services::RemoteAsset& a) {
                if (avatar) avatar->SetSprite(a);
            });
            if (!self) co_return;
        }
        if (opponentAvatar) opponentAvatar->SetRank(opponent->Rank);
        if (opponentUsernameText)
            opponentUsernameText->SetText(Shown(opponent->Username.value_or("")));
        if (opponentBalanceText) opponentBalanceText->SetText(Tokens(opponent->Account));
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is passed on and shows no error dialog.
        throw;
    } catch (...) {
        // Kept for later because C++ does not allow co_await inside a catch handler, and the
        // dialog below is awaited.
        failure = std::current_exception();
    }
    if (!failure || !self) co_return;
    try {
        // Thrown again only to reach the exception's details for the log.
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        logger.Error("Could not get data from server: ", e);
    }
    if (auto dialogs = ServiceLocator::Get<DialogManager>()) co_await dialogs->ShowError(failure);
    if (self) Dismiss();
}

Engine::Task<void> MatchupSetupScreen::OnStartGameClicked() {
    // The button is disabled and its handler dropped before the request starts, so a second press
    // cannot send a second challenge.
    if (startGameButton) startGameButton->SetInteractive(false);
    startClick.Reset();
    co_await RequestMatch();
}

Engine::Task<void> MatchupSetupScreen::RequestMatch() {
    Engine::Ref<MatchupSetupScreen> self(this);
    const int level = riskStepper ? riskStepper->Stepper().Value() : 0;
    logger.Info("Requesting match at level {0}", level);
    std::exception_ptr failure;
    std::shared_ptr<Net::INetworkApi> api;
    // The sessions the player had before: a new one after an answer in doubt
    // is the challenge the server took.
    std::vector<std::string> known;
    // Collected before the request, because SetLastUser below replaces the record these ids come
    // from.
    for (const auto& s : StateData::LastUser().Sessions)
        if (s.Id) known.push_back(*s.Id);
    try {
        SetInputEnabled(false);
        api = ServiceLocator::Get<Net::INetworkApi>();
        if (!api) throw std::logic_error("No request pipeline is bound");
        Net::NWMatchRequest ask{};
        ask.PlaySessionType = Net::UserPlaySessionType::challenge;
        // The level is the stepper's index, not an amount of tokens.
        ask.Level = level;
        ask.Username = opponentUsername;
        ask.StrictMatching = false;
        ask.BotsOnly = false;
        auto reply = co_await api->ExecuteRequest(std::make_shared<Net::Requests::RequestMatchRequest>(ask));
        // Stored before the screen is tested, so the player's new record is kept even if the
        // screen has closed meanwhile.
        StateData::SetLastUser(reply.User);
        if (!self) co_return;
        // Cleared first so that a session from earlier cannot pass the id check when the reply's
        // id is not in the list.
        session.ResetState();
        for (const auto& s : StateData::LastUser().Sessions) {
            if (s.Id == reply.SessionId) {
                session = s;
                break;
            }
        }
        if (!session.Id || session.Id->empty()) {
            if (startGameButton) startGameButton->SetInteractive(true);
            HookStart();
            // Caught by the handler below, so a missing session takes the same route as a failed
            // request.
            throw std::runtime_error("Requested Match session id not found in LastUser.Sessions");
        }
        OnMatchRequestSuccess();
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self) co_return;
    // api is still null if no pipeline was bound; nothing was sent then, and there is nothing to
    // look up.
    if (api && Services::AnswerInDoubt(failure)) {
        // No verdict came: the player's record says whether the server took
        // the challenge, which is never sent again.
        auto user = co_await Services::ReadUserWithin(api, Services::IN_DOUBT_READ_BOUND_MS,
                                                      "a challenge left in doubt");
        if (!self) co_return;
        if (user) {
            StateData::SetLastUser(*user);
            for (const auto& s : user->Sessions) {
                // Only a challenge to this opponent with an id not seen before counts. If known
                // holds a and b and the record now lists a, b and c, only c can be the one just
                // sent.
                if (!s.IsValid() || s.Type != Net::UserPlaySessionType::challenge ||
                    s.OpponentUsername.value_or("") != opponentUsername ||
                    std::find(known.begin(), known.end(), *s.Id) != known.end())
                    continue;
                logger.Warn("A challenge left in doubt was taken: session {0}", *s.Id);
                session = s;
                OnMatchRequestSuccess();
                // The challenge did go through, so the error dialog below is skipped.
                co_return;
            }
        }
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        logger.Error("Could not get data from server: ", e);
    }
    if (auto dialogs = ServiceLocator::Get<DialogManager>()) co_await dialogs->ShowError(failure);
    if (self) Dismiss();
}

// Expects session to be filled in by the caller. ActiveGameData is set before navigation is
// spawned, so it is in place when the game opens.
void MatchupSetupScreen::OnMatchRequestSuccess() {
    auto active = std::make_shared<Net::ActiveGameData>();
    active->LoadedGameId = session.Game;
    active->SessionId = session.Id;
    active->PlaySessionType = session.Type;
    active->GameType = session.GameType;
    StateData::ActiveGameData = active;
    Engine::Ref<MatchupSetupScreen> self(this);
    // The group is dismissed from the navigator's callback, not here, and only if the screen still
    // exists.
    Engine::Spawn(Navigator::GoToGame(session.GameType.value_or(""), [self] {
        if (self) self->DismissGroup();
    }));
}

void MatchupSetupScreen::OnTeardown() {
    riskChanged.Reset();
    startClick.Reset();
    // Gives back the pictures of both players by URL; the opponent's is skipped if the lookup
    // never found a record.
    if (assetService) {
        const std::string mine = StateData::LastUser().Profile.PictureURL.value_or("");
        if (!mine.empty()) assetService->UnloadAsset(mine);
        const std::string theirs = opponent ? opponent->Profile.PictureUrl.value_or("") : "";
        if (!theirs.empty()) assetService->UnloadAsset(theirs);
    }
    ScreenView<std::string>::OnTeardown();
}

}  // namespace Quorvel::Common::Views
