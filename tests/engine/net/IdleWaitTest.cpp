// The shipped real-clock loop waits on the transfers' sockets in the frame's
// idle time: a reply that arrives mid-frame resumes its coroutine at once, so
// a chain of dependent requests to a fast server ends within one frame
// instead of costing a frame or two each. Counted in frames, not time: the
// frames here are long (5 a second), so one frame holds the whole chain.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>
#include <vector>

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

// On the real clock the handle of an ended transfer is made ready for the
// next one while the loop waits: a GET that follows a PUT with a body on that
// handle goes out as a plain GET.
TEST(IdleWait, AHandleReadiedWhileWaitingCarriesNothingOfItsLastRequest) {
    httplib::Server server;
    server.Get("/seen", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("GET:" + req.body, "text/plain");
    });
    server.Put("/seen", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("PUT:" + req.body, "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/seen";

    RuntimeOptions options;
    options.virtualClock = false;
    options.targetFrameRate = 60;
    Runtime::Init(options);
    Runtime::RunFrame();
    auto send = [](WebRequest request) -> Task<std::string> {
        WebResponse reply = co_await request.SendAsync();
        co_return reply.body;
    };
    auto runToEnd = [](Task<std::string> task) {
        auto done = Start(std::move(task));
        for (int frames = 0; !done.IsCompleted() && frames < 120; ++frames) Runtime::RunFrame();
        return done.IsCompleted() ? done.Result() : std::string("<not done>");
    };
    std::vector<std::string> replies;
    for (int i = 0; i < 2; ++i) {
        WebRequest put(url, "PUT");
        put.SetRawBody("data", "text/plain");
        replies.push_back(runToEnd(send(std::move(put))));
        replies.push_back(runToEnd(send(WebRequest::Get(url))));
    }
    EXPECT_EQ(replies, (std::vector<std::string>{"PUT:data", "GET:", "PUT:data", "GET:"}));
    Runtime::Shutdown();

    server.stop();
    thread.join();
}

// Work that a reply resumes between frames may ask for the next frame at
// once (a scene to build): the idle wait ends there instead of at its
// deadline. Shown by order, not time: a reply the server holds back is still
// in flight when the wait returns, well before a deadline it would have
// reached by then.
TEST(IdleWait, AHurriedNextFrameEndsTheWaitBeforeItsDeadline) {
    httplib::Server server;
    server.Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("fast", "text/plain"); });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content("slow", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    RuntimeOptions options;
    options.virtualClock = false;
    options.targetFrameRate = 60;
    Runtime::Init(options);
    Runtime::RunFrame();
    auto send = [](std::string url, bool hurry) -> Task<std::string> {
        auto request = WebRequest::Get(url);
        WebResponse reply = co_await request.SendAsync();
        if (hurry) Runtime::HurryNextFrame();
        co_return reply.body;
    };
    auto slow = Start(send(base + "/slow", false));
    auto fast = Start(send(base + "/fast", true));
    NetworkPump::IdleUntil(std::chrono::steady_clock::now() + std::chrono::seconds(20));
    ASSERT_TRUE(fast.IsCompleted());
    EXPECT_EQ(fast.Result(), "fast");
    EXPECT_TRUE(Runtime::NextFrameHurried());
    EXPECT_FALSE(slow.IsCompleted()) << "the wait went on past the hurried frame";
    EXPECT_EQ(NetworkPump::InFlightCount(), 1u);
    // The hurried frame runs; the frames after it wait again and take the slow reply.
    for (int frames = 0; !slow.IsCompleted() && frames < 600; ++frames) Runtime::RunFrame();
    ASSERT_TRUE(slow.IsCompleted());
    EXPECT_EQ(slow.Result(), "slow");
    EXPECT_FALSE(Runtime::NextFrameHurried());
    Runtime::Shutdown();

    server.stop();
    thread.join();
}

}  // namespace
