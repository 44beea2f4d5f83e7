/*
 * Runs the search for an opponent from the first activation until a game is loaded or the screen
 * is dismissed. Kinds that ask for a match send one request per search, the others follow a
 * session by its id; both then poll the user record. Each record goes through OnGetUserSuccess to
 * UpdateStatusAsync, which starts the matched presentation, and that ends in LoadIntoGameAsync.
 * The steps are separate coroutines joined by shared members: matchingStatus, loaded,
 * pauseMatchmaking, dismissed and the presentation number. After a wait they must test these
 * again, since another step may have moved on meanwhile.
 */
#include "src/Matchmaking/MatchmakingScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <boost/describe/enum_to_string.hpp>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/system/Screen.h"
#include "src/Matchmaking/PowerPlaySettingsContainer.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/NWMatchRequest.h"
#include "src/Shared/Networking/Requests/CancelRequestLevelsRequest.h"
#include "src/Shared/Networking/Requests/FindUserRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Networking/Requests/RequestMatchRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BoundedUserRead.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Utils/ConversionUtils.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Views {

namespace {

// Turns a task with a result into a void task for Engine::Spawn. The task is taken by value so
// that the coroutine's own frame keeps it alive until it has finished.
template <typename T>
Engine::Task<void> Discard(Engine::Task<T> task) {
    (void)co_await std::move(task);
}

namespace Net = Networking;
using Net::PLAYER_STATUS;
using Net::UserPlaySessionType;
using Services::ServiceLocator;

// Falls back to a default-built service when none is bound, so the callers here use the result
// without a null test.
std::shared_ptr<Services::CurrencyService> Currency() {
    auto currency = ServiceLocator::Get<Services::CurrencyService>();
    return currency ? currency : std::make_shared<Services::CurrencyService>();
}

}  // namespace

// Splits the screen into two flows. For these three kinds the search sends a match request, reads
// the status from the user's Play record and must be cancelled on the server. For the others it
// looks up State.SessionId among the user's sessions and leaving is purely local.
bool MatchmakingScreen::RequestsMatch() const {
    return State.MatchType == UserPlaySessionType::arcade || State.MatchType == UserPlaySessionType::tower ||
           State.MatchType == UserPlaySessionType::live;
}

// Ties a request to the life token, which Dismiss and OnDestroy cancel, and to the Screen scope. A
// cancelled wait comes back as an exception, so callers need a catch around it, and after a normal
// answer they still test self before touching a member.
template <typename T>
Engine::Task<T> MatchmakingScreen::InScreen(Engine::Task<T> task) {
    auto token = life.Token();
    return Utils::TaskExtensions::RunInScope(Utils::TaskExtensions::WithWaitCancellation(std::move(task), token),
                                             Services::TaskScope::Screen);
}

// Ends early when either this screen's life or the Screen scope is cancelled; without a scope
// service only the life token counts. The linked source is a local of the coroutine and so lives
// as long as the delay. Callers catch OperationCanceledException and stop quietly.
Engine::Task<void> MatchmakingScreen::Wait(int milliseconds) {
    auto token = life.Token();
    auto scopes = Utils::TaskExtensions::ScopedExecutionService();
    auto screen = scopes ? scopes->ScopeToken(Services::TaskScope::Screen) : Engine::CancellationToken::None();
    auto both = Engine::CancellationTokenSource::CreateLinkedTokenSource({token, screen});
    co_await Engine::Delay(milliseconds, both.Token());
}

std::string MatchmakingScreen::Formatted(std::int64_t amount) const {
    return Currency()->ToFormattedDefault(amount);
}

// A negative amount stands for a balance that cannot be shown and gives the caller's text instead:
// -1 with "--" gives "--", while 0 is formatted as an ordinary amount.
std::string MatchmakingScreen::Balance(std::int64_t amount, const std::string& negative) const {
    if (amount < 0) return negative;
    auto format = Currency()->TextFormatterDelegateFactory(false, Net::CurrencyType::Usd);
    return (*format)(amount, false);
}

void MatchmakingScreen::OnStart() {
    if (!stateSet)
        throw std::invalid_argument(
            "State: MatchmakingScreen must be initialized with a State object. Make sure InitState is called at "
            "time of creation.");
    // The base start wires the back arrow to TryDismiss, which cancels on
    // the server for the kinds that ask for a match and dismisses otherwise.
    ScreenView::OnStart();
    const auto& user = StateData::LastUser();
    auto assets = ServiceLocator::Get<Services::IAssetService>();
    if (playerAvatar) {
        if (assets && user.Profile.PictureURL && !user.Profile.PictureURL->empty())
            Engine::Spawn(Discard(assets->GetRemoteSprite(*user.Profile.PictureURL, playerAvatar->RemoteSpriteCallback())));
        playerAvatar->SetRank(user.Rank);
        playerAvatar->SetPlayerName(user.Username.value_or(""));
    }
    // Holds while the screen is up; Dismiss puts the current scene's own timeout back.
    Engine::Screen::SetSleepTimeout(-1);
    for (auto& line : {powerPlaySettingsContainerPrimary, powerPlaySettingsContainerSecondary})
        if (line) line->Init();
    if (powerPlaySettingsContainerPrimary) powerPlaySettingsContainerPrimary->SetPowerPlayText(State.PowerPlaySettingsText);
    // The order of this list matters: the ring is initialised with it, and the reveal later passes
    // a game's position in it as the option index. Changing one without the other would reveal the
    // wrong game.
    for (const auto& [key, game] : user.AvailableGames)
        if (game.IsUnlocked) unlockedGames.push_back(key);
    // Every unlocked game is an option of the ring; the ring draws its own
    // option picture for each.
    if (gameSelector) {
        gameSelector->Init(unlockedGames);
        gameSelector->GetGameObject().SetActive(false);
    }
    // The power play lines go off when the player has no default level in use or the stake is
    // zero. ShowMatchedAnimationAsync tests the same two things before it touches them again.
    if (!user.Profile.UseDefaultMatchmakingLevel || State.LevelData.Amount == 0) {
        for (auto& line : {powerPlaySettingsContainerPrimary, powerPlaySettingsContainerSecondary})
            if (line) line->SetEnabled(false);
    }
    // Both sides first show the stake that was asked for. ShowMatchedAnimationAsync overwrites
    // these two fields if the match was made at another level.
    if (userDebitBalanceField) userDebitBalanceField->SetText(Formatted(State.LevelData.Amount));
    if (opponentDebitBalanceField) opponentDebitBalanceField->SetText(Formatted(State.LevelData.Amount));
    if (userBalanceField) userBalanceField->SetText(Balance(user.Account, "--"));
    if (winAmountField)
        winAmountField->SetText(Currency()->ToLocalizedDefault(
            Common::Utils::CurrencyUtils::Twice(State.LevelData.Amount), false));
    if (opponentGroup) opponentGroup->SetActive(false);
    if (settingsButton) {
        Engine::Ref<MatchmakingScreen> self(this);
        settingsClick = settingsButton->OnClick().Add([self] {
            if (self) self->ToggleMatchmakingSettings();
        });
    }
}

void MatchmakingScreen::Activate() {
    // Read before the base call so that the base activation cannot change the answer. Later
    // activations, such as a return from another screen, then start no second search.
    const bool first = !Initialized();
    ScreenView::Activate();
    if (first) StartMatchmaking();
}

void MatchmakingScreen::StartMatchmaking() {
    Engine::Spawn(StartMatchmakingAsync());
}

// Runs at the first activation and again from ResumeMatchmaking, so it first resets the status,
// the pause and the loaded flag and turns input back on, which the settings path had switched off.
// Any failure ends in HandleError, provided the screen still exists.
Engine::Task<void> MatchmakingScreen::StartMatchmakingAsync() {
    Engine::Ref<MatchmakingScreen> self(this);
    logger.Info("Starting matchmaking.");
    matchingStatus = PLAYER_STATUS::unknown;
    pauseMatchmaking = false;
    loaded = false;
    if (opponentTextField) opponentTextField->SetColor(Engine::Color{1, 1, 1, 0});
    if (winAmountTitleFieldPrimary) {
        winAmountTitleFieldPrimary->GetGameObject().SetActive(true);
        winAmountTitleFieldPrimary->SetText("   Finding Opponent\u2026");
    }
    if (playerTextField) {
        playerTextField->SetText(Utils::TextBounds::PlayerName(StateData::LastUser().Username.value_or("")));
        Engine::Spawn(Fade(playerTextField, 1, FADE_DURATION));
    }
    SetInputEnabled(true);
    try {
        if (RequestsMatch()) {
            auto api = ServiceLocator::Get<Net::INetworkApi>();
            if (!api) throw std::logic_error("no request pipeline is bound");
            Net::NWMatchRequest ask{};
            ask.PlaySessionType = State.MatchType;
            ask.Level = State.LevelData.Level;
            ask.Username = std::nullopt;
            ask.StrictMatching = false;
            ask.BotsOnly = false;
            if (!State.OverrideGameType.empty()) ask.GameType = State.OverrideGameType;
            // Sent once; a dismissed screen leaves its answer unread.
            std::exception_ptr asked;
            try {
                auto result = co_await InScreen(
                    api->ExecuteRequest(std::make_shared<Net::Requests::RequestMatchRequest>(ask)));
                if (!self) co_return;
                StateData::SetLastUser(result.User);
            } catch (...) {
                asked = std::current_exception();
            }
            if (asked) {
                // Only an error that leaves the outcome open leads to the read below; any other is
                // rethrown at once to the outer catch, which tests self before it reports.
                if (!self || !Services::AnswerInDoubt(asked)) std::rethrow_exception(asked);
                // No verdict came: the player's record says whether the server
                // took the request, which is never sent again.
                auto user = co_await InScreen(Services::ReadUserWithin(api, Services::IN_DOUBT_READ_BOUND_MS,
                                                                       "a match request left in doubt"));
                if (!self) co_return;
                if (user) StateData::SetLastUser(*user);
                // A read that brought no user counts as unknown, so the first error is rethrown.
                // Waiting, playing and confirmed are the statuses that prove the request was
                // taken.
                const auto status = user ? user->Play.Status : PLAYER_STATUS::unknown;
                if (status != PLAYER_STATUS::waiting_opponent && status != PLAYER_STATUS::playing &&
                    status != PLAYER_STATUS::confirmed)
                    std::rethrow_exception(asked);
                logger.Warn("A match request left in doubt was taken: the search goes on");
            }
        }
        if (dismissed) co_return;
        // For a followed session nothing was requested, so this works on the user record already
        // stored and looks for the session there.
        OnGetUserSuccess(StateData::LastUser());
        if (matchingStatus != PLAYER_STATUS::playing) TogglePolling(true);
    } catch (...) {
        if (self) HandleError(std::current_exception());
    }
}

// Switching off only stops new fetches; one already under way still delivers its user. Switching
// on clears the in-flight flag, which also frees polling after a failed fetch, and starts a full
// POLL_RATE, so the first fetch is not immediate.
void MatchmakingScreen::TogglePolling(bool value) {
    if (!value) {
        isPolling = false;
        return;
    }
    activeGetUserRequest = false;
    isPolling = true;
    timeSinceLastUpdate = POLL_RATE;
}

void MatchmakingScreen::Update() {
    if (!isPolling || dismissed) return;
    // The countdown may run below zero while a fetch is out; activeGetUserRequest keeps a second
    // one from starting beside it.
    timeSinceLastUpdate -= static_cast<float>(Engine::Time::DeltaTime());
    if (timeSinceLastUpdate < 0 && !activeGetUserRequest) Engine::Spawn(PollForUser());
}

// The countdown restarts when the answer has been handled, so POLL_RATE is the pause between an
// answer and the next request, and a slow server is asked less often.
Engine::Task<void> MatchmakingScreen::PollForUser() {
    Engine::Ref<MatchmakingScreen> self(this);
    activeGetUserRequest = true;
    logger.Info("Getting new user.");
    try {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        if (!api) throw std::logic_error("no request pipeline is bound");
        auto user = co_await InScreen(
            api->ExecuteRequest(std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard)));
        if (!self || dismissed) co_return;
        OnGetUserSuccess(user);
        activeGetUserRequest = false;
        timeSinceLastUpdate = POLL_RATE;
    } catch (...) {
        // A failed fetch leaves activeGetUserRequest set: no further fetch.
        if (self) HandleError(std::current_exception());
    }
}

// Returns a copy. When no session has the id, the result is a freshly reset session, and the
// caller recognises that by its missing Id.
Net::NWUser::PlaySession MatchmakingScreen::MyPlaySession(const Quorvel::List<Net::NWUser::PlaySession>& input,
                                                          const std::string& sessionId) {
    for (const auto& s : input)
        if (s.Id && *s.Id == sessionId) return s;
    Net::NWUser::PlaySession none;
    none.ResetState();
    return none;
}

// The common entry for a new user record, whether from the search request, a poll or a cancel. The
// record is stored before the status is passed on because the presentation and the load read the
// stake, level and game from StateData::LastUser.
void MatchmakingScreen::OnGetUserSuccess(const Net::NWUser& userData) {
    logger.Info("MatchmakingScreen got a user!: {0}", userData.Username.value_or(""));
    StateData::SetLastUser(userData);
    PLAYER_STATUS status;
    if (RequestsMatch()) {
        status = userData.Play.Status;
        // A device id that is set (an empty one included) and differs from
        // ours: the play started elsewhere.
        if (userData.Play.DeviceId && *userData.Play.DeviceId != QuorvelClientInfo::DeviceId()) {
            // An absent device id counts as ours. For a foreign one the status is replaced by
            // unknown, which takes a running search to StopMatchmaking instead of into the match.
            logger.Warn("Started playing on another device!");
            status = PLAYER_STATUS::unknown;
        }
        session = userData.Play;
    } else {
        session = MyPlaySession(userData.Sessions, State.SessionId);
        if (!session.Id) {
            HandleError(std::make_exception_ptr(std::runtime_error("Session not found during Matchmaking")));
            return;
        }
        status = session.Status;
    }
    UpdateStatus(status);
}

void MatchmakingScreen::UpdateStatus(PLAYER_STATUS newStatus) {
    Engine::Spawn(UpdateStatusAsync(newStatus));
}

// Applies a status after a delay, as a task of its own, so several may be waiting at once. The
// pause and the stored status are therefore tested after the delay and not when the status
// arrives.
Engine::Task<void> MatchmakingScreen::UpdateStatusAsync(PLAYER_STATUS newStatus) {
    Engine::Ref<MatchmakingScreen> self(this);
    try {
        co_await Wait(matchedAnimationDelayMs);
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!self || dismissed) co_return;
    // A repeated status does nothing, so a poll that still says waiting does not restart the
    // steps. As a new search sets matchingStatus to unknown, an unknown status right at its start
    // returns here, while the same status after waiting_opponent dismisses the screen.
    if (pauseMatchmaking || newStatus == matchingStatus) co_return;
    auto* bar = dynamic_cast<Engine::Component*>(NavigationBar());
    auto showBar = [&](bool shown) {
        if (bar) bar->GetGameObject().SetActive(shown);
    };
    switch (newStatus) {
        case PLAYER_STATUS::playing:
        case PLAYER_STATUS::confirmed:
            // Once loaded is set the presentation has been shown, so a late change from confirmed
            // to playing skips it and goes on to the load at the end of this method.
            if (!loaded) {
                showBar(false);
                AllowBackButtonDismissal = false;
                ShowMatchedAnimation();
            }
            break;
        case PLAYER_STATUS::waiting_opponent:
            showBar(true);
            Pulse();
            break;
        case PLAYER_STATUS::unknown:
            showBar(true);
            AllowBackButtonDismissal = true;
            // This dismisses the screen, so the test after the switch returns and unknown is not
            // stored as the matching status.
            StopMatchmaking();
            break;
        default:
            showBar(true);
            AllowBackButtonDismissal = true;
            break;
    }
    if (!self || dismissed) co_return;
    const bool wasLoaded = loaded;
    matchingStatus = newStatus;
    if (!wasLoaded) UpdateOpponentSearch(newStatus);
    // Serves a match that was still confirmed when the presentation ended: LoadIntoGameAsync went
    // back to polling then, and the playing status that follows loads the game from here. On a
    // first playing status loaded is still false, and WaitToLoadGame does the load instead.
    if (newStatus == PLAYER_STATUS::playing && loaded) LoadIntoGame();
}

void MatchmakingScreen::UpdateOpponentSearch(PLAYER_STATUS playerStatus) {
    if (playerStatus == PLAYER_STATUS::waiting_opponent)
        opponentSearchState = "Activate";
    else if (playerStatus == PLAYER_STATUS::playing || playerStatus == PLAYER_STATUS::confirmed)
        opponentSearchState = "ChoiceLocked";
    else
        opponentSearchState = "Deactivate";
}

// Moves the alpha in about 20 steps a second, with at least one step. For 0.5 seconds that is 10
// steps of 50 ms, and from 0 to 1 the alpha after the third is 0.3. The colour is read again at
// each step, so a change of red, green or blue made meanwhile is kept. Cancellation leaves the
// alpha where it is.
Engine::Task<void> MatchmakingScreen::Fade(Engine::Ref<Engine::Text> text, float to, float seconds) {
    if (!text) co_return;
    const float from = text->GetColor().a;
    const int steps = std::max(1, static_cast<int>(seconds * 20));
    for (int i = 1; i <= steps; ++i) {
        try {
            co_await Wait(static_cast<int>(seconds * 1000 / static_cast<float>(steps)));
        } catch (const Engine::OperationCanceledException&) {
            co_return;
        }
        if (!text) co_return;
        auto c = text->GetColor();
        c.a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        text->SetColor(c);
    }
}

// The "Finding Opponent" pulse of the opponent text: in and out until the
// presentation (or a stop) ends it.
void MatchmakingScreen::Pulse() {
    // A second loop would write to the same alpha as the first, so another waiting status leaves
    // the running pulse alone.
    if (pulsing) return;
    pulsing = true;
    // The screen is passed as a parameter and not captured: a coroutine keeps its parameters in
    // its frame, while captures belong to the lambda object, which is gone after this statement.
    Engine::Spawn([](Engine::Ref<MatchmakingScreen> self) -> Engine::Task<void> {
        float to = 1;
        while (self && self->pulsing && !self->dismissed) {
            co_await self->Fade(self->opponentTextField, to, FADE_DURATION);
            // Alternates the target between 1 and 0, so each round fades the opposite way.
            to = 1 - to;
        }
    }(Engine::Ref<MatchmakingScreen>(this)));
}

void MatchmakingScreen::StopMatchmaking() {
    isPolling = false;
    pulsing = false;
    Dismiss();
}

// True when the match was made at another level than the one asked for, for example asked 3 and
// matched 2. The amounts shown then come from MatchedLevelValue. It compares with the stored user,
// so the answer means something only after the matched record has been stored.
bool MatchmakingScreen::IsCLM() const {
    if (State.MatchType != UserPlaySessionType::tower && State.MatchType != UserPlaySessionType::live) return false;
    return State.LevelData.Level != StateData::LastUser().Play.MatchedLevel;
}

int MatchmakingScreen::GetDebitTriggerValue() const {
    switch (State.MatchType) {
        case UserPlaySessionType::tower:
        case UserPlaySessionType::live:
            return static_cast<int>(DebitAnimationTrigger::Tower);
        case UserPlaySessionType::challenge:
            return static_cast<int>(DebitAnimationTrigger::Matchup_Receiver);
        default:
            return static_cast<int>(DebitAnimationTrigger::Arcade);
    }
}

void MatchmakingScreen::ShowMatchedAnimation() {
    Engine::Spawn(ShowMatchedAnimationAsync());
}

// Presents the match in order: the found line, the opponent's look-up, names and balances, the
// stake leaving both sides, then the game reveal. It does not load the game itself; it sets
// loaded, and WaitToLoadGame, started on the way, acts on that.
Engine::Task<void> MatchmakingScreen::ShowMatchedAnimationAsync() {
    Engine::Ref<MatchmakingScreen> self(this);
    // The session is tested and not the status that led here, since a newer record may have
    // replaced the session during the delay.
    if (session.Status != PLAYER_STATUS::playing && session.Status != PLAYER_STATUS::confirmed) {
        logger.Error("Invalid Player Status for ShowMatchedAnimation {0}",
                     boost::describe::enum_to_string(session.Status, "?"));
        co_return;
    }
    // Numbers this run. After its waits the run compares its number with the current one and stops
    // if they differ: if this is run 1 and a second starts, or the load begins, the count becomes
    // 2 and run 1 ends at its next test.
    const int mine = ++presentation;
    ++presentationsStarted;
    const bool isConfirmed = session.Status == PLAYER_STATUS::confirmed;
    // No new status is needed while the match is presented. If it is still only confirmed at the
    // end, LoadIntoGameAsync switches polling on again.
    TogglePolling(false);
    // Matched: there is no search left to pause or set.
    if (settingsButton) settingsButton->SetInteractive(false);
    const auto& user = StateData::LastUser();
    const std::int64_t amount = IsCLM() ? user.Play.MatchedLevelValue : State.LevelData.Amount;
    if (winAmountTitleFieldPrimary) winAmountTitleFieldPrimary->GetGameObject().SetActive(false);
    if (powerPlaySettingsContainerPrimary && user.Profile.UseDefaultMatchmakingLevel && State.LevelData.Amount != 0)
        powerPlaySettingsContainerPrimary->SetEnabled(false);
    if (winAmountTitleFieldSecondary) {
        winAmountTitleFieldSecondary->GetGameObject().SetActive(true);
        winAmountTitleFieldSecondary->SetText("Opponent Found!");
    }
    if (user.Profile.UseDefaultMatchmakingLevel && amount != 0 && powerPlaySettingsContainerSecondary) {
        auto& line = *powerPlaySettingsContainerSecondary;
        line.SetEnabled(true);
        line.SetIconPowerPlayColor();
        line.SetPowerPlayText(fmt::format("<color={0}>POWER PLAY: RISK  {1} TO WIN",
                                          Utils::ConversionUtils::Color32ToHex(line.powerPlayColor.ToColor()),
                                          Currency()->ToLocalizedDefault(amount, false)));
        line.SetPowerPlayWinAmountEnabled(true);
        line.SetWinAmountText(
            Currency()->ToLocalizedDefault(Common::Utils::CurrencyUtils::Twice(amount), false));
    }
    // Filled from the session first, so there is a name, rank and picture to show even if the
    // look-up fails or finds nobody. A result replaces the whole record.
    opponent = Net::NWPublicUser{};
    opponent.Username = session.OpponentUsername;
    // Until the look-up answers, the opponent's balance is not known.
    opponent.Account = -1;
    opponent.Rank = session.OpponentRank;
    opponent.SetPictureURL(session.OpponentPictureURL);
    try {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        if (!api) throw std::logic_error("no request pipeline is bound");
        auto found = co_await InScreen(api->ExecuteRequest(std::make_shared<Net::Requests::FindUserRequest>(
            opponent.Username, true, true, Net::NWUserProjection::brief)));
        if (!self) co_return;
        if (found.Users.Any()) opponent = found.Users[0];
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        // A failed look-up does not end the match: the presentation goes on with the session's
        // data and an unknown balance.
        logger.Error("Exception during opponent info fetch: ", e);
    }
    if (dismissed || mine != presentation) co_return;
    // Started before the animations and running beside them, so the cap counts from here and the
    // game loads even if the reveal does not end or does not take place.
    Engine::Spawn(WaitToLoadGame());
    pulsing = false;
    // The opponent's balance before the stake is taken; "--" when the
    // look-up gave no balance.
    std::string opponentBalance = "--";
    // With a stake of 500 and an account of 1200, a playing match shows 1700, as the stake is
    // already off and is added back. A confirmed one shows 1200, as it is not yet taken. A
    // confirmed account of 300 is shown as 500, so that the stake can be seen leaving it.
    if (opponent.Account >= 0)
        opponentBalance = Formatted(isConfirmed ? std::max(opponent.Account, amount) : opponent.Account + amount);
    if (opponentBalanceField) opponentBalanceField->SetText(opponentBalance);
    if (opponentAvatar) {
        auto assets = ServiceLocator::Get<Services::IAssetService>();
        if (auto url = opponent.GetPictureURL(); assets && url && !url->empty())
            Engine::Spawn(Discard(assets->GetRemoteSprite(*url, opponentAvatar->RemoteSpriteCallback())));
        opponentAvatar->SetRank(opponent.Rank);
        opponentAvatar->SetPlayerName(opponent.Username.value_or(""));
    }
    // The debit fields still show the stake asked for in OnStart; here they take the value of the
    // level actually matched.
    if (IsCLM()) {
        for (auto& field : {userDebitBalanceField, opponentDebitBalanceField})
            if (field) field->SetText(Formatted(user.Play.MatchedLevelValue));
    }
    try {
        co_await Fade(opponentTextField, 1, FADE_DURATION);
        if (!self || mine != presentation) co_return;
        // The text is held longer when the level differs, which gives the player time to notice
        // the changed stake before it fades.
        if (IsCLM()) co_await Wait(static_cast<int>((BalanceChangeDelay + MatchedAtLowerLevelHoldDelay) * 1000));
        if (!self || mine != presentation) co_return;
        co_await Fade(opponentTextField, 0, FADE_DURATION);
        if (!self || mine != presentation) co_return;
        if (opponentNameField) opponentNameField->SetText(Utils::TextBounds::PlayerName(opponent.Username.value_or("")));
        if (opponentGroup) opponentGroup->SetActive(true);
        // The stake leaves both sides.
        if (amount != 0) SubtractRiskFromPlayerAmounts();
        co_await Wait(static_cast<int>(DelayToPlayTriangleSFX * 1000));
        if (!self || mine != presentation) co_return;
        if (winAmountTitleFieldSecondary) winAmountTitleFieldSecondary->GetGameObject().SetActive(false);
        if (winAmountTitleFieldPrimary) {
            winAmountTitleFieldPrimary->GetGameObject().SetActive(true);
            winAmountTitleFieldPrimary->SetText("SELECTING GAME...");
        }
        co_await Wait(static_cast<int>(GameSelectorDelayDuration * 1000));
        if (!self || mine != presentation || dismissed) co_return;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    // The game reveal.
    if (!gameSelector) {
        // Without a ring there is nothing to wait for; WaitToLoadGame sees the flag at its next
        // test.
        loaded = true;
        co_return;
    }
    gameSelector->GetGameObject().SetActive(true);
    // For tower and live the game comes from the user's Play record. The other kinds can reveal
    // only a game the opener named; with none named the search below normally finds no option.
    const std::string game = State.MatchType == UserPlaySessionType::tower || State.MatchType == UserPlaySessionType::live
                                 ? user.Play.GameType.value_or("")
                                 : State.OverrideGameType;
    auto at = std::find(unlockedGames.begin(), unlockedGames.end(), game);
    const int index = at == unlockedGames.end() ? -1 : static_cast<int>(at - unlockedGames.begin());
    if (index < 0) {
        // Not among the ring's options: nothing to reveal; the 12 s cap loads it.
        logger.Warn("The game {0} is not among the unlocked games; no reveal", game);
        co_return;
    }
    gameSelector->RevealSelection(
        index,
        [self] {
            if (self) self->loaded = true;
        },
        !State.OverrideGameType.empty());
}

// Waits for loaded in steps of at most 1000 ms and then loads regardless. With a cap of 12 s, a
// reveal that ends 3.4 s in is noticed at 4 s, and one that does not end is cut off after 12
// steps.
Engine::Task<void> MatchmakingScreen::WaitToLoadGame() {
    Engine::Ref<MatchmakingScreen> self(this);
    const int limitMs = LoadGameDelayDuration * 1000;
    int waited = 0;
    try {
        // The reveal's end is tested every 1000 ms, up to the cap.
        while (!loaded && waited < limitMs) {
            const int step = std::min(1000, limitMs - waited);
            co_await Wait(step);
            if (!self) co_return;
            waited += step;
        }
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!self || dismissed) co_return;
    // Also set when the cap ran out, so that a later playing status goes straight to the load and
    // does not start the presentation again.
    loaded = true;
    LoadIntoGame();
}

// Shows the balances after the stake. With an account of 1000 and a stake of 300, a confirmed
// session without escrow shows 700; one with escrow, or a playing one, shows 1000, because the
// account already lacks the stake.
void MatchmakingScreen::SubtractRiskFromPlayerAmounts() {
    const auto& user = StateData::LastUser();
    const std::int64_t risk = IsCLM() ? user.Play.MatchedLevelValue : State.LevelData.Amount;
    const bool confirmed = session.Status == PLAYER_STATUS::confirmed;
    // A session whose escrow holds the stake comes with the account after
    // the debit already: taking the stake off again would show it twice.
    const bool debited = session.Escrow > 0;
    if (userBalanceField)
        userBalanceField->SetText(Balance(confirmed && !debited ? user.Account - risk : user.Account, "--"));
    if (opponentBalanceField) {
        // Keeps "--" for an opponent whose balance was not found. Otherwise a result below zero is
        // shown as a formatted 0: a confirmed account of 300 less a stake of 500 gives -200 and so
        // shows 0.
        if (opponent.Account < 0 && opponentBalanceField->GetText() == "--") return;
        opponentBalanceField->SetText(
            Balance(confirmed ? opponent.Account - risk : opponent.Account, Formatted(0)));
    }
}

void MatchmakingScreen::LoadIntoGame() {
    Engine::Spawn(LoadIntoGameAsync());
}

// Reached from WaitToLoadGame and from a late playing status. It first stops polling and raises
// the presentation number, so no animation step goes on over the load.
Engine::Task<void> MatchmakingScreen::LoadIntoGameAsync() {
    Engine::Ref<MatchmakingScreen> self(this);
    TogglePolling(false);
    ++presentation;  // the presentation's remaining steps end here
    if (dismissed) co_return;
    // Only a playing match can be loaded. For a confirmed one polling resumes, and as loaded is
    // already set, the playing status brings UpdateStatusAsync back here.
    if (matchingStatus != PLAYER_STATUS::playing) {
        TogglePolling(true);
        co_return;
    }
    ++loadsStarted;
    auto active = std::make_shared<Net::ActiveGameData>();
    active->LoadedGameId = session.Game;
    if (!State.SessionId.empty()) active->SessionId = State.SessionId;
    active->GameType = session.GameType;
    std::string game = State.OverrideGameType;
    const auto& user = StateData::LastUser();
    // These kinds take the details from the entry in the user's Sessions whose Game equals
    // Play.Game; if there is none, the values of a reset session are used. A game forced by the
    // opener wins over the name in Play.
    if (RequestsMatch()) {
        if (game.empty()) game = user.Play.GameType.value_or("");
        Net::NWUser::PlaySession played;
        played.ResetState();
        for (const auto& s : user.Sessions)
            if (s.Game == user.Play.Game) {
                played = s;
                break;
            }
        active->LoadedGameId = played.Game;
        active->SessionId = played.Id;
        active->PlaySessionType = played.Type;
        active->GameType = played.GameType;
        // Stores the account as it stands when the load begins. It is written for the kinds that
        // ask for a match, not for followed sessions.
        StateData::PreGameAccount = user.Account;
    } else {
        // A followed session names its own game when the opener forced none.
        if (game.empty()) game = session.GameType.value_or("");
        active->PlaySessionType = State.MatchType;
    }
    if (game.empty()) {
        HandleError(std::make_exception_ptr(std::runtime_error("The matched session names no game to load")));
        co_return;
    }
    // Published before navigation starts and after the name test, so the return for an unnamed
    // game leaves the former value in place.
    StateData::ActiveGameData = active;
    try {
        // Uses the Global scope, unlike the requests of this screen, because the callback
        // dismisses this screen's group and the load must not hang on the life it ends.
        co_await Utils::TaskExtensions::RunInScope(Navigator::GoToGame(game,
                                                                       [self] {
                                                                           if (self) self->DismissGroup();
                                                                       }),
                                                   Services::TaskScope::Global);
    } catch (...) {
        if (self) HandleError(std::current_exception());
    }
}

void MatchmakingScreen::TryDismiss() {
    if (!RequestsMatch()) {
        Dismiss();
        return;
    }
    Engine::Spawn(TryCancelMatchmaking());
}

// Asks the server to drop the search and leaves only when it agrees. Polling runs on during the
// request and is stopped after success, so a match made meanwhile can still arrive.
Engine::Task<void> MatchmakingScreen::TryCancelMatchmaking() {
    Engine::Ref<MatchmakingScreen> self(this);
    logger.Info("Attempting to cancel matchmaking.");
    SetInputEnabled(false);
    try {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        if (!api) throw std::logic_error("no request pipeline is bound");
        auto user = co_await InScreen(api->ExecuteRequest(std::make_shared<Net::Requests::CancelRequestLevelsRequest>()));
        if (!self || dismissed) co_return;
        if (auto* bar = dynamic_cast<Engine::Component*>(NavigationBar())) bar->GetGameObject().SetActive(true);
        AllowBackButtonDismissal = true;
        TogglePolling(false);
        pulsing = false;
        opponentSearchState = "Deactivate";
        // The answer replaces the stored user only if it carries a phone; otherwise the former
        // record stays.
        if (user.Phone) StateData::SetLastUser(user);
        Dismiss();
    } catch (const Engine::OperationCanceledException&) {
    } catch (const Net::NetworkException& e) {
        if (!self) co_return;
        // The match came before the cancel, so the screen stays, input returns and the running
        // polling brings the match.
        if (e.ErrCode() == Net::ErrCode::AlreadyMatched) {
            SetInputEnabled(true);
            co_return;
        }
        HandleError(std::current_exception());
    } catch (...) {
        if (self) HandleError(std::current_exception());
    }
}

void MatchmakingScreen::ToggleMatchmakingSettings() {
    Engine::Spawn(ToggleMatchmakingSettingsAsync());
}

// Cancels the search on the server, opens the settings and starts a new search when they close.
// Input stays off on success, until StartMatchmakingAsync turns it on again.
Engine::Task<void> MatchmakingScreen::ToggleMatchmakingSettingsAsync() {
    Engine::Ref<MatchmakingScreen> self(this);
    logger.Info("Display matchmaking settings/cancel matchmaking.");
    // Set before the request so that status updates still waiting out their delay are dropped when
    // they wake.
    pauseMatchmaking = true;
    TogglePolling(false);
    SetInputEnabled(false);
    try {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        if (!api) throw std::logic_error("no request pipeline is bound");
        auto user = co_await InScreen(api->ExecuteRequest(std::make_shared<Net::Requests::CancelRequestLevelsRequest>()));
        if (!self || dismissed) co_return;
        pulsing = false;
        // Stores the user the cancel returned. Its status has no effect while pauseMatchmaking is
        // set; without the pause, an unknown status here would dismiss the screen beneath the
        // settings.
        OnGetUserSuccess(user);
        auto screens = ServiceLocator::Get<ScreenManager>();
        if (!screens) throw std::logic_error("no screen manager");
        screens->Show(std::string(SETTINGS_TEMPLATE_KEY), [self] {
            if (self) self->ResumeMatchmaking();
        });
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
        if (!self) co_return;
        // The search was not cancelled, so all three changes made at the start are undone. With
        // the pause left on, polls would go on but their statuses would be dropped.
        SetInputEnabled(true);
        TogglePolling(true);
        pauseMatchmaking = false;
        // Matched meanwhile: nothing to tell, the match comes.
        const auto* network = dynamic_cast<const Net::NetworkException*>(&e);
        if (network && network->ErrCode() == Net::ErrCode::AlreadyMatched) {
            logger.Info("The search was matched before its settings could open");
            co_return;
        }
        // Told, and the search goes on.
        logger.Warn("Could not pause matchmaking for its settings: {0}", e.what());
        if (auto dialogs = Utils::ExceptionExtensions::DialogManager())
            Engine::Spawn(dialogs->ShowError(std::current_exception()));
    }
}

void MatchmakingScreen::ResumeMatchmaking() {
    if (dismissed) return;
    if (powerPlaySettingsContainerPrimary) powerPlaySettingsContainerPrimary->SetPowerPlayText(State.PowerPlaySettingsText);
    StartMatchmaking();
}

void MatchmakingScreen::HandleError(std::exception_ptr exception) {
    Engine::Spawn(HandleErrorAsync(std::move(exception)));
}

// Errors passed to HandleError end the screen, but only after the standard handling has finished.
Engine::Task<void> MatchmakingScreen::HandleErrorAsync(std::exception_ptr exception) {
    Engine::Ref<MatchmakingScreen> self(this);
    co_await Utils::ExceptionExtensions::StandardExceptionHandling(exception, "Exception during matchmaking: ",
                                                                   logger, true, true, Utils::Logger::Level::Error);
    // Tolerates a screen dismissed meanwhile: no second dismissal.
    if (self && !dismissed) Dismiss();
}

void MatchmakingScreen::Dismiss() {
    if (dismissed) return;
    // Set before the life is cancelled, so a coroutine that wakes from the cancellation already
    // finds the screen dismissed. The flag also makes a second call harmless, which matters as
    // several paths end here.
    dismissed = true;
    isPolling = false;
    pulsing = false;
    life.Cancel();
    Engine::Screen::SetSleepTimeout(Navigator::CurrentSceneTimeout());
    ScreenView::Dismiss();
}

// Covers a screen destroyed without Dismiss: it sets the same flag and cancels the same waits, and
// it also drops the settings click handler and the transient image requests.
void MatchmakingScreen::OnDestroy() {
    dismissed = true;
    settingsClick.Reset();
    life.Cancel();
    if (auto assets = ServiceLocator::Get<Services::IAssetService>()) assets->CancelTransientImageRequests();
    ScreenView::OnDestroy();
}

}  // namespace Quorvel::Common::Views
