// A routine that kills itself right after a web reply resumed it finishes
// its step with its frame intact (a use-after-free under the sanitizers if
// the engine destroyed the running frame).

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/TestHost.h"
#include "engine/core/Timing.h"
#include "engine/net/WebRequest.h"

using namespace Engine;

TEST(RoutineReplyTest, RoutineKillsItselfAfterAWebReply) {
    httplib::Server server;
    server.Get("/ping", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("pong", "text/plain");
    });
    server.set_keep_alive_max_count(1);
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
        TestHost host;
        std::string body;
        int after = 0;
        CoroutineHandle self;
        self = Timing::RunCoroutine(
            [](CoroutineHandle& me, std::string url, std::string& out, int& a) -> Task<void> {
                auto request = WebRequest::Get(url);
                WebResponse reply = co_await request.SendAsync();
                Timing::KillCoroutine(me);
                out = reply.Text() + " from " + url;  // the frame's own text, after the kill
                ++a;
                co_await Timing::WaitForOneFrame();
                a += 100;
            }(self, "http://127.0.0.1:" + std::to_string(port) + "/ping", body, after));
        EXPECT_TRUE(host.RunUntil([&] { return after != 0; }, 30.0));
        host.RunFrames(3);
        EXPECT_EQ(after, 1);
        EXPECT_EQ(body.substr(0, 4), "pong");
        EXPECT_FALSE(self.IsRunning());
    }
    server.stop();
    thread.join();
}
