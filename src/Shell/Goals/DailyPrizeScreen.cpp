/*
 * Shows the first week's daily prizes as up to eight day cells with a countdown, and claims the
 * open one. State is true while a prize can be claimed and false afterwards; SetState redraws the
 * button, cells, overlay and countdown from StateData, so a new player record must be stored
 * before it is called. A claim runs from OnClick through ClaimAsync to ShowClaimed, which shows
 * the overlay and sets the state to false. When the countdown ends, RefreshAfterCountdown reads
 * the player again and sets the state from that record.
 */
#include "src/Shell/Goals/DailyPrizeScreen.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Components/Prizes/DailyPrizeCellView.h"
#include "src/Shared/Components/Timers/CountdownTimer.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/ClaimWeek1PrizeRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BoundedUserRead.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shell/Goals/GoalsLayout.h"

namespace Quorvel::Shell::Goals {

using namespace Common;
using namespace Common::Sequencing;
using namespace Common::Sequencing::Extensions::Async;
using Networking::Week1Prize;
using Services::ServiceLocator;

// Only the first upcoming day becomes Next: Claimed, Available, Upcoming, Upcoming gives Claimed,
// Active, Next, Later. SetupCells indexes the result by day, so each status must push exactly one
// entry; a new status needs its own case, or the days after it shift.
std::vector<DailyPrizeScreen::CellStatus> DailyPrizeScreen::MapStatuses(const std::vector<Status>& statuses) {
    std::vector<CellStatus> cellStatuses;
    bool nextSeen = false;
    for (auto s : statuses) {
        switch (s) {
            case Status::Available:
                cellStatuses.push_back(CellStatus::Active);
                break;
            case Status::Claimed:
                cellStatuses.push_back(CellStatus::Claimed);
                break;
            case Status::Missed:
                cellStatuses.push_back(CellStatus::Missed);
                break;
            case Status::Upcoming:
                cellStatuses.push_back(nextSeen ? CellStatus::Later : CellStatus::Next);
                nextSeen = true;
                break;
        }
    }
    return cellStatuses;
}

// Finds the first available day. The statuses come from the player's record and the prizes from
// the app data, so the loop stops at the shorter list; with no match the returned prize has
// available false.
DailyPrizeScreen::ActivePrize DailyPrizeScreen::ActiveCell() {
    const auto& status = StateData::LastUser().Profile.Week1Prizes.Status;
    const auto& prizes = StateData::AppData.Week1Prizes;
    for (std::size_t i = 0; i < status.Count() && i < prizes.Count(); ++i)
        if (status[i] == Status::Available) return PrizeOfDay(i);
    return {false, 0, false};
}

// The day counts from zero. A powerup is a mega spin and carries no amount; a cash day carries its
// amount unchecked, and ShowOnOverlay does the checking. A day beyond the prize list comes back as
// not available.
DailyPrizeScreen::ActivePrize DailyPrizeScreen::PrizeOfDay(std::size_t day) {
    const auto& prizes = StateData::AppData.Week1Prizes;
    if (day >= prizes.Count()) return {false, 0, false};
    if (prizes[day].Type == Week1Prize::PrizeType::Powerup) return {true, std::nullopt, true};
    return {false, prizes[day].Cash, true};
}

// With Claimed, Available, Upcoming before and Claimed, Missed, Claimed after, the result is 2,
// although day 1 was the open one. A day beyond the end of the earlier list counts as newly
// claimed.
std::optional<std::size_t> DailyPrizeScreen::ClaimedDay(const Quorvel::List<Status>& before,
                                                        const Quorvel::List<Status>& after) {
    // The day the answer newly marks claimed, even one the screen did not
    // know was open (the day turned on the server since the last read).
    for (std::size_t i = 0; i < after.Count(); ++i)
        if (after[i] == Status::Claimed && (i >= before.Count() || before[i] != Status::Claimed)) return i;
    // Reached when the answer marks nothing new as claimed: the day that was open before is then
    // taken. Without one the result is empty, and ShowClaimed leaves the overlay's content alone.
    for (std::size_t i = 0; i < before.Count(); ++i)
        if (before[i] == Status::Available) return i;
    return std::nullopt;
}

void DailyPrizeScreen::SetState(bool newState) {
    // The base goes first because SetupButton reads State to choose between claiming and
    // dismissing.
    ScreenView<bool>::SetState(newState);
    SetupButton();
    SetupCells();
    Engine::Spawn(SetupOverlay(), GetGameObject());
    if (!timer) return;
    auto config = std::make_shared<Components::CountdownTimer::CountdownConfig>(
        StateData::LastUser().Profile.Week1Prizes.NextTs, ServiceLocator::Get<Services::ITimeService>());
    const std::string format = newState ? AVAILABLE_TEXT : CLAIMED_TEXT;
    // The format is captured by value, since the formatter is called after SetState has returned.
    config->TextFormatter = [format](const std::string& value) -> std::optional<std::string> {
        return Utils::Format(format, value);
    };
    Engine::Ref<DailyPrizeScreen> self(this);
    // The countdown can end after the screen has closed, so the callback holds a Ref and tests it
    // instead of capturing this.
    config->OnCompleteCallback = [self] {
        if (self) Engine::Spawn(self->RefreshAfterCountdown(), self->GetGameObject());
    };
    timer->StartNewCountdown(config);
}

void DailyPrizeScreen::SetInputEnabled(bool value) {
    ScreenView<bool>::SetInputEnabled(value);
    // Enabling input does not always enable the button: a screen opened with the prize already
    // claimed has State and claimedHere both false, and its button stays off. After a claim made
    // here claimedHere is true, so Continue can be pressed.
    if (button) button->SetInteractive(value && (State || claimedHere));
}

void DailyPrizeScreen::SetupButton() {
    if (!button) return;
    // The same button claims in one state and dismisses in the other. The old handler goes first,
    // so that a press on Continue can never also start a claim.
    buttonClick.Reset();
    if (State) {
        button->SetLabel(CLAIM_LABEL);
        button->SetInteractive(true);
        buttonClick = button->OnClick().Add([this] { OnClick(); });
    } else {
        button->SetLabel(CONTINUE_LABEL);
        button->SetInteractive(claimedHere);
        buttonClick = button->OnClick().Add([this] { Dismiss(); });
    }
    button->GetGameObject().SetActive(true);
}

void DailyPrizeScreen::SetupCells() {
    // The cells are rebuilt on every SetState. The list holds plain pointers, so it is cleared
    // together with the objects it points to.
    for (auto* cell : cells) Engine::GameObject::Destroy(&cell->GetGameObject());
    cells.clear();
    std::vector<Status> statuses;
    for (auto s : StateData::LastUser().Profile.Week1Prizes.Status) statuses.push_back(s);
    const auto& prizes = StateData::AppData.Week1Prizes;
    // The smallest of the three bounds keeps every index below valid: 7 statuses and 8 prizes show
    // 7 days, after the warning.
    const std::size_t days = std::min<std::size_t>({statuses.size(), prizes.Count(), 8});
    if (statuses.size() != 8 || prizes.Count() != 8)
        logger.Warn(Utils::Format("The first week has {0} statuses and {1} prizes; showing {2} days",
                                  statuses.size(), prizes.Count(), days));
    const auto mapped = MapStatuses(statuses);
    for (std::size_t k = 0; k < days; ++k) {
        // Days 0 to 3 go to the first row and 4 to 7 to the second. A missing row ends the loop,
        // so no later day is built.
        auto* row = k < 4 ? firstRowTransform : secondRowTransform;
        if (!row) break;
        auto* cell = Components::DailyPrizeCellView::Create(row, {220, 260});
        const bool mega = prizes[k].Type == Week1Prize::PrizeType::Powerup;
        std::function<void()> onClick;
        // The open day's cell starts the same claim as the button; ClaimAsync's claiming flag
        // stops the two from running together.
        if (statuses[k] == Status::Available) onClick = [this] { OnClick(); };
        try {
            cell->Init(static_cast<int>(k) + 1, mapped[k], mega,
                       mega ? std::nullopt : std::optional<std::int64_t>(prizes[k].Cash), std::move(onClick));
        } catch (const std::exception& e) {
            logger.Warn(Utils::Format("Day {0} cannot be shown: ", k + 1), e);
        }
        // A cell whose Init threw is kept as well, so the next rebuild destroys it with the
        // others.
        cells.push_back(cell);
    }
}

// Fills the hidden overlay with today's prize ahead of a claim, so it has content even if the
// claimed day cannot be told later. A prize that cannot be shown brings an error dialog and closes
// the screen.
Engine::Task<void> DailyPrizeScreen::SetupOverlay() {
    // While the overlay shows a claim, it keeps the prize claimed.
    if (overlayCanvasGroup && overlayCanvasGroup->GetGameObject().ActiveSelf()) co_return;
    const ActivePrize prize = ActiveCell();
    // Nothing to claim today: the screen shows the claimed state, no error.
    if (!prize.available) co_return;
    if (ShowOnOverlay(prize)) co_return;
    logger.Warn("Active prize is invalid. Cannot recover");
    Engine::Ref<DailyPrizeScreen> self(this);
    if (auto dialogs = ServiceLocator::Get<Views::DialogManager>())
        co_await dialogs->ShowError(std::make_exception_ptr(std::runtime_error("Active prize is invalid")));
    if (self) self->Dismiss();
}

// Checks the prize before touching any part: without a mega spin, a missing, zero or negative
// amount returns false and leaves the overlay as it was. Otherwise both sets of parts are
// switched, image and mega caption against amount and cash caption, so nothing of an earlier prize
// stays. The overlay itself is not made visible here.
bool DailyPrizeScreen::ShowOnOverlay(const ActivePrize& prize) {
    const bool cash = !prize.isMegaSpin && prize.amount && *prize.amount > 0;
    if (!prize.isMegaSpin && !cash) return false;
    if (overlayPrizeImage) overlayPrizeImage->GetGameObject().SetActive(prize.isMegaSpin);
    if (overlayJumpCaptionText) {
        if (prize.isMegaSpin) overlayJumpCaptionText->SetText(MEGA_CAPTION);
        overlayJumpCaptionText->GetGameObject().SetActive(prize.isMegaSpin);
    }
    if (overlayPrizeText) {
        if (cash) {
            auto currency = ServiceLocator::Get<Services::CurrencyService>();
            overlayPrizeText->SetText(currency ? currency->ToFormattedDefault(*prize.amount)
                                               : std::to_string(*prize.amount));
        }
        overlayPrizeText->GetGameObject().SetActive(cash);
    }
    if (overlayCashCaptionText) {
        if (cash) overlayCashCaptionText->SetText(CASH_CAPTION);
        overlayCashCaptionText->GetGameObject().SetActive(cash);
    }
    return true;
}

void DailyPrizeScreen::OnClick() { Engine::Spawn(ClaimAsync()); }

Engine::Task<void> DailyPrizeScreen::ClaimAsync() {
    // The flag is set before the first wait, so a second press returns here and sends no second
    // request.
    if (claiming) co_return;
    claiming = true;
    Engine::Ref<DailyPrizeScreen> self(this);
    SetInputEnabled(false);
    // The exception is kept for later because co_await is not allowed inside a catch handler, and
    // both the follow-up read and the error dialog have to wait.
    std::exception_ptr failure;
    auto api = ServiceLocator::Get<Networking::INetworkApi>();
    try {
        if (!api) throw std::runtime_error("no network service");
        // Read before the request, because SetLastUser replaces the record that ClaimedDay
        // compares with.
        const auto before = StateData::LastUser().Profile.Week1Prizes.Status;
        Networking::NWUser user = co_await api->ExecuteRequest(
            std::make_shared<Networking::Requests::ClaimWeek1PrizeRequest>(Networking::NWClaimWeek1PrizeArgs{}));
        // Worked out before the record is moved into StateData. The record is stored even if the
        // screen has closed meanwhile; only the display needs self.
        const auto claimedDay = ClaimedDay(before, user.Profile.Week1Prizes.Status);
        StateData::SetLastUser(std::move(user));
        if (self) self->ShowClaimed(claimedDay);
    } catch (...) {
        failure = std::current_exception();
    }
    // Only a failure that leaves the outcome open is followed up. Any other goes straight to the
    // dialog, as does one whose follow-up read brings no record.
    if (failure && api && Services::AnswerInDoubt(failure)) {
        const auto before = StateData::LastUser().Profile.Week1Prizes.Status;
        // No verdict came: the server may have paid the prize. Its record of
        // the player is read once, within a bound, and says whether it did;
        // the claim itself is never sent again.
        if (auto user = co_await Services::ReadUserWithin(api, Services::IN_DOUBT_READ_BOUND_MS,
                                                          "a daily prize claim left in doubt")) {
            // The claim counts as paid when the record read has no prize left to claim.
            const bool paid = !user->IsWeek1PrizeAvailable();
            const auto claimedDay = ClaimedDay(before, user->Profile.Week1Prizes.Status);
            StateData::SetLastUser(std::move(*user));
            if (!self) co_return;
            if (paid) {
                logger.Info("The daily prize was paid although its reply did not come");
                // Clearing the failure keeps the error dialog away from a claim that was paid.
                failure = nullptr;
                ShowClaimed(claimedDay);
            } else {
                // Not paid: the screen is redrawn as claimable from the new record, and the
                // failure is kept, so the player still sees the error.
                SetState(true);
            }
        }
    }
    if (!self) co_return;
    claiming = false;
    if (failure) {
        Layout::LogException(logger, Utils::Logger::Level::Error, "Error in daily prize screen: ", failure);
        if (auto dialogs = ServiceLocator::Get<Views::DialogManager>()) co_await dialogs->ShowError(failure);
        if (!self) co_return;
    }
    SetInputEnabled(true);
}

// The order matters: the overlay is filled and activated before SetState, whose SetupOverlay then
// finds it active and leaves the claimed prize on it.
void DailyPrizeScreen::ShowClaimed(std::optional<std::size_t> claimedDay) {
    // The overlay tells the prize of the day the answer marks claimed, not
    // the one prepared when the screen opened.
    if (claimedDay) ShowOnOverlay(PrizeOfDay(*claimedDay));
    if (overlayCanvasGroup) {
        // HideOverlayLater fades the alpha to 0, so it has to be restored before the overlay is
        // shown.
        overlayCanvasGroup->SetAlpha(1);
        overlayCanvasGroup->GetGameObject().SetActive(true);
    }
    Engine::Spawn(HideOverlayLater(), GetGameObject());
    // Set before SetState because SetupButton reads it; in the other order Continue would come up
    // disabled until the next SetInputEnabled(true).
    claimedHere = true;
    SetState(false);
}

Engine::Task<void> DailyPrizeScreen::HideOverlayLater() {
    if (!overlayCanvasGroup) co_return;
    co_await Async(Tasks::Chain(
        {Tasks::Wait(overlayDuration), Tasks::Fade(*overlayCanvasGroup, 0, overlayFadeDuration)}));
    // Fading is not enough: SetupOverlay takes an active overlay for a claim on show, so one left
    // active at alpha 0 would keep the next prize from being prepared.
    if (overlayCanvasGroup) overlayCanvasGroup->GetGameObject().SetActive(false);
}

// Without a network service the screen keeps its present state. The self test after each wait
// covers a screen closed in the meantime.
Engine::Task<void> DailyPrizeScreen::RefreshAfterCountdown() {
    Engine::Ref<DailyPrizeScreen> self(this);
    co_await Async(Tasks::Wait(static_cast<float>(REFRESH_DELAY_SECONDS)));
    if (!self) co_return;
    auto api = ServiceLocator::Get<Networking::INetworkApi>();
    if (!api) co_return;
    Networking::NWUser user = co_await api->ExecuteRequest(
        std::make_shared<Networking::Requests::GetUserRequest>(Networking::NWUserProjection::standard));
    StateData::SetLastUser(std::move(user));
    // The state is taken from the stored record, since the local one has been moved from.
    if (self) self->SetState(StateData::LastUser().IsWeek1PrizeAvailable());
}

void DailyPrizeScreen::OnTeardown() {
    // The click handler captures this, so it is dropped before the base tears the screen down.
    buttonClick.Reset();
    ScreenView<bool>::OnTeardown();
}

void DailyPrizeScreen::RegisterTemplate() {
    Engine::Templates::Register(TEMPLATE_KEY, [](Engine::GameObject* parent) {
        using namespace Layout;
        auto* root = Engine::GameObject::Create<Engine::RectTransform>(TEMPLATE_KEY, parent);
        root->GetTransformAs<Engine::RectTransform>()->Stretch();
        root->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(22, 26, 52));
        auto* screen = root->AddComponent<DailyPrizeScreen>();
        screen->TransitionEffect = Views::ViewTransition::FromBottom;
        screen->TransitionDuration = 0.3f;
        screen->AllowBackButtonDismissal = true;
        Label(root, "Title", {0, 700}, {1000, 100}, 64)->SetText("FIRST WEEK PRIZES");
        // Four cells of 220 with three gaps of 20 take 940 of the row's 960. Row centres at 380
        // and 90 lie 290 apart, which leaves 30 between rows 260 high. A change to the cell size
        // in SetupCells has to fit these figures.
        auto row = [&](const char* name, float y) {
            auto* rect = Child(root, name, {0, y}, {960, 260});
            auto* layout = rect->GetGameObject().AddComponent<Engine::HorizontalLayoutGroup>();
            layout->SetSpacing(20);
            layout->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
            layout->SetChildControlWidth(false);
            layout->SetChildControlHeight(false);
            layout->SetChildForceExpandWidth(false);
            layout->SetChildForceExpandHeight(false);
            return &rect->GetGameObject();
        };
        screen->firstRowTransform = row("FirstRow", 380);
        screen->secondRowTransform = row("SecondRow", 90);
        auto* timerText = Label(root, "Countdown", {0, -220}, {960, 160}, 42);
        screen->timer = timerText->GetGameObject().AddComponent<Components::CountdownTimer>();
        screen->timer->textField = timerText;
        screen->timer->timeService = ServiceLocator::Get<Services::ITimeService>();
        auto* button = Components::GradientButton::Create(root, "Claim");
        auto* rect = button->GetGameObject().GetTransformAs<Engine::RectTransform>();
        rect->SetSizeDelta({720, 150});
        rect->SetAnchoredPosition({0, -520});
        screen->button = button;

        auto* overlay = Fill(root, "ClaimOverlay");
        overlay->GetGameObject().AddComponent<Engine::Image>()->SetColor(
            Engine::Color::FromRgba32(0, 0, 0, 210));
        screen->overlayCanvasGroup = overlay->GetGameObject().AddComponent<Engine::CanvasGroup>();
        screen->overlayPrizeImage = Panel(&overlay->GetGameObject(), "MegaSpin", {0, 120}, {300, 300},
                                          Engine::Color::FromRgba32(230, 60, 120));
        screen->overlayPrizeImage->GetGameObject().SetActive(false);
        screen->overlayPrizeText = Label(&overlay->GetGameObject(), "Amount", {0, 120}, {900, 220}, 150,
                                         Engine::Color::FromRgba32(255, 214, 90));
        // The amount stays one line inside the overlay, smaller for a long one.
        screen->overlayPrizeText->FitOnOneLine(8);
        screen->overlayPrizeText->GetGameObject().SetActive(false);
        screen->overlayCashCaptionText =
            Label(&overlay->GetGameObject(), "CashCaption", {0, -150}, {900, 160}, 56);
        screen->overlayCashCaptionText->GetGameObject().SetActive(false);
        // Shares its place with the cash caption, as the amount does with the mega spin image;
        // ShowOnOverlay shows one set at a time, so they do not overlap.
        screen->overlayJumpCaptionText =
            Label(&overlay->GetGameObject(), "MegaCaption", {0, -150}, {900, 160}, 56);
        screen->overlayJumpCaptionText->GetGameObject().SetActive(false);
        // Starts inactive: SetupOverlay prepares the prize only while the overlay is hidden.
        overlay->GetGameObject().SetActive(false);

        screen->SetNavigationBar(BackBar(root, parent));
        return root;
    });
}

}  // namespace Quorvel::Shell::Goals
