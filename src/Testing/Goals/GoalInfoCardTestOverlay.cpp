/*
 * Turns button presses into a progress value for one goal and sends it to the server. SetData
 * supplies the goal that the offset is counted from, and the answer leaves through OnGoalUpdated.
 * Sending does not change currentProgress, so the next press counts from the old value until
 * SetData is called again.
 */
#include "src/Testing/Goals/GoalInfoCardTestOverlay.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/NWSetProgressTrackerProgress.h"
#include "src/Shared/Networking/Requests/SetProgressTrackerProgressRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Testing {

using Common::Services::ServiceLocator;

const Common::Utils::Logger GoalInfoCardTestOverlay::logger =
    Common::Utils::Logger::GetLogger<GoalInfoCardTestOverlay>();

void GoalInfoCardTestOverlay::OnStart() {
    if (_decreaseProgress) decrease = _decreaseProgress->OnClick().Add([this] { DecreasePressed(); });
    if (_increaseProgress) increase = _increaseProgress->OnClick().Add([this] { IncreasePressed(); });
    if (_sendProgress) send = _sendProgress->OnClick().Add([this] { SendPressed(); });
}

// A pending offset is kept and will apply to the new goal's progress.
void GoalInfoCardTestOverlay::SetData(const Common::Networking::NWUserGoal& userGoal) {
    currentProgress = userGoal.Progress;
    targetProgress = userGoal.TargetValue;
    id = userGoal.Id;
    if (_idLabel) _idLabel->SetText(std::to_string(userGoal.ObjectiveId));
}

void GoalInfoCardTestOverlay::SendPressed() {
    if (isUpdating) return;
    isUpdating = true;
    // Widened: an offset pressed far enough must not wrap around.
    const std::int64_t wanted = static_cast<std::int64_t>(currentProgress) + progressOffset;
    // With progress 3 and target 10, an offset of 9 gives 12 and sends 10, while an offset of -5
    // gives -2 and sends 0. The inner max keeps the upper bound from falling below 0, as
    // std::clamp requires; a negative target thus sends 0.
    const auto progress = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 0, std::max(0, targetProgress)));
    Engine::Spawn(Send(progress), *this);
}

Engine::Task<void> GoalInfoCardTestOverlay::Send(std::int32_t progress) {
    // Runs on success, failure and cancellation alike. Presses of "-" and "+" made during the
    // request are dropped with the offset.
    struct EndsTheRequest {
        GoalInfoCardTestOverlay* overlay;
        ~EndsTheRequest() {
            overlay->isUpdating = false;
            overlay->progressOffset = 0;
        }
    } ends{this};
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Common::Networking::INetworkApi>();
        if (!api) throw std::logic_error("No request pipeline is bound");
        auto objectives = co_await api->ExecuteRequest(
            std::make_shared<Common::Networking::Requests::SetProgressTrackerProgressRequest>(
                Common::Networking::NWSetProgressTrackerProgress(id, progress, Common::StateData::LastUser().Phone)),
            "SendProgress", __FILE__, __LINE__);
        // The answer carries a list of goals; the first with this id is reported, and without a
        // match no event is raised.
        for (const auto& goal : objectives.Goals) {
            if (goal.Id != id) continue;
            OnGoalUpdated.Invoke(goal);
            break;
        }
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger.Error(Common::Utils::Format("Exception updating Goal {0}: ", id), e);
        // Kept for after the block, because co_await is not allowed in a catch handler.
        failure = std::current_exception();
    }
    if (failure) {
        if (auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>()) co_await dialogs->ShowError(failure);
    }
}

}  // namespace Quorvel::Testing
