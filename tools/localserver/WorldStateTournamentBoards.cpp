// The tournament boards that fill up between reads: an event seeded with
// "fillFrom": N shows the first N rows of its board at the first read and one
// more row at each later read, until all its seeded rows show (a board that
// is still missing rows of the event's players, as a running tournament's
// is; the client reads it again on its own schedule).

#include <algorithm>

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

std::size_t WorldState::RevealedRows(const boost::json::object& event, std::size_t total) const {
    const auto* fillFrom = event.if_contains("fillFrom");
    const auto* id = event.if_contains("id");
    if (!fillFrom || !fillFrom->is_int64() || fillFrom->as_int64() < 0 || !id || !id->is_string())
        return total;
    std::size_t& reads = boardReads[std::string(id->as_string())];
    const std::size_t shown = static_cast<std::size_t>(fillFrom->as_int64()) + reads;
    ++reads;
    return std::min(shown, total);
}

}  // namespace Quorvel::LocalServer
