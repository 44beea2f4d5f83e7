#pragma once
// The special events against the local server over real HTTP, headless on
// the virtual clock: the server (with the faults a test asks for), a pipeline
// that records what it sent, a UTC clock that starts at the real time and
// moves with the virtual clock (and can be moved on by days), the event bus,
// the shared-value service that publishes the grouped events, and the
// special events service, all bound in the service locator.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/EventHandler.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TimeService.h"
#include "support/LocalServerProcess.h"
#include "support/LogCapture.h"
#include "support/RecordingHttpApi.h"

namespace SpecialEventsTests {

using namespace Quorvel;
using namespace Quorvel::Common;
using Engine::DateTime;
using Engine::TimeSpan;
using Networking::NWSpecialEvent;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::RecordingHttpApi;
using Services::ServiceLocator;

// A server that fails, or holds, the requests of one path: "PATH=STATUS[,COUNT]", "PATH=MS[,COUNT]".
inline LocalServerOptions Failing(const std::string& rule) {
    LocalServerOptions options;
    options.fail.push_back(rule);
    return options;
}
inline LocalServerOptions Holding(const std::string& rule) {
    LocalServerOptions options;
    options.delay.push_back(rule);
    return options;
}

// The real time at the start, moved on by the virtual clock and by `offset`.
class EventsClock final : public Services::TimeService {
public:
    DateTime anchor = DateTime::UtcNow();
    TimeSpan offset = TimeSpan::FromTicks(0);
    DateTime UTCNow() const override {
        return anchor + TimeSpan::FromSeconds(Engine::Time::UnscaledTime()) + offset;
    }
};

// Counts the bus events it hears.
struct BusEar {
    int groups = 0;
    int cacheUpdates = 0;
    Networking::NWSpecialEventsData last{};
    void OnGroups(const Services::Events::SpecialEventsDataUpdated& e) {
        ++groups;
        last = e.EventsData;
    }
    void OnCache(const Services::Events::SpecialEventsCacheUpdated&) { ++cacheUpdates; }
};

inline std::vector<std::string> Ids(const Quorvel::List<NWSpecialEvent>& events) {
    std::vector<std::string> ids;
    for (const auto& e : events) ids.push_back(e.Id.value_or("?"));
    return ids;
}

struct SpecialEventsFixture : ::testing::Test {
    Engine::TestHost host;
    ::TestSupport::LogCapture log;
    std::unique_ptr<LocalServerProcess> server;
    std::shared_ptr<RecordingHttpApi> api;
    std::shared_ptr<EventsClock> clock = std::make_shared<EventsClock>();
    std::shared_ptr<Services::EventDispatchService> bus = std::make_shared<Services::EventDispatchService>();
    std::shared_ptr<BusEar> ear = std::make_shared<BusEar>();
    std::shared_ptr<Services::SharedValueService> shared;
    std::shared_ptr<Services::SpecialEventsService> service;

    // Starts the server with these faults and binds the services.
    void Begin(const LocalServerOptions& options = {}) {
        server = std::make_unique<LocalServerProcess>(options);
        api = std::make_shared<RecordingHttpApi>(*server);
        ServiceLocator::Clear();
        ServiceLocator::Bind<Networking::INetworkApi>(std::static_pointer_cast<Networking::INetworkApi>(api));
        ServiceLocator::Bind<Services::ITimeService>(std::static_pointer_cast<Services::ITimeService>(clock));
        ServiceLocator::Bind<Services::IEventDispatchService>(
            std::static_pointer_cast<Services::IEventDispatchService>(bus));
        ServiceLocator::Bind<Services::CurrencyService>(std::make_shared<Services::CurrencyService>());
        shared = std::make_shared<Services::SharedValueService>(clock, api, bus);
        ServiceLocator::Bind<Services::SharedValueService>(shared);
        bus->AddListener(
            Services::EventHandler<Services::Events::SpecialEventsDataUpdated>::Of(ear, &BusEar::OnGroups));
        bus->AddListener(
            Services::EventHandler<Services::Events::SpecialEventsCacheUpdated>::Of(ear, &BusEar::OnCache));
        StateData::Init();
        SignIn("localplayer");
        service = std::make_shared<Services::SpecialEventsService>(
            clock, api, shared, nullptr, ServiceLocator::Get<Services::CurrencyService>(), bus);
        ServiceLocator::Bind<Services::SpecialEventsService>(service);
    }

    ~SpecialEventsFixture() override {
        if (server) server->Stop();  // reads still under way fail at once
        host.RunFor(1);
        service.reset();
        StateData::Init();
        ServiceLocator::Clear();
    }

    static void SignIn(const std::string& name) {
        Networking::NWUser user{};
        user.ResetState();
        user.Username = name;
        StateData::SetLastUser(user);
    }

    // How many GETs of exactly this path (below the API prefix, any query) were sent.
    int Sent(const std::string& path) const {
        int n = 0;
        for (const auto& s : api->sent) {
            const std::string target = s.substr(s.find(' ') + 1);
            n += target.substr(0, target.find('?')) == path;
        }
        return n;
    }

    template <typename T>
    T Run(Engine::Task<T> task) {
        return host.Run(std::move(task), 120);
    }
    // The event of that id from the grouped read.
    NWSpecialEvent Served(const std::string& id) {
        const auto all = Run(service->GetCurrentAndLastSpecialEvents());
        for (const auto& e : all)
            if (e.Id == id) return e;
        ADD_FAILURE() << "the server lists no event " << id;
        return {};
    }
};

}  // namespace SpecialEventsTests
