/*
 * Shows the record between the player and one opponent and runs the actions on their open
 * challenge. Activate starts Rebuild, which fetches what is out of date, empties the list and then
 * fills rows, balances and meter in one stretch without a wait. Each action takes a lock through
 * BeginAction, sends its request, stores or re-reads the user in StateData and rebuilds before
 * EndAction; taking a turn keeps the lock and leaves for the game. StateData's last user is the
 * shared source for sessions, balance and level. Since the screen can close during a wait, the
 * coroutines hold a Ref to it and test that before touching members again.
 */
#include "src/Shared/Views/Matchups/PvPScreen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "src/Shared/Services/TemplateAsset.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/NWPublicUser.h"
#include "src/Shared/Networking/Requests/AcceptMatchRequest.h"
#include "src/Shared/Networking/Requests/AcknowledgeMatchRequest.h"
#include "src/Shared/Networking/Requests/CancelMatchRequest.h"
#include "src/Shared/Networking/Requests/DeclineMatchRequest.h"
#include "src/Shared/Networking/Requests/FindUserRequest.h"
#include "src/Shared/Networking/Requests/GetMatchupStatsRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Cells/ActiveFriendThreadCell.h"
#include "src/Shared/Views/Cells/InactiveFriendThreadCell.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Matchups/MatchupHelpers.h"
#include "src/Shared/Views/Matchups/MatchupSetupScreen.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Views {

namespace Net = Networking;
using MatchupHelpers::Shown;
using MatchupHelpers::Tokens;
using Services::ServiceLocator;

namespace {

// Throws rather than returning null. The callers call it inside their try blocks, so a missing
// pipeline reaches the player through the same error path as a failed request.
std::shared_ptr<Net::INetworkApi> Api() {
    auto api = ServiceLocator::Get<Net::INetworkApi>();
    if (!api) throw std::logic_error("No request pipeline is bound");
    return api;
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// Empty when there is no state or no user name. The raw name is the key for server lookups and for
// matching sessions, so the escaping for display is left to the callers.
std::string PvPScreen::OpponentName() const {
    return State ? State->GetUsername().value_or("") : "";
}

// Fills the header from data already at hand, before any request. The opponent's rank is left to
// Rebuild, because the state may still carry -1 for it here.
void PvPScreen::OnStart() {
    PvpScreenRoute::Screen::OnStart();
    assetService = ServiceLocator::Get<Services::IAssetService>();
    SetAvatarPictures();
    const auto& user = StateData::LastUser();
    if (playerAvatar) {
        playerAvatar->SetRank(user.Rank);
        playerAvatar->SetPlayerName(user.Username.value_or(""));
    }
    if (opponentAvatar) opponentAvatar->SetPlayerName(OpponentName());
    SetText(playerNameText, Shown(user.Username.value_or("")));
    SetText(opponentNameText, Shown(OpponentName()));
    // The title is plain text: the name goes in escaped.
    SetTitleText(Utils::Format("You & {0}", Shown(OpponentName())));
}

// The reread flag is spent here, so a challenge opened from this screen causes one fresh read of
// the user and later activations go back to the stored record. The opponent is fetched on the
// first activation or when the state is stale.
void PvPScreen::Activate() {
    const bool refetch = !Initialized() || IsStaleOpponent();
    Engine::Spawn(Rebuild(std::exchange(rereadUser, false), refetch));
    PvpScreenRoute::Screen::Activate();
}

// Any one sign is enough: no state, more than 5 seconds since the state was updated, a rank of -1,
// or no picture. A state 4 seconds old with rank 3 and a picture is kept; the same state at 6
// seconds is fetched again.
bool PvPScreen::IsStaleOpponent() const {
    if (!State) return true;
    const float age = static_cast<float>(Engine::Time::RealtimeSinceStartup()) - StateUpdatedTime;
    const std::string picture = State->GetPictureURL().value_or("");
    return age > 5.0f || State->GetRank() == -1 || picture.empty();
}

// Runs at start and again in Rebuild, when a fetched opponent may have brought another picture.
// The two URLs are remembered because OnTeardown unloads the assets by them.
void PvPScreen::SetAvatarPictures() {
    const std::string mine = StateData::LastUser().Profile.PictureURL.value_or("");
    const std::string theirs = State ? State->GetPictureURL().value_or("") : "";
    MatchupHelpers::LoadPicture(assetService, mine, playerAvatar.Get());
    MatchupHelpers::LoadPicture(assetService, theirs, opponentAvatar.Get());
    playerPicture = mine;
    opponentPicture = theirs;
}

// Returns the list to its blank state: rows destroyed, count at zero, info text empty, and the new
// challenge button hidden with its click handler dropped. Rebuild puts the button back only when
// no challenge is running, so it must subscribe again each time.
void PvPScreen::Clear() {
    for (auto& cell : cells)
        if (cell) Engine::GameObject::Destroy(cell.Get());
    cells.clear();
    newChallengeClick.Reset();
    if (newChallengeButton) {
        if (auto* parent = newChallengeButton->GetGameObject().Parent()) parent->SetActive(false);
    }
    inactiveCellCount = 0;
    SetText(scrollInfoText, "");
}

// The user flag re-reads the player's record and the opponent flag looks the opponent up again;
// the statistics of the pair are requested in either case. With both flags false the rows still
// follow the latest sessions in StateData, which is enough after an action whose reply carried the
// user.
Engine::Task<void> PvPScreen::Rebuild(bool forceUpdateUser, bool forceUpdateOpponent) {
    Engine::Ref<PvPScreen> self(this);
    Clear();
    Net::NWMatchup matchup{};
    // A catch handler may not contain co_await, so the exception is kept here and the error dialog
    // is awaited after the try block.
    std::exception_ptr failure;
    try {
        auto api = Api();
        if (forceUpdateUser) {
            auto user = co_await api->ExecuteRequest(
                std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard));
            // Stored before the test of self: the fresh record is of use to the rest of the app
            // even if this screen has closed meanwhile.
            StateData::SetLastUser(user);
        }
        if (!self) co_return;
        if (forceUpdateOpponent) {
            auto found = co_await api->ExecuteRequest(std::make_shared<Net::Requests::FindUserRequest>(
                OpponentName(), true, true, Net::NWUserProjection::brief));
            if (!self) co_return;
            // More than one match is only logged and the first is used; no match at all is an
            // error that ends in the dialog and closes the screen.
            if (found.Users.Count() != 1)
                logger.Warn("Found an incorrect amount of users '{0}': {1}", found.Users.Count(),
                            MatchupHelpers::JoinNames(found.Users));
            if (!found.Users.Any()) throw std::runtime_error("The opponent was not found.");
            SetState(std::make_shared<Net::NWPublicUser>(found.Users[0]));
        }
        matchup = co_await api->ExecuteRequest(std::make_shared<Net::Requests::GetMatchupStatsRequest>(OpponentName()));
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        co_await ShowFailure(failure, "Could not get data from server: ");
        if (self) Dismiss();
        co_return;
    }
    SetAvatarPictures();
    if (opponentAvatar && State) opponentAvatar->SetRank(State->GetRank());
    bool isEmpty = !matchup.RecentGames.Any();
    // Cleared a second time because another Rebuild may have added rows while this one waited for
    // the server. From here to the end nothing is awaited, so two rebuilds cannot mix their rows.
    Clear();
    if (!isEmpty) AddPreviousChallenges(matchup);
    const auto& user = StateData::LastUser();
    const std::string opponentName = OpponentName();
    std::vector<Net::NWUser::PlaySession> running;
    // Only challenges against this opponent count; a session without an opponent name never equals
    // the name. If several are running, one row is shown and the new challenge button stays
    // hidden.
    for (const auto& s : user.Sessions)
        if (s.Type == Net::UserPlaySessionType::challenge && s.OpponentUsername == opponentName) running.push_back(s);
    if (running.empty()) {
        if (newChallengeButton) {
            newChallengeClick = newChallengeButton->OnClick().Add([this] { RequestChallenge(); });
            if (auto* parent = newChallengeButton->GetGameObject().Parent()) parent->SetActive(true);
        }
    } else {
        // The oldest last move; the first of equal ones.
        AddActiveChallenge(*std::min_element(running.begin(), running.end(), Net::NWUser::PlaySessionTimeComparer{}));
        isEmpty = false;
    }
    SetPlayersAccounts(user.Account, State ? State->GetAccount() : 0);
    // Must come after the rows are added: it reads the number of finished games and moves the info
    // text to the top, above rows that were themselves put first.
    SetScrollInfoContent(isEmpty);
    const std::string me = user.Username.value_or("");
    // A "total" without both players' wins has no share to show.
    if (!isEmpty && matchup.Stats.ContainsKey("total") && matchup.Stats.At("total").Wins.ContainsKey(me) &&
        matchup.Stats.At("total").Wins.ContainsKey(opponentName)) {
        SetHeaderState(matchup.Stats.At("total"), me, opponentName);
    } else {
        SetEmptyMatchupHeaderState();
    }
    // Runs last, since the layout has to measure the texts and rows set above.
    if (auto* rect = LayoutRect()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    if (scrollContent) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*scrollContent);
}

// The list is reversed and each new row is then moved to the top, so the rows end in the server's
// order: for A, B, C the loop adds C, then B above it, then A above both.
void PvPScreen::AddPreviousChallenges(Net::NWMatchup& matchup) {
    if (!scrollContent) return;
    std::vector<Net::NWMatchupResult> games(matchup.RecentGames.begin(), matchup.RecentGames.end());
    std::reverse(games.begin(), games.end());
    // Level L is entry L - 1: the top level (the table's size) is listed too.
    const auto levels = static_cast<std::int32_t>(StateData::FlattendLevelData().size());
    const std::string me = StateData::LastUser().Username.value_or("");
    for (const auto& result : games) {
        // With a table of 5 levels a game of level 5 is listed and one of level 6 is skipped.
        // Skipped games do not enter inactiveCellCount either.
        if (result.Level > levels) continue;
        auto* go = Services::TemplateAsset::Instantiate(inactiveTemplate, &scrollContent->GetGameObject());
        if (!go) continue;
        if (auto* cell = go->GetComponent<InactiveFriendThreadCell>()) {
            try {
                cell->SetState(result, me, OpponentName());
            } catch (const std::out_of_range& e) {
                // The row stays, without its amount.
                logger.Warn("A finished game's level is not in the level table: {0}", e.what());
            }
        }
        go->GetTransform().SetAsFirstSibling();
        cells.emplace_back(go);
        ++inactiveCellCount;
    }
}

// Builds the row of the running challenge and ties its buttons to the actions. The callbacks hold
// a Ref instead of a bare pointer, so a tap that arrives after the screen is gone does nothing.
void PvPScreen::AddActiveChallenge(const Net::NWUser::PlaySession& session) {
    if (!scrollContent) return;
    auto* go = Services::TemplateAsset::Instantiate(activeTemplate, &scrollContent->GetGameObject());
    if (!go) return;
    Engine::Ref<PvPScreen> self(this);
    ActiveFriendThreadCell::Callbacks callbacks;
    callbacks.AcceptCallback = [self](const std::string& id, std::int64_t amount) {
        if (self) self->ConfirmAcceptChallenge(id, amount);
    };
    callbacks.DeclineCallback = [self](const std::string& id) {
        // DeclineChallenge takes the id by value, as the other spawned actions do: the coroutine
        // can go on after this callback has returned and its reference has ended.
        if (self) Engine::Spawn(self->DeclineChallenge(id));
    };
    callbacks.CancelCallback = [self](const std::string& id) {
        if (self) Engine::Spawn(self->CancelChallenge(id));
    };
    callbacks.AcknowledgeCallback = [self](const std::string& id) {
        if (self) Engine::Spawn(self->AcknowledgeChallenge(id));
    };
    callbacks.TakeTurnCallback = [self](const Net::NWUser::PlaySession& s) {
        if (self) self->TakeTurn(s);
    };
    if (auto* cell = go->GetComponent<ActiveFriendThreadCell>()) cell->SetState(session, std::move(callbacks));
    // The template's cancel control: offered while the challenge is in its
    // first round (the server refuses it once the opponent has answered).
    if (auto* cancel = go->Find("CancelButton"))
        cancel->SetActive(session.Status == Net::PLAYER_STATUS::playing && session.RoundNumber <= 1);
    cells.emplace_back(go);
}

// isEmpty means neither a finished game nor a running challenge. A running challenge alone
// therefore gives "Game History", as do 9 listed games; from 10 listed games on, the text says
// that older ones are archived.
void PvPScreen::SetScrollInfoContent(bool isEmpty) {
    if (!scrollInfoText) return;
    scrollInfoText->GetTransform().SetAsFirstSibling();
    if (isEmpty) {
        scrollInfoText->SetText("No games yet with this player");
    } else if (inactiveCellCount < MAX_RECENT_GAMES) {
        scrollInfoText->SetText("Game History");
    } else {
        scrollInfoText->SetText("Previous game history is archived");
    }
}

// Ties are not part of the sum, and no decided game gives 0 instead of a division by zero. One win
// against 7 is 12.5 and becomes 12; 3 wins against 5 is 37.5 and becomes 38.
int PvPScreen::PlayerPercent(int playerWins, int opponentWins) {
    const int decided = playerWins + opponentWins;
    if (decided <= 0) return 0;
    const float share = static_cast<float>(playerWins) / static_cast<float>(decided) * 100.0f;
    return static_cast<int>(std::nearbyint(share));  // the default rounding: halves to even
}

// Both names must be keys of stats.Wins; Rebuild checks this before calling.
void PvPScreen::SetHeaderState(const Net::NWMatchupStats& stats, const std::string& playerUsername,
                               const std::string& opponentUsername) {
    const auto& mine = stats.Wins.At(playerUsername);
    const auto& theirs = stats.Wins.At(opponentUsername);
    int percent = 0;
    int opponentPercent = 0;
    // Without a decided game there is no share, so the meter is hidden and both sides read 0%.
    if (stats.Matches == stats.Ties || mine.Count + theirs.Count == 0) {
        SetMeterFillToEmpty();
    } else {
        percent = PlayerPercent(mine.Count, theirs.Count);
        // Taken as the remainder rather than rounded on its own, so the two labels add up to 100:
        // 12 and 88 for one win against 7.
        opponentPercent = 100 - percent;
        // A rebuild with statistics shows the meter again.
        if (winOMeterFillImage) winOMeterFillImage->GetGameObject().SetActive(true);
        if (winOMeterOpponentImage) winOMeterOpponentImage->GetGameObject().SetActive(true);
        TweenFillMeter(static_cast<float>(percent) / 100.0f);
    }
    SetText(playerRatioText, Utils::Format("{0}%", percent));
    SetText(opponentRatioText, Utils::Format("{0}%", opponentPercent));
    SetText(totalGamesText, std::to_string(stats.Matches));
    // Winnings of 500 against 200 give 300 and "You're up"; the reverse gives -300, shown without
    // its sign as "They're up". Equal winnings leave the text blank.
    const std::int64_t delta = mine.Winnings - theirs.Winnings;
    if (!winningsDeltaText) return;
    if (delta >= 1) {
        winningsDeltaText->SetColor(positiveWinningsColor);
        winningsDeltaText->SetText(Utils::Format("You're up {0}", Tokens(delta)));
    } else if (delta == 0) {
        winningsDeltaText->SetText("");
    } else {
        winningsDeltaText->SetColor(negativeWinningsColor);
        winningsDeltaText->SetText(Utils::Format("They're up {0}", Tokens(-delta)));
    }
}

// Question marks stand for an unknown share, unlike the 0% of a pair that has only ties. The
// colors are reset because an earlier rebuild may have tinted the winnings text.
void PvPScreen::SetEmptyMatchupHeaderState() {
    for (auto* text : {winningsDeltaText.Get(), playerRatioText.Get(), opponentRatioText.Get()})
        if (text) text->SetColor(Engine::Color::White());
    SetText(winningsDeltaText, "");
    SetText(playerRatioText, "?");
    SetText(opponentRatioText, "?");
    SetText(totalGamesText, "0");
    SetMeterFillToEmpty();
}

void PvPScreen::SetMeterFillToEmpty() {
    if (winOMeterFillImage) winOMeterFillImage->GetGameObject().SetActive(false);
    if (winOMeterOpponentImage) winOMeterOpponentImage->GetGameObject().SetActive(false);
}

// Moves both bars from their present fill, so a rebuild continues from what is on screen. The bars
// aim at w and 1 - w: with w = 0.25 a left bar at 0.5 passes 0.375 when the eased t is 0.5 and
// ends at 0.25, while the right one ends at 0.75.
void PvPScreen::TweenFillMeter(float w) {
    Engine::Ref<Engine::Image> fill = winOMeterFillImage, other = winOMeterOpponentImage;
    const float fillStart = fill ? fill->FillAmount() : 0;
    const float otherStart = other ? other->FillAmount() : 0;
    Engine::Ref<PvPScreen> self(this);
    Sequencing::Tasks::Tween(self, winOMeterFillDuration,
                             [fill, other, fillStart, otherStart, w](Engine::Ref<PvPScreen>&, float t) {
                                 if (fill) fill->SetFillAmount(fillStart + (w - fillStart) * t);
                                 if (other) other->SetFillAmount(otherStart + ((1 - w) - otherStart) * t);
                             })
        ->SetEase(Utils::EaseType::CircEaseOut);
}

void PvPScreen::SetPlayersAccounts(std::int64_t playerAccount, std::int64_t opponentAccount) {
    SetText(playerAccountText, Tokens(playerAccount));
    SetText(opponentAccountText, Tokens(opponentAccount));
}

// ---- actions

bool PvPScreen::BeginAction() {
    // The flag, not the disabled input, is what refuses a second action, so it also holds for
    // calls that do not come from a tap. A caller that gets false must not call EndAction, as the
    // lock belongs to the action already running.
    if (actionRunning) return false;
    actionRunning = true;
    SetInputEnabled(false);
    return true;
}

void PvPScreen::EndAction() {
    actionRunning = false;
    SetInputEnabled(true);
}

std::int64_t PvPScreen::HighestUnlockedStake(int maxLevelUnlocked) {
    const auto& levels = StateData::FlattendLevelData();
    // This test has to precede the cast: a negative level turned into size_t would be huge, and
    // min would then pick the top level. With 5 entries, level 2 reads entry 1 and level 7 reads
    // entry 4.
    if (maxLevelUnlocked < 1 || levels.empty()) return 0;
    const std::size_t entry = std::min(static_cast<std::size_t>(maxLevelUnlocked), levels.size()) - 1;
    return levels[entry].Amount;
}

// Checks the unlocked stake first, then the balance, and asks for confirmation only when tokens
// are at risk; an amount below 1 is accepted at once. A stake equal to the highest unlocked one or
// to the whole balance passes.
void PvPScreen::ConfirmAcceptChallenge(const std::string& sessionId, std::int64_t amount) {
    auto dialogs = ServiceLocator::Get<DialogManager>();
    const auto& user = StateData::LastUser();
    if (HighestUnlockedStake(user.MaxLevelUnlocked) < amount) {
        if (dialogs)
            dialogs->ShowAlert("Rank is too low",
                               "Your Player Rank is not yet high enough to accept this challenge. Play more to "
                               "increase your Rank, or you can decline and challenge them for a lower amount.");
        return;
    }
    if (user.Account < amount) {
        if (dialogs)
            dialogs->ShowAlert("Not Enough Balance",
                               "You currently don't have enough balance to accept this challenge. Play more to "
                               "increase your balance, or you can decline and challenge them for a lower amount.");
        return;
    }
    if (amount < 1) {
        Engine::Spawn(AcceptChallenge(sessionId));
        return;
    }
    if (!dialogs || !BeginAction()) return;
    Engine::Ref<PvPScreen> self(this);
    // The lambda captures nothing and gets its values as parameters, which are copied into the
    // coroutine's frame. Captures would live in the temporary lambda object, which is gone once
    // this statement ends, while the dialog is still open.
    Engine::Spawn([](Engine::Ref<PvPScreen> self, std::shared_ptr<DialogManager> dialogs, std::string id,
                     std::string body) -> Engine::Task<void> {
        const int choice = co_await dialogs->ShowAlertAsync("Accept?", body, {"OK", "Cancel"});
        if (!self) co_return;
        // The lock held during the dialog is released first because AcceptChallenge takes it
        // itself and would otherwise return without sending anything. Choice 0 is the OK button.
        self->EndAction();
        if (choice == 0) co_await self->AcceptChallenge(id);
    }(self, dialogs, sessionId, Utils::Format("Risk {0} to accept this game?", Tokens(amount))));
}

// Accepts on the server and goes straight into the game. On success the lock is not released,
// since TakeTurn keeps the input off; on failure FailAndRebuild releases it after reading the user
// again.
Engine::Task<void> PvPScreen::AcceptChallenge(std::string sessionId) {
    if (!BeginAction()) co_return;
    Engine::Ref<PvPScreen> self(this);
    std::exception_ptr failure;
    try {
        auto user = co_await Api()->ExecuteRequest(std::make_shared<Net::Requests::AcceptMatchRequest>(sessionId));
        // The reply is stored even if the screen has closed, because the challenge is accepted by
        // then and the app's session data has to show it.
        StateData::SetLastUser(user);
        StateData::UpdateUserSessions();
        if (!self) co_return;
        const Net::NWUser::PlaySession* found = nullptr;
        for (const auto& s : StateData::LastUser().Sessions)
            if (s.Id == sessionId) {
                found = &s;
                break;
            }
        // Without a session id there is no game to open, so this is handled like a failed request:
        // the player sees the error and the user is read afresh.
        if (!found || !found->Id || found->Id->empty())
            throw std::runtime_error("Accepted Match session id not found in LastUser.Sessions");
        TakeTurn(*found);
        co_return;
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) co_await FailAndRebuild(failure, "Could not accept: ", true, false);
}

// The exception is rethrown only to reach its message for the log. One not derived from
// std::exception skips the log but is still shown. No member is used after the dialog, so the
// screen may close while it is open.
Engine::Task<void> PvPScreen::ShowFailure(std::exception_ptr failure, const char* prefix) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        logger.Error(std::string(prefix), e);
    } catch (...) {
    }
    if (auto dialogs = ServiceLocator::Get<DialogManager>()) co_await dialogs->ShowError(failure);
}

// Expects the caller to hold the action lock and releases it only after the rebuild, so the old
// rows cannot be tapped while the error is shown or data is loading.
Engine::Task<void> PvPScreen::FailAndRebuild(std::exception_ptr failure, const char* prefix, bool user,
                                             bool opponent) {
    Engine::Ref<PvPScreen> self(this);
    co_await ShowFailure(failure, prefix);
    if (!self) co_return;
    co_await Rebuild(user, opponent);
    if (self) EndAction();
}

Engine::Task<void> PvPScreen::DeclineChallenge(std::string sessionId) {
    // Creating the request sends nothing yet; that waits for the player's answer. The texts are
    // string literals, so the pointers in ChallengeEnding stay valid through every wait.
    return EndChallengeIfConfirmed(std::make_shared<Net::Requests::DeclineMatchRequest>(sessionId),
                                   {"Decline Game?", "Are you sure you want to decline this game?", "DECLINE",
                                    "Could not decline: ", false});
}

Engine::Task<void> PvPScreen::CancelChallenge(std::string sessionId) {
    // Differs from declining in that a failure also fetches the opponent again, not just the
    // player.
    return EndChallengeIfConfirmed(std::make_shared<Net::Requests::CancelMatchRequest>(sessionId),
                                   {"Cancel Game?", "Are you sure you want to cancel this game?", "YES",
                                    "Could not cancel: ", true});
}

Engine::Task<void> PvPScreen::EndChallengeIfConfirmed(std::shared_ptr<Net::Requests::IApiRequest<Net::NWUser>> request,
                                                      ChallengeEnding ending) {
    if (!BeginAction()) co_return;
    Engine::Ref<PvPScreen> self(this);
    std::exception_ptr failure;
    try {
        auto dialogs = ServiceLocator::Get<DialogManager>();
        // The buttons are numbered in the order given: 0 is CLOSE and 1 confirms, the reverse of
        // the accept dialog, where 0 agrees. Without a dialog manager the choice is -1, so nothing
        // is sent unasked.
        const int choice =
            dialogs ? co_await dialogs->ShowAlertAsync(ending.title, ending.question, {"CLOSE", ending.confirm}) : -1;
        if (!self) co_return;
        if (choice != 1) {
            EndAction();
            co_return;
        }
        auto user = co_await Api()->ExecuteRequest(std::move(request));
        StateData::SetLastUser(user);
        StateData::UpdateUserSessions();
        if (!self) co_return;
        // Neither record is fetched again: the reply has just replaced the stored user, and the
        // rows are built from its sessions.
        co_await Rebuild(false, false);
        if (self) EndAction();
        co_return;
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) co_await FailAndRebuild(failure, ending.failurePrefix, true, ending.rebuildOpponentOnFailure);
}

// The reply is not kept here, so unlike declining or cancelling the rebuild has to read the user
// again to learn the new state of the sessions.
Engine::Task<void> PvPScreen::AcknowledgeChallenge(std::string sessionId) {
    if (!BeginAction()) co_return;
    Engine::Ref<PvPScreen> self(this);
    std::exception_ptr failure;
    try {
        Net::NWMatchArg arg(sessionId);
        co_await Api()->ExecuteRequest(std::make_shared<Net::Requests::AcknowledgeMatchRequest>(arg));
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        co_await FailAndRebuild(failure, "Could not ack: ", true, false);
        co_return;
    }
    co_await Rebuild(true, false);
    if (self) EndAction();
}

// Copies what the game needs from the session into StateData before navigating, so the data is in
// place when the navigation begins.
void PvPScreen::TakeTurn(const Net::NWUser::PlaySession& playSession) {
    auto active = std::make_shared<Net::ActiveGameData>();
    active->LoadedGameId = playSession.Game;
    active->SessionId = playSession.Id;
    active->PlaySessionType = playSession.Type;
    active->GameType = playSession.GameType;
    active->AdhocSpecialEventId = playSession.SpecialEventData.Id;
    StateData::ActiveGameData = active;
    // Input stays off until the game scene takes over.
    actionRunning = true;
    SetInputEnabled(false);
    Engine::Ref<PvPScreen> self(this);
    Engine::Spawn(Navigator::GoToGame(playSession.GameType.value_or(""), [self] {
        if (self) self->DismissGroup();
    }));
}

void PvPScreen::RequestChallenge() {
    // Dropping the handler keeps a second tap from opening the setup screen twice. The next
    // Rebuild that finds no running challenge subscribes again.
    newChallengeClick.Reset();
    logger.Info("requested challenge!");
    rereadUser = true;
    if (auto screens = ServiceLocator::Get<ScreenManager>())
        screens->ShowWithState<MatchupSetupScreen, std::string>(MatchupSetupScreen::SCREEN_KEY, OpponentName());
}

void PvPScreen::OnTeardown() {
    PvpScreenRoute::Screen::OnTeardown();
    newChallengeClick.Reset();
    // An empty URL means that player had no picture, so there is nothing to unload.
    if (assetService) {
        if (!opponentPicture.empty()) assetService->UnloadAsset(opponentPicture);
        if (!playerPicture.empty()) assetService->UnloadAsset(playerPicture);
    }
}

}  // namespace Quorvel::Common::Views
