#include "src/Shared/Networking/JsonReplyParser.h"

#include <fmt/format.h>

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parser.hpp>

#include "src/Shared/Networking/JsonReadException.h"

namespace Quorvel::Common::Networking {

boost::json::value JsonReplyParser::Parse(std::string_view text) {
    if (text.empty()) throw JsonReadException("the text is empty");
    boost::json::parse_options options;
    options.max_depth = MAX_DEPTH;
    // The parser's own stack starts in this buffer; the tree is built in one
    // arena that grows by blocks and is freed at once when the last value
    // that uses it goes (a reply is read into its record and dropped, so
    // nothing is freed piece by piece). A copy of part of the tree keeps the
    // arena alive, so it never dangles.
    unsigned char scratch[4096];
    boost::json::parser parser({}, options, scratch, sizeof scratch);
    parser.reset(boost::json::make_shared_resource<boost::json::monotonic_resource>());
    boost::system::error_code ec;
    std::size_t used = parser.write(text.data(), text.size(), ec);
    if (ec) {
        throw JsonReadException(fmt::format("the text is not valid JSON ({}) at offset {} of {}",
                                            ec.message(), used, text.size()));
    }
    return parser.release();
}

}  // namespace Quorvel::Common::Networking
