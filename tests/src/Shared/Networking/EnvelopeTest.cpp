/*
 * Pins the rules of the reply envelope: how a record is taken out of "data", what happens when
 * that member is missing, null or malformed, and how request bodies are written without it. A
 * small counting record shows whether the converter called FromJson or only reset the record.
 * Other cases cover records that read as null, records that work in one direction only, and a
 * converter that reads the whole document instead of "data".
 */
#include <gtest/gtest.h>

#include <string>

#include "src/Shared/Networking/ApiDataCustomJsonConverter.h"
#include "src/Shared/Networking/GenericWriteNetworkObject.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWEmptyPayload.h"
#include "src/Shared/Networking/NWTestNoData.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/NullNetworkObject.h"
#include "src/Shared/Networking/ObjCustomJsonConverter.h"

using namespace Quorvel::Common::Networking;

namespace {

// A small value record: counts how it was called.
struct Probe : INetworkObject {
    // Returning early leaves Score as it was, so a value set by an earlier reset stays visible to
    // the test. The return must also stay ahead of get_object, which needs an actual object.
    void FromJson(const boost::json::value* jsonData) override {
        ++fromJsonCalls;
        sawNull = jsonData && jsonData->is_null();
        if (!INetworkObjectExtension::HasValues(jsonData)) return;
        const auto& o = jsonData->get_object();
        Score = INetworkObjectExtension::ParseInt(o, "score");
    }
    JsonObjectRef ToJson() const override { return boost::json::object{{"score", Score}}; }
    // Differs from the initial 0 on purpose of the checks: a Score of -1 can only mean that a
    // reset took place.
    void ResetState() override { Score = -1; }

    int Score = 0;
    int fromJsonCalls = 0;
    bool sawNull = false;
};

}  // namespace

TEST(EnvelopeTest, ReadsTheRecordFromData) {
    auto p = ApiDataCustomJsonConverter<Probe>::ReadJson(R"({"success":true,"data":{"score":9}})");
    EXPECT_EQ(p.Score, 9);
}

// Both replies end in a reset record, by different routes. With no "data" FromJson is not called
// at all; with null it is called once and receives the null value.
TEST(EnvelopeTest, MissingOrNullDataGivesTheResetRecord) {
    auto p = ApiDataCustomJsonConverter<Probe>::ReadJson(R"({"success":true})");
    EXPECT_EQ(p.Score, -1);
    EXPECT_EQ(p.fromJsonCalls, 0);
    auto q = ApiDataCustomJsonConverter<Probe>::ReadJson(R"({"data":null})");
    EXPECT_EQ(q.Score, -1);
    EXPECT_EQ(q.fromJsonCalls, 1);
    EXPECT_TRUE(q.sawNull);
}

TEST(EnvelopeTest, BadRepliesFailWithAClearMessage) {
    struct Row {
        const char* text;
        const char* inMessage;
    };
    // Both strings must outlive the rows, which keep only pointers to their text. The second nests
    // 70 arrays inside the outer object, so the depth limit is also tested below "data".
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    const std::string deepData = R"({"data":)" + std::string(70, '[') + std::string(70, ']') + "}";
    const Row rows[] = {
        {"", "empty"},
        {"<html>502 Bad Gateway</html>", "not valid JSON"},
        {R"({"data":{"score":9})", "not valid JSON"},  // cut short
        {R"({"data":{}} trailing)", "not valid JSON"},
        {"[1,2]", "expected the reply to be an object"},
        {"\"data\"", "expected the reply to be an object"},
        {R"({"data":{"score":"many"}})", "data.score"},
        {R"({"data":{"score":[1]}})", "data.score"},
        {deep.c_str(), "too deep"},
        {deepData.c_str(), "too deep"},
        {"{\"data\":\"\xff\xfe\"}", "not valid JSON"},
    };
    for (const auto& r : rows) {
        try {
            ApiDataCustomJsonConverter<Probe>::ReadJson(r.text);
            // Reached only if the read succeeded. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "no failure for " << r.text;
        } catch (const JsonReadException& e) {
            // Only a fragment is matched, so the wording around it may change. For bad values the
            // fragment is the path to the member, such as data.score.
            EXPECT_NE(e.Message().find(r.inMessage), std::string::npos) << e.Message();
        }
    }
}

// These types give a null result whatever "data" holds, and even for empty text, which is an error
// for Probe. A root that is not an object still throws.
TEST(EnvelopeTest, ReferenceRecordsReadAsNullButNeedAnObject) {
    EXPECT_EQ(ApiDataCustomJsonConverter<NullNetworkObject>::ReadJson(R"({"data":{"x":1}})"), nullptr);
    EXPECT_EQ(ApiDataCustomJsonConverter<INetworkObject>::ReadJson("{}"), nullptr);
    EXPECT_EQ(ApiDataCustomJsonConverter<NullNetworkObject>::ReadJson(""), nullptr);
    EXPECT_THROW(ApiDataCustomJsonConverter<NullNetworkObject>::ReadJson("[]"), JsonReadException);
}

// Writing is not the mirror of reading: the record itself is the whole body, with no "data" around
// it. An unset phone is written as null, not left out.
TEST(EnvelopeTest, BodiesAreWrittenBare) {
    EXPECT_EQ(ApiDataCustomJsonConverter<NullNetworkObject>::WriteJson(NullNetworkObject{}), "{}");
    EXPECT_EQ(ApiDataCustomJsonConverter<NWEmptyPayload>::WriteJson(NWEmptyPayload{}), "{}");
    EXPECT_EQ(ApiDataCustomJsonConverter<GenericWriteNetworkObject>::WriteJson(GenericWriteNetworkObject{}),
              "{}");
    EXPECT_EQ(ApiDataCustomJsonConverter<NWTestNoData>::WriteJson(NWTestNoData{}), R"({"phone":null})");
    Probe p;
    p.Score = 4;
    EXPECT_EQ(ApiDataCustomJsonConverter<Probe>::WriteJson(p), R"({"score":4})");
}

// The refusal comes from reading the record, so it needs a "data" member. Without one the record
// is never asked to read, and the same type passes.
TEST(EnvelopeTest, OneWayRecordsRefuseTheOtherDirection) {
    EXPECT_THROW(ApiDataCustomJsonConverter<NWTestNoData>::ReadJson(R"({"data":{}})"),
                 NotImplementedException);
    EXPECT_NO_THROW(ApiDataCustomJsonConverter<NWTestNoData>::ReadJson(R"({"ok":1})"));
}

TEST(EnvelopeTest, GenericWriteBodyResetsItsPayload) {
    GenericWriteNetworkObject body;
    body.Payload["gameId"] = "g1";
    const JsonObjectRef written = body.ToJson();
    EXPECT_EQ(boost::json::serialize(written), R"({"gameId":"g1"})");
    // ToJson hands out the body's own object, not a copy: what the caller
    // holds changes with the payload, and ResetState empties it too.
    EXPECT_EQ(&written.Object(), &body.Payload);
    EXPECT_TRUE(written.SameObject(body.ToJson()));
    // The reference was taken while the payload had one key, and now reports two without another
    // ToJson call.
    body.Payload["round"] = 2;
    EXPECT_EQ(written->size(), 2u);
    body.ResetState();
    EXPECT_TRUE(body.Payload.empty());
    EXPECT_TRUE(written->empty());
}

// The match is on the exact type: even the base INetworkObject, from which Probe derives, is
// refused.
TEST(EnvelopeTest, CanConvertOnlyItsOwnType) {
    ApiDataCustomJsonConverter<Probe> c;
    EXPECT_TRUE(c.CanConvert(typeid(Probe)));
    EXPECT_FALSE(c.CanConvert(typeid(NWEmptyPayload)));
    EXPECT_FALSE(c.CanConvert(typeid(INetworkObject)));
}

// The outer score of 3 wins over the 9 inside "data", which this converter treats as an ordinary
// member.
TEST(EnvelopeTest, ObjectConverterReadsTheWholeDocument) {
    auto p = ObjCustomJsonConverter<Probe>::ReadJson(R"({"score":3,"data":{"score":9}})");
    EXPECT_EQ(p.Score, 3);
}
