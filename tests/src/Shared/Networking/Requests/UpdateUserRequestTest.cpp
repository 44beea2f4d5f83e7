// The change object of a user edit, for a table of edits.

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <functional>

#include "src/Shared/Networking/Requests/UpdateUserRequest.h"
#include "tests/src/Shared/Networking/Requests/RequestTestSupport.h"

using namespace Quorvel::Common::Networking;
using namespace Quorvel::Common::Networking::Requests;

namespace {
// The starting user for both sides of a comparison. ResetState comes first because it would
// overwrite the values set after it. Those values are chosen so that each edit is a real change:
// an id and a picture that can be cleared, and levels and topics that differ from the edited
// numbers.
NWUser Base() {
    NWUser u;
    u.ResetState();
    u.AdjustId = "adj";
    // Present but empty, so that the step from empty to absent can be told apart from no change.
    u.FirebasePNToken = std::string();
    u.Profile.PictureURL = "https://pics/me.jpg";
    u.Profile.DefaultMatchmakingLevel = 2;
    u.Profile.LowestMatchmakingLevel = 1;
    u.Profile.SubscribePN = 3;
    return u;
}
}  // namespace

// The body holds just the fields that differ, with profile fields nested under "profile". Clearing
// a field sends null while emptying it sends "", so the two must not be merged. Expanded
// matchmaking is sent inverted, as strictMatchmakingMode false. For the picture only clearing is
// sent.
TEST(UpdateUserRequest, ChangeObjectForATableOfEdits) {
    struct Case {
        const char* name;
        std::function<void(NWUser&)> edit;
        // Compared as exact text, so key order matters as well as content.
        const char* body;
    } cases[] = {
        {"nothing", [](NWUser&) {}, "{}"},
        {"adjust id", [](NWUser& u) { u.AdjustId = "new"; }, R"({"adjustId":"new"})"},
        {"adjust id cleared to absent", [](NWUser& u) { u.AdjustId.reset(); }, R"({"adjustId":null})"},
        {"adjust id made empty", [](NWUser& u) { u.AdjustId = std::string(); }, R"({"adjustId":""})"},
        {"expanded matchmaking on", [](NWUser& u) { u.Profile.ExpandedMatchmaking = true; },
         R"({"profile":{"strictMatchmakingMode":false}})"},
        {"default level flag", [](NWUser& u) { u.Profile.UseDefaultMatchmakingLevel = true; },
         R"({"profile":{"useDefaultMatchmakingLevel":true}})"},
        {"default level", [](NWUser& u) { u.Profile.DefaultMatchmakingLevel = 4; },
         R"({"profile":{"defaultMatchmakingLevel":4}})"},
        {"lowest level", [](NWUser& u) { u.Profile.LowestMatchmakingLevel = 3; },
         R"({"profile":{"lowestMatchmakingLevel":3}})"},
        {"exclude bots", [](NWUser& u) { u.Profile.ExcludeBots = true; },
         R"({"profile":{"excludeBots":true}})"},
        {"push topics", [](NWUser& u) { u.Profile.SubscribePN = 0; }, R"({"profile":{"subscribePN":0}})"},
        {"push token from empty to absent", [](NWUser& u) { u.FirebasePNToken.reset(); },
         R"({"firebasePNToken":null})"},
        {"push token", [](NWUser& u) { u.FirebasePNToken = "tok"; }, R"({"firebasePNToken":"tok"})"},
        {"delete account", [](NWUser& u) { u.DeleteAccount = true; }, R"({"deleteAccount":true})"},
        {"picture cleared", [](NWUser& u) { u.Profile.PictureURL.reset(); },
         R"({"profile":{"pictureURL":null}})"},
        {"picture changed is not sent", [](NWUser& u) { u.Profile.PictureURL = "https://pics/other.jpg"; },
         "{}"},
        {"picture made empty is not sent", [](NWUser& u) { u.Profile.PictureURL = std::string(); }, "{}"},
        {"several together",
         [](NWUser& u) {
             // Assigned in a different order from the expected body, which shows that key order
             // comes from the request and not from the edits.
             u.Profile.ExcludeBots = true;
             u.DeleteAccount = true;
             u.AdjustId = "z";
             u.Profile.LowestMatchmakingLevel = 5;
         },
         R"({"adjustId":"z","deleteAccount":true,"profile":{"lowestMatchmakingLevel":5,"excludeBots":true}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two separate calls rather than a copy, because copies of an NWUser share their lists.
        NWUser last = Base();
        NWUser edited = Base();
        c.edit(edited);
        UpdateUserRequest request(last, edited);
        auto built = RequestTests::Build(request);
        EXPECT_EQ(built.body, std::optional<std::string>(c.body));
        // Checked for the case without changes too: an empty change object is still posted.
        EXPECT_EQ(built.method, "POST");
    }
}

TEST(UpdateUserRequest, MockKeysAreTheNewPhoneAccountAndRank) {
    NWUser last = Base();
    NWUser edited = Base();
    // None of these three is set by Base, so the expected keys can only come from the edited user,
    // not the last one. The number keys are spelled with their widths, 64 bits for the account and
    // 32 for the rank.
    edited.Phone = "+15550001111";
    edited.Account = 42;
    edited.Rank = 3;
    UpdateUserRequest request(last, edited);
    EXPECT_EQ(request.MockDataKeys(),
              std::optional<MockKeys>(MakeMockKeys(edited.Phone, std::int64_t{42}, std::int32_t{3})));
}
