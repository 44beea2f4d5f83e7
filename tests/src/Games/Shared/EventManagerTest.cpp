// The game event bus.

#include <gtest/gtest.h>

#include <vector>

#include "src/Games/Shared/EventManager.h"

namespace {

using Quorvel::Games::Common::EventManager;
using Quorvel::Games::Common::GameEvents;

// Checks that listeners on the one shared event bus run in the order they subscribed and last only
// as long as the handle StartListening gives them; the fixture resets the bus after each test so
// that no listener carries over.
struct Bus : ::testing::Test {
    ~Bus() override { EventManager::ResetForTests(); }
};

TEST_F(Bus, ListenersRunInOrderAndGoWithTheirSubscription) {
    auto& bus = EventManager::Instance();
    std::vector<int> calls;
    auto first = bus.StartListening(GameEvents::TimerComplete, [&] { calls.push_back(1); });
    {
        // This handle ends with the block, and its listener with it, so the second trigger adds
        // just a 1.
        auto second = bus.StartListening(GameEvents::TimerComplete, [&] { calls.push_back(2); });
        bus.TriggerEvent(GameEvents::TimerComplete);
        EXPECT_EQ(bus.ListenerCount(GameEvents::TimerComplete), 2u);
    }
    bus.TriggerEvent(GameEvents::TimerComplete);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1})) << "the dropped listener no longer runs";
    EXPECT_EQ(bus.ListenerCount(GameEvents::TimerComplete), 1u);
    bus.TriggerEvent(GameEvents::ButtonPressed);  // no listener: nothing happens
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Bus, ASubscriptionOutlivingTheBusIsHarmless) {
    auto listening = EventManager::Instance().StartListening(GameEvents::TimerComplete, [] {});
    EventManager::ResetForTests();
    // The bus was reset before its handle, so letting go must not touch the old listener list.
    listening.Reset();
    EXPECT_EQ(EventManager::Instance().ListenerCount(GameEvents::TimerComplete), 0u);
}

}  // namespace
