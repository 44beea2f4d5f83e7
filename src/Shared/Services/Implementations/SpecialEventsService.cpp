#include "src/Shared/Services/Implementations/SpecialEventsService.h"

#include <stdexcept>

#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetInviteOnlySpecialEventRequest.h"
#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Services {

Engine::Task<Networking::NWSpecialEvent> SpecialEventsService::GetInviteOnlySpecialEvent(
    std::string inviteCode) {
    if (auto it = byCode_.find(inviteCode); it != byCode_.end()) co_return it->second;
    auto api = ServiceLocator::Get<Networking::INetworkApi>();
    if (!api) throw std::logic_error("SpecialEventsService: no request pipeline is bound");
    auto event = co_await api->ExecuteRequest(
        std::make_shared<Networking::Requests::GetInviteOnlySpecialEventRequest>(inviteCode),
        "GetInviteOnlySpecialEvent", __FILE__, __LINE__);
    byCode_[inviteCode] = event;
    if (event.Id) byId_[*event.Id] = event;
    co_return event;
}

}  // namespace Quorvel::Common::Services
