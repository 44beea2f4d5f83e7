/*
 * Collects a prize and a timer type, has them confirmed and creates the tournament. The tabs and
 * the input feed State, and the confirm button spawns ShowConfirmationDialog, a coroutine that
 * waits first for the dialog and then for the create request. On success this screen is dismissed
 * and the tournament screen opens with the new event and its session.
 */
#include "src/Shared/Components/SpecialEvents/CreateTournamentScreen.h"

#include "engine/ui/RichText.h"
#include "src/Shared/Components/SpecialEvents/TournamentActionViews.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Components {

void CreateTournamentScreen::OnStart() {
    ScreenView<Networking::CreateTournamentData>::OnStart();
    // Comes before the EventTimerTypeChange call below, which writes the timer into this fresh
    // state.
    SetState(Networking::CreateTournamentData{});
    Engine::Ref<CreateTournamentScreen> self(this);
    if (auto* b = confirmButton.Get())
        subscriptions.push_back(b->OnClick().Add([self] {
            // The handler holds a checked reference, so a click arriving after the screen is gone
            // does nothing.
            if (self) Engine::Spawn(self->ShowConfirmationDialog(), *self);
        }));
    for (auto& [key, tab] : timerTabs)
        if (auto* b = tab.Get())
            subscriptions.push_back(b->OnClick().Add([self, key = key] {
                if (self) self->EventTimerTypeChange(key, true);
            }));
    if (auto* t = description.Get())
        t->SetText("Create your own private invite-only events, then share a link for friends or followers to join! "
                   "The host and winner could also earn free\n<b><i>$BONUS CASH$</i></b>! <color=#FFEA27><link=\"LearnMore\">  "
                   "LEARN MORE</link></color>");
    EventTimerTypeChange(CASUAL, false);
}

void CreateTournamentScreen::EventTimerTypeChange(const std::string& timerType, bool) {
    activeTimer = timerType;
    State.Timer = timerType;
    for (auto& [key, tab] : timerTabs)
        if (auto* b = tab.Get()) b->SetColors({key == timerType ? Engine::Color32{255, 255, 255, 255} : Engine::Color32{90, 80, 140, 255},
                                               key == timerType ? Engine::Color32{18, 0, 55, 255} : Engine::Color32{255, 255, 255, 255}});
    if (auto* t = timerDescription.Get())
        t->SetText(State.SpecialEventType() == Networking::SpecialEventType::AdhocQF
                       ? "In Real-Time events, all players must be online at the same time and make moves immediately."
                       : "In Casual events, players have up to 18hrs to make each move, and event may play out over "
                         "days or weeks.");
}

void CreateTournamentScreen::TryDismiss() {
    // Dismissal is ignored while the create request is running, so the screen stays to receive its
    // result.
    if (creating) return;
    ScreenView<Networking::CreateTournamentData>::TryDismiss();
}

Engine::Task<void> CreateTournamentScreen::ShowConfirmationDialog() {
    Engine::Ref<CreateTournamentScreen> self(this);
    const std::string typed = prizeInput ? prizeInput->GetText() : "";
    // An empty input falls back to DEFAULT_PRIZE. The text is stored as typed and escaped only for
    // the dialog, so that typed tags show as plain text there.
    State.Prize = typed.empty() ? std::string(DEFAULT_PRIZE) : typed;
    State.Timer = activeTimer;
    // Input stays off through the dialog and the request, which keeps a second confirmation from
    // starting. EDIT or a failed creation turns it back on.
    SetInputEnabled(false);
    auto dialogs = Services::ServiceLocator::Get<Views::DialogManager>();
    if (!dialogs) co_return;
    const int answer = co_await dialogs->ShowAlertAsync(
        "Review Details",
        Utils::Format("PRIZE\n{0}\n\nTIMER\n{1}", Engine::RichText::Escape(*State.Prize),
                      Engine::RichText::Escape(State.Timer.value_or(""))),
        {"OKAY", "EDIT"});
    // The screen can be destroyed during a wait, so self is tested after each co_await before a
    // member is touched.
    if (!self) co_return;
    // The answer is an index into the button list: 0 is OKAY and goes on, while anything else
    // returns to editing.
    if (answer != 0) {
        SetInputEnabled(true);
        co_return;
    }
    creating = true;
    auto created = co_await actions.CreateTournament(State);
    if (!self) co_return;
    creating = false;
    // A missing or empty Id counts as failure. The screen stays open with its fields as they were,
    // ready for another try.
    if (!created.Id || created.Id->empty()) {
        SetInputEnabled(true);
        co_return;
    }
    Services::TournamentState state;
    state.SpecialEvent = created;
    state.Session = SpecialEventActions::SessionFor(created.Id);
    // The manager and the new state are locals, so nothing after Dismiss depends on this screen's
    // members.
    auto screens = Services::ServiceLocator::Get<Views::ScreenManager>();
    Dismiss();
    if (screens)
        screens->ShowWithState<Views::ScreenView<Services::TournamentState>, Services::TournamentState>("TournamentScreen",
                                                                                                        state);
}

}  // namespace Quorvel::Common::Components
