#include "src/Shared/Services/Implementations/SpecialEventsService.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetInviteOnlySpecialEventRequest.h"
#include "src/Shared/Networking/Requests/GetSpecialEventsRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"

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
    if (!force && grouped_ && grouped_->username == username &&
        Engine::Time::RealtimeSinceStartup() - grouped_->readAt < GROUPED_LIFETIME)
        co_return grouped_->data;
    // A read already under way for the same player answers this call too, so
    // callers that arrive together cost one request and see one answer.
    if (!reading_ || reading_->username != username || reading_->done.IsCompleted()) {
        auto api = ServiceLocator::Get<Networking::INetworkApi>();
        if (!api) throw std::logic_error("SpecialEventsService: no request pipeline is bound");
        const int id = ++lastReadId_;
        auto done = Engine::Start(ReadGrouped(std::move(api), username, id));
        reading_ = Reading{username, id, done};
    }
    auto done = reading_->done;
    co_return co_await done;
}

Engine::Task<Networking::NWSpecialEventsData> SpecialEventsService::ReadGrouped(
    std::shared_ptr<Networking::INetworkApi> api, std::string username, int id) {
    try {
        auto request = std::make_shared<Networking::Requests::GetSpecialEventsRequest>();
        auto read = api->ExecuteRequest(request, "GetAllSpecialEvents", __FILE__, __LINE__);
        auto data = co_await std::move(read);
        grouped_ = Grouped{data, username, Engine::Time::RealtimeSinceStartup()};
        if (reading_ && reading_->id == id) reading_.reset();
        co_return data;
    } catch (...) {
        // Nothing is kept of a failed read: the next call reads again.
        if (reading_ && reading_->id == id) reading_.reset();
        throw;
    }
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
