/*
 * Pins down how JSON fields turn into typed values, first through single-field readers and then
 * through a table that reads, resets and writes a record. Scalar behaviour is listed as rows: each
 * holds a JSON text, a small reader lambda and an expected value or failure, and one parameterised
 * test runs them all. The separate tests that follow cover what a row cannot express, such as the
 * path in an exception, null against empty lists, and enum fallbacks. The tests share no mutable
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <functional>
#include <limits>
#include <string>
#include <variant>

#include "src/Shared/Networking/DefaultUnknownEnumConverter.h"
#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWComparisons.h"
#include "src/Shared/Networking/NWEmptyPayload.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/CurrencyType.h"
#include "src/Shared/Networking/Records/GameStyle.h"
#include "src/Shared/Networking/Records/GameTypes.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"

using namespace Quorvel::Common::Networking;
using Quorvel::Games::Common::GameStyle;
using Quorvel::Games::Common::GameTypes;
using X = INetworkObjectExtension;
using Engine::DateTime;

namespace {

// The object is returned by value because the parsed document is a temporary that ends with this
// statement. The text must hold a JSON object, so arrays and scalars are parsed directly where a
// test needs them.
boost::json::object Obj(std::string_view text) {
    return boost::json::parse(text).as_object();
}

// One row: a JSON object, a reader applied to it, and the expected outcome
// (a value, or a failure).
using Value = std::variant<std::int32_t, std::int64_t, float, bool, std::optional<std::string>, DateTime>;
// The alternative held in expected matters as much as its number. Variants compare equal only when
// they hold the same alternative, so a row expecting std::int32_t{-1} would not match a reader
// that gave std::int64_t{-1}.
struct Case {
    const char* name;
    const char* json;
    // Takes the whole object rather than one value, so that a row can also describe a key that is
    // absent.
    std::function<Value(const boost::json::object&)> read;
    std::optional<Value> expected;  // nothing: the read must fail
};

// GoogleTest uses this when it prints a row's parameter. Without it a failure would show the raw
// bytes of the struct instead of the row's name.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

class FieldReaderCases : public ::testing::TestWithParam<Case> {};

// The lambda keeps only the pointer k, so the key must outlive the row; string literals do. The
// declared return type turns the parsed number into a Value inside the lambda, so the variant's
// alternative follows from what the parser returns.
auto ReadInt(const char* k) {
    return [k](const boost::json::object& o) -> Value { return X::ParseInt(o, k); };
}
auto ReadLong(const char* k) {
    return [k](const boost::json::object& o) -> Value { return X::ParseLong(o, k); };
}
auto ReadFloat(const char* k) {
    return [k](const boost::json::object& o) -> Value { return X::ParseFloat(o, k); };
}
auto ReadBool(const char* k) {
    return [k](const boost::json::object& o) -> Value { return X::ParseBool(o, k); };
}
// Absent text comes back as a Value holding an empty optional. A missing key therefore counts as a
// successful read and is compared with NoText, not treated as a failure.
auto ReadString(const char* k) {
    return [k](const boost::json::object& o) -> Value { return X::ParseString(o, k); };
}
auto ReadDate(const char* k) {
    return [k](const boost::json::object& o) -> Value { return X::ParseDateTime(o, k); };
}
// The optional is spelled out so that the variant surely takes its text alternative; a char
// pointer can also convert to bool.
auto Text(const char* s) {
    return Value(std::optional<std::string>(s));
}
// A successful read that found no text. It differs from std::nullopt in a row's expected field,
// which says that the read must throw.
const Value NoText = std::optional<std::string>();

}  // namespace

// The JSON is parsed before any expectation, so a malformed row text shows up as its own error and
// not as the failure the row is waiting for.
TEST_P(FieldReaderCases, ReadsAsTheRowSays) {
    const Case& c = GetParam();
    auto o = Obj(c.json);
    // A row without a value has to return here, because the comparison below dereferences
    // expected. Only JsonReadException or a type derived from it satisfies the row; any other
    // exception fails it.
    if (!c.expected) {
        EXPECT_THROW(c.read(o), JsonReadException);
        return;
    }
    EXPECT_EQ(c.read(o), *c.expected);
}

// Row names become test names through the lambda at the end, so they must be unique and use only
// letters, digits and underscores. Fractions round to the nearest integer, halves to the even one,
// before the range check: 12.5 gives 12 and 13.5 gives 14, while 2147483647.5 would round to
// 2147483648 and so fails. The smallest 64-bit value is written as -9223372036854775807 - 1
// because 9223372036854775808 alone does not fit a signed 64-bit literal.
INSTANTIATE_TEST_SUITE_P(
    Scalars, FieldReaderCases,
    ::testing::Values(
        // Missing keys and exact-case lookup.
        Case{"MissingKeyInt", R"({"a":1})", ReadInt("b"), std::int32_t{-1}},
        Case{"KeyCaseMatters", R"({"a":1})", ReadInt("A"), std::int32_t{-1}},
        Case{"MissingKeyLong", R"({})", ReadLong("a"), std::int64_t{-1}},
        Case{"MissingKeyFloat", R"({})", ReadFloat("a"), -1.0f},
        Case{"MissingKeyBool", R"({})", ReadBool("a"), false},
        Case{"MissingKeyString", R"({})", ReadString("a"), NoText},
        Case{"MissingKeyDate", R"({})", ReadDate("a"), NWNulls::DATETIME},
        // JSON null gives the sentinels.
        Case{"NullInt", R"({"a":null})", ReadInt("a"), std::int32_t{-1}},
        Case{"NullLong", R"({"a":null})", ReadLong("a"), std::int64_t{-1}},
        Case{"NullFloat", R"({"a":null})", ReadFloat("a"), -1.0f},
        Case{"NullBool", R"({"a":null})", ReadBool("a"), false},
        Case{"NullString", R"({"a":null})", ReadString("a"), NoText},
        Case{"NullDate", R"({"a":null})", ReadDate("a"), NWNulls::DATETIME},
        // Integers.
        Case{"IntFromText", R"({"a":"12"})", ReadInt("a"), std::int32_t{12}},
        Case{"IntFromPaddedText", R"({"a":"  -7 "})", ReadInt("a"), std::int32_t{-7}},
        Case{"IntHalfToEvenDown", R"({"a":12.5})", ReadInt("a"), std::int32_t{12}},
        Case{"IntHalfToEvenUp", R"({"a":13.5})", ReadInt("a"), std::int32_t{14}},
        Case{"IntFromBool", R"({"a":true})", ReadInt("a"), std::int32_t{1}},
        Case{"IntBeyond32Bits", R"({"a":3000000000})", ReadInt("a"), std::nullopt},
        Case{"LongBeyond32Bits", R"({"a":3000000000})", ReadLong("a"), std::int64_t{3000000000}},
        Case{"LongBeyond64Bits", R"({"a":18446744073709551615})", ReadLong("a"), std::nullopt},
        Case{"LongHugeDouble", R"({"a":1e300})", ReadLong("a"), std::nullopt},
        // The edges of each range, both signs, as a number and as a text.
        Case{"IntMax", R"({"a":2147483647})", ReadInt("a"), std::int32_t{2147483647}},
        Case{"IntMin", R"({"a":-2147483648})", ReadInt("a"), std::int32_t{-2147483647 - 1}},
        Case{"IntAboveMax", R"({"a":2147483648})", ReadInt("a"), std::nullopt},
        Case{"IntBelowMin", R"({"a":-2147483649})", ReadInt("a"), std::nullopt},
        Case{"IntFarBelowMin", R"({"a":-3000000000})", ReadInt("a"), std::nullopt},
        Case{"IntMaxText", R"({"a":"2147483647"})", ReadInt("a"), std::int32_t{2147483647}},
        Case{"IntMinText", R"({"a":"-2147483648"})", ReadInt("a"), std::int32_t{-2147483647 - 1}},
        Case{"IntAboveMaxText", R"({"a":"3000000000"})", ReadInt("a"), std::nullopt},
        Case{"IntBelowMinText", R"({"a":"-3000000000"})", ReadInt("a"), std::nullopt},
        Case{"IntAboveMaxFraction", R"({"a":2147483647.5})", ReadInt("a"), std::nullopt},
        Case{"IntBelowMinFraction", R"({"a":-2147483649.5})", ReadInt("a"), std::nullopt},
        Case{"LongMax", R"({"a":9223372036854775807})", ReadLong("a"), std::int64_t{9223372036854775807}},
        Case{"LongMin", R"({"a":-9223372036854775808})", ReadLong("a"),
             std::int64_t{-9223372036854775807 - 1}},
        Case{"LongAboveMax", R"({"a":9223372036854775808})", ReadLong("a"), std::nullopt},
        Case{"LongBelowMin", R"({"a":-1e19})", ReadLong("a"), std::nullopt},
        Case{"LongNegativeBeyond32Bits", R"({"a":-3000000000})", ReadLong("a"), std::int64_t{-3000000000}},
        Case{"LongMaxText", R"({"a":"9223372036854775807"})", ReadLong("a"),
             std::int64_t{9223372036854775807}},
        Case{"LongAboveMaxText", R"({"a":"9223372036854775808"})", ReadLong("a"), std::nullopt},
        Case{"LongBelowMinText", R"({"a":"-9223372036854775809"})", ReadLong("a"), std::nullopt},
        Case{"LongMoneyText", R"({"a":"5000000000"})", ReadLong("a"), std::int64_t{5000000000}},
        Case{"IntBadText", R"({"a":"12x"})", ReadInt("a"), std::nullopt},
        Case{"IntFromObject", R"({"a":{"b":1}})", ReadInt("a"), std::nullopt},
        Case{"IntFromArray", R"({"a":[1]})", ReadInt("a"), std::nullopt},
        // Floats.
        Case{"FloatFromText", R"({"a":"2.5"})", ReadFloat("a"), 2.5f},
        Case{"FloatFromInt", R"({"a":3})", ReadFloat("a"), 3.0f},
        Case{"FloatBadText", R"({"a":"nan"})", ReadFloat("a"), std::nullopt},
        // Beyond the float's range: an infinity of the value's sign.
        Case{"FloatOverflowUp", R"({"a":1e39})", ReadFloat("a"), std::numeric_limits<float>::infinity()},
        Case{"FloatOverflowDown", R"({"a":-1e300})", ReadFloat("a"), -std::numeric_limits<float>::infinity()},
        Case{"FloatOverflowText", R"({"a":"1e39"})", ReadFloat("a"), std::numeric_limits<float>::infinity()},
        Case{"FloatOverflowNegativeText", R"({"a":"-1e39"})", ReadFloat("a"),
             -std::numeric_limits<float>::infinity()},
        Case{"FloatLargestStays", R"({"a":3.4028234663852886e38})", ReadFloat("a"),
             std::numeric_limits<float>::max()},
        // Booleans.
        Case{"BoolCapitalText", R"({"a":"TRUE"})", ReadBool("a"), true},
        Case{"BoolFalseText", R"({"a":"False"})", ReadBool("a"), false},
        Case{"BoolYes", R"({"a":"yes"})", ReadBool("a"), std::nullopt},
        Case{"BoolFromTwo", R"({"a":2})", ReadBool("a"), true},
        Case{"BoolFromZero", R"({"a":0})", ReadBool("a"), false},
        // Texts.
        Case{"StringFromNumber", R"({"a":7})", ReadString("a"), Text("7")},
        Case{"StringFromTrue", R"({"a":true})", ReadString("a"), Text("True")},
        Case{"StringEmpty", R"({"a":""})", ReadString("a"), Text("")},
        // A fractional number as its invariant text: shortest digits, fixed
        // notation for exponents -4 to 14, else E, a sign and two digits.
        Case{"StringFromFraction", R"({"a":12.5})", ReadString("a"), Text("12.5")},
        Case{"StringFromWholeDouble", R"({"a":3.0})", ReadString("a"), Text("3")},
        Case{"StringFromNegativeDouble", R"({"a":-0.25})", ReadString("a"), Text("-0.25")},
        Case{"StringFromSmallFixed", R"({"a":0.0001})", ReadString("a"), Text("0.0001")},
        Case{"StringFromSmallExponent", R"({"a":0.00001})", ReadString("a"), Text("1E-05")},
        Case{"StringFromTinyExponent", R"({"a":1.5e-7})", ReadString("a"), Text("1.5E-07")},
        Case{"StringFromLargeFixed", R"({"a":123456789012345.0})", ReadString("a"), Text("123456789012345")},
        Case{"StringFromLargeExponent", R"({"a":1e15})", ReadString("a"), Text("1E+15")},
        Case{"StringFromHugeExponent", R"({"a":1e21})", ReadString("a"), Text("1E+21")},
        Case{"StringFromThreeDigitExponent", R"({"a":-2.5e300})", ReadString("a"), Text("-2.5E+300")},
        Case{"StringFromObject", R"({"a":{}})", ReadString("a"), std::nullopt},
        // Dates.
        Case{"DateUtc", R"({"a":"2024-03-05T10:20:30.456Z"})", ReadDate("a"),
             DateTime::FromParts(2024, 3, 5, 10, 20, 30, 456)},
        Case{"DateOffset", R"({"a":"2024-03-05T12:20:30+02:00"})", ReadDate("a"),
             DateTime::FromParts(2024, 3, 5, 10, 20, 30)},
        Case{"DateNoZone", R"({"a":"2024-03-05T10:20:30"})", ReadDate("a"),
             DateTime::FromParts(2024, 3, 5, 10, 20, 30)},
        Case{"DateEarliest", R"({"a":"0001-01-01T00:00:00.000Z"})", ReadDate("a"), NWNulls::DATETIME},
        Case{"DateNearLatestClamps", R"({"a":"9999-12-31T23:59:59.000Z"})", ReadDate("a"),
             DateTime::MaxValue},
        Case{"DateBelowThresholdStays", R"({"a":"9999-12-31T23:59:58.000Z"})", ReadDate("a"),
             DateTime::FromParts(9999, 12, 31, 23, 59, 58)},
        Case{"DateJustBelowThresholdStays", R"({"a":"9999-12-31T23:59:58.9999998Z"})", ReadDate("a"),
             DateTime::MaxValue - Engine::TimeSpan::FromTicks(Engine::TimeSpan::TicksPerSecond + 1)},
        Case{"DateOneTickAfterEarliest", R"({"a":"0001-01-01T00:00:00.0000001Z"})", ReadDate("a"),
             DateTime::FromTicks(1)},
        Case{"DateInvariantText", R"({"a":"07/04/2031 12:00:00"})", ReadDate("a"),
             DateTime::FromParts(2031, 7, 4, 12, 0, 0)},
        Case{"DateNotADate", R"({"a":"yesterday"})", ReadDate("a"), std::nullopt},
        Case{"DateFromNumber", R"({"a":1700000000})", ReadDate("a"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing key gives a sentinel, but a missing or wrong container is an error. The two must stay
// distinct, or a malformed reply would read as a record full of unset fields.
TEST(FieldReaderTest, ReadersRefuseATokenThatIsNotAnObject) {
    boost::json::value arr = boost::json::parse("[1]");
    EXPECT_THROW(X::ParseInt(&arr, "a"), JsonReadException);
    // The cast gives the null a pointer type, which selects the overload that takes a token.
    EXPECT_THROW(X::ParseString(static_cast<const boost::json::value*>(nullptr), "a"), JsonReadException);
}

TEST(FieldReaderTest, FailureNamesTheKey) {
    auto o = Obj(R"({"score":"lots"})");
    // A try block is used instead of EXPECT_THROW because the exception's contents are checked.
    // FAIL is reached only if the read returns normally, and it ends the test there.
    try {
        X::ParseInt(o, "score");
        FAIL();
    } catch (const JsonReadException& e) {
        EXPECT_EQ(e.Path(), "score");
        EXPECT_NE(e.Message().find("score"), std::string::npos);
    }
}

// The sentinels that readers return for absent fields have to be the same values that IsNull
// recognises, since callers have no other sign that a field was missing.
TEST(FieldReaderTest, SentinelsAndIsNull) {
    // The date sentinel, the latest date and the clamping threshold, against their texts.
    EXPECT_EQ(NWNulls::DATETIME, DateTime::ParseIso8601("0001-01-01T00:00:00.0000000Z"));
    EXPECT_EQ(X::LATEST_DATE, DateTime::ParseIso8601("9999-12-31T23:59:59.9999999Z"));
    // The threshold lies one second before the latest date. In the rows above, 23:59:59.000 is
    // past it and becomes the latest date, while 23:59:58.9999998 is one tick below it and is
    // kept.
    EXPECT_EQ(X::MAX_DATE_THRESHOLD, DateTime::ParseIso8601("9999-12-31T23:59:58.9999999Z"));
    // For a bool the sentinel is false itself, so a field sent as false cannot be told from one
    // that was absent. For an int the sentinel is -1, which leaves 0 as a real value.
    EXPECT_TRUE(NWNulls::IsNull(false));
    EXPECT_FALSE(NWNulls::IsNull(0));
    EXPECT_TRUE(NWNulls::IsNull(-1.0f));
    EXPECT_TRUE(NWNulls::IsNull(std::int64_t{-1}));
    EXPECT_TRUE(NWNulls::IsNull(std::optional<std::string>()));
    // Empty text is still text; only an optional without a value counts as null.
    EXPECT_FALSE(NWNulls::IsNull(std::optional<std::string>("")));
    // Ties the reader to the check: the date read from a missing key is one that IsNull accepts.
    auto o = Obj("{}");
    EXPECT_TRUE(NWNulls::IsNull(X::ParseDateTime(o, "when")));
}

// An enum text that matches no member gives the zero value rather than an exception, unlike a bad
// number or date. A caller therefore cannot tell an unknown name from a missing field.
TEST(FieldReaderTest, EnumFields) {
    struct Row {
        const char* json;
        EnumCase how;
        // Held as an int and compared after a cast, because a row may expect a number that none of
        // the members has.
        int expected;
    };
    const Row rows[] = {
        {R"({"t":"MagnetGame"})", EnumCase::Exact, 1},
        {R"({"t":"magnetgame"})", EnumCase::Exact, 0},  // case differs: zero value
        {R"({"t":"magnetgame"})", EnumCase::IgnoreCase, 1},
        {R"({"t":"3"})", EnumCase::Exact, 3},           // digits are the number
        {R"({"t":"42"})", EnumCase::Exact, 42},         // even when no member has it
        {R"({"t":3})", EnumCase::Exact, 3},             // a number reads as its text
        {R"({"t":"Chess"})", EnumCase::IgnoreCase, 0},  // unknown
        {R"({"t":null})", EnumCase::Exact, 0},
        {R"({})", EnumCase::Exact, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(static_cast<int>(X::ParseEnum<GameTypes>(Obj(r.json), "t", r.how)), r.expected) << r.json;
    }
    // The remaining checks repeat the rule on other enums, whose member names differ in letter
    // case.
    EXPECT_EQ(X::ParseEnum<GameStyle>(Obj(R"({"s":"champtourney"})"), "s", EnumCase::IgnoreCase),
              GameStyle::ChampTourney);
    EXPECT_EQ(X::ParseEnum<UserPlaySessionType>(Obj(R"({"s":"challenge"})"), "s", EnumCase::Exact),
              UserPlaySessionType::challenge);
    // Under Exact the capital C is enough to miss the lower-case member challenge, so the read
    // falls back to unknown.
    EXPECT_EQ(X::ParseEnum<UserPlaySessionType>(Obj(R"({"s":"Challenge"})"), "s", EnumCase::Exact),
              UserPlaySessionType::unknown);
    // Compared as a number, since the point is the zero value and not which member carries it.
    EXPECT_EQ(
        static_cast<int>(X::ParseEnum<CurrencyType>(Obj(R"({"c":"dollars"})"), "c", EnumCase::IgnoreCase)),
        0);
}

// Only a container with at least one entry has values. Scalars do not count, and neither do empty
// objects and arrays. The record readers rely on this kind of test to decide whether a section is
// present.
TEST(FieldReaderTest, HasValues) {
    auto v = [](const char* t) { return boost::json::parse(t); };
    EXPECT_FALSE(X::HasValues(static_cast<const boost::json::value*>(nullptr)));
    for (const char* t : {"null", "5", "\"x\"", "{}", "[]"}) {
        // The parsed value needs a name because HasValues takes its address.
        auto j = v(t);
        EXPECT_FALSE(X::HasValues(&j)) << t;
    }
    // The array [0] passes although its only element is zero: the number of entries decides, not
    // what they hold.
    for (const char* t : {"{\"a\":1}", "[0]"}) {
        auto j = v(t);
        EXPECT_TRUE(X::HasValues(&j)) << t;
    }
}

// Collections keep "absent" apart from "empty", and callers can see the difference through IsNull.
// The converters do not all agree on what an absent array becomes, so swapping one for another
// changes results.
TEST(FieldReaderTest, CollectionReaders) {
    EXPECT_TRUE(X::JsonArrayConverter<int>(nullptr).IsNull());
    auto empty = boost::json::parse("[]");
    auto list = X::JsonArrayConverter<int>(&empty);
    EXPECT_FALSE(list.IsNull());
    EXPECT_EQ(list.Count(), 0u);
    // For the same null input, this converter gives an empty list where JsonArrayConverter gives a
    // null one.
    auto absentTyped = X::JsonArrayToTypedNWConverter<NWEmptyPayload>(nullptr);
    EXPECT_FALSE(absentTyped.IsNull());
    EXPECT_EQ(absentTyped.Count(), 0u);

    // Texts keep JSON null as no text; numbers refuse it, and the whole read fails.
    auto texts = boost::json::parse(R"(["a", null, 3])");
    auto t = X::JsonArrayConverter<std::optional<std::string>>(&texts);
    ASSERT_EQ(t.Count(), 3u);
    EXPECT_FALSE(t[1].has_value());
    // Elements convert as single text fields do, so the number 3 arrives as the text "3".
    EXPECT_EQ(t[2], "3");
    auto numbers = boost::json::parse("[1, null, 3]");
    try {
        X::JsonArrayConverter<std::int32_t>(&numbers);
        FAIL();
    } catch (const JsonReadException& e) {
        // The path is the zero-based index of the element that failed: in [1, null, 3] the null
        // stands at position 1.
        EXPECT_EQ(e.Path(), "[1]");
    }
    auto notArray = boost::json::parse(R"({"a":1})");
    EXPECT_THROW(X::JsonArrayConverter<std::int32_t>(&notArray), JsonReadException);

    // The keys are deliberately out of alphabetical order. A map that sorted its keys would put
    // "a" first and fail the check on begin().
    auto map = boost::json::parse(R"({"b":2,"a":1})");
    auto m = X::JsonObjectConverter<std::int32_t>(&map);
    ASSERT_EQ(m.Count(), 2u);
    EXPECT_EQ(m.begin()->first, "b");  // document order is kept
    EXPECT_EQ(m.At("a"), 1);
    // A supplied function replaces the standard conversion and receives the key as well as the
    // value, so key "b" with value 2 becomes "b2".
    auto f = X::JsonObjectConverter<std::string>(&map, [](std::string_view k, const boost::json::value& v) {
        return std::string(k) + std::to_string(v.as_int64());
    });
    EXPECT_EQ(f.At("b"), "b2");
    EXPECT_TRUE(X::JsonObjectConverter<std::int32_t>(nullptr).IsNull());
}

// True only when the first timestamp is strictly later than the second. The date sentinel is the
// earliest date, so a set date counts as later than an unset one, and two unset dates give false
// like any equal pair.
TEST(FieldReaderTest, CompareTimestamps) {
    auto t1 = DateTime::FromParts(2024, 1, 1), t2 = DateTime::FromParts(2024, 1, 2);
    EXPECT_FALSE(NWComparisons::CompareTimestamps(NWNulls::DATETIME, NWNulls::DATETIME));
    EXPECT_TRUE(NWComparisons::CompareTimestamps(t1, NWNulls::DATETIME));
    EXPECT_FALSE(NWComparisons::CompareTimestamps(t1, t1));
    EXPECT_TRUE(NWComparisons::CompareTimestamps(t2, t1));
    EXPECT_FALSE(NWComparisons::CompareTimestamps(t1, t2));
}

// This converter does not throw for input it cannot use: an unknown name, a null and even an array
// give Unknown. Names match without regard to case, and the number 4 selects the member with that
// value.
TEST(FieldReaderTest, DefaultUnknownEnumConverterFallsBack) {
    DefaultUnknownEnumConverter c;
    EXPECT_TRUE(c.CanConvert<GameStyle>());
    EXPECT_EQ(c.Read<GameStyle>(boost::json::parse(R"("aRcAdE")")), GameStyle::Arcade);
    EXPECT_EQ(c.Read<GameStyle>(boost::json::parse(R"("Bowling")")), GameStyle::Unknown);
    EXPECT_EQ(c.Read<GameStyle>(boost::json::parse("null")), GameStyle::Unknown);
    EXPECT_EQ(c.Read<GameStyle>(boost::json::parse("[]")), GameStyle::Unknown);
    EXPECT_EQ(c.Read<GameStyle>(boost::json::parse("4")), GameStyle::Tournament);
    // Whether a type can be converted depends on the fallback value given at construction: with 77
    // the converter turns GameStyle down, though the default one accepts it.
    EXPECT_FALSE(DefaultUnknownEnumConverter(77).CanConvert<GameStyle>());
}

namespace {

enum class ProbeKind { None = 0, Small = 1, Large = 2 };
// Boost.Describe learns the member names from this list, not from the enum itself. A member added
// above must be added here as well before it can be found by name.
BOOST_DESCRIBE_ENUM(ProbeKind, None, Small, Large)

struct TableProbe {
    // Starts at 0 and not at the sentinel -1, so that a later -1 proves the table wrote the field.
    std::int32_t Count = 0;
    std::optional<std::string> Name;
    ProbeKind Kind = ProbeKind::None;
    Engine::DateTime When;
    bool Flag = false;
};

// Each entry ties a member to its JSON key, with options for the exceptions: name resets to empty
// text, kind ignores case, and flag is read but left out when writing. The order of entries is
// also the order of keys in the written object, which the exact text compared below depends on.
constexpr auto kProbeFields = std::tuple{
    Wire(&TableProbe::Count, "count"),           Wire(&TableProbe::Name, "name", Reset(OnReset::EmptyText)),
    Wire(&TableProbe::Kind, "kind", IgnoreCase), Wire(&TableProbe::When, "when"),
    Wire(&TableProbe::Flag, "flag", NotWritten),
};

}  // namespace

// One table reads, resets and writes a record; keys are found whatever order
// the reply lists them in, and a failure names its key.
TEST(FieldReaderTest, FieldTableReadsResetsAndWritesByOneTable) {
    // The three texts hold the same data in different key orders, and each spells the kind in
    // another case. The last also carries a key that the table does not know, which must be
    // ignored.
    for (const char* json :
         {R"({"count":3,"name":"n","kind":"LARGE","when":"2024-01-02T00:00:00Z","flag":true})",
          R"({"flag":true,"when":"2024-01-02T00:00:00Z","kind":"large","name":"n","count":3})",
          R"({"extra":0,"when":"2024-01-02T00:00:00Z","count":3,"flag":true,"name":"n","kind":"Large"})"}) {
        // A new record for each text, so that a field one pass failed to fill cannot pass on a
        // value left by the previous one.
        TableProbe p;
        FieldTable::Read(p, Obj(json), kProbeFields);
        EXPECT_EQ(p.Count, 3) << json;
        EXPECT_EQ(p.Name, "n") << json;
        EXPECT_EQ(p.Kind, ProbeKind::Large) << json;
        EXPECT_EQ(p.When, DateTime::FromParts(2024, 1, 2)) << json;
        EXPECT_TRUE(p.Flag) << json;
    }
    TableProbe missing;
    // Set to something other than None beforehand, so that the check below shows a missing key
    // overwrites the old value instead of leaving it.
    missing.Kind = ProbeKind::Small;
    FieldTable::Read(missing, Obj(R"({"name":null})"), kProbeFields);
    EXPECT_EQ(missing.Count, -1);
    // The EmptyText option applies to resetting only; reading a null name still gives no text.
    EXPECT_FALSE(missing.Name);
    EXPECT_EQ(missing.Kind, ProbeKind::None);  // a missing enum text gives the zero value
    EXPECT_EQ(missing.When, NWNulls::DATETIME);

    // Every member starts away from its reset value, so a field that ResetAll skipped would show.
    // Designated initialisers must follow the order in which the members are declared.
    TableProbe reset{.Count = 4,
                     .Name = "x",
                     .Kind = ProbeKind::Large,
                     .When = DateTime::FromParts(2024, 1, 2),
                     .Flag = true};
    FieldTable::ResetAll(reset, kProbeFields);
    EXPECT_EQ(reset.Count, -1);
    EXPECT_EQ(reset.Name, "");  // this table resets the text to empty, not absent
    EXPECT_EQ(reset.Kind, ProbeKind::None);
    EXPECT_EQ(reset.When, NWNulls::DATETIME);
    EXPECT_FALSE(reset.Flag);

    // Flag is true here so that its absence from the output comes from NotWritten and not from its
    // value. The missing name is still written, as null.
    TableProbe out{.Count = 2,
                   .Name = std::nullopt,
                   .Kind = ProbeKind::Small,
                   .When = DateTime::FromParts(2024, 1, 2),
                   .Flag = true};
    EXPECT_EQ(boost::json::serialize(FieldTable::Write(out, kProbeFields)),
              R"({"count":2,"name":null,"kind":"Small","when":")" +
                  DateTime::FromParts(2024, 1, 2).ToIso8601() + R"("})");

    // The count is valid and the name and kind are merely absent, so only "when" can be the cause.
    // The path must name that key and not the first one in the table.
    try {
        TableProbe bad;
        FieldTable::Read(bad, Obj(R"({"count":1,"when":"soon"})"), kProbeFields);
        FAIL();
    } catch (const JsonReadException& e) {
        EXPECT_EQ(e.Path(), "when");
    }
}
