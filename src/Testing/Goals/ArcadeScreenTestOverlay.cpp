/*
 * Sends the roll-back request when the button is pressed and hands the server's objectives to the
 * subscribers of OnGoalUpdated. The press handler takes the isUpdating flag and the coroutine
 * gives it back.
 */
#include "src/Testing/Goals/ArcadeScreenTestOverlay.h"

#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NWTestNoData.h"
#include "src/Shared/Networking/Requests/RollbackProgressTrackerTimestampsRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Testing {

using Common::Services::ServiceLocator;

const Common::Utils::Logger ArcadeScreenTestOverlay::logger =
    Common::Utils::Logger::GetLogger<ArcadeScreenTestOverlay>();

void ArcadeScreenTestOverlay::OnStart() {
    if (_rollbackTimestamp) click = _rollbackTimestamp->OnClick().Add([this] { RollbackPressed(); });
}

void ArcadeScreenTestOverlay::RollbackPressed() {
    if (isUpdating) return;
    isUpdating = true;
    Engine::Spawn(Rollback(), *this);
}

Engine::Task<void> ArcadeScreenTestOverlay::Rollback() {
    // The destructor lowers the flag on every way out, cancellation included. It lives to the end
    // of the coroutine, so presses stay ignored while the error dialog is awaited.
    struct ClearsUpdating {
        ArcadeScreenTestOverlay* overlay;
        ~ClearsUpdating() { overlay->isUpdating = false; }
    } clears{this};
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Common::Networking::INetworkApi>();
        if (!api) throw std::logic_error("No request pipeline is bound");
        auto objectives = co_await api->ExecuteRequest(
            std::make_shared<Common::Networking::Requests::RollbackProgressTrackerTimestampsRequest>(
                Common::Networking::NWTestNoData(Common::StateData::LastUser().Phone)),
            "RollbackTimestamps", __FILE__, __LINE__);
        OnGoalUpdated.Invoke(objectives);
    } catch (const Engine::OperationCanceledException&) {
        // Caught ahead of std::exception so that a cancelled request is neither logged nor shown.
        throw;
    } catch (const std::exception& e) {
        logger.Error("Exception updating Goal timestamps: ", e);
        // C++ forbids co_await inside a catch handler, so the exception is kept and shown after
        // the block.
        failure = std::current_exception();
    }
    if (failure) {
        if (auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>()) co_await dialogs->ShowError(failure);
    }
}

}  // namespace Quorvel::Testing
