#pragma once
// Parses the text of a server reply (or of a stored copy of one) into a JSON
// token tree. Text that is not JSON, is cut short, carries trailing garbage,
// is not UTF-8 or nests deeper than MAX_DEPTH throws JsonReadException with
// the parser's reason and the byte offset; it never yields a partial tree.

#include <boost/json/storage_ptr.hpp>
#include <boost/json/value.hpp>
#include <cstddef>
#include <string_view>

namespace Quorvel::Common::Networking {

class JsonReplyParser {
public:
    // Deep enough for every record the server sends (the deepest, a game
    // record's per-round data, stays well under 20 levels) and shallow enough
    // that hostile nesting is refused long before it costs anything.
    static constexpr std::size_t MAX_DEPTH = 64;

    // The tree is built in `storage` (the default allocator when none is
    // given); a reader that drops the tree after one read hands it an arena.
    static boost::json::value Parse(std::string_view text, boost::json::storage_ptr storage = {});

    // True when Parse would give an object, found without building the tree
    // (for a reader that needs nothing of it); false for anything else, which
    // Parse then reads to report why.
    static bool IsObject(std::string_view text);
};

}  // namespace Quorvel::Common::Networking
