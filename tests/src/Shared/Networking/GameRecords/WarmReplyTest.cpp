// A warm reply turned into its record by the pipeline's own step (the call
// object's CompleteWithReply: the reply parsed and read into the response
// record, then the request's success hook), counted allocation by
// allocation: the home screen's idle refresh of the active players' count.
// The first rounds warm the frame pool; the last is counted.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/FramePool.h"
#include "engine/core/TestHost.h"
#include "engine/net/WebResponse.h"
#include "src/Shared/Networking/IPipelineCall.h"
#include "src/Shared/Networking/Records/ActiveUsersCount.h"
#include "src/Shared/Networking/Requests/GetActiveUsersRequest.h"
#include "support/AllocationCounter.h"

namespace NW = Quorvel::Common::Networking;
namespace Requests = Quorvel::Common::Networking::Requests;

namespace {

Engine::WebResponse Reply(const std::string& body) {
    Engine::WebResponse reply;
    reply.status = 200;
    reply.result = Engine::WebResult::Success;
    reply.connected = true;
    reply.body = body;
    return reply;
}

// The allocations of the last of several turns of `reply` into the record
// of a request that `make` makes; each turn's record is handed back to the
// caller and dropped, as the pipeline's caller does.
template <typename TResponse, typename TMake>
long AllocationsOfAWarmReply(Engine::TestHost& host, const Engine::WebResponse& reply, TMake&& make) {
    long made = -1;
    for (int round = 0; round < 4; ++round) {
        auto request = make();
        auto call = std::make_shared<Quorvel::Common::Networking::PipelineCall<TResponse>>(request);
        bool read = false;
        AllocationCounter::Start();
        {
            // The success hook has nothing to wait for: the run ends within
            // the call.
            auto run = Engine::Start(call->CompleteWithReply(reply));
            if (run.IsCompleted()) {
                run.Result();
                auto record = call->TakeResponse();
                read = true;
            }
        }
        made = AllocationCounter::Stop();
        EXPECT_TRUE(read);
        host.RunFrames(1);
    }
    return made;
}

}  // namespace

TEST(WarmReplyTest, TheActivePlayersCountIsReadWithoutTheHeap) {
    Engine::TestHost host;
    const Engine::WebResponse reply = Reply(R"({"data":12873})");
    EXPECT_EQ(AllocationsOfAWarmReply<NW::ActiveUsersCount>(
                  host, reply, [] { return Engine::detail::MakePooled<Requests::GetActiveUsersRequest>(); }),
              0);
}
