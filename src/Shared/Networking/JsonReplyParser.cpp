/*
 * Two readings of a reply's text run under one set of parse options. Parse builds the token tree,
 * while IsObject sends the same grammar through a handler that remembers only what kind of value
 * stands at the top. Each call makes its own parser, so nothing carries over between replies.
 * IsObject turns a failure into false, and Parse turns it into a JsonReadException with the reason
 * and offset.
 */
#include "src/Shared/Networking/JsonReplyParser.h"

#include <fmt/format.h>

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parser.hpp>

#include "src/Shared/Networking/JsonReadException.h"

namespace Quorvel::Common::Networking {

namespace {

// What both readings accept: standard JSON, nested at most MAX_DEPTH deep.
boost::json::parse_options ReplyOptions() {
    boost::json::parse_options options;
    options.max_depth = JsonReplyParser::MAX_DEPTH;
    return options;
}

// Checks the text the way the parser does (syntax, UTF-8, depth), keeping
// nothing of it but whether the document is an object.
struct ShapeOnly {
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);
    using ec = boost::system::error_code;
    using sv = boost::json::string_view;

    // Objects and arrays open at this moment; zero means the next value is the document itself.
    std::size_t depth = 0;
    bool topIsObject = false;
    bool seenTop = false;

    // Must run before depth is raised, or the outermost value would not be seen at zero. For
    // {"a":[1]} the brace records true at depth 0; the bracket and the number arrive at depths 1
    // and 2 and change nothing. seenTop keeps the first answer when a value reports in pieces, as
    // a long string can.
    void Top(bool isObject) {
        if (depth == 0 && !seenTop) {
            seenTop = true;
            topIsObject = isObject;
        }
    }
    bool on_document_begin(ec&) { return true; }
    bool on_document_end(ec&) { return true; }
    bool on_object_begin(ec&) {
        Top(true);
        ++depth;
        return true;
    }
    bool on_object_end(std::size_t, ec&) {
        --depth;
        return true;
    }
    bool on_array_begin(ec&) {
        Top(false);
        ++depth;
        return true;
    }
    bool on_array_end(std::size_t, ec&) {
        --depth;
        return true;
    }
    bool on_key_part(sv, std::size_t, ec&) { return true; }
    bool on_key(sv, std::size_t, ec&) { return true; }
    bool on_string_part(sv, std::size_t, ec&) {
        Top(false);
        return true;
    }
    bool on_string(sv, std::size_t, ec&) {
        Top(false);
        return true;
    }
    bool on_number_part(sv, ec&) {
        Top(false);
        return true;
    }
    bool on_int64(std::int64_t, sv, ec&) {
        Top(false);
        return true;
    }
    bool on_uint64(std::uint64_t, sv, ec&) {
        Top(false);
        return true;
    }
    bool on_double(double, sv, ec&) {
        Top(false);
        return true;
    }
    bool on_bool(bool, ec&) {
        Top(false);
        return true;
    }
    bool on_null(ec&) {
        Top(false);
        return true;
    }
    bool on_comment_part(sv, ec&) { return true; }
    bool on_comment(sv, ec&) { return true; }
};

}  // namespace

bool JsonReplyParser::IsObject(std::string_view text) {
    if (text.empty()) return false;
    boost::json::basic_parser<ShapeOnly> parser(ReplyOptions());
    boost::system::error_code ec;
    // The false says that no more text follows, so a cut-off document is an error. Leftover text
    // is not: write_some just stops there, as at 3 of 4 bytes for "{} x", hence the size
    // comparison below.
    const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
    // The whole text is one document (whitespace after it included).
    return !ec && used == text.size() && parser.done() && parser.handler().topIsObject;
}

boost::json::value JsonReplyParser::Parse(std::string_view text, boost::json::storage_ptr storage) {
    if (text.empty()) throw JsonReadException("the text is empty");
    // The parser's working stack starts in a local buffer.
    unsigned char stack[4096];
    boost::json::parser parser({}, ReplyOptions(), stack, sizeof stack);
    // Sets where the tree is built, and must come before write. The constructor's storage serves
    // only the working stack once the buffer is full.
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
