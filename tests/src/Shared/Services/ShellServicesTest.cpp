// The back button, deep links and the bottom-bar state.
#include <gtest/gtest.h>

#include <any>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Services/BackButtonService.h"
#include "src/Shared/Services/BottomBarScreens.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/DeepLinkService.h"

using namespace Quorvel::Common::Services;

namespace {

// Writes its name to a log shared with other views, so the log's order is the order in which
// listeners were asked. The pointer is not owned and must outlive the view.
struct View : IBackButtonDelegate {
    std::string name;
    bool takes = true;
    std::vector<std::string>* log;
    View(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    bool HandleBackButton() override {
        log->push_back(name);
        return takes;
    }
};

// A listener that the engine owns and can destroy while it is still registered, which a View on
// the stack cannot show.
struct ViewComponent : Engine::Component, IBackButtonDelegate {
    int presses = 0;
    bool HandleBackButton() override {
        ++presses;
        return true;
    }
};

struct BackFixture : ::testing::Test {
    Engine::TestHost host;
    bool pressed = false;
    // The service asks this lambda whether the button is down, so a test presses it by setting the
    // flag and running a frame.
    BackButtonService back{[this] { return pressed; }};
    std::vector<std::string> got;
    // One frame down and one frame up, so that two calls in a row are two separate presses instead
    // of one long one.
    void Press() {
        pressed = true;
        host.RunFrames(1);
        pressed = false;
        host.RunFrames(1);
    }
};

struct MatchupDeepLink {
    std::string SessionId;
};
struct OtherLink {};

struct StartUp : IDeepLinkHandler<MatchupDeepLink> {
    std::vector<std::string> sessions;
    void HandleDeepLink(const MatchupDeepLink& link) override { sessions.push_back(link.SessionId); }
};

}  // namespace

TEST_F(BackFixture, ThePressGoesToTheLatestListenerThatTakesIt) {
    Press();  // no listeners: nothing
    View a("a", &got), b("b", &got);
    back.AddListener(&a);
    back.AddListener(&b);
    Press();
    // The newest listener is asked first; b takes the press, so a never hears of it.
    EXPECT_EQ(got, std::vector<std::string>{"b"});
    back.RemoveListener(&b);
    Press();
    EXPECT_EQ(got, (std::vector<std::string>{"b", "a"}));

    got.clear();
    a.takes = false;
    // The list is now a, a, b. With every answer false the press walks all of it from the newest
    // end, which gives b, a, a.
    back.AddListener(&a);  // twice: asked twice only because the first answer is false
    back.AddListener(&b);
    b.takes = false;
    Press();
    EXPECT_EQ(got, (std::vector<std::string>{"b", "a", "a"}));
    host.RunFrames(3);  // no press, no calls
    EXPECT_EQ(got.size(), 3u);
}

TEST_F(BackFixture, DestroyedViewsAreSkipped) {
    auto* object = Engine::GameObject::Create("view");
    auto* component = object->AddComponent<ViewComponent>();
    View below("below", &got);
    back.AddListener(&below);
    back.AddListener(component);
    Press();
    EXPECT_EQ(component->presses, 1);
    Engine::GameObject::Destroy(object);
    // Runs a frame after Destroy so the removal has taken effect before the press. The component
    // is never removed as a listener, and its pointer must not be read from here on.
    host.RunFrames(1);
    Press();
    EXPECT_EQ(got, std::vector<std::string>{"below"});
}

TEST(DeepLinkService, DeliversOnlyToTheCurrentHandlerOfThatType) {
    DeepLinkService links;
    // Both handlers have the same type, so unsetting other shows that the object's identity
    // decides, not the link type.
    StartUp startUp, other;
    links.SendDeeplink(MatchupDeepLink{"early"});  // no receiver: dropped
    links.SetHandler(&startUp);
    links.SendDeeplink(MatchupDeepLink{"s1"});
    links.SendDeeplink(OtherLink{});  // not a link it takes
    links.UnsetHandler(&other);       // not the current one: stays
    links.SendDeeplink(MatchupDeepLink{"s2"});
    links.UnsetHandler(&startUp);
    links.SendDeeplink(MatchupDeepLink{"late"});
    EXPECT_EQ(startUp.sessions, (std::vector<std::string>{"s1", "s2"}));
}

TEST(DeepLinkService, AHandOverKeepsTheLatestLinkForTheNextHandler) {
    DeepLinkService links;
    StartUp setup, shell, later;
    links.SetHandler(&setup);
    // From here setup receives nothing more, and a single link is kept until the next SetHandler.
    // The second link replaces the first, so shell starts with "while-loading-2".
    links.HandOver(&setup);
    links.SendDeeplink(MatchupDeepLink{"while-loading-1"});
    links.SendDeeplink(MatchupDeepLink{"while-loading-2"});  // the latest waits
    links.SetHandler(&shell);
    links.SendDeeplink(MatchupDeepLink{"running"});
    // The hand-over ends with the next handler: a later gap drops again.
    links.UnsetHandler(&shell);
    links.SendDeeplink(MatchupDeepLink{"dropped"});
    links.SetHandler(&later);
    EXPECT_TRUE(setup.sessions.empty());
    EXPECT_EQ(shell.sessions, (std::vector<std::string>{"while-loading-2", "running"}));
    EXPECT_TRUE(later.sessions.empty());
}

TEST(BottomBarService, StoresTheKeyBeforeTellingListeners) {
    // Every key but "NoScreen" has a screen here.
    BottomBarService bar([](const std::string& key) { return key != "NoScreen"; });
    std::vector<std::string> seen;
    // Reads the active screen from inside the callback. Were the key stored after the listeners
    // are told, the first entry would read "TowerScreen/none/-".
    auto sub = bar.OnBottomBarClick.Add([&](const std::string& key, const std::any& state) {
        seen.push_back(key + "/" + bar.ActiveScreenName().value_or("none") + "/" +
                       (state.has_value() ? std::any_cast<std::string>(state) : "-"));
    });
    bar.ShowScreen("TowerScreen");
    // The state is a std::string on purpose: any_cast in the listener needs the exact type and
    // would throw bad_any_cast for a plain literal.
    bar.ShowScreen(std::string(BottomBarScreens::HOME), std::string("tab2"));
    bar.ShowScreen("NoScreen");  // neither stored nor told
    EXPECT_EQ(seen, (std::vector<std::string>{"TowerScreen/TowerScreen/-", "HomeScreen/HomeScreen/tab2"}));
    EXPECT_EQ(bar.ActiveScreenName(), "HomeScreen");
    bar.Reset();
    EXPECT_FALSE(bar.ActiveScreenName());
    sub.Reset();
    bar.ShowScreen("EventsScreen");  // stored even when nobody listens
    EXPECT_EQ(bar.ActiveScreenName(), "EventsScreen");
    // The resolved name can differ from the key given, and an unknown key yields an empty
    // optional.
    EXPECT_EQ(BottomBarScreens::Resolve("CHALLENGES"), "MatchupsScreen");
    EXPECT_FALSE(BottomBarScreens::Resolve("SHOP"));
}
