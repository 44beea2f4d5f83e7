// The prize wheel's spin: the award request, the prize it reads from the
// server's answer, the slice it lands on, and its failures.

#include <gtest/gtest.h>
#include <httplib.h>

#include <boost/json.hpp>
#include <map>
#include <stdexcept>

#include "src/Shared/Components/Wheels/AwardTokensSpinner.h"
#include "src/Shared/Components/Wheels/SpinAwardReply.h"
#include "src/Shared/Components/Wheels/WheelAngles.h"
#include "support/LocalServerProcess.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Components;
using ComponentsTests::ComponentsTest;
using ComponentsTests::SentRequest;
using ComponentsTests::SpinItem;

namespace {

// A user-record reply with this balance, naming the prize when given one.
std::string Reply(std::int64_t account, std::optional<std::int64_t> awarded) {
    // Reply(125, 20) gives {"data":{"account":125,"awardedTokens":20}}.
    boost::json::object user{{"account", account}};
    // Without a prize the key is left out, not written as null or 0. An award of 0 is a real
    // award, while a missing key makes the wheel fall back to the balance rise.
    if (awarded) user["awardedTokens"] = *awarded;
    return boost::json::serialize(boost::json::object{{"data", user}});
}

// Holds one wheel on the fake API, with its callbacks counted. The player starts with a balance of
// 100, the base from which the balance rises in these tests are reckoned.
struct SpinnerTest : ComponentsTest {
    AwardTokensSpinner wheel{api};
    int ticks = 0, landings = 0, started = 0, completed = 0;
    std::vector<float> angles;
    Engine::Subscription onStart, onComplete;

    SpinnerTest() {
        Networking::NWUser user{};
        user.ResetState();
        user.Account = 100;
        StateData::SetLastUser(user);
        // Builds a new item on each call, so spins in one test do not use it up and a test may
        // spin more than twice.
        wheel.GetItem = [] { return SpinItem("BasicSpin", 2); };
        // The "$" marks text that came through the formatter, so a test can tell it from the plain
        // number.
        wheel.TextFormatter = [](const std::int64_t& v) -> std::optional<std::string> {
            return "$" + std::to_string(v);
        };
        wheel.PlayTick = [this] { ++ticks; };
        wheel.PlayLanding = [this] { ++landings; };
        // Records the raw angle, which is not brought into 0 to 360. The last entry is where the
        // wheel rests.
        wheel.OnRotation = [this](float a) { angles.push_back(a); };
        onStart = wheel.OnSpinStart.Add([this] { ++started; });
        onComplete = wheel.OnSpinComplete.Add([this] { ++completed; });
    }

    void SpinAndLand() {
        wheel.Spin();
        // The half second beyond the spin's length leaves room for the request and the landing. A
        // spin that is refused just lets this time pass.
        Seconds(wheel.spinTime + 0.5);
    }
};

}  // namespace

TEST_F(SpinnerTest, LandsOnThePrizeTheServerNamesNotTheBalanceRise) {
    // The 20 sits at index 3. No slice shows 25, so taking the balance rise for the prize would
    // add a ninth slice.
    wheel.SetSlices({5, 10, 5, 20, 5, 50, 5, 100});
    // The balance rose by 25 (something else was credited too); the spin paid 20.
    api->answer = [](const SentRequest&) { return Reply(125, 20); };
    SpinAndLand();
    ASSERT_EQ(api->sent.size(), 1u);
    EXPECT_NE(api->sent[0].body.find("\"BasicSpin\""), std::string::npos) << api->sent[0].body;
    EXPECT_EQ(wheel.LandedIndex(), 3);
    EXPECT_EQ(wheel.Slices().size(), 8u) << "no slice is added for the balance rise";
    EXPECT_EQ(StateData::LastUser().Account, 125);
    // Eight slices are 45 degrees each, so index 3 rests at 3 x 45 = 135.
    EXPECT_EQ(WheelAngles::SliceUnderPointer(WheelAngles::Normalised(angles.back()), 8), 3);
    // Three whole turns (1080) and one more turn back from 135 make -1305. Adding four turns
    // brings it to 135 again, so the extra turns do not change the slice under the pointer.
    EXPECT_FLOAT_EQ(angles.back(), 135 - 360 - 1080);
    EXPECT_EQ(wheel.StartText(), "$20");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(landings, 1);
    // More ticks than there are slices, which takes more than one turn of the wheel.
    EXPECT_GT(ticks, 8);
    // The value is used up by the landing, so a later spin cannot reuse it.
    EXPECT_FALSE(wheel.ValueToLandOn);
    EXPECT_TRUE(wheel.Interactive());
}

TEST_F(SpinnerTest, APrizePastThe32BitRangeKeepsItsAmount) {
    // Without a formatter a slice shows the plain number, so the text check sees each digit of the
    // amount.
    wheel.TextFormatter = nullptr;
    wheel.SetSlices({5, 10});
    // 3000000000 is above the 32-bit limit of 2147483647 and would wrap to -1294967296 if it
    // passed through an int anywhere on the way.
    api->answer = [](const SentRequest&) { return Reply(3000000100, 3000000000); };
    SpinAndLand();
    ASSERT_EQ(wheel.Slices().size(), 3u) << "a slice of its own";
    EXPECT_EQ(wheel.Slices().back().Value(), 3000000000);
    EXPECT_EQ(wheel.Slices().back().Text(), "3000000000") << "never wrapped to a negative amount";
    // The new slice is added at the end, so it follows indexes 0 and 1.
    EXPECT_EQ(wheel.LandedIndex(), 2);
    EXPECT_EQ(wheel.StartText(), "3000000000");
}

TEST_F(SpinnerTest, AnAnswerWithoutAPrizeFallsBackToTheBalanceRise) {
    wheel.SetSlices({5, 10, 25});
    // No award is named: the prize is 110 - 100 = 10, which is the slice at index 1.
    api->answer = [](const SentRequest&) { return Reply(110, std::nullopt); };
    SpinAndLand();
    EXPECT_EQ(wheel.LandedIndex(), 1);
}

TEST_F(SpinnerTest, APrizeOfSeveralSlicesLandsOnTheOnePicked) {
    wheel.SetSlices({5, 10, 5, 20, 5, 50, 5, 100});
    // The balance rises only on the first of the four spins, as later answers repeat 105. The
    // prize stays 5 because the named award goes before the rise.
    api->answer = [](const SentRequest&) { return Reply(105, 5); };
    // Keyed by the landed index, so four entries at the end mean four different slices.
    std::map<int, float> rests;
    for (int pick = 0; pick < 4; ++pick) {
        // The wheel passes the number of matching slices, not of all slices, and gets back a
        // position among the matches. The value 5 sits at 0, 2, 4 and 6, so pick 1 means index 2,
        // which rests at 2 x 45 = 90.
        wheel.PickIndex = [pick](int count) {
            EXPECT_EQ(count, 4);
            return pick;
        };
        SpinAndLand();
        rests[wheel.LandedIndex()] = WheelAngles::Normalised(angles.back());
    }
    ASSERT_EQ(rests.size(), 4u);
    EXPECT_FLOAT_EQ(rests.at(0), 0);
    EXPECT_FLOAT_EQ(rests.at(2), 90);
    EXPECT_FLOAT_EQ(rests.at(4), 180);
    EXPECT_FLOAT_EQ(rests.at(6), 270);
    EXPECT_EQ(completed, 4);
}

TEST_F(SpinnerTest, APrizeNoSliceShowsGetsASliceAndItsDivider) {
    wheel.SetSlices({5, 10, 5, 20, 5, 50, 5, 100});
    // Half a slice in whole degrees: 360 / 8 = 45, whose half, 22.5, is cut to 22. With nine
    // slices it is 40 / 2 = 20, so adding a slice must also move the dividers that were there
    // before.
    EXPECT_EQ(wheel.DividerOffset(), 22);
    api->answer = [](const SentRequest&) { return Reply(107, 7); };
    SpinAndLand();
    ASSERT_EQ(wheel.Slices().size(), 9u);
    EXPECT_EQ(wheel.Slices().back().Text(), "$7");
    EXPECT_EQ(wheel.DividerCount(), 9);
    EXPECT_EQ(wheel.DividerOffset(), 20);
    EXPECT_EQ(wheel.LandedIndex(), 8);
    EXPECT_EQ(wheel.StartText(), "$7");
}

TEST_F(SpinnerTest, NoItemOrAFailedRequestSpinsNothingAndReEnables) {
    wheel.SetSlices({5, 10});
    int failures = 0;
    wheel.OnException = [&](std::exception_ptr) { ++failures; };
    // A count of 0 has to stop the spin before a request goes out.
    wheel.GetItem = [] { return SpinItem("BasicSpin", 0); };
    SpinAndLand();
    EXPECT_TRUE(api->sent.empty());
    EXPECT_TRUE(Logged("AwardTokensSpinner does not have a value to land on. No spin will happen"));

    wheel.GetItem = [] { return SpinItem("BasicSpin", 1); };
    api->answer = [](const SentRequest&) -> std::string { throw std::runtime_error("server down"); };
    SpinAndLand();
    EXPECT_EQ(api->sent.size(), 1u);
    // Counts both attempts: the spin without an item logs a message but raises no exception, so
    // the one failure is the refused request.
    EXPECT_EQ(failures, 1);
    // The start event waits for a prize, so a failed request must not raise it.
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(wheel.Interactive());
    EXPECT_EQ(StateData::LastUser().Account, 100);
}

// What an answer may pay, read from the answer as it came, the account
// having been 100 before the spin. No spin takes money away: an answer that
// says so is refused whole.
TEST(SpinAwardReplyCheck, APrizeIsNeverBelowZeroNorAnAccount) {
    struct Case {
        const char* name;
        const char* data;
        std::optional<std::int64_t> prize;  // none: refused
    } cases[] = {
        {"the named award", R"({"account":125,"awardedTokens":20})", 20},
        {"a named award of nothing", R"({"account":100,"awardedTokens":0})", 0},
        {"an award past 32 bits", R"({"account":3000000100,"awardedTokens":3000000000})", 3000000000},
        {"a negative award", R"({"account":125,"awardedTokens":-20})", std::nullopt},
        {"a hostile answer, every number below zero", R"({"account":-500001,"awardedTokens":-200001})",
         std::nullopt},
        {"an account below zero", R"({"account":-5,"awardedTokens":20})", std::nullopt},
        {"no account", R"({"awardedTokens":20})", std::nullopt},
        {"no award: the rise", R"({"account":110})", 10},
        {"no award and no rise", R"({"account":100})", 0},
        {"no award and a fall", R"({"account":90})", std::nullopt},
        {"an award that is not a number: the rise", R"({"account":120,"awardedTokens":"20"})", 20},
        {"the largest account", R"({"account":9223372036854775807})", 9223372036854775807 - 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto json = boost::json::parse(c.data);
        SpinAwardReply reply;
        // Resetting comes before parsing, so a key the answer lacks stays in its reset state and
        // can be told from one that was sent.
        reply.ResetState();
        reply.FromJson(&json);
        // Tests whether a prize is expected at all, not its value: an expected 0 still takes this
        // branch.
        if (c.prize) {
            EXPECT_EQ(reply.PrizeSince(100), *c.prize);
        } else {
            EXPECT_THROW((void)reply.PrizeSince(100), BadSpinReply);
        }
    }
    // A rise past the range of an amount cannot be told either.
    const auto largest = boost::json::parse(R"({"account":9223372036854775807})");
    SpinAwardReply reply;
    reply.ResetState();
    reply.FromJson(&largest);
    // 9223372036854775807 - (-5) does not fit in 64 bits, so the difference has to be refused
    // before it wraps. The account is the same one that is accepted above against a balance of
    // 100.
    EXPECT_THROW((void)reply.PrizeSince(-5), BadSpinReply);
}

// A hostile answer names a negative award (and a negative account): the
// spin fails as a refused request does; no slice shows "$0", the wheel does
// not turn and the refused answer's balance is never kept. The server spent
// the spin item all the same, so the player's record is read once after the
// refusal and kept; a read that fails leaves the balance the player saw.
TEST_F(SpinnerTest, ANegativeAwardIsRefusedNotSpunToAsNothing) {
    wheel.SetSlices({5, 10, 20});
    std::vector<std::string> told;
    // An exception_ptr does not tell its type until it is rethrown. Any other failure is recorded
    // under a text without the award, so it fails the check on the message below.
    wheel.OnException = [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const BadSpinReply& bad) {
            told.push_back(bad.what());
        } catch (...) {
            told.push_back("another failure");
        }
    };
    const struct {
        const char* name;
        bool readAnswers;
        std::int64_t accountAfter;
    } cases[] = {{"the read answers", true, 120}, {"the read fails", false, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        api->sent.clear();
        told.clear();
        // Put back to 100 for each case, because the first one leaves the balance at 120.
        auto user = StateData::LastUser();
        user.Account = 100;
        StateData::SetLastUser(user);
        bool hostileKept = false;
        api->answer = [&](const SentRequest& r) -> std::string {
            // The path tells the two requests apart: the spin gets the refused answer, and any
            // other request is taken for the read of the player.
            if (r.path.find("use_item") != std::string::npos) return Reply(-250001, -20001);
            // Looks at the balance during the read, after the refusal and before the read's own
            // answer can cover it up. A look at the end alone would miss a negative balance that
            // was kept for a moment. The || holds on to a sighting.
            hostileKept = hostileKept || StateData::LastUser().Account < 0;
            if (!c.readAnswers) throw std::runtime_error("server down");
            return Reply(120, std::nullopt);
        };
        SpinAndLand();
        ASSERT_EQ(api->sent.size(), 2u) << "the spin, then one read of the player";
        EXPECT_NE(api->sent[0].path.find("use_item"), std::string::npos) << api->sent[0].path;
        EXPECT_EQ(api->sent[1].path.find("use_item"), std::string::npos) << api->sent[1].path;
        EXPECT_NE(api->sent[1].path.find("/users"), std::string::npos) << api->sent[1].path;
        ASSERT_EQ(told.size(), 1u);
        // The message has to name the refused award as it was sent.
        EXPECT_NE(told[0].find("-20001"), std::string::npos) << told[0];
        EXPECT_EQ(started, 0);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(landings, 0);
        EXPECT_EQ(wheel.Slices().size(), 3u) << "no slice for the refused award";
        // -1 means that the wheel has not landed. The same wheel serves both cases, so neither may
        // land.
        EXPECT_EQ(wheel.LandedIndex(), -1);
        EXPECT_FALSE(wheel.ValueToLandOn);
        EXPECT_FALSE(hostileKept) << "the refused answer's balance was kept";
        EXPECT_EQ(StateData::LastUser().Account, c.accountAfter);
        EXPECT_TRUE(wheel.Interactive());
    }
}

TEST_F(SpinnerTest, APressWhileRequestingSendsNothingMore) {
    wheel.SetSlices({5, 10});
    // Holds the answer back until Release, which keeps the wheel in its requesting state for the
    // second press.
    api->hold = true;
    api->answer = [](const SentRequest&) { return Reply(110, 10); };
    wheel.Spin();
    Frames(2);
    EXPECT_FALSE(wheel.Interactive());
    // Calls Spin directly, past the button that is already switched off, so Spin itself has to
    // refuse while a request is open.
    wheel.Spin();
    Frames(2);
    EXPECT_EQ(api->sent.size(), 1u);
    api->Release();
    Seconds(wheel.spinTime + 0.5);
    EXPECT_EQ(completed, 1);
}

TEST_F(SpinnerTest, AnEmptyWheelShowsNothingAndDoesNotFail) {
    wheel.SetSlices({});
    EXPECT_FALSE(Logged("Top Prize Formatter"));
    // An award of 0 is valid, and no slice shows it on an empty wheel.
    api->answer = [](const SentRequest&) { return Reply(100, 0); };
    wheel.ValueToLandOn.reset();
    SpinAndLand();
    // The prize gets a slice of its own, so the wheel still lands.
    ASSERT_EQ(wheel.Slices().size(), 1u);
    EXPECT_EQ(wheel.LandedIndex(), 0);
    EXPECT_EQ(completed, 1);

    // A second wheel without slices runs only the animation. The request step, where a slice would
    // be added for the value, is skipped, so the animation must cope with finding no match.
    AwardTokensSpinner empty{api};
    empty.ValueToLandOn = 5;
    Engine::Spawn(empty.AnimateSpin());
    Frames(2);
    EXPECT_TRUE(Logged("No slice to spin to for value 5"));
    EXPECT_EQ(empty.StartText(), "");
}

TEST_F(SpinnerTest, TopPrizeStyleGoesToTheFirstLargestSlice) {
    wheel.TopPrizeFormatter = [] { return AwardTokensSpinner::TopPrizeStyle{48, {255, 200, 0, 255}}; };
    // The largest value, 100, stands at indexes 1 and 3. Only the first gets the style, so an
    // equal value later on must not take it over.
    wheel.SetSlices({5, 100, 20, 100});
    EXPECT_TRUE(wheel.Slices()[1].AutoSize());
    EXPECT_FLOAT_EQ(wheel.Slices()[1].MaxFontSize(), 48);
    EXPECT_EQ(wheel.Slices()[1].FontColor(), (SliceColor{255, 200, 0, 255}));
    EXPECT_FALSE(wheel.Slices()[3].AutoSize());
    AwardTokensSpinner::Slice plain;
    // A formatter that returns no text leaves the slice with its plain number.
    plain.SetState(
        25, [](const int&) { return std::optional<std::string>(); }, false);
    EXPECT_EQ(plain.Text(), "25");
}

// The real local server decides the prize: its seeded list pays 20, 5, 50 in turn.
TEST_F(SpinnerTest, SpinsToWhatTheLocalServerAnswers) {
    Quorvel::TestSupport::LocalServerProcess server;
    httplib::Client client(server.Host());
    // Passes the wheel's own path and body on to the server, so the request format is tested as
    // well as the answer.
    api->answer = [&](const SentRequest& s) {
        httplib::Headers auth{{"Authorization", "Bearer " + server.SeedToken()}};
        auto r = client.Post(Quorvel::TestSupport::LocalServerProcess::ApiVersion() + s.path, auth, s.body,
                             "application/json");
        // Turned into an exception, so a refusal reaches the wheel in the same way as a failed
        // request.
        if (!r || r->status != 200) throw std::runtime_error("the server refused the spin");
        return r->body;
    };
    wheel.SetSlices({5, 10, 20, 50});
    // The prizes 20, 5 and 50 stand at indexes 2, 0 and 3 of the slices above.
    const int expected[] = {2, 0, 3};
    std::int64_t balance = 500;
    const std::int64_t prizes[] = {20, 5, 50};
    Networking::NWUser user{};
    user.ResetState();
    // The local balance starts where the server's does. The server's accounts must then read 520,
    // 525 and 575.
    user.Account = balance;
    StateData::SetLastUser(user);
    for (int i = 0; i < 3; ++i) {
        SpinAndLand();
        balance += prizes[i];
        EXPECT_EQ(wheel.LandedIndex(), expected[i]) << "spin " << i;
        EXPECT_EQ(StateData::LastUser().Account, balance);
    }
    EXPECT_EQ(completed, 3);
    // The seeded player held three spins: a fourth is refused and spins nothing.
    SpinAndLand();
    // GetItem still hands out an item with spins left, so it is the server's refusal that stops
    // the fourth spin, not the local count.
    EXPECT_EQ(completed, 3);
    EXPECT_TRUE(Logged("AwardTokensSpinner does not have a value to land on"));
}
