/*
 * Checks who is called, in what order and how often when an event is dispatched on the bus. The
 * listeners append a short text to one shared list, and the tests compare that list with the calls
 * they expect. The list belongs to the fixture and is reached through a file-level pointer, so the
 * listeners can be used only while a fixture is alive. Further tests change the registrations
 * during a dispatch, destroy listeners that are still registered, let a handler throw, and compare
 * the address of the event received.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/Events.h"

using namespace Quorvel::Common::Services;
using Selected = Events::SpecialEventActionSelected;

namespace {

// A plain function has no object to keep a list in, so the target is global. The fixture sets it
// at the start of a test and clears it at the end.
std::vector<std::string>* g_calls = nullptr;

// The call is recorded before `during` runs, so a handler that throws or changes the registrations
// has still left its entry.
struct Listener {
    explicit Listener(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void()> during;
    void On(const Selected& e) {
        g_calls->push_back(name + ":" + e.Id);
        if (during) during();
    }
};

struct ListenerComponent : Engine::Component {
    void On(const Selected& e) { g_calls->push_back("component:" + e.Id); }
};

void FreeHandler(const Selected& e) {
    g_calls->push_back("free:" + e.Id);
}

struct BusFixture : ::testing::Test {
    EventDispatchService bus;
    std::vector<std::string> calls;
    BusFixture() { g_calls = &calls; }
    ~BusFixture() override { g_calls = nullptr; }
    // Each call builds a new handler value. Removing with `H(a)` therefore works by matching the
    // listener and its method, not the handler object that was added.
    static EventHandler<Selected> H(const std::shared_ptr<Listener>& l) {
        return EventHandler<Selected>::Of(l, &Listener::On);
    }
    static Selected Event(std::string id) {
        Selected e;
        e.Id = std::move(id);
        return e;
    }
};

}  // namespace

TEST_F(BusFixture, HandlersRunInOrderOfAddingAndDuplicatesTwice) {
    auto a = std::make_shared<Listener>("a");
    auto b = std::make_shared<Listener>("b");
    // Dispatching before the first registration must do nothing, without an error.
    bus.Dispatch(Event("none"));  // no registry yet: nothing
    bus.AddListener(H(a));
    bus.AddListener(EventHandler<Selected>::Of(&FreeHandler));
    bus.AddListener(H(b));
    bus.AddListener(H(a));
    bus.Dispatch(Event("1"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "free:1", "b:1", "a:1"}));

    calls.clear();
    // The order of the next result proves which entry went: removing the first one would leave b
    // ahead of a.
    bus.RemoveListener(H(a));  // the later registration of a goes
    bus.RemoveListener(EventHandler<Selected>::Of(&FreeHandler));
    bus.RemoveListener(H(std::make_shared<Listener>("never added")));
    // No listener of this event type was ever added, and removing one is still harmless. The unary
    // plus turns the lambda into a plain function pointer.
    bus.RemoveListener(EventHandler<Events::GameEntered>::Of(+[](const Events::GameEntered&) {}));
    bus.Dispatch(Event("2"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2"}));

    calls.clear();
    bus.RemoveListener(H(a));
    bus.RemoveListener(H(b));
    bus.Dispatch(Event("3"));  // everyone left: nothing
    EXPECT_TRUE(calls.empty());
}

TEST_F(BusFixture, DispatchWorksOnTheListAsItStoodWhenItBegan) {
    auto a = std::make_shared<Listener>("a");
    auto b = std::make_shared<Listener>("b");
    auto late = std::make_shared<Listener>("late");
    // a removes itself and b, and adds `late`, during the first dispatch.
    a->during = [&] {
        bus.RemoveListener(H(a));
        bus.RemoveListener(H(b));
        bus.AddListener(H(late));
    };
    bus.AddListener(H(a));
    bus.AddListener(H(b));
    bus.Dispatch(Event("1"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1"}));  // b still called, late not yet
    calls.clear();
    bus.Dispatch(Event("2"));
    EXPECT_EQ(calls, (std::vector<std::string>{"late:2"}));
}

TEST_F(BusFixture, DestroyedOwnersAreSkipped) {
    Engine::TestHost host;
    auto* object = Engine::GameObject::Create("listener");
    auto* component = object->AddComponent<ListenerComponent>();
    auto shared = std::make_shared<Listener>("shared");
    // The component is handed over by reference and the other listener through a shared pointer,
    // so both kinds of ownership are covered.
    bus.AddListener(EventHandler<Selected>::Of(*component, &ListenerComponent::On));
    bus.AddListener(H(shared));
    bus.Dispatch(Event("1"));
    EXPECT_EQ(calls, (std::vector<std::string>{"component:1", "shared:1"}));

    calls.clear();
    Engine::GameObject::Destroy(object);
    // The frame lets the engine carry out the destruction before the next dispatch.
    host.RunFrames(1);
    // This was the test's last reference. If the bus kept its listeners alive, "shared:2" would be
    // recorded below.
    shared.reset();
    bus.Dispatch(Event("2"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(BusFixture, AFailingHandlerStopsThePublication) {
    auto a = std::make_shared<Listener>("a");
    auto b = std::make_shared<Listener>("b");
    a->during = [] { throw std::runtime_error("handler failed"); };
    bus.AddListener(H(a));
    bus.AddListener(H(b));
    // The exception reaches the caller of `Dispatch`, and b, though registered, is not called.
    EXPECT_THROW(bus.Dispatch(Event("1")), std::runtime_error);
    EXPECT_EQ(calls, std::vector<std::string>{"a:1"});
}

TEST_F(BusFixture, EveryHandlerSeesTheSameEventObject) {
    std::vector<const Selected*> seen;
    struct Probe {
        std::vector<const Selected*>* seen;
        // Addresses are recorded instead of contents, so a copy made on the way would be noticed
        // even if it were equal.
        void On(const Selected& e) { seen->push_back(&e); }
    };
    auto p1 = std::make_shared<Probe>(Probe{&seen});
    auto p2 = std::make_shared<Probe>(Probe{&seen});
    bus.AddListener(EventHandler<Selected>::Of(p1, &Probe::On));
    bus.AddListener(EventHandler<Selected>::Of(p2, &Probe::On));
    Selected e = Event("x");
    bus.Dispatch(e);
    EXPECT_EQ(seen, (std::vector<const Selected*>{&e, &e}));
}
