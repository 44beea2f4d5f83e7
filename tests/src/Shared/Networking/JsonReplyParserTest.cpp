#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <string>
#include <vector>

#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/JsonReplyParser.h"

namespace {

using Quorvel::Common::Networking::JsonReadException;
using Quorvel::Common::Networking::JsonReplyParser;

// A reply's tree is built in one arena, and a part copied out of it stays
// valid after the tree is gone (under the sanitizers a dangling arena shows).
TEST(JsonReplyParser, BuildsTheTreeInOneArenaThatOutlivesCopiesOfItsParts) {
    boost::json::value items;
    {
        boost::json::value reply =
            JsonReplyParser::Parse(R"({"success":true,"data":{"items":[{"name":"a long item name","n":1}]}})",
                                   boost::json::make_shared_resource<boost::json::monotonic_resource>());
        EXPECT_TRUE(reply.storage().is_deallocate_trivial()) << "the tree is not in an arena";
        items = reply.at("data").at("items");
    }
    ASSERT_TRUE(items.is_array());
    EXPECT_EQ(items.as_array().at(0).at("name").as_string(), "a long item name");
}

TEST(JsonReplyParser, RefusesTextThatIsNotOneJsonValue) {
    for (const std::string& text : std::vector<std::string>{"", "{", "{} x", "[1,]", std::string(200, '[')}) {
        EXPECT_THROW(JsonReplyParser::Parse(text), JsonReadException) << text.substr(0, 20);
    }
}

// The tree-less check agrees with the parser on every text: an object
// exactly when Parse gives one (and Parse then says what is wrong).
TEST(JsonReplyParser, IsObjectAgreesWithTheParser) {
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "{\"a\":";
        text += "1";
        text += std::string(static_cast<std::size_t>(depth), '}');
        return text;
    };
    const std::vector<std::string> texts{
        "{}", "{}\n", " {\"a\":[1,2,{\"b\":null}]} ", "[]", "5", "\"s\"", "null", "true", "",
        "{", "{} x", "{}{}", "[1,]", "{\"a\":1,}", std::string(200, '['), nested(63), nested(64),
        nested(65), "{\"a\":\"\xff\"}", "{} // note", "{\"a\":\"\\u00e9\"}",
    };
    for (const std::string& text : texts) {
        bool parsedAnObject = false;
        try {
            parsedAnObject = JsonReplyParser::Parse(text).is_object();
        } catch (const JsonReadException&) {
        }
        EXPECT_EQ(JsonReplyParser::IsObject(text), parsedAnObject) << text.substr(0, 40);
    }
}

}  // namespace
