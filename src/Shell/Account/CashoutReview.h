#pragma once
// CashoutReview: the review step. It shows the split and, on continue, sends
// the finish (CashOutFinishRequest) once: while it runs the button, the
// navigation bar and the back key are off, and further taps send nothing.
// UpdateFailure (the balance moved since the start) refreshes the user,
// tells the player and closes the whole wizard; any other failure tells the
// player and gives the step back (button, bar, back key). A failure with no
// verdict of the server (a time-out, a dropped connection) leaves the finish
// in doubt: the user is read again, up to IN_DOUBT_CHECKS times over at most
// IN_DOUBT_CHECK_BOUND_MS (a server may take a finish it held a moment
// later), and when its cash-outs show this one taken the wizard goes on to
// the done step as if the reply had come. When none does, the player is told
// it failed; once the alert is closed the user is read once more (the step
// still off, within IN_DOUBT_CHECK_BOUND_MS), so the top bar shows what the
// server holds. When that read shows the finish taken
// after all, the wizard goes on to the done step (the bars alone follow when
// the wizard is gone); otherwise the step comes back.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shell/Account/CashoutForm.h"

namespace Quorvel::Shell::Account {

class CashoutReview : public CashoutForm {
public:
    Engine::Ref<Engine::Text> totalAmountText, charityAmountText, charityPercentText, remainingAmountText,
        remainingPercentText, userInfoText;
    Engine::Ref<Engine::GameObject> inviterContainer, userInfoContainer;

    void SetState(CashOutStateRef newState) override;
    void Submit() override;
    void TryDismiss() override;
    // Whether a finish is on its way (or done).
    bool Submitting() const { return submitting; }

    // The checks of a finish left in doubt: at once, then after each pause,
    // all of them (their requests included) within the bound.
    static constexpr int IN_DOUBT_CHECKS = 4;
    static constexpr int IN_DOUBT_CHECK_PAUSE_MS = 1500;
    static constexpr int IN_DOUBT_CHECK_BOUND_MS = 6000;

protected:
    void OnTeardown() override;

private:
    Engine::Task<void> Finish();
    void GiveBack();
    // Whether the player's record shows a finish taken since the press, when
    // the record's cash-outs were `before`.
    static bool ShowsTaken(const Common::Networking::NWUser& user,
                           const Common::Networking::NWUser::UserCashOut& before);
    static int MillisecondsUntil(double deadline);

    bool submitting = false;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<CashoutReview>();
};

}  // namespace Quorvel::Shell::Account
