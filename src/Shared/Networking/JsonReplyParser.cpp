#include "src/Shared/Networking/JsonReplyParser.h"

#include <fmt/format.h>

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parser.hpp>

#include "src/Shared/Networking/JsonReadException.h"

namespace Quorvel::Common::Networking {

boost::json::value JsonReplyParser::Parse(std::string_view text, boost::json::storage_ptr storage) {
    if (text.empty()) throw JsonReadException("the text is empty");
    boost::json::parse_options options;
    options.max_depth = MAX_DEPTH;
    // The parser's working stack starts in a local buffer.
    unsigned char stack[4096];
    boost::json::parser parser({}, options, stack, sizeof stack);
    parser.reset(std::move(storage));
    boost::system::error_code ec;
    std::size_t used = parser.write(text.data(), text.size(), ec);
    if (ec) {
        throw JsonReadException(fmt::format("the text is not valid JSON ({}) at offset {} of {}",
                                            ec.message(), used, text.size()));
    }
    return parser.release();
}

}  // namespace Quorvel::Common::Networking
