// The special-event reads: every event the player can see, grouped as the
// running, the coming and the past ones.

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/Routes.h"

namespace Quorvel::LocalServer {

void Routes::AddSpecialEventRoutes() {
    Add("GET", "/special_events", Access::Player,
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.SpecialEvents()); });
}

}  // namespace Quorvel::LocalServer
