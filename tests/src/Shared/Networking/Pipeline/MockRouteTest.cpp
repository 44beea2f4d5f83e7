// A request the offline mock server holds data for is answered by it and
// never touches the network; every other request still goes out.

#include "PipelineFixture.h"
#include "src/Shared/Networking/MockData/BaseMockProvider.h"
#include "src/Shared/Networking/MockData/ClientOnlyApi.h"
#include "src/Shared/Networking/MockData/MockDataService.h"
#include "src/Shared/Networking/MockData/SingleMockDataSource.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"

namespace PipelineTests {
namespace {

// Answers the user request with one canned reply.
class CannedUserProvider : public MockData::BaseMockProvider {
public:
    // Data is registered under the request's type, and GetUserRequest is the only one here, so any
    // other request finds no canned reply.
    CannedUserProvider() {
        Register<Requests::GetUserRequest>(std::make_shared<MockData::SingleMockDataSource>(
            R"({"success":true,"data":{"username":"canned"}})"));
    }
};

// Adds a second client that has a mock server in front but points at the same scripted server, so
// a request that slips past the mock shows up in SeenRequests.
class MockRouteTest : public PipelineTest {
protected:
    MockRouteTest() {
        // The service is shared between the client and the test, so data loaded later in a test
        // body reaches the client already built here.
        mockData = std::make_shared<MockData::MockDataService>();
        ApplicationConfigData config;
        config.ServerHostUrl = server.Host();
        config.ApiVersion = "/v1";
        config.MinServerVersion = "3.0";
        withMock =
            std::make_shared<QuorvelApi>(config, std::make_shared<MockData::ClientOnlyApi>(mockData), auth);
    }
    std::shared_ptr<MockData::MockDataService> mockData;
    std::shared_ptr<QuorvelApi> withMock;
};

TEST_F(MockRouteTest, CannedUserIsAnsweredLocallyAfterCountingTheAttempt) {
    mockData->LoadMockData("Canned", std::make_shared<CannedUserProvider>());
    auto request = std::make_shared<Requests::GetUserRequest>(NWUserProjection::all);
    std::optional<NWUser> user;
    // The lambda captures nothing and takes its values as parameters, which are kept in the
    // coroutine's frame; captures would die with the temporary lambda. Only the result goes
    // through a reference, to a local that outlives the wait below.
    auto done = Engine::Start([](std::shared_ptr<QuorvelApi> c, std::shared_ptr<Requests::GetUserRequest> r,
                                 std::optional<NWUser>& out) -> Engine::Task<void> {
        out = co_await c->ExecuteRequest(r, "Mock", "MockRouteTest.cpp", 1);
    }(withMock, request, user));
    ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 5));
    // Result rethrows the stored exception, so its text is reported before the assertion on the
    // missing user.
    if (done.IsFaulted()) {
        try {
            done.Result();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->Username, "canned");
    // A mock answer counts as an attempt and completes the request, but skips both the token check
    // and the network.
    EXPECT_EQ(request->Attempts(), 1);
    EXPECT_TRUE(request->IsComplete());
    EXPECT_TRUE(server.SeenRequests().empty());
    EXPECT_EQ(auth->refreshes, 0);
}

TEST_F(MockRouteTest, RequestWithoutCannedDataGoesToTheServer) {
    mockData->LoadMockData("Canned", std::make_shared<CannedUserProvider>());
    auto outcome = Run(withMock, std::make_shared<ProbeRequest>());
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(server.SeenRequests().size(), 1u);
}

}  // namespace
}  // namespace PipelineTests
