/*
 * Shows the result of a finished match and holds the player there until the summary is left.
 * OnStart spawns Init, which starts the server requests, draws the result from the exit data, then
 * waits for the fresh user, the opponent and any special event before the XP and rank-up steps.
 * The main button leaves by way of an optional ad and RemoveScreen, and the ways out meet in
 * Dismiss, which the dismissed flag lets run once. Cancelling life ends the waits tied to its
 * token, and Init tests a self reference after its awaits because the screen may be gone.
 */
#include "src/Matchmaking/GameSummaryScreen.h"

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/system/Application.h"
#include "src/Matchmaking/GameSummaryLocalization.h"
#include "src/Matchmaking/SupportMail.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Requests/FindUserRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/PresentingServices/AppStoreReviewService.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IAdService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/Implementations/SpecialEventsLocalization.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Views/Cells/PvpScreenRoute.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Dialogs/UserFeedbackForms.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Utils/GamePlayBackgroundedException.h"
#include "src/Shared/Networking/EnumTraits.h"

namespace Quorvel::Common::Views {

namespace {

// Drops a task's result so that it can be spawned as a plain void task. The task is taken by
// value, so the coroutine owns it while it runs.
template <typename T>
Engine::Task<void> Discard(Engine::Task<T> task) {
    (void)co_await std::move(task);
}

namespace Net = Networking;
using L = GameSummaryLocalization;
using Games::Common::EndGameStatus;
using Net::UserPlaySessionType;
using Services::ServiceLocator;

// Key of a stored counter; renaming it would make the count start again from 0.
constexpr const char* GAMES_BEFORE_AD = "gamesBeforeAd";
constexpr const char* FAIRNESS_TITLE = "How We Ensure Fairness";

// Works byte by byte, so a letter encoded in several bytes is not converted as a whole. The cast
// to unsigned char is needed because toupper is undefined for negative values.
std::string Upper(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Fills the first marker only and does not scan the inserted value, so a player name that contains
// {0} is shown as typed. A pattern without a marker comes back unchanged.
std::string Fill(std::string_view pattern, const std::string& value) {
    std::string out(pattern);
    if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
    return out;
}

// Falls back to a default service when none is bound, so callers can use the result without a null
// test.
std::shared_ptr<Services::CurrencyService> Currency() {
    auto currency = ServiceLocator::Get<Services::CurrencyService>();
    return currency ? currency : std::make_shared<Services::CurrencyService>();
}

// Gives the word that follows the number in the error dialog, as in "HTTP status 404 NotFound"; a
// status not listed comes back as its digits.
std::string StatusName(int status) {
    switch (status) {
        case 400: return "BadRequest";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "NotFound";
        case 405: return "MethodNotAllowed";
        case 408: return "RequestTimeout";
        case 409: return "Conflict";
        case 429: return "TooManyRequests";
        case 500: return "InternalServerError";
        case 502: return "BadGateway";
        case 503: return "ServiceUnavailable";
        case 504: return "GatewayTimeout";
        default: return std::to_string(status);
    }
}

std::string ErrCodeName(Net::ErrCode code) {
    for (const auto& entry : Net::EnumTraits<Net::ErrCode>::Entries())
        if (entry.value == code) return std::string(entry.name);
    return std::to_string(static_cast<int>(code));
}

}  // namespace

// Tied to the screen's life: Dismiss cancels the delay, and the exception ends the animation steps
// in Init.
Engine::Task<void> GameSummaryScreen::Wait(int milliseconds) {
    co_await Engine::Delay(milliseconds, life.Token());
}

void GameSummaryScreen::OnStart() {
    EnableCancelScreenScope = false;
    if (specialEventContainer) specialEventContainer->SetActive(false);
    ScreenView::OnStart();
    // Init reads State from its first lines on, so a screen without one is stopped before Init is
    // spawned.
    if (!stateSet)
        throw std::invalid_argument(
            "State: GameSummaryScreen must be initialized with a State object. Make sure InitState is called at "
            "time of creation.");
    Engine::Spawn(Init());
}

Components::GradientButton* GameSummaryScreen::GetButton(int index) const {
    if (index == 0) return button.Get();
    if (index == 1) return pvpStatsButton.Get();
    return nullptr;
}

// A game in which neither side submitted counts as a tie even when IsTie is false, unless the
// player is marked as the winner.
bool GameSummaryScreen::ShownAsTie(const Games::Common::GameExitTransitionData& data) {
    return data.GameStatus.IsTie ||
           (!data.GameStatus.IsWinner && data.EndGameStatus == EndGameStatus::NoPlayerSubmission);
}

void GameSummaryScreen::SetupAdhocEventContainer(const std::string& header, const std::string& subheader,
                                                 const std::string& roundNumber, const std::string& playersLeft,
                                                 const std::vector<Engine::Ref<Engine::GameObject>>& toBeActivated) {
    if (specialEventHeader) specialEventHeader->SetText(header);
    if (specialEventSubHeader) specialEventSubHeader->SetText(subheader);
    if (specialEventRoundNumber) specialEventRoundNumber->SetText(roundNumber);
    if (specialEventPlayerCount) specialEventPlayerCount->SetText(playersLeft);
    for (const auto& go : toBeActivated)
        if (go) go->SetActive(true);
    // The container comes on last, after its texts and banners are set, so it does not appear half
    // filled.
    if (specialEventContainer) specialEventContainer->SetActive(true);
}

void GameSummaryScreen::SetVisuals(const std::string& header, const std::string& buttonText, Engine::Color color,
                                   const std::vector<Engine::Ref<Engine::GameObject>>& toBeActivated) {
    if (headerText) headerText->SetText(header);
    if (button) button->SetLabel(buttonText);
    if (background) background->SetColor(color);
    // Objects are only turned on here, never off, so the banners of the other outcomes have to
    // start inactive.
    for (const auto& go : toBeActivated)
        if (go) go->SetActive(true);
}

Engine::Task<void> GameSummaryScreen::Init() {
    Engine::Ref<GameSummaryScreen> self(this);
    SetInputEnabled(false);
    const auto& data = State;
    const auto& user = StateData::LastUser();
    // Interstitial pacing.
    if (user.Rank >= StateData::AppData.PlayerRankBeforeAd && data.PlaySessionType != UserPlaySessionType::tutorial) {
        // The counter is cleared when loading starts, not when the ad is shown. With GamesBeforeAd
        // at 3, a stored 3 resets to 0 and starts a load, while a stored 2 changes nothing.
        // OnButtonClickAsync later shows the ad only if it has loaded by then.
        if (Engine::Preferences::GetInt(GAMES_BEFORE_AD, 0) >= StateData::AppData.GamesBeforeAd) {
            Engine::Preferences::SetInt(GAMES_BEFORE_AD, 0);
            if (auto ads = ServiceLocator::Get<Services::IAdService>()) {
                adLoadStarted = true;
                Engine::Spawn(Discard(ads->LoadInterstitialInBackground(Services::AdSlots::PostGame)));
            }
        }
    }
    if (button) {
        buttonClick = button->OnClick().Add([self] {
            if (self) Engine::Spawn(self->OnButtonClickAsync());
        });
        // Stays off until the user and opponent replies are in, so the summary cannot be left by
        // this button before the new balance is stored.
        button->SetInteractive(false);
    }
    // Level 0 hides the level line and the amount boxes and drops the refund from the tie header.
    wasNoRiskGame = data.Level == 0;
    wasAdhocGame = !data.SpecialEventId.empty();
    auto assets = ServiceLocator::Get<Services::IAssetService>();
    if (playerAvatar && assets && user.Profile.PictureURL && !user.Profile.PictureURL->empty())
        Engine::Spawn(Discard(assets->GetRemoteSprite(*user.Profile.PictureURL, playerAvatar->RemoteSpriteCallback())));

    // Copied as a number because SetLastUser below replaces the stored user; the bonus is worked
    // out from the difference.
    const std::int64_t balanceBefore = user.Account;
    auto api = ServiceLocator::Get<Net::INetworkApi>();
    // These hold requests that are started now and awaited further down, so they run side by side
    // while the result is drawn. eventTask stays empty outside special events.
    std::optional<Engine::TaskCompletionSource<Net::NWUser>> userTask;
    std::optional<Engine::TaskCompletionSource<Net::NWSearchUsersResult>> opponentTask;
    std::optional<Engine::TaskCompletionSource<Net::NWSpecialEvent>> eventTask;
    auto events = ServiceLocator::Get<Services::SpecialEventsService>();
    // The exception is kept and shown after the try block, because co_await is not allowed inside
    // a catch handler.
    std::exception_ptr startFailure;
    try {
        // Thrown inside the try block so that a missing service ends in the same dialog and
        // dismissal as a request that fails to start.
        if (!api) throw std::logic_error("no request pipeline is bound");
        userTask.emplace(Engine::Start(
            api->ExecuteRequest(std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::all))));
        opponentTask.emplace(Engine::Start(api->ExecuteRequest(std::make_shared<Net::Requests::FindUserRequest>(
            data.OpponentName, true, true, Net::NWUserProjection::brief))));
        if (wasAdhocGame) {
            if (!events) throw std::logic_error("no special events service is bound");
            eventTask.emplace(Engine::Start(events->GetSpecialEvent(data.SpecialEventId, true)));
        }
    } catch (const std::exception& e) {
        logger.Warn("Error requesting api data: $", e);
        startFailure = std::current_exception();
    }
    if (startFailure) {
        if (auto dialogs = ServiceLocator::Get<DialogManager>()) co_await dialogs->ShowError(startFailure);
        // The screen may have been destroyed or dismissed while the dialog was open, hence both
        // tests.
        if (self && !dismissed) Dismiss();
        co_return;
    }

    // Starts the avatar from the last stored XP and rank, so that AnimatePlayerXp has something to
    // move from.
    if (playerAvatar) {
        (void)playerAvatar->SetXP(StateData::LastXpNormalized, true);
        playerAvatar->SetRank(StateData::LastRank);
    }
    // Names are cut before they are laid out: a server's name can be any length.
    if (playerNameText) playerNameText->SetText(Utils::TextBounds::PlayerName(user.Username.value_or("")));
    if (opponentNameText) opponentNameText->SetText(Utils::TextBounds::PlayerName(data.OpponentName));
    if (playerAvatar) playerAvatar->SetPlayerName(user.Username.value_or(""));
    if (opponentAvatar) opponentAvatar->SetPlayerName(data.OpponentName);
    if (trustButton) {
        trustButton->SetLabel(Upper(FAIRNESS_TITLE));
        trustClick = trustButton->OnClick().Add([self] {
            if (self) Engine::Spawn(self->ShowReviewGameForm());
        });
    }
    // A bot has no matchup to open, so neither the avatar nor the stats button gets a click
    // handler.
    if (data.IsBotOpponent) {
        if (pvpStatsButton) pvpStatsButton->GetGameObject().SetActive(false);
    } else {
        if (opponentAvatar)
            opponentAvatar->AddOnClick([self] {
                if (self) self->OpenPvPScreen();
            });
        if (pvpStatsButton) {
            pvpStatsButton->GetGameObject().SetActive(true);
            pvpStatsButton->SetLabel(Fill("MATCHUP AGAINST {0}", Upper(Utils::TextBounds::PlayerName(data.OpponentName))));
            pvpClick = pvpStatsButton->OnClick().Add([self] {
                if (self) self->OpenPvPScreen();
            });
        }
    }
    if (levelText) {
        levelText->GetGameObject().SetActive(!wasNoRiskGame);
        if (!wasNoRiskGame) levelText->SetText(Fill(L::LEVEL, std::to_string(data.Level)));
    }
    // The same doubled level value is taken off the balance change further down, so the prize
    // shown and the bonus agree.
    const std::string prize = Currency()->ToFormattedDefault(Common::Utils::CurrencyUtils::Twice(data.LevelValue));
    std::string buttonText = L::BUTTON_CONTINUE;
    switch (data.PlaySessionType) {
        case UserPlaySessionType::arcade:
            buttonText = L::BUTTON_BACK_TO_ARCADE;
            break;
        case UserPlaySessionType::tower:
            // The shell goes back to the tower's ladder, which replays the
            // result on the level and the balance; the tower's own label reads
            // home, so the button keeps the label that names no screen.
            buttonText = L::BUTTON_CONTINUE;
            break;
        case UserPlaySessionType::challenge:
            buttonText = data.SpecialEventId.empty() ? L::BUTTON_BACK_TO_MATCHUPS : L::BACK_TO_EVENTS;
            break;
        case UserPlaySessionType::tutorial:
            buttonText = L::BUTTON_BACK_TO_HOME;
            break;
        default:
            break;
    }
    noReport = false;
    // Tested before the winner flag, so data marked both as tie and as win is shown as a tie.
    if (ShownAsTie(data)) {
        std::string header = wasNoRiskGame ? L::HEADER_TIE : Fill(L::HEADER_TIE_REFUND, Currency()->ToFormattedDefault(data.LevelValue));
        // ShowSpecialEventLines writes a header of its own for events, so this one is left blank.
        if (wasAdhocGame) header.clear();
        SetVisuals(header, buttonText, tieColor, {});
        if (trustButton) trustButton->GetGameObject().SetActive(true);
        noReport = true;
    } else if (data.GameStatus.IsWinner) {
        if (amountText) amountText->SetText(prize);
        // For an event without a stake the header is left to the event container; an event with a
        // stake keeps the usual one.
        SetVisuals(wasAdhocGame && wasNoRiskGame ? "" : L::HEADER_WIN, buttonText, winColor,
                   wasNoRiskGame ? std::vector{playerBanner} : std::vector{playerBanner, amountContainer});
        if (trustButton) trustButton->GetGameObject().SetActive(false);
    } else {
        if (opponentAmountText) opponentAmountText->SetText(prize);
        SetVisuals(wasAdhocGame && wasNoRiskGame ? "" : L::HEADER_LOSE, buttonText, loseColor,
                   wasNoRiskGame ? std::vector{opponentBanner} : std::vector{opponentBanner, opponentAmountContainer});
        if (trustButton) trustButton->GetGameObject().SetActive(true);
    }
    // Endings on score explain themselves; the others get a sentence saying why the game stopped.
    if (data.EndGameStatus != EndGameStatus::PlayerWonOnScore && data.EndGameStatus != EndGameStatus::OpponentWonOnScore &&
        data.EndGameStatus != EndGameStatus::ScoreTie) {
        if (descriptionText) descriptionText->SetText(L::LocalizedEndGameStatus(data.EndGameStatus));
        if (descriptionContainer) descriptionContainer->SetActive(true);
    }

    std::exception_ptr resultFailure;
    try {
        auto token = life.Token();
        // Waiting for one reply after the other costs no extra time, since both requests are
        // already under way.
        auto fresh = co_await userTask->Wait(token);
        auto found = co_await opponentTask->Wait(token);
        if (!self) co_return;
        if (button) button->SetInteractive(true);
        StateData::SetLastUser(fresh);
        const std::size_t count = found.Users.Count();
        // The opponent is looked up by name, so the search can return none or several. With three
        // hits a warning is logged and the first one is used.
        if (count != 1) {
            std::string names;
            for (const auto& u : found.Users) names += (names.empty() ? "" : ",") + u.Username.value_or("");
            logger.Warn("Found an incorrect amount of users '{0}': {1}", count, names);
        }
        // Nobody found: the result stands with the exit data's names.
        if (count > 0) {
            opponentPayload = found.Users[0];
            if (opponentAvatar) opponentAvatar->SetRank(opponentPayload.Rank);
        }
        if (eventTask) {
            auto specialEvent = co_await eventTask->Wait(token);
            if (!self) co_return;
            auto board = co_await events->TryGetPastUserScoreAndWinner(specialEvent);
            if (!self) co_return;
            ShowSpecialEventLines(specialEvent, board);
        }
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation means the player has left, so no error is shown.
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        logger.Warn("Error handling api results: $", e);
        resultFailure = std::current_exception();
    }
    if (resultFailure) {
        SetInputEnabled(false);
        if (auto dialogs = ServiceLocator::Get<DialogManager>()) co_await dialogs->ShowError(resultFailure);
        if (self && !dismissed) Dismiss();
        co_return;
    }
    if (opponentAvatar && assets) {
        if (auto url = opponentPayload.GetPictureURL(); url && !url->empty())
            Engine::Spawn(Discard(assets->GetRemoteSprite(*url, opponentAvatar->RemoteSpriteCallback())));
    }
    // Whatever the balance gained beyond the prize is the bonus: from 1000 to 1250 with a prize of
    // 200 leaves 50. A gain no larger than the prize, or a loss, gives 0.
    const std::int64_t gained = StateData::LastUser().Account - balanceBefore;
    const std::int64_t won = Common::Utils::CurrencyUtils::Twice(data.LevelValue);
    bonusCash = gained > won ? gained - won : 0;
    try {
        // The avatar reaches its new rank before the rank-up dialog announces it.
        co_await AnimatePlayerXp();
        if (!self) co_return;
        co_await TryRankupMoment(bonusCash);
        if (!self) co_return;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (auto review = ServiceLocator::Get<Services::AppStoreReviewService>()) review->Process(data);
    if (!noReport) {
        co_await ConnectionErrorReport();
        if (!self) co_return;
    }
    // Done after the report has read the first recorded exception; otherwise the next summary
    // would report the same one again.
    StateData::ClearRecordedExceptions();
    SetInputEnabled(true);
    initialised = true;
}

// Fills the event container from the event and, once the event is past, from the leaderboard's
// score. It runs after Init has drawn the result, so the noReport value set here replaces the
// earlier one; an event tie, for example, allows the connection report again.
void GameSummaryScreen::ShowSpecialEventLines(const Net::NWSpecialEvent& specialEvent,
                                              const Net::NWLeaderboard& board) {
    using Events = Services::SpecialEventsService;
    using Texts = Services::SpecialEventsLocalization;
    const auto status = State.EndGameStatus;
    auto events = ServiceLocator::Get<Services::SpecialEventsService>();
    const bool past = events ? events->IsPastEvent(specialEvent) : false;
    const int round = past ? board.UserScore : specialEvent.UserScore;
    const std::string roundText = Events::GetLastRoundNumberForPostGame(status, round);
    // At least one player is always counted as remaining: with 100 players and an ActiveCount of
    // 0, the line shows 99 eliminated and 1 remaining.
    const int remaining = std::max(1, static_cast<int>(specialEvent.ActiveCount));
    const int eliminated = static_cast<int>(specialEvent.PlayerCount) - remaining;
    // The pattern is marked as a runtime one, so a wrong placeholder in it shows up as an
    // exception here and not at compile time.
    const std::string players = fmt::format(fmt::runtime(Texts::POSTGAME_PLAYER_COUNT_FORMAT), eliminated, remaining);
    if (Events::IsWin(status)) {
        SetupAdhocEventContainer(L::HEADER_WIN_SHORT, Fill(Texts::WON_SUBHEADER_FORMAT, Events::GetRoundNumberText(round)),
                                 roundText, players, {playerBanner, opponentEliminatedBanner});
        noReport = true;
    } else if (Events::IsTie(status, specialEvent)) {
        SetupAdhocEventContainer(L::HEADER_TIE, Fill(Texts::TIE_SUBHEADER_FORMAT, roundText), roundText, players, {});
        noReport = false;
    } else {
        SetupAdhocEventContainer(L::HEADER_LOSE_SHORT, Fill(Texts::LOST_SUBHEADER_FORMAT, roundText), roundText,
                                 players, {opponentBanner, playerEliminatedBanner});
        noReport = false;
    }
}

Engine::Task<void> GameSummaryScreen::AnimatePlayerXp() {
    const auto& user = StateData::LastUser();
    if (playerAvatar) {
        // On a rank-up the bar fills to the end, the rank changes, and the bar restarts from empty
        // towards the new XP. Otherwise it moves straight to the new value.
        if (StateData::LastRank < user.Rank) {
            (void)playerAvatar->SetXP(1, false);
            // Waits for the fill plus a short pause: a duration of 0.5 gives 500 + 200 = 700
            // milliseconds.
            co_await Wait(static_cast<int>(playerAvatar->xpFillDuration * 1000) + 200);
            if (playerAvatar) {
                playerAvatar->SetRank(user.Rank);
                (void)playerAvatar->SetXP(0, true);
                (void)playerAvatar->SetXP(user.XpNormalized(), false);
            }
            co_await Wait(static_cast<int>((avatarScaleWaitDuration + avatarScalePostWaitDuration) * 1000));
        } else {
            co_await Wait(static_cast<int>(avatarScaleWaitDuration * 1000));
            if (playerAvatar) (void)playerAvatar->SetXP(user.XpNormalized(), false);
            co_await Wait(static_cast<int>((avatarScaleWaitDuration + avatarScalePostWaitDuration) * 1000));
        }
    }
    // Comes last because the comparison above needs the old rank. A cancelled wait throws past
    // this line and leaves the stored values as they are.
    StateData::ResetLastXp();
}

Engine::Task<void> GameSummaryScreen::TryRankupMoment(std::int64_t bonus) {
    if (!StateData::HasRankedUp) co_return;
    std::string flavour;
    if (StateData::IsMinigameUnlocked && StateData::IsTowerLevelUnlocked)
        flavour = "You unlocked higher betting levels and a new minigame!";
    else if (StateData::IsMinigameUnlocked)
        flavour = "You unlocked a new minigame!";
    else if (StateData::IsTowerLevelUnlocked)
        flavour = "You unlocked higher betting levels!";
    // Cleared after the text is chosen, since the choice reads these flags, and before the dialog
    // is awaited, so leaving during the dialog does not bring the same rank-up back.
    StateData::ResetRankUpSignals();
    if (auto dialogs = ServiceLocator::Get<DialogManager>())
        co_await dialogs->ShowRankUp(StateData::LastUser().Rank, flavour, static_cast<int>(bonus));
}

// Offers to mail the first recorded exception to support. The exception is rethrown to sort it by
// type, with the specific types ahead of std::exception; body is the text for the dialog, while
// full goes into the mail.
Engine::Task<void> GameSummaryScreen::ConnectionErrorReport() {
    auto recorded = StateData::GetRecordedException(0);
    if (!recorded) co_return;
    std::string title, body, full;
    try {
        std::rethrow_exception(recorded);
    } catch (const Utils::GamePlayBackgroundedException&) {
        // Putting the game in the background is not a connection fault, so nothing is asked.
        co_return;
    } catch (const Net::NetworkException& e) {
        title = "Connection Error";
        const std::string lead =
            "An error occurred trying to connect to the server. Send us the info and we'll review it.\n\n";
        // The most precise detail wins: the server's error code, then the HTTP status, then the
        // plain message. An error code of 0 with status 503 gives "HTTP status 503
        // ServiceUnavailable".
        if (static_cast<int>(e.ErrCode()) >= 1)
            body = lead + fmt::format("Error code {} {}", static_cast<int>(e.ErrCode()), ErrCodeName(e.ErrCode()));
        else if (e.StatusCode() >= 1)
            body = lead + fmt::format("HTTP status {} {}", e.StatusCode(), StatusName(e.StatusCode()));
        else
            body = lead + "Error: " + e.what();
        full = e.what();
    } catch (const std::exception& e) {
        title = "Error";
        std::string message = e.what();
        try {
            // Shows the message of the wrapped cause when there is one. If that cause is not a
            // std::exception, the empty handler keeps the outer message.
            std::rethrow_if_nested(e);
        } catch (const std::exception& inner) {
            message = inner.what();
        } catch (...) {
        }
        body = "An internal error occurred trying to connect to the server. Send us the info and we'll review "
               "it.\n\nError: " +
               message;
        full = e.what();
    } catch (...) {
        co_return;
    }
    auto dialogs = ServiceLocator::Get<DialogManager>();
    if (!dialogs) co_return;
    const int chosen = co_await dialogs->ShowAlertAsync(title, body, {"SEND INFO", "NOT NOW"});
    // 0 is the first label, SEND INFO; another answer ends the report without a mail.
    if (chosen != 0) co_return;
    const std::string name = StateData::LastUser().Username.value_or("");
    Engine::Application::OpenURL(SupportMail::ConnectionErrorLink(StateData::AppData.FeedbackEmail.value_or(""), name,
                                                                  State.GameId, full));
}

Engine::Task<void> GameSummaryScreen::ShowReviewGameForm() {
    const int answer = co_await Utils::UserFeedbackForms::ReviewGameForm(State.GameId, FAIRNESS_TITLE, SupportMail::FAIRNESS_BODY);
    // The mail opens only on the feedback answer; closing the form in another way just returns to
    // the summary.
    if (answer != Utils::UserFeedbackForms::SEND_FEEDBACK) co_return;
    Engine::Application::OpenURL(SupportMail::GameFeedbackLink(StateData::AppData.FeedbackEmail.value_or(""),
                                                               StateData::LastUser().Username.value_or(""), State.GameId));
}

void GameSummaryScreen::OpenPvPScreen() {
    // Hands over a copy, so the opened screen does not share this one's data. If the search found
    // nobody, the payload is still what it was before the search.
    PvpScreenRoute::Open(std::make_shared<Net::NWPublicUser>(opponentPayload));
}

Engine::Task<void> GameSummaryScreen::OnButtonClickAsync() {
    Engine::Ref<GameSummaryScreen> self(this);
    std::exception_ptr adFailure;
    try {
        auto ads = ServiceLocator::Get<Services::IAdService>();
        // Only an ad already loaded for this slot is shown; the player never waits here for one to
        // load.
        if (ads && ads->GetInterstitialAdSlotLoaded() == Services::AdSlots::PostGame)
            (void)co_await ads->ShowAdInterstitialAsync();
    } catch (...) {
        // An ad failure must not trap the player on this screen, so it is kept, the screen is
        // removed, and only then is it thrown again.
        adFailure = std::current_exception();
    }
    if (self) co_await RemoveScreen();
    if (adFailure) std::rethrow_exception(adFailure);
}

Engine::Task<void> GameSummaryScreen::RemoveScreen() {
    Engine::Ref<GameSummaryScreen> self(this);
    auto screens = ServiceLocator::Get<ScreenManager>();
    if (screens) {
        auto hidden = screens->HideLoading();
        co_await hidden.Wait(life.Token());
    }
    // Checked after the wait, since a second click or an error path may have dismissed the screen
    // meanwhile.
    if (!self || dismissed) co_return;
    logger.Info("Leaving the game summary.");
    if (button) button->SetInteractive(false);
    if (pvpStatsButton) pvpStatsButton->SetInteractive(false);
    // A different active screen is only logged; this one is dismissed all the same.
    if (auto* active = screens ? screens->ActiveScreen() : nullptr; active != this)
        logger.Error("Screen being dismissed is not GameSummary: {0}", active ? typeid(*active).name() : "null");
    Dismiss();
}

void GameSummaryScreen::Dismiss() {
    if (dismissed) return;
    // Set before the rest so that a nested or repeated call returns at once. Cancelling life then
    // releases the waits that Init may still be in.
    dismissed = true;
    life.Cancel();
    TransitionEffect = ViewTransition::Fade;
    TransitionDuration = fadeOutDuration;
    ScreenView::Dismiss();
}

void GameSummaryScreen::OnDestroy() {
    // Also set here because the screen can be destroyed without Dismiss; a late continuation then
    // sees the flag and does not dismiss it again.
    dismissed = true;
    buttonClick.Reset();
    trustClick.Reset();
    pvpClick.Reset();
    // The avatar's handler was added without a stored connection, so it is removed by its own
    // call, unlike the three Reset above.
    if (opponentAvatar) opponentAvatar->RemoveOnClick();
    life.Cancel();
    if (auto assets = ServiceLocator::Get<Services::IAssetService>()) assets->CancelTransientImageRequests();
    ScreenView::OnDestroy();
}

}  // namespace Quorvel::Common::Views
