// The shipped real-clock loop waits on the transfers' sockets in the frame's
// idle time: a reply that arrives mid-frame resumes its coroutine at once, so
// a chain of dependent requests to a fast server ends within one frame
// instead of costing a frame or two each. Counted in frames, not time: the
// frames here are long (5 a second), so one frame holds the whole chain.

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "engine/net/NetworkPump.h"
#include "engine/net/WebRequest.h"

using namespace Engine;

namespace {

TEST(IdleWait, DependentRequestsOnTheRealClockEndWithinOneFrame) {
    httplib::Server server;
    server.Get("/step", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::to_string(std::stoi(req.get_param_value("n")) + 1), "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/step?n=";

    RuntimeOptions options;
    options.virtualClock = false;
    options.targetFrameRate = 5;
    Runtime::Init(options);
    Runtime::RunFrame();  // the first frame does not wait

    // Each request is sent with what the one before answered.
    auto chain = [](std::string url) -> Task<int> {
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            auto request = WebRequest::Get(url + std::to_string(n));
            WebResponse reply = co_await request.SendAsync();
            n = std::stoi(reply.body);
        }
        co_return n;
    };
    auto done = Start(chain(base));
    const auto startFrame = Time::FrameCount();
    while (!done.IsCompleted() && Time::FrameCount() - startFrame < 20) Runtime::RunFrame();
    const auto frames = Time::FrameCount() - startFrame;
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_EQ(done.Result(), 3);
    // Sent in the idle time before the next frame and answered there: the
    // chain is over by the end of that frame (pumped once a frame, three
    // dependent requests would take at least three).
    EXPECT_LE(frames, 1);
    EXPECT_EQ(NetworkPump::InFlightCount(), 0u);
    Runtime::Shutdown();

    server.stop();
    thread.join();
}

}  // namespace
