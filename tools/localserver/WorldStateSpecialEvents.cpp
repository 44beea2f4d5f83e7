// The special events of the world, from the optional "specialEvents" object
// of appservices.json:
//   {"specialEvents": {"current": [events], "next": [events], "last": [events]}}
// A group that is missing, or not a list, is served empty.

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

boost::json::object WorldState::SpecialEvents() const {
    std::lock_guard lock(mutex);
    const auto* seeded = appServices.if_contains("specialEvents");
    const auto* groups = seeded && seeded->is_object() ? &seeded->as_object() : nullptr;
    boost::json::object out;
    for (const char* group : {"current", "next", "last"}) {
        const auto* list = groups ? groups->if_contains(group) : nullptr;
        out[group] = list && list->is_array() ? *list : boost::json::array();
    }
    return out;
}

}  // namespace Quorvel::LocalServer
