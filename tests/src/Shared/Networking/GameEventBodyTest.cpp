// A match's events write their bodies straight into a string: the same
// bytes as the compact text of their JSON objects, and nothing taken from the
// heap once the string has room; the JSON text writer escapes as the JSON
// library's serializer does.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "src/Shared/Networking/JsonText.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/AckResultEvent.h"
#include "src/Shared/Networking/Records/BeginRoundTimerEvent.h"
#include "src/Shared/Networking/Records/GameLoadedEvent.h"
#include "support/AllocationCounter.h"

using namespace Quorvel::Common::Networking;

// Each event is serialised in two ways, through a JSON object and straight into a string, and both
// must match the same literal. Changing one form without the other fails here.
TEST(GameEventBodyTest, EventsWriteTheBytesOfTheirJsonWithoutTheHeap) {
    const struct {
        const char* name;
        std::shared_ptr<INWGameEvent> event;
        const char* body;
    } cases[] = {
        {"the result shown", std::make_shared<AckResultEvent>(), R"({"event":{"type":"ackResult"}})"},
        {"the match loaded", std::make_shared<GameLoadedEvent>(), R"({"event":{"type":"finishedLoading"}})"},
        {"a round's timer", std::make_shared<BeginRoundTimerEvent>(3),
         R"({"event":{"type":"beginRoundTimer","data":{"round":3}}})"},
        {"a round left unset", std::make_shared<BeginRoundTimerEvent>(NWNulls::INT),
         R"({"event":{"type":"beginRoundTimer","data":{"round":-1}}})"},
        {"the largest round", std::make_shared<BeginRoundTimerEvent>(std::numeric_limits<std::int32_t>::max()),
         R"({"event":{"type":"beginRoundTimer","data":{"round":2147483647}}})"},
        {"the smallest round", std::make_shared<BeginRoundTimerEvent>(std::numeric_limits<std::int32_t>::min()),
         R"({"event":{"type":"beginRoundTimer","data":{"round":-2147483648}}})"},
    };
    // ToJson comes first because building and serialising an object uses the heap, which must not
    // fall inside the counted stretch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(boost::json::serialize(c.event->ToJson()), c.body);
        std::string body;
        // The longest body, with round -2147483648, takes 65 characters, so 128 leaves room and
        // the string never grows while allocations are counted.
        body.reserve(128);
        // Only WriteJson runs between Start and Stop, so a count other than zero comes from the
        // event's own writing.
        AllocationCounter::Start();
        c.event->WriteJson(body);
        EXPECT_EQ(AllocationCounter::Stop(), 0);
        EXPECT_EQ(body, c.body);
    }
}

TEST(GameEventBodyTest, TextIsEscapedAsTheSerializerDoes) {
    // The text with a NUL passes its length, 13, because construction from a plain char pointer
    // would stop at the NUL and drop the control characters after it.
    const std::string texts[] = {
        "",
        "ackResult",
        "quote \" and backslash \\",
        "lines\nand\ttabs\r\b\f",
        std::string("nul \0 and \x01\x1f\x7f", 13),
        "slash / stays",
        "utf-8: \xc3\xa9\xe2\x82\xac",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        std::string written;
        // The surrounding quotes are part of what is compared, so empty text must still produce
        // two quote characters.
        JsonText::AppendString(written, text);
        EXPECT_EQ(written, boost::json::serialize(boost::json::value(text)));
    }
    // The smallest value is the hard one: its magnitude does not fit a signed 64-bit integer, so a
    // writer that negates before printing digits would overflow.
    const std::int64_t numbers[] = {0, 7, -1, std::numeric_limits<std::int64_t>::max(),
                                    std::numeric_limits<std::int64_t>::min()};
    for (auto n : numbers) {
        std::string written;
        JsonText::AppendInt(written, n);
        EXPECT_EQ(written, boost::json::serialize(boost::json::value(n)));
    }
}
