#pragma once
// The app, headless on the virtual clock, signed in against the local
// server over real HTTP and sitting in the shell (the shared fixture), with
// every game playable and the special events' helpers: an event read past
// the cache, a fresh user record, the texts of the dialog on top.

#include <memory>
#include <string>
#include <vector>

#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "support/ClientAgainstServer.h"

namespace TournamentTests {

using namespace Quorvel;
using namespace Quorvel::Common;
using namespace Quorvel::Common::Views;
namespace Net = Quorvel::Common::Networking;
using Common::Services::ServiceLocator;
using Quorvel::TestSupport::LocalServerOptions;

using ::TestSupport::Occurrences;
using ::TestSupport::ReadFile;

struct TournamentRun : ::TestSupport::ClientAgainstServer {
    // Every game can be played.
    void BeforeAppStart() override { App::ClientHost::RegisterGameScene(); }

    static std::shared_ptr<Common::Services::SpecialEventsService> Events() {
        return ServiceLocator::Get<Common::Services::SpecialEventsService>();
    }
    static std::string Body(SimpleDialog* d) { return d && d->bodyField ? d->bodyField->GetText() : ""; }
    static std::vector<std::string> Labels(SimpleDialog* d) {
        std::vector<std::string> labels;
        if (!d) return labels;
        for (const auto& b : d->Buttons()) labels.push_back(b && b->label ? b->label->GetText() : "");
        return labels;
    }
    template <typename T>
    T Run(Engine::Task<T> task) {
        return host.Run(std::move(task), 60);
    }
    Net::NWSpecialEvent Event(const std::string& id) { return Run(Events()->GetSpecialEvent(id, true)); }
    Net::NWUser FreshUser() {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        auto user = Run(api->ExecuteRequest(
            std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard)));
        StateData::SetLastUser(user);
        return user;
    }
};

}  // namespace TournamentTests
