/*
 * Carries out what a player picks on a special event card: opening its game, joining, re-joining,
 * starting or claiming, plus the host's create, cancel and share. PerformActionSelectedFor maps
 * the card state to one of these flows. A join runs from local checks through access code and quiz
 * to the request, and a re-join goes from balance check and confirmation to its request. Flows
 * share the user record in StateData, the event list behind Events() and the top bar, so a server
 * answer has to be stored there before the screens can agree with it. Cancellation is passed up to
 * the caller, while other request failures end in a dialog or a log line.
 */
#include "src/Shared/Components/SpecialEvents/SpecialEventActions.h"

#include <stdexcept>

#include "engine/scene/Templates.h"
#include "engine/ui/RichText.h"
#include "platform/media/DesktopShareSheet.h"
#include "src/Shared/Components/SpecialEvents/MultipleChoiceQuestion.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/NetworkLocalization.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Requests/CancelSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/ClaimSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/CreateSpecialEventInviteURLRequest.h"
#include "src/Shared/Networking/Requests/CreateSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Networking/Requests/JoinSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/ReJoinSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/StartSpecialEventRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BoundedUserRead.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/Implementations/SpecialEventsDataProvider.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/QuorvelException.h"
#include "src/Shared/Views/Bars/TopBar.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/Screens/InputFormData.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shared/Views/Screens/SingleInputFormScreen.h"

namespace Quorvel::Common::Components {

namespace {

namespace Net = Networking;
namespace Req = Networking::Requests;
using Net::CurrencyType;
using Net::ErrCode;
using Net::NWSpecialEvent;
using Services::SpecialEventCardState;
using Views::ButtonData;

// Throws rather than returning null, so callers can use the result without a test. Api() below
// does the same.
std::shared_ptr<Views::DialogManager> Dialogs() {
    auto dialogs = Services::ServiceLocator::Get<Views::DialogManager>();
    if (!dialogs) throw std::runtime_error("No dialog manager");
    return dialogs;
}
std::shared_ptr<Net::INetworkApi> Api() {
    auto api = Services::ServiceLocator::Get<Net::INetworkApi>();
    if (!api) throw std::runtime_error("No network API");
    return api;
}
// Unlike Dialogs() and Api(), this may return null, so callers test it and skip the update of the
// event list when the service is absent.
std::shared_ptr<Services::SpecialEventsService> Events() {
    return Services::ServiceLocator::Get<Services::SpecialEventsService>();
}
// Without a currency service the bare number is used, so 250 becomes "250" and the prompt can
// still be shown.
std::string Money(std::int64_t amount) {
    auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
    return currency ? currency->ToFormattedDefault(amount) : std::to_string(amount);
}
// Null when there is no screen manager, no top bar object or no TopBar component on it. The
// pointer is raw, so fetch it again after a co_await instead of keeping it; CountUpThenFollow
// holds a Ref for that reason.
Views::Bars::TopBar* TopBarOf() {
    auto screens = Services::ServiceLocator::Get<Views::ScreenManager>();
    auto* go = screens ? screens->topBar.Get() : nullptr;
    return go ? go->GetComponent<Views::Bars::TopBar>() : nullptr;
}
void SetTopBarAutoUpdate(bool value) {
    if (auto* bar = TopBarOf()) bar->AutoUpdate = value;
}

// The claimed amount counted up on the bar, which then follows the user
// record by itself again.
Engine::Task<void> CountUpThenFollow(Engine::Ref<Views::Bars::TopBar> bar, bool tokens, std::int64_t was,
                                     std::int64_t now) {
    // The flag picks which balance is counted: the main account for tokens, otherwise the
    // secondary one. Only the chosen call is made.
    co_await (tokens ? bar->RewardBalance(was, now) : bar->RewardSecondaryBalance(was, now));
    // The bar may have been destroyed while the count ran, so the Ref is tested again before it is
    // touched.
    if (!bar) co_return;
    bar->AutoUpdate = true;
    // Records stored during the count were not followed by the bar, so the latest one is set here
    // by hand.
    bar->SetUserInfo(StateData::LastUser());
}
// A null dialog counts as already closed, which lets callers pass the result of ShowAlert straight
// in.
Engine::Task<void> Await(Views::SimpleDialog* dialog) {
    if (!dialog) co_return;
    co_await dialog->LifetimeTask();
}
Engine::GameObject* Illustration(const char* key) {
    // A key without a template gives null instead of an attempt to instantiate it.
    return Engine::Templates::Has(key) ? Services::TemplateAsset::Instantiate(key, nullptr) : nullptr;
}
Engine::Task<void> LocalizedAlert(ErrCode code) {
    const auto [title, body] = Net::NetworkLocalization::LocalizedErrCode(code);
    (void)co_await Dialogs()->ShowAlertAsync(title, body, {});
}

// The server's refusal code of a failure; none when it is no NetworkException.
std::optional<ErrCode> NetworkCode(std::exception_ptr failure) {
    // Rethrowing is the way to get at the type behind an exception_ptr. The pointer must not be
    // null, so call this only once a failure has been caught.
    try {
        std::rethrow_exception(failure);
    } catch (const Net::NetworkException& e) {
        return e.ErrCode();
    } catch (...) {
        return std::nullopt;
    }
}
}  // namespace

// ---- Stock dialogs

Engine::Task<void> SpecialEventActions::ShowInsufficientAmountDialog() {
    (void)co_await Dialogs()->ShowAlertAsync(
        "Insufficient Balance!",
        "You need more money in your account balance to enter this tournament. Up your balance and try again later.",
        {"OK"});
}

Engine::Task<void> SpecialEventActions::ShowInvalidInviteCodeDialog() {
    (void)co_await Dialogs()->ShowAlertAsync("Invalid Access Code!", "The access code entered was not valid.", {"OK"});
}

Engine::Task<void> SpecialEventActions::ShowInsufficientSecondaryAmountDialog() {
    auto goToGoals = ButtonData::WithLabel("Go to Goals");
    // The button takes whatever callback the member holds when the dialog is built.
    // PerformActionSelectedFor sets it at the start of a dispatch.
    goToGoals.Callback = insufficientAmountCallback;
    co_await Await(Dialogs()->ShowAlert("Not enough Bananas!", "You need more Bananas! Earn them by completing goals!",
                                        false, Illustration("Bananas"),
                                        std::vector<ButtonData>{goToGoals, ButtonData::WithLabel("CLOSE")}));
}

Engine::Task<void> SpecialEventActions::ShowRankTooLowDialog() {
    auto goToGoals = ButtonData::WithLabel("Go to Goals");
    goToGoals.Callback = rankTooLowCallback;
    // The goals button acts through its own callback and no selected index is read here, so the
    // order of the two buttons can change without touching other code.
    co_await Await(Dialogs()->ShowAlert(
        "Finish Training to Join!",
        "Keep playing a bit more to unlock all the games and complete your training. Then, you'll be able to join "
        "global tournaments for big prizes!",
        true, Illustration("IllustrationFinishTraining"),
        std::vector<ButtonData>{ButtonData::WithLabel("OK"), goToGoals}));
}

// ---- Dispatch

Engine::Task<bool> SpecialEventActions::PerformActionSelectedFor(Services::TournamentState stateData,
                                                                 Action actionCallback) {
    // Both callbacks are stored before any flow starts, because the dialogs that use them open
    // deep inside the join and re-join paths, which do not receive the callback as a parameter.
    insufficientAmountCallback = actionCallback;
    rankTooLowCallback = actionCallback;
    auto* provider = Services::SpecialEventsDataProvider::Instance();
    if (!provider) co_return false;
    const auto state = provider->GetEventCardStateFor(stateData.SpecialEvent, stateData.Session);
    // The result says whether a claim, join, re-join or start flow was run to its end, not whether
    // it succeeded: the flow's own bool is dropped. A player who answers NO to a join prompt still
    // yields true here.
    switch (state) {
        case SpecialEventCardState::Claim:
            (void)co_await ClaimPrize(stateData.SpecialEvent);
            co_return true;
        case SpecialEventCardState::YourMove:
        case SpecialEventCardState::FirstMove:
        case SpecialEventCardState::TimeWarning:
        case SpecialEventCardState::SeeResults: {
            auto game = std::make_shared<Net::ActiveGameData>();
            game->SessionId = stateData.Session.Id;
            game->LoadedGameId = stateData.Session.Game;
            game->GameType = stateData.Session.GameType;
            game->PlaySessionType = stateData.Session.Type;
            game->AdhocSpecialEventId = stateData.SpecialEvent.Id;
            // Must be set before the navigation is started, since GoToGame is handed only the game
            // type and nothing about the session or the event.
            StateData::ActiveGameData = game;
            // Spawned and not awaited, so this method returns at once while the navigation goes on
            // by itself.
            Engine::Spawn(Navigator::GoToGame(stateData.Session.GameType.value_or("")));
            co_return false;
        }
        case SpecialEventCardState::Join:
        case SpecialEventCardState::PreEntry:
            (void)co_await JoinTournament(stateData.SpecialEvent, stateData.InviteCode);
            co_return true;
        case SpecialEventCardState::Rejoin:
            (void)co_await ReJoinTournament(stateData.SpecialEvent);
            co_return true;
        case SpecialEventCardState::StartEvent:
            (void)co_await StartTournament(stateData.SpecialEvent);
            co_return true;
        default:
            co_return false;
    }
}

// ---- Join

Engine::Task<bool> SpecialEventActions::Confirm(const std::string& title) {
    // The answer is the index of the button, so 0 is YES. Any other value counts as a refusal;
    // keep YES first in the list.
    co_return co_await Dialogs()->ShowAlertAsync(title, "", {"YES", "NO"}) == 0;
}

// Runs the local checks in order: event type unlocked, rank, balance, then the player's consent.
// They work on the last stored user record, so the server may still refuse, and Join handles those
// refusals. The parameters are taken by value because a coroutine outlives the caller's expression
// once it suspends.
Engine::Task<bool> SpecialEventActions::JoinTournament(NWSpecialEvent specialEvent, std::string inviteCode) {
    const auto& user = StateData::LastUser();
    if (!user.EventIsUnlocked(specialEvent.Type)) {
        co_await LocalizedAlert(ErrCode::GameUnavailable);
        co_return false;
    }
    // The graduation rank itself is enough: with a threshold of 5, rank 4 gets the dialog and rank
    // 5 passes. An event with IgnoreRankLimitations skips the test altogether.
    if (!specialEvent.IgnoreRankLimitations && user.Rank < StateData::AppData.FtueGraduationRank) {
        co_await ShowRankTooLowDialog();
        co_return false;
    }
    // A cost of zero skips both the balance check and the prompt, and goes straight to the access
    // code step.
    if (specialEvent.JoinCost > 0) {
        if (specialEvent.JoinCurrency == CurrencyType::Secondary) {
            // A balance equal to the cost is enough: at a cost of 50, a balance of 49 gets the
            // dialog and 50 goes on to the prompt.
            if (StateData::LastUser().SecondaryAccount < specialEvent.JoinCost) {
                co_await ShowInsufficientSecondaryAmountDialog();
                co_return false;
            }
            if (!co_await Confirm(Utils::Format("Use <sprite tint=1 name=\"banana\"/>{0} to join the tournament?",
                                                specialEvent.JoinCost)))
                co_return false;
        } else if (specialEvent.JoinCurrency == CurrencyType::Primary) {
            if (StateData::LastUser().Account < specialEvent.JoinCost) {
                co_await ShowInsufficientAmountDialog();
                co_return false;
            }
            if (!co_await Confirm(Utils::Format("Use {0} to join the tournament?", Money(specialEvent.JoinCost))))
                co_return false;
        } else {
            // A priced event in neither of the two currencies is not joined, and no dialog is
            // shown.
            co_return false;
        }
    }
    // The balance has only been checked so far. Nothing has been sent to the server, so backing
    // out of the next steps costs the player nothing.
    co_return co_await RunJoinPreCheckFlows(std::move(specialEvent), std::move(inviteCode));
}

Engine::Task<bool> SpecialEventActions::RunJoinPreCheckFlows(NWSpecialEvent specialEvent, std::string inviteCode) {
    std::string code = inviteCode;
    // A code handed in by the caller skips the entry form and goes to the server as it is. The
    // form is considered only when none was given.
    if (code.empty()) {
        auto [passed, entered] = co_await CheckInviteCode(specialEvent);
        if (!passed) co_return false;
        code = entered;
    }
    // The quiz comes after the code and before the request, so a player who fails it has not
    // joined and has not been charged.
    if (!co_await CheckLearnAndEarn(specialEvent)) co_return false;
    co_return co_await Join(std::move(specialEvent), std::move(code));
}

// The first half of the pair says whether the join may go on, the second carries the code. An
// event that needs no code passes at once, and a missing screen manager stops the join.
Engine::Task<std::pair<bool, std::string>> SpecialEventActions::CheckInviteCode(NWSpecialEvent specialEvent) {
    if (!specialEvent.HasInviteCode) co_return std::pair<bool, std::string>{true, ""};
    auto screens = Services::ServiceLocator::Get<Views::ScreenManager>();
    if (!screens) co_return std::pair<bool, std::string>{false, ""};
    auto form = std::make_shared<Views::EventCodeFormData>();
    form->HeaderText = "Enter Access Code to join this event!";
    // The description comes with the event record, so it is escaped to have any markup in it shown
    // as plain text.
    form->BodyText = Engine::RichText::Escape(specialEvent.InviteCodeDescription.value_or(""));
    form->ButtonText = "Submit";
    form->EventData = specialEvent;
    using FormPtr = std::shared_ptr<Views::EventCodeFormData>;
    // The form is shared with the screen, which writes the player's input into it. InputConfirmed
    // and InputValue are therefore read only after the await.
    co_await screens->ShowAsync<Views::ScreenView<FormPtr>, FormPtr>("EventInviteCodeEntryScreen", form);
    co_return std::pair<bool, std::string>{form->InputConfirmed, form->InputValue.value_or("")};
}

Engine::Task<bool> SpecialEventActions::CheckLearnAndEarn(NWSpecialEvent specialEvent) {
    if (!specialEvent.HasLearnAndEarn) co_return true;
    // This test also guards the read of element 0 further down; keep it ahead of that line.
    if (specialEvent.LearnAndEarn.QuestionsAndAnswers.Count() == 0) {
        // A sponsor's quiz that came without questions: the player is told, not thrown out.
        logger.Warn("The entry quiz of event {0} has no questions", specialEvent.Id.value_or(""));
        (void)co_await Dialogs()->ShowAlertAsync("Unable to join", EMPTY_QUIZ, {});
        co_return false;
    }
    // Only the first question is asked, even when the event carries more.
    const auto& entry = specialEvent.LearnAndEarn.QuestionsAndAnswers[0];
    MultipleChoiceQuestionData data;
    data.Question = entry.Question.value_or("");
    data.CorrectAnswer = entry.CorrectAnswer.value_or("");
    // The correct answer goes in first and the wrong ones follow, so three wrong answers make a
    // list of four. CorrectAnswer is also kept apart in its own field, so the right choice can be
    // told without relying on its position.
    data.Answers.push_back(data.CorrectAnswer);
    for (const auto& wrong : entry.IncorrectAnswers) data.Answers.push_back(wrong.value_or(""));
    data.IntroDialogData = {"About the event host", specialEvent.LearnAndEarn.SponsorDescription.value_or(""), "NEXT"};
    data.CorrectDialogData = {"Correct!", data.CorrectAnswer, "JOIN"};
    data.IncorrectDialogData = {"Not Quite...", "Read about the event host and try again", "TRY AGAIN"};
    // The quiz object lives in this coroutine's frame and so stays alive until the awaited
    // questionnaire ends. Its result is the result of the check.
    MultipleChoiceQuestion quiz;
    co_return co_await quiz.StartQuestionnaire(std::move(data));
}

// Throws when the request fails, leaving the stored record as it was. Each caller decides whether
// that matters: Join and ReJoin only log it.
Engine::Task<void> SpecialEventActions::RefreshUser() {
    auto user = co_await Api()->ExecuteRequest(
        std::make_shared<Req::GetUserRequest>(Net::NWUserProjection::standard), "RefreshUser", __FILE__, __LINE__);
    StateData::SetLastUser(user);
}

Engine::Task<SpecialEventActions::ReadBack> SpecialEventActions::ReadBackAfterDoubt(
    std::exception_ptr failure, std::optional<std::string> id, const char* after) {
    // Both fields start empty, meaning nothing was learned. A failure that leaves no doubt returns
    // this at once, without a single read, and the caller goes on to handle it as a plain failure.
    ReadBack seen;
    if (!Services::AnswerInDoubt(failure)) co_return seen;
    // The request is never sent again: the player's record and the event say
    // whether the server took it, and the top bar shows what the server holds.
    seen.user = co_await Services::ReadUserWithin(Api(), Services::IN_DOUBT_READ_BOUND_MS, after);
    // Stored even if the event cannot be read afterwards, because the user record is useful by
    // itself for showing the right balance.
    if (seen.user) StateData::SetLastUser(*seen.user);
    auto events = Events();
    if (!events || !id || id->empty()) co_return seen;
    try {
        seen.event = co_await events->GetSpecialEvent(*id, true);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        // A failed event read leaves seen.event empty. Callers need the event to call the request
        // taken, so they then report the original failure.
        logger.Warn("The event was not read again after {0}: {1}", after, e.what());
    }
    co_return seen;
}

// Sends the join and settles its outcome. The failure is kept in a variable and handled after the
// try block, because C++ does not allow co_await inside a catch handler and the follow-up reads
// and dialogs need it.
Engine::Task<bool> SpecialEventActions::Join(NWSpecialEvent specialEvent, std::string inviteCode) {
    std::exception_ptr failure;
    NWSpecialEvent updated;
    try {
        updated = co_await Api()->ExecuteRequest(
            std::make_shared<Req::JoinSpecialEventRequest>(specialEvent.Id, inviteCode, false), "Join", __FILE__,
            __LINE__);
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is passed up instead of being shown as an error. This handler has to stand
        // before catch (...), which would otherwise take it too.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // The server has the player in the event: a failed refresh of the user
        // record does not undo that.
        try {
            co_await RefreshUser();
        } catch (const Engine::OperationCanceledException&) {
            throw;
        } catch (const std::exception& e) {
            logger.Warn("The user record was not refreshed after the join: {0}", e.what());
        }
        // Placed after the refresh has either worked or been logged, so the joined event is added
        // in both cases.
        if (auto events = Events()) events->AddSpecialEvent(updated);
        co_return true;
    }
    const auto seen = co_await ReadBackAfterDoubt(failure, specialEvent.Id, "a join left in doubt");
    // The comparison relies on the order of the enum: Active and the statuses after it count as
    // being in the event. A new status has to be placed with that in mind.
    if (seen.event && seen.event->UserStatus >= Net::UserSpecialEventStatus::Active) {
        // The server has the player in the event: the join was taken.
        logger.Warn("A join left in doubt was taken: {0}", Message(failure));
        co_return true;
    }
    // A code means the server answered with a refusal, which gets a dialog to match. Without one,
    // for example after an exception of another type, the general handler below takes over.
    const auto code = NetworkCode(failure);
    if (code) {
        switch (*code) {
            case ErrCode::AccountInsufficient:
                co_await ShowInsufficientAmountDialog();
                break;
            case ErrCode::InviteCodeInvalid:
                co_await ShowInvalidInviteCodeDialog();
                break;
            case ErrCode::SecondaryAccountInsufficient:
                co_await ShowInsufficientSecondaryAmountDialog();
                break;
            case ErrCode::RankTooLow:
                co_await ShowRankTooLowDialog();
                break;
            // Codes with no dialog of their own use the localized text for that code.
            default:
                co_await LocalizedAlert(*code);
                break;
        }
        co_return false;
    }
    logger.Error("{0}", Message(failure));
    co_await Utils::ExceptionExtensions::StandardExceptionHandling(failure, "Unable to to join", logger);
    co_return false;
}

// ---- Re-join

Engine::Task<bool> SpecialEventActions::ReJoinTournament(NWSpecialEvent specialEvent) {
    const auto& user = StateData::LastUser();
    // Unlike a first join, the access code, quiz and rank are not checked again. A cost of zero
    // passes the balance test but still asks for consent.
    const std::int64_t cost = specialEvent.UserNextRejoinCost;
    if (specialEvent.UserRejoinCurrency == CurrencyType::Secondary) {
        if (user.SecondaryAccount < cost) {
            co_await ShowInsufficientSecondaryAmountDialog();
            co_return false;
        }
        if (!co_await Confirm(Utils::Format("Use <sprite tint=1 name=\"banana\"/>{0} to re-join the tournament?", cost)))
            co_return false;
    } else if (specialEvent.UserRejoinCurrency == CurrencyType::Primary) {
        // The same boundary as for joining: at a cost of 30, a balance of 30 passes and 29 does
        // not.
        if (user.Account < cost) {
            co_await ShowInsufficientAmountDialog();
            co_return false;
        }
        if (!co_await Confirm(Utils::Format("Use {0} to re-join the tournament?", Money(cost)))) co_return false;
    } else {
        co_return false;
    }
    co_return co_await ReJoin(std::move(specialEvent));
}

Engine::Task<bool> SpecialEventActions::ReJoin(NWSpecialEvent specialEvent) {
    std::exception_ptr failure;
    try {
        auto updated = co_await Api()->ExecuteRequest(std::make_shared<Req::ReJoinSpecialEventRequest>(specialEvent.Id),
                                                      "ReJoin", __FILE__, __LINE__);
        // Added before the refresh, so the event list holds the new state even when the user
        // record cannot be read.
        if (auto events = Events()) events->AddSpecialEvent(updated);
        // This inner try keeps a failed refresh apart from a failed re-join. Without it the outer
        // catch (...) would report an error for a re-join the server had already accepted.
        try {
            co_await RefreshUser();
        } catch (const Engine::OperationCanceledException&) {
            throw;
        } catch (const std::exception& e) {
            logger.Warn("The user record was not refreshed after the re-join: {0}", e.what());
        }
        co_return true;
    } catch (const Engine::OperationCanceledException&) {
        // The inner handler's rethrow lands outside the outer try's handlers only through this
        // line, so both are needed to let a cancellation reach the caller.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    logger.Error("{0}", Message(failure));
    if (const auto code = NetworkCode(failure)) {
        if (*code == ErrCode::AccountInsufficient) {
            co_await ShowInsufficientAmountDialog();
        } else if (*code == ErrCode::SecondaryAccountInsufficient) {
            co_await ShowInsufficientSecondaryAmountDialog();
        } else {
            co_await LocalizedAlert(*code);
        }
        co_return false;
    }
    co_await Utils::ExceptionExtensions::StandardExceptionHandling(failure, "Unable to join", logger);
    co_return false;
}

// ---- Claim

Engine::Task<bool> SpecialEventActions::ClaimPrize(NWSpecialEvent specialEvent) {
    const Net::NWPrize prize = specialEvent.UserPrize;
    // Leaves before the top bar is touched, so there is nothing to restore on this path.
    if (!prize.Name || prize.Name->empty()) co_return false;
    // Turned off before the claim, because a successful claim stores a new user record and the bar
    // would jump to the new amount ahead of the reveal. Any way out added below must turn it on
    // again, unless CountUpThenFollow has been started to do so.
    SetTopBarAutoUpdate(false);
    const auto* config = StateData::AppData.PrizeDefinitions.Find(*prize.Name);
    const Net::PrizeType type = config ? config->Type : Net::PrizeType::None;
    // These four types have no claim path here. The switch below relies on this filter, since its
    // default case claims whatever reaches it.
    const bool claimable = type != Net::PrizeType::None && type != Net::PrizeType::PowerUp &&
                           type != Net::PrizeType::CurrencyBox && type != Net::PrizeType::PoolSplit;
    if (!config) {
        // The app data does not define the prize, so there is no way to claim
        // it: no request and no reveal, but the player is told, as of any claim
        // that failed, rather than left at a button that does nothing.
        logger.Error("The prize {0} of event {1} has no definition and cannot be claimed", *prize.Name,
                     specialEvent.Id.value_or(""));
        SetTopBarAutoUpdate(true);
        const QuorvelException undefined(UNDEFINED_PRIZE_MESSAGE);
        co_await Dialogs()->ShowError(undefined);
        co_return false;
    }
    if (!claimable) {
        // Nothing the client can claim: no request, and no reveal of a prize
        // that was never claimed.
        logger.Warn("The prize {0} of event {1} cannot be claimed here", *prize.Name, specialEvent.Id.value_or(""));
        SetTopBarAutoUpdate(true);
        co_return false;
    }
    std::exception_ptr failure;
    bool countingUp = false;
    try {
        // Sends the claim and returns the resulting user record. It returns normally only when the
        // claim is known to be taken, and otherwise throws the first failure to the outer try, so
        // the reveal that follows each call cannot run for a refused claim. The argument is the
        // email address for prizes that need one, and nullopt for the rest.
        auto claim = [&](std::optional<std::string> claimant) -> Engine::Task<Net::NWUser> {
            std::exception_ptr failed;
            try {
                auto user = co_await Api()->ExecuteRequest(
                    std::make_shared<Req::ClaimSpecialEventRequest>(specialEvent.Id, claimant), "ClaimPrize",
                    __FILE__, __LINE__);
                StateData::SetLastUser(user);
                co_return user;
            } catch (const Engine::OperationCanceledException&) {
                throw;
            } catch (...) {
                failed = std::current_exception();
            }
            // An answer in doubt that the server's event shows claimed goes on
            // as a claim, with the player's record as the server holds it.
            const auto seen = co_await ReadBackAfterDoubt(failed, specialEvent.Id, "a claim left in doubt");
            // Both reads are needed: the event proves the claim and the user record supplies the
            // balance to return. If either is missing, the original failure stands.
            if (seen.user && seen.event &&
                (seen.event->UserStatus == Net::UserSpecialEventStatus::ClaimedWon ||
                 seen.event->UserStatus == Net::UserSpecialEventStatus::ClaimedRunnerUp)) {
                logger.Warn("A claim left in doubt was taken: {0}", Message(failed));
                co_return *seen.user;
            }
            std::rethrow_exception(failed);
        };
        // An unset RevealPrize is only logged. The prize is already claimed by then, so the flow
        // carries on as a success.
        auto reveal = [&]() -> Engine::Task<void> {
            if (!RevealPrize) {
                logger.Warn("No prize reveal is registered: the prize {0} of event {1} is claimed unrevealed",
                            *prize.Name, specialEvent.Id.value_or(""));
                co_return;
            }
            co_await RevealPrize(prize, CLAIM_REVEAL_HEADER);
        };
        switch (type) {
            case Net::PrizeType::Tokens:
            case Net::PrizeType::Secondary: {
                const bool tokens = type == Net::PrizeType::Tokens;
                const auto& before = StateData::LastUser();
                // Read before the claim, which replaces the stored record. With 100 before and 150
                // in the claim's answer, the bar counts from 100 to 150.
                const std::int64_t was = tokens ? before.Account : before.SecondaryAccount;
                auto user = co_await claim(std::nullopt);
                co_await reveal();
                // The bar is looked up after the reveal, not before, since the screen may have
                // changed in the meantime.
                if (auto* bar = TopBarOf()) {
                    const std::int64_t now = tokens ? user.Account : user.SecondaryAccount;
                    // The bar follows the user record again once the count has
                    // shown the new amount: a record stored meanwhile (the
                    // screen's refresh after the claim) would show the new
                    // amount first and the count would then run back from the old.
                    Engine::Spawn(CountUpThenFollow(Engine::Ref<Views::Bars::TopBar>(bar), tokens, was, now), *bar);
                    // Hands the duty of turning AutoUpdate back on to the spawned task. Without
                    // this flag the code after the switch would turn it on while the count is
                    // still running.
                    countingUp = true;
                }
                break;
            }
            case Net::PrizeType::Tangible:
            case Net::PrizeType::Intangible:
            case Net::PrizeType::CryptoCurrency: {
                auto form = std::make_shared<Views::EmailFormData>();
                form->HeaderText = "Step 1 - Enter Email";
                form->BodyText = "We'll send prize claim details to the email below (may be shared with event host)";
                form->ButtonText = "Continue";
                form->ConfirmationHeaderText = "Review & Finish";
                form->PositiveConfirmationButtonText = "Yes, Looks Good!";
                form->NegativeConfirmationButtonText = "Edit Email Address";
                form->ConfirmationBodyTextFormat = "Send prize claim email to \"{0}\"";
                auto screens = Services::ServiceLocator::Get<Views::ScreenManager>();
                using FormPtr = std::shared_ptr<Views::EmailFormData>;
                if (screens)
                    co_await screens->ShowAsync<Views::SingleInputFormScreen, FormPtr>("SingleInputRequestScreen", form);
                // Leaving the form unconfirmed ends the case before any claim is sent. The code
                // after the switch still lets the bar follow the user record again.
                if (!form->InputConfirmed) break;
                const std::string address = form->InputValue.value_or("");
                (void)co_await claim(address);
                co_await reveal();
                (void)co_await Dialogs()->ShowAlertAsync(
                    "Email Sent!",
                    Utils::Format("We sent an email to \"{0}\", keep an eye out for more instructions on claiming your "
                                  "prize!",
                                  Engine::RichText::Escape(address)),
                    {"Great!"});
                break;
            }
            case Net::PrizeType::Custom:
                (void)co_await claim(std::nullopt);
                co_await reveal();
                co_await Dialogs()->ShowClaimCodeDialog(specialEvent);
                break;
            // Takes the types that passed the claimable test and have no case of their own. They
            // need no extra input and no closing dialog.
            default:
                (void)co_await claim(std::nullopt);
                co_await reveal();
                break;
        }
    } catch (const Engine::OperationCanceledException&) {
        SetTopBarAutoUpdate(true);
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // A claim without a count, such as a Custom prize, restores the bar here. So does a failure,
    // whatever the flag says.
    if (!countingUp || failure) SetTopBarAutoUpdate(true);
    if (failure) {
        logger.Error("{0}", Message(failure));
        co_await Dialogs()->ShowError(failure);
        co_return false;
    }
    // Reads the event again so that its claimed status replaces the old one. The prize is already
    // claimed, so a failed read is logged and the result stays true.
    if (auto events = Events()) {
        try {
            (void)co_await events->GetSpecialEvent(specialEvent.Id.value_or(""), true);
        } catch (const Engine::OperationCanceledException&) {
            throw;
        } catch (const std::exception& e) {
            logger.Warn("The claimed event was not read again: {0}", e.what());
        }
    }
    co_return true;
}

// ---- Host actions

Engine::Task<NWSpecialEvent> SpecialEventActions::CreateTournament(Net::CreateTournamentData data) {
    std::exception_ptr failure;
    try {
        auto created = co_await Api()->ExecuteRequest(std::make_shared<Req::CreateSpecialEventRequest>(data),
                                                      "CreateTournament", __FILE__, __LINE__);
        // The theme is cached before the join, so it is ready by the time the event enters the
        // list.
        if (auto* provider = Services::SpecialEventsDataProvider::Instance()) co_await provider->CacheThemeFor(created);
        // Creating an event does not put the host in it, so a join follows with the new event's
        // own invite code. The record from this second answer is the one listed and returned.
        auto joined = co_await Api()->ExecuteRequest(
            std::make_shared<Req::JoinSpecialEventRequest>(created.Id, created.InviteCode, false), "CreateTournament",
            __FILE__, __LINE__);
        if (auto events = Events()) events->AddSpecialEvent(joined);
        co_await RefreshUser();
        co_return joined;
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    co_await Utils::ExceptionExtensions::StandardExceptionHandling(failure, "Unable to create", logger);
    NWSpecialEvent empty{};
    // On failure the caller gets a reset event instead of an exception, and has to recognise it as
    // empty. The player has already been told by then.
    empty.ResetState();
    co_return empty;
}

Engine::Task<bool> SpecialEventActions::StartTournament(NWSpecialEvent specialEvent) {
    // With a PlayerCount of 1 the host is offered the join link and nothing is started; from 2
    // upwards the start prompt appears. Sharing the link still returns false.
    if (specialEvent.PlayerCount <= 1) {
        const int answer = co_await Dialogs()->ShowAlertAsync(
            "Not Enough Players",
            "Currently you're the only player joined. Invite at least one more player to start the event.",
            {"Share Join Link", "CANCEL"});
        if (answer == 0) co_await ShowJoinLinkShare(specialEvent);
        co_return false;
    }
    const int answer = co_await Dialogs()->ShowAlertAsync(
        "Start Event?",
        "Once you start the event, the entry window will close and gameplay will begin. If this is a Real-Time "
        "event, make sure all players are online and ready to make their first move.",
        {"Start Event", "CANCEL"});
    if (answer != 0) co_return false;
    // The lambda copies the event but captures this as a bare pointer, so the object must stay
    // alive until the call ends.
    co_return co_await HostCall(
        [specialEvent, this]() -> Engine::Task<void> {
            auto updated = co_await Api()->ExecuteRequest(
                std::make_shared<Req::StartSpecialEventRequest>(specialEvent.Id), "StartTournament", __FILE__, __LINE__);
            if (auto events = Events()) events->AddSpecialEvent(updated);
            co_await RefreshUser();
        },
        "Unable to start");
}

Engine::Task<bool> SpecialEventActions::CancelTournament(NWSpecialEvent specialEvent) {
    auto* dialog = Dialogs()->ShowAlert("Are you sure?", "Are you sure you want to delete this event?\nThis cannot be undone.",
                                        true, nullptr, true, false,
                                        std::vector<ButtonData>{ButtonData::WithLabel(" Yes, Delete")});
    // Only the delete button has index 0. A missing dialog gives -1, so without an explicit yes
    // nothing is deleted.
    const int answer = dialog ? co_await dialog->SelectionTask() : -1;
    if (answer != 0) co_return false;
    co_return co_await HostCall(
        [specialEvent, this]() -> Engine::Task<void> {
            (void)co_await Api()->ExecuteRequest(std::make_shared<Req::CancelSpecialEventRequest>(specialEvent.Id),
                                                 "CancelTournament", __FILE__, __LINE__);
            // Reached only when the request did not throw, so a refused cancellation leaves the
            // event in the list.
            if (auto events = Events()) events->RemoveSpecialEvent(specialEvent);
            co_await RefreshUser();
        },
        "Unable to cancel");
}

// Runs a host request and turns its outcome into a bool, with the error dialog shown on failure.
// The function is taken by value for a reason: a lambda coroutine reads its captures from the
// closure object, and this parameter keeps that object alive while the call is suspended.
Engine::Task<bool> SpecialEventActions::HostCall(std::function<Engine::Task<void>()> call, std::string failureText) {
    std::exception_ptr failure;
    try {
        co_await call();
        co_return true;
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    logger.Error("{0}", Message(failure));
    co_await Utils::ExceptionExtensions::StandardExceptionHandling(failure, failureText, logger);
    co_return false;
}

Net::NWUser::PlaySession SpecialEventActions::SessionFor(const std::optional<std::string>& eventId) {
    // Returns a copy of the first match, so changing it does not change the stored user record.
    // With no match the caller gets a reset session, not an error.
    for (const auto& s : StateData::LastUser().Sessions)
        if (s.SpecialEventData.Id == eventId) return s;
    Net::NWUser::PlaySession none{};
    none.ResetState();
    return none;
}

// The pointer must hold an exception, since rethrowing a null one is undefined. Anything not
// derived from std::exception gets the fixed text.
std::string SpecialEventActions::Message(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

Engine::Task<void> SpecialEventActions::ShowJoinLinkShare(NWSpecialEvent specialEvent) {
    // Stays empty when the request fails, which is how the fallback to the event's own join link
    // further down is chosen.
    std::optional<std::string> url;
    try {
        auto result = co_await Api()->ExecuteRequest(
            std::make_shared<Req::CreateSpecialEventInviteURLRequest>(specialEvent.Id, specialEvent.JoinLink),
            "ShowJoinLinkShare", __FILE__, __LINE__);
        url = result.URL;
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        // Spawned because co_await is not allowed in a catch handler. The share goes on without
        // waiting for the error handling to finish.
        Engine::Spawn(Utils::ExceptionExtensions::StandardExceptionHandling(std::current_exception(),
                                                                            "Error creating short link", logger, false));
    }
    // Covers both a failed request and an answer without a URL.
    if (!url || url->empty()) url = specialEvent.JoinLink.value_or("");
    // A sheet set on this object takes precedence over the platform's shared one.
    auto sheet = shareSheet ? shareSheet : Platform::DesktopShareSheet::Shared();
    // The event fires only when the text ended up on the clipboard; other outcomes pass without
    // notice.
    if (sheet->Share(Utils::Format(SHARE_FORMAT, *url)) == Platform::ShareOutcome::CopiedToClipboard)
        LinkCopied().Invoke();
}

Engine::Event<>& SpecialEventActions::LinkCopied() {
    // A static local, so there is one event for all instances and it is created on first use.
    // Listeners therefore hear of copies made through any instance, and should unsubscribe when
    // they go away.
    static Engine::Event<> copied;
    return copied;
}

}  // namespace Quorvel::Common::Components
