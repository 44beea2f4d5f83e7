// How a failed request of a match is classified, call by call.

#include <gtest/gtest.h>

#include <stdexcept>

#include "src/Games/Shared/GameManagerBase.h"
#include "src/Games/Shared/GameRequestPolicy.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Records/AckResultEvent.h"
#include "src/Shared/Networking/Records/GameLoadedEvent.h"
#include "src/Shared/Networking/Requests/AcknowledgeMatchRequest.h"
#include "src/Shared/Services/StateData.h"
#include "support/LogCapture.h"

namespace {

using namespace Quorvel::Games::Common;
namespace Net = Quorvel::Common::Networking;
using R = DataResponseType;

// Builds the failure without throwing it, so the static table below can hold ready-made
// exceptions. A status of 0 stands for a request that got no answer, as in the "event no answer"
// case. Cases that turn on the status pass ErrCode::None; the others pair a 400 with a specific
// code.
std::exception_ptr Failure(int status, Net::ErrCode code) {
    Net::Requests::AcknowledgeMatchRequest request(Net::NWMatchArg{});
    return std::make_exception_ptr(
        Net::NetworkException("refused", "/games/g", "test", request, status, code));
}

struct PolicyCase {
    const char* name;
    std::exception_ptr failure;
    GameRequestPolicy::Call call;
    // Passed in as the count so far, so the failure under test is number earlierFailures + 1. For
    // a 503, values 0 and 1 give ErrorRetry and 2 gives ErrorFailed: the third failure in a row is
    // final.
    int earlierFailures;  // consecutive failures of the same call before this one
    int eventFailures;    // consecutive failed event posts (for the record fetch)
    // Chooses the payload of a posted event and is read for PostGameEvent only. It matters when
    // the game has already ended: an acknowledgement then counts as Ok, while another event gets
    // ErrorGameOver.
    bool ackEvent;
    R expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PolicyCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const PolicyCase& c, std::ostream* os) {
    *os << c.name;
}

using C = GameRequestPolicy::Call;
// Neighbouring rows differ in one input where possible, to show what tips the answer. A fetch
// answered with 404 is ErrorFailed on its own, but ErrorGameOver once three event posts have
// failed before it.
const PolicyCase CASES[] = {
    {"event 503, first", Failure(503, Net::ErrCode::None), C::PostGameEvent, 0, 0, false, R::ErrorRetry},
    {"event 503, second", Failure(503, Net::ErrCode::None), C::PostGameEvent, 1, 0, false, R::ErrorRetry},
    {"event 503, third", Failure(503, Net::ErrCode::None), C::PostGameEvent, 2, 0, false, R::ErrorFailed},
    {"event no answer", Failure(0, Net::ErrCode::None), C::PostGameEvent, 0, 0, false, R::ErrorRetry},
    {"event 404", Failure(404, Net::ErrCode::None), C::PostGameEvent, 0, 0, false, R::ErrorFailed},
    {"event game ended", Failure(400, Net::ErrCode::GameAlreadyEnded), C::PostGameEvent, 0, 0, false,
     R::ErrorGameOver},
    {"ack game ended", Failure(400, Net::ErrCode::GameAlreadyEnded), C::PostGameEvent, 0, 0, true, R::Ok},
    {"ack 503", Failure(503, Net::ErrCode::None), C::PostGameEvent, 0, 0, true, R::ErrorRetry},
    {"event 401", Failure(401, Net::ErrCode::None), C::PostGameEvent, 0, 0, false, R::ErrorGameOver},
    {"answer 504", Failure(504, Net::ErrCode::None), C::PostGameAnswer, 1, 0, false, R::ErrorRetry},
    {"answer 504, third", Failure(504, Net::ErrCode::None), C::PostGameAnswer, 2, 0, false, R::ErrorFailed},
    {"answer not playing", Failure(400, Net::ErrCode::NotPlaying), C::PostGameAnswer, 0, 0, false,
     R::ErrorGameOver},
    {"fetch 503", Failure(503, Net::ErrCode::None), C::GetGameData, 0, 0, false, R::ErrorRetry},
    {"fetch 503, third in a row", Failure(503, Net::ErrCode::None), C::GetGameData, 2, 0, false,
     R::ErrorFailed},
    {"fetch 404", Failure(404, Net::ErrCode::None), C::GetGameData, 0, 0, false, R::ErrorFailed},
    {"fetch 404 after three failed posts", Failure(404, Net::ErrCode::None), C::GetGameData, 0, 3, false,
     R::ErrorGameOver},
    {"fetch not found", Failure(400, Net::ErrCode::GameNotFound), C::GetGameData, 0, 0, false,
     R::ErrorGameOver},
    {"a parse failure", std::make_exception_ptr(std::runtime_error("bad json")), C::GetGameData, 0, 0, false,
     R::ErrorFailed},
};

struct Classification : ::testing::TestWithParam<PolicyCase> {
    TestSupport::LogCapture log;
    // Recorded exceptions are static state that outlives the fixture, so they are cleared here to
    // keep one case's failure out of the tests that follow.
    ~Classification() override { Quorvel::Common::StateData::ClearRecordedExceptions(); }
};

TEST_P(Classification, EachFailureGetsItsAnswer) {
    const PolicyCase& c = GetParam();
    // Cleared before the call too: a record left by an earlier test would make the last
    // expectation pass or fail for the wrong reason.
    Quorvel::Common::StateData::ClearRecordedExceptions();
    Quorvel::Common::Utils::Logger logger("test");
    // The parameter is const, while the classifiers take the count by reference and the two post
    // calls raise it, so they work on a copy.
    int failures = c.earlierFailures;
    R result{};
    switch (c.call) {
        case C::PostGameEvent: {
            std::unique_ptr<Net::INWGameEvent> payload;
            if (c.ackEvent)
                payload = std::make_unique<Net::AckResultEvent>();
            else
                payload = std::make_unique<Net::GameLoadedEvent>();
            // The payload is lent as a raw pointer; the unique_ptr keeps it alive until the case
            // block ends.
            result = GameManagerCalls::FailurePostGameEvent(logger, c.failure, failures, payload.get());
            EXPECT_EQ(failures, c.earlierFailures + 1);
            break;
        }
        case C::GetGameData:
            // A fetch takes two counts: failed event posts first, then its own earlier failures.
            // Swapping them would still compile, and the 404 row with three failed posts would
            // catch it.
            result = GameManagerCalls::FailureGetGameData(logger, c.failure, c.eventFailures, failures);
            break;
        case C::PostGameAnswer:
            result = GameManagerCalls::FailurePostGameAnswer(logger, c.failure, failures);
            EXPECT_EQ(failures, c.earlierFailures + 1);
            break;
    }
    // Names are compared rather than enum values so that a mismatch reads as words in the test
    // output.
    EXPECT_EQ(DataResponseTypeName(result), DataResponseTypeName(c.expected));
    // Ok and ErrorGameOver must leave nothing recorded. An acknowledgement refused because the
    // game ended gives Ok, so false is expected here.
    const bool recorded = result == R::ErrorRetry || result == R::ErrorFailed;
    EXPECT_EQ(Quorvel::Common::StateData::HasRecordedException(), recorded)
        << "retries and failures are recorded";
}

INSTANTIATE_TEST_SUITE_P(Calls, Classification, ::testing::ValuesIn(CASES));

TEST(GameRequestPolicy, AFailureThatIsNoNetworkFailureIsLoggedWithStatusZero) {
    // A plain runtime_error carries neither status nor code, so both fall back to 0 and None, and
    // the message comes from what().
    auto error = GameRequestPolicy::ErrorOf(std::make_exception_ptr(std::runtime_error("bad json")));
    EXPECT_EQ(error.StatusCode, 0);
    EXPECT_EQ(error.ErrCode, Net::ErrCode::None);
    EXPECT_EQ(error.Message, "bad json");
}

}  // namespace
