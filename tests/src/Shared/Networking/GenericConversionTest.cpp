/*
 * Checks the generic JSON conversion on two small structs made for the purpose. Boost.Describe
 * lists their members, and JsonConvert::To matches keys to those names, converting nested structs,
 * lists and enums on the way.
 */
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <boost/json/parse.hpp>

#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/Records/GameStyle.h"

using namespace Quorvel::Common::Networking;
using Quorvel::Games::Common::GameStyle;

namespace {

struct Inner {
    std::optional<std::string> Url;
    std::int32_t Count = 5;  // set by the "constructor": kept when the key is absent
};
// Boost.Describe knows only the members listed here, so a new field has to be added to the list
// too.
BOOST_DESCRIBE_STRUCT(Inner, (), (Url, Count))

struct Outer {
    std::optional<std::string> Name;
    std::int32_t name = 0;  // the exact-case match wins over the ignore-case one
    GameStyle Style = GameStyle::Unknown;
    Engine::DateTime When = Engine::DateTime::MinValue;
    Inner Child;
    Quorvel::List<std::int64_t> Scores;
};
BOOST_DESCRIBE_STRUCT(Outer, (), (Name, name, Style, When, Child, Scores))

}  // namespace

TEST(GenericConversionTest, MatchesMembersExactlyThenIgnoringCase) {
    // "NAME" has no exact match and goes to Name, while "name" takes the integer. "extra" fits no
    // member and is skipped.
    auto o = JsonConvert::To<Outer>(boost::json::parse(
        R"({"NAME":"x","name":3,"style":"champTOURNEY","extra":{"deep":[1]},"child":{"url":"u"},"SCORES":[1,2]})"));
    EXPECT_EQ(o.Name, "x");
    EXPECT_EQ(o.name, 3);
    EXPECT_EQ(o.Style, GameStyle::ChampTourney);
    EXPECT_EQ(o.When, Engine::DateTime::MinValue);
    EXPECT_EQ(o.Child.Url, "u");
    EXPECT_EQ(o.Child.Count, 5);
    ASSERT_EQ(o.Scores.Count(), 2u);
    EXPECT_EQ(o.Scores[1], 2);
}

TEST(GenericConversionTest, UnknownEnumNameFailsWithItsPath) {
    try {
        // The empty first element is valid, so the path points to index 1, the second.
        JsonConvert::To<Quorvel::List<Outer>>(boost::json::parse(R"([{}, {"Style":"Bowling"}])"));
        FAIL();
    } catch (const JsonReadException& e) {
        EXPECT_EQ(e.Path(), "[1].Style");
    }
    EXPECT_THROW(JsonConvert::To<Outer>(boost::json::parse("[]")), JsonReadException);
    EXPECT_THROW(JsonConvert::To<Outer>(boost::json::parse(R"({"Child":5})")), JsonReadException);
}
