/*
 * Pins the behaviour of small helpers by comparing their results with literal values: a bounded
 * map, an object pool, and conversions for enums, ranks, phone numbers, quantities, colours, URLs
 * and versions. The tests share no fixture, so each builds what it needs; the canvas test also
 * changes static screen state and clears the insets again at its end. The cases show where similar
 * helpers treat bad input differently, by throwing, by falling back or by returning the input
 * unchanged.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/system/Screen.h"
#include "engine/ui/Canvas.h"
#include "src/Shared/Networking/Records/EndGameStatus.h"
#include "src/Shared/Utils/ConversionUtils.h"
#include "src/Shared/Utils/FormatException.h"
#include "src/Shared/Utils/GenericFactory.h"
#include "src/Shared/Utils/IntegerExtensions.h"
#include "src/Shared/Utils/LRUHashMap.h"
#include "src/Shared/Utils/QuorvelException.h"
#include "support/LogCapture.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Utils;

TEST(LRUHashMap, EvictsTheLeastRecentlyUsedAndKeepsFirstValues) {
    LRUHashMap<std::string, int> map(2);
    std::vector<std::string> evicted;
    auto sub = map.OnKeyRemoved.Add([&](const std::string& k) { evicted.push_back(k); });
    EXPECT_TRUE(map.Add("a", 1));
    EXPECT_TRUE(map.Add("b", 2));
    EXPECT_FALSE(map.Add("a", 99));  // marks a used, keeps 1
    // With capacity 2 the order from oldest is now b, a, because the repeated Add refreshed a, so
    // c pushes out b.
    EXPECT_TRUE(map.Add("c", 3));
    EXPECT_EQ(evicted, std::vector<std::string>{"b"});
    EXPECT_EQ(*map.Find("a"), 1);
    EXPECT_EQ(map.Find("b"), nullptr);
    EXPECT_THROW(map.Use("zz"), std::invalid_argument);
}

namespace {
// The virtual destructor lets a unique_ptr to Pooled delete a derived object, and makes the type
// polymorphic, which dynamic_cast needs.
struct Pooled {
    virtual ~Pooled() = default;
};
struct Bullet : Pooled {};
struct Spark : Pooled {};
}  // namespace

TEST(GenericFactory, PoolsOnlyRequestedTypesUpToCapacity) {
    GenericFactory<Pooled> factory;
    factory.Return(std::make_unique<Spark>());  // never asked for: dropped
    EXPECT_EQ(factory.IdleCount(typeid(Spark)), 0u);

    auto first = factory.Get<Bullet>();
    Bullet* raw = first.get();
    // Get<Bullet>() above made Bullet a known type, so this return is kept, unlike the Spark's.
    factory.Return(std::move(first));
    auto again = factory.Get<Bullet>();
    EXPECT_EQ(again.get(), raw);  // reused
    // The reused Bullet is still owned by again, so the pool starts empty: of 11 returned objects
    // 10 stay idle and one finds no room.
    for (int i = 0; i < 11; ++i) factory.Return(std::make_unique<Bullet>());
    EXPECT_EQ(factory.IdleCount(typeid(Bullet)), 10u);
    factory.Clear<Bullet>();
    EXPECT_EQ(factory.IdleCount(typeid(Bullet)), 0u);
}

TEST(GenericFactory, GetsByTypeIdentityOnlyTypesItKnows) {
    GenericFactory<Pooled> factory;
    EXPECT_THROW(factory.Get<Pooled>(typeid(Spark)), std::invalid_argument);  // never registered
    factory.Register<Spark>();
    std::unique_ptr<Pooled> spark = factory.Get<Pooled>(typeid(Spark));
    ASSERT_NE(dynamic_cast<Spark*>(spark.get()), nullptr);
    Pooled* raw = spark.get();
    factory.Return(std::move(spark));
    EXPECT_EQ(factory.IdleCount(typeid(Spark)), 1u);
    auto again = factory.Get<Pooled>(typeid(Spark));
    EXPECT_EQ(again.get(), raw);  // the idle one, reused
    // The first Spark is still owned by again, so the pool is empty and a new one is made before
    // the cast fails. That is why the idle count goes from 0 to 1 despite the throw.
    EXPECT_THROW(factory.Get<Bullet>(typeid(Spark)), std::bad_cast);
    EXPECT_EQ(factory.IdleCount(typeid(Spark)), 1u);  // a made Spark that is no Bullet is kept idle
    factory.Get<Bullet>();                            // Get<T>() makes its type known too
    EXPECT_NE(dynamic_cast<Bullet*>(factory.Get<Pooled>(typeid(Bullet)).get()), nullptr);
}

TEST(ConversionUtils, EnumTexts) {
    using Quorvel::Games::Common::EndGameStatus;
    EXPECT_EQ(ConversionUtils::EnumParse<EndGameStatus>("ScoreTie"), EndGameStatus::ScoreTie);
    EXPECT_EQ(ConversionUtils::EnumParse<EndGameStatus>("Unknown"), EndGameStatus::Unknown);
    // Matching is exact: wrong case, empty text, a trailing space and a numeral are all refused.
    for (const char* bad : {"scoretie", "", "ScoreTie ", "5"}) {
        EXPECT_THROW(ConversionUtils::EnumParse<EndGameStatus>(bad), std::invalid_argument) << bad;
    }
    // Unlike EnumParse, this parser ignores case and turns unmatched text into Unknown instead of
    // throwing.
    const std::pair<const char*, EndGameStatus> statuses[] = {
        {"PlayerWonOnScore", EndGameStatus::PlayerWonOnScore},
        {"playerwononscore", EndGameStatus::PlayerWonOnScore},
        {"OPPONENTCANCELED", EndGameStatus::OpponentCanceled},
        {"PlayerDidNotSubmit", EndGameStatus::PlayerDidNotSubmit},
        {"forfeit", EndGameStatus::Unknown},
        {"", EndGameStatus::Unknown},
        {"3", EndGameStatus::Unknown},
    };
    for (auto [text, status] : statuses)
        EXPECT_EQ(Quorvel::Games::Common::ParseEndGameStatus(text), status) << text;
}

TEST(ConversionUtils, SafeOffsetIsInCanvasUnits) {
    Engine::Screen::SetSize(1080, 1920);
    Engine::Screen::SetSimulatedInsets(90, 30, 0, 0);
    Engine::GameObject* go = Engine::GameObject::Create("canvas");
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->SetScaleFactor(1.5f);
    // Pixel insets are divided by the scale factor: 90 / 1.5 = 60 at the top and 30 / 1.5 = 20 at
    // the bottom.
    auto [top, bottom] = ConversionUtils::GetSafeOffset(*canvas);
    EXPECT_FLOAT_EQ(top, 60);
    EXPECT_FLOAT_EQ(bottom, 20);
    canvas->SetScaleFactor(1);
    std::tie(top, bottom) = ConversionUtils::GetSafeOffset(*canvas);
    EXPECT_FLOAT_EQ(top, 90);
    EXPECT_FLOAT_EQ(bottom, 30);
    Engine::GameObject::DestroyImmediate(go);
    Engine::Screen::ClearSimulatedInsets();
}

TEST(IntegerExtensions, RankTexts) {
    // The last two digits decide before the last one does: 11 to 13 and 111 to 113 take "th",
    // while 21 and 101 take "st". Zero and -1 take "th" too.
    const std::pair<int, const char*> cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},   {4, "4th"},   {11, "11th"},   {12, "12th"},
        {13, "13th"},   {21, "21st"},   {22, "22nd"}, {23, "23rd"}, {101, "101st"}, {111, "111th"},
        {112, "112th"}, {113, "113th"}, {0, "0th"},   {-1, "-1th"}};
    for (auto [n, text] : cases) EXPECT_EQ(IntegerExtensions::ToRankText(n), text) << n;
}

TEST(ConversionUtils, PhoneNumbers) {
    // Punctuation is dropped first. Ten digits then gain "+1", and eleven digits starting with 1
    // gain just the plus.
    EXPECT_EQ(ConversionUtils::FormatE164PhoneNumber("(555) 123-4567"), "+15551234567");
    EXPECT_EQ(ConversionUtils::FormatE164PhoneNumber(" 555.123.4567 "), "+15551234567");
    EXPECT_EQ(ConversionUtils::FormatE164PhoneNumber("15551234567"), "+15551234567");
    EXPECT_EQ(ConversionUtils::FormatE164PhoneNumber("+1 555 123 4567"), "+15551234567");
    // Text without digits comes back unchanged, but a wrong number of digits (7) or eleven digits
    // starting with 2 throws.
    EXPECT_EQ(ConversionUtils::FormatE164PhoneNumber("call me"), "call me");
    EXPECT_THROW(ConversionUtils::FormatE164PhoneNumber("123-4567"), QuorvelException);
    EXPECT_THROW(ConversionUtils::FormatE164PhoneNumber("25551234567"), QuorvelException);
    EXPECT_EQ(ConversionUtils::GetLocalizedPhoneNumber("+15551234567"), "(555) 123-4567");
    EXPECT_THROW(ConversionUtils::GetLocalizedPhoneNumber("+1555123456x"), FormatException);
}

TEST(ConversionUtils, NumbersColoursAndUrls) {
    // Values from 1000 up are divided by 1000 and rounded to at most two decimals without trailing
    // zeros, so 1999 becomes 2.00 and reads "2k". Zero gives the caller's placeholder.
    const std::pair<int, const char*> k[] = {{1500, "1.5k"},
                                             {10000, "10k"},
                                             {1234, "1.23k"},
                                             {1999, "2k"},
                                             {999, "999"},
                                             {1, "1"},
                                             {0, "-"},
                                             {1234567, "1,234.57k"},
                                             // single precision: the float nearest 1.005 is below it
                                             {1005, "1k"},
                                             {2005, "2.01k"},
                                             {2147483647, "2,147,483.75k"}};
    for (auto [v, text] : k) EXPECT_EQ(ConversionUtils::FormatIntK(v, "-"), text) << v;
    EXPECT_FLOAT_EQ(ConversionUtils::MapRange(15, 10, 20, 0, 100), 50);
    // The result is not clamped: 25 lies 1.5 ranges above 10, which gives 150.
    EXPECT_FLOAT_EQ(ConversionUtils::MapRange(25, 10, 20, 0, 100), 150);
    EXPECT_EQ(ConversionUtils::Color32ToHex(Engine::Color(1, 128 / 255.0f, 0, 1)), "#FF8000FF");
    // A space becomes %20 and a literal plus %2B, so the two stay distinct; é is escaped as its
    // two UTF-8 bytes.
    EXPECT_EQ(ConversionUtils::EscapeURLNoPlus("a b+c&é"), "a%20b%2Bc%26%C3%A9");
}

TEST(ConversionUtils, VersionsParseAndCompare) {
    TestSupport::LogCapture log;
    auto v = ConversionUtils::ParseVersionData("1.2.3");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->ToString(), "1.2.3");
    // A missing part sorts below an explicit zero, and parts compare as numbers, so 1.10 comes
    // after 1.9.9 although text order would reverse them.
    EXPECT_LT(*ConversionUtils::ParseVersionData("1.2"), *ConversionUtils::ParseVersionData("1.2.0"));
    EXPECT_LT(*ConversionUtils::ParseVersionData("1.9.9"), *ConversionUtils::ParseVersionData("1.10"));
    for (const char* bad : {"1", "1.x", "", "1.2.3.4.5", "1..2"}) {
        EXPECT_FALSE(ConversionUtils::ParseVersionData(bad)) << bad;
    }
    auto errors = log.Texts(Engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "starts with". The first entry belongs to "1", the first bad input.
    EXPECT_EQ(
        errors[0].rfind("[Quorvel.Common.Utils.ConversionUtils] An error occured when parsing version: 1", 0),
        0u);
}
