#include "src/Shared/Services/Implementations/SpecialEventsService.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetInviteOnlySpecialEventRequest.h"
#include "src/Shared/Networking/Requests/GetSpecialEventsRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/StateData.h"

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

Engine::Task<Networking::NWSpecialEventsData> SpecialEventsService::GetAllSpecialEvents(bool force) {
    const std::string username = StateData::LastUser().Username.value_or(std::string());
    const double now = Engine::Time::RealtimeSinceStartup();
    if (!force && grouped_ && grouped_->username == username && now - grouped_->readAt < GROUPED_LIFETIME)
        co_return grouped_->data;
    auto api = ServiceLocator::Get<Networking::INetworkApi>();
    if (!api) throw std::logic_error("SpecialEventsService: no request pipeline is bound");
    auto request = std::make_shared<Networking::Requests::GetSpecialEventsRequest>();
    auto read = api->ExecuteRequest(request, "GetAllSpecialEvents", __FILE__, __LINE__);
    auto data = co_await std::move(read);
    grouped_ = Grouped{data, username, now};
    co_return data;
}

Engine::Task<Quorvel::List<Networking::NWSpecialEvent>>
SpecialEventsService::GetCurrentAndLastSpecialEvents() {
    auto read = GetAllSpecialEvents(false);
    const auto grouped = co_await std::move(read);
    auto all = Quorvel::List<Networking::NWSpecialEvent>::Empty();
    for (const auto* group : {&grouped.Current, &grouped.Last, &grouped.Next}) {
        for (const auto& e : *group) all.Add(e);
    }
    co_return all;
}

}  // namespace Quorvel::Common::Services
