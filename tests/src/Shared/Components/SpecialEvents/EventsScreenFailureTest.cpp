// The events screen against a local server that fails or garbles its list
// of special events while the shell runs: the load's failure is told in a
// dialog (not an empty screen that looks real), and the next load after the
// server answers again fills the lists.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "src/Shared/Components/SpecialEvents/EventsScreen.h"
#include "support/RewritingProxy.h"
#include "tests/src/Shared/Components/SpecialEvents/TournamentRun.h"

namespace TournamentTests {
namespace {

using Common::Components::EventsScreen;

struct EventListFailure {
    const char* why;
    const char* rule;  // a garble rule of the running server; none: the list answers 503
};

struct EventsScreenFailureTest : TournamentRun, ::testing::WithParamInterface<EventListFailure> {
    // The list of special events answers 503 while this is set.
    std::shared_ptr<std::atomic<bool>> failing = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<::TestSupport::RewritingProxy> proxy;

    std::string ClientHostUrl() override {
        proxy = std::make_unique<::TestSupport::RewritingProxy>(
            server->Host(),
            [failing = failing](const std::string& method, const std::string& path, auto& reply) {
                if (*failing && method == "GET" && path.ends_with("/special_events")) {
                    reply.status = 503;
                    reply.body = R"({"error": {"errCode": 0, "msg": "Service Unavailable"}})";
                }
            });
        return proxy->Host();
    }
    ~EventsScreenFailureTest() override { proxy.reset(); }
    void Fail(bool on) {
        if (!*GetParam().rule) {
            *failing = on;
            return;
        }
        Garble(on ? std::string(R"({"rule": ")") + GetParam().rule + R"("})" : R"({"clear": true})");
    }
    void Garble(const std::string& body) {
        httplib::Client client(server->Host());
        httplib::Headers auth{
            {"Authorization", "Bearer " + Quorvel::TestSupport::LocalServerProcess::SeedToken()}};
        auto reply = client.Post(Quorvel::TestSupport::LocalServerProcess::ApiVersion() + "/local/garble",
                                 auth, body, "application/json");
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200) << reply->body;
    }
};

TEST_P(EventsScreenFailureTest, IsToldAndTheListsFillOnceTheServerAnswers) {
    LocalServerOptions options;
    options.extraArgs = {"--stack", "LOCAL"};
    StartClient(options);
    Fail(true);
    // The list the shell read (good for 30 s) has run out by now.
    host.RunFor(45);
    Screens()->Show<ScreenView<>>(EventsScreen::TEMPLATE_KEY);
    EventsScreen* screen = nullptr;
    ASSERT_TRUE(host.RunUntil([&] { return (screen = Top<EventsScreen>()) != nullptr; }, 20));
    // The failed reply comes on the real clock: wait for it in real time, in
    // virtual slices, however fast the frames run.
    const auto told = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < told)
        shown = host.RunUntil([&] { return TopDialog() != nullptr; }, 1);
    ASSERT_TRUE(shown) << "the failed load is told";
    host.RunFor(0.6);
    EXPECT_FALSE(screen->ListShowing("cup-public"));
    Fail(false);
    TopDialog()->DismissWithButton(0);
    ASSERT_TRUE(host.RunUntil([&] { return screen->LoadsEnded() > 0 && TopDialog() == nullptr; }, 20));
    // A later idle load (15 to 45 s after the one before) fills the lists;
    // one that still falls in the cache's hold-back after the failure (3 to
    // 5 s on the device's clock) is told like the first.
    // The hold-back runs on the real clock and the idle loads on the virtual
    // one: the wait is bounded in real time, in virtual slices, so however
    // fast the frames run a load falls past the hold-back.
    const auto filled = [&] {
        if (auto* d = TopDialog()) d->DismissWithButton(0);
        return screen->ListShowing("cup-public") == screen->FeaturedEvents() && TopDialog() == nullptr;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < deadline) done = host.RunUntil(filled, 1);
    ASSERT_TRUE(done) << "the lists fill once the server answers";
    host.RunFor(0.5);
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_EQ(screen->ListShowing("cup-public"), screen->FeaturedEvents());
}

INSTANTIATE_TEST_SUITE_P(Replies, EventsScreenFailureTest,
                         ::testing::Values(EventListFailure{"fails503", ""},
                                           EventListFailure{"notJson", "/special_events=notjson"},
                                           EventListFailure{"cutShort", "/special_events=cut"},
                                           EventListFailure{"wrongTypes", "/special_events=wrongtype"}),
                         [](const auto& info) { return std::string(info.param.why); });

}  // namespace
}  // namespace TournamentTests
