#include "src/Shared/Components/SpecialEvents/EventInviteCodeEntryScreen.h"

#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Requests/JoinSpecialEventRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"

namespace Quorvel::Common::Components {

Engine::Task<void> EventInviteCodeEntryScreen::ConfirmInput() {
    Engine::Ref<EventInviteCodeEntryScreen> self(this);
    co_await Check();
    if (self) ++self->checksEnded;
}

Engine::Task<void> EventInviteCodeEntryScreen::Check() {
    Engine::Ref<EventInviteCodeEntryScreen> self(this);
    auto record = State;
    if (!record) co_return;
    std::exception_ptr failure;
    bool invalid = false;
    try {
        const std::string code = record->InputValue.value_or("");
        if (record->EventData.Id && !record->EventData.Id->empty()) {
            // Join mode: only the code is checked; the join itself comes later, once.
            auto api = Services::ServiceLocator::Get<Networking::INetworkApi>();
            (void)co_await api->ExecuteRequest(
                std::make_shared<Networking::Requests::JoinSpecialEventRequest>(record->EventData.Id, code,
                                                                                true),
                "ConfirmInput", __FILE__, __LINE__);
        } else {
            auto events = Services::ServiceLocator::Get<Services::SpecialEventsService>();
            record->EventData = co_await events->GetInviteOnlySpecialEvent(code);
        }
    } catch (const Networking::NetworkException& e) {
        // The invalid-code error, or a look-up the server answers 404 (no
        // event has that code): the code is wrong, nothing failed.
        const bool lookUp = !record->EventData.Id || record->EventData.Id->empty();
        if (e.ErrCode() == Networking::ErrCode::InviteCodeInvalid || (lookUp && e.StatusCode() == 404)) {
            invalid = true;
        } else {
            failure = std::current_exception();
        }
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;  // the screen went while the server answered
    if (invalid) {
        SetErrorText(INVALID_CODE);
        if (inputText) inputText->ManualSelect();
        co_return;
    }
    if (failure) {
        if (inputText) inputText->ManualSelect();
        co_await Utils::ExceptionExtensions::StandardExceptionHandling(
            failure, "Error while validating access code.", logger);
        // The dialog took the keyboard: the field is the player's again.
        if (self && inputText) inputText->ManualSelect();
        co_return;
    }
    record->InputConfirmed = true;
    Dismiss();
}

}  // namespace Quorvel::Common::Components
