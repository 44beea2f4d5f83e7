/*
 * Puts the shell's bars under a test's full control: the test decides when pictures arrive, what
 * the event reader returns and whether the user is signed in. The fixture's constructor swaps in
 * the doubles through the service locator, loads the design data, registers the screens and
 * attaches the bars last, once all of that is in place. A test then changes the doubles, switches
 * tabs and reads the badges, opened URLs and picture counts. Hooks, design data, the clock
 * override and StateData are static, so the destructor resets them for the next test.
 */
#pragma once
// The views fixture with the shell's three bars attached to the screen
// manager, the services they use (time, currency, local notifications, a
// network double), a recording picture service, a stub special-events
// reader and designer data of its own.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/render/Texture.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/Implementations/LocalNotificationService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Bars/SpecialEventsReader.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace BarsTest {

using namespace Quorvel::Common;
using namespace Quorvel::Common::Views;
using namespace Quorvel::Common::Views::Bars;

// Remote pictures that arrive when the test says so, with every reference
// handed out and given back counted per URL.
class PictureAssets final : public Services::ResourcesAssetService {
public:
    // One suspended fetch. The waiting list and the coroutine share it, so it outlives its removal
    // from the list while the coroutine still has to read withSprite.
    struct Pending {
        std::string url;
        Engine::TaskCompletionSource<bool> arrive;
        bool withSprite = true;
    };
    std::vector<std::shared_ptr<Pending>> pending;
    // For a URL, given minus released is the number of references its users still hold; the two
    // are equal when all were handed back.
    std::map<std::string, int> given;
    std::map<std::string, int> released;
    // One sprite for each URL, so repeated fetches of a URL hand out the same object.
    std::map<std::string, std::shared_ptr<Engine::Sprite>> sprites;

    // The URL is taken by value, so the coroutine keeps its own copy while suspended. Two calls
    // for one URL make two waiting entries, and each needs its own Arrive.
    Engine::Task<Services::RemoteAsset> GetRemoteSprite(std::string url, RemoteCallback callback) override {
        auto wait = std::make_shared<Pending>();
        wait->url = url;
        pending.push_back(wait);
        co_await wait->arrive;
        Services::RemoteAsset result{url, nullptr};
        // Without a sprite the result is what a failed fetch gives: the URL, a null sprite and no
        // reference counted.
        if (wait->withSprite) {
            auto& sprite = sprites[url];
            if (!sprite) sprite = std::make_shared<Engine::Sprite>(Engine::Texture::Create(2, 2), url);
            result.Sprite = sprite;
            ++given[url];
        }
        // The callback runs before the task completes, so it sees the result ahead of whoever
        // awaits the task.
        if (callback) callback(result);
        co_return result;
    }
    // Just counts: the sprite stays in the map, and a release without a matching fetch shows up as
    // a surplus.
    void UnloadAsset(const std::string& url) override { ++released[url]; }
    using Services::ResourcesAssetService::UnloadAsset;

    // Lets the oldest waiting fetch of `url` arrive.
    bool Arrive(const std::string& url, bool withSprite = true) {
        // New fetches are added at the back, so the first match is the oldest. The sprite flag is
        // set before the result, because the resumed fetch reads it.
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if ((*it)->url != url) continue;
            (*it)->withSprite = withSprite;
            (*it)->arrive.SetResult(true);
            pending.erase(it);
            return true;
        }
        // False tells the test that no fetch of this URL was waiting.
        return false;
    }
};

// Special events from the test: a list, or a failure.
class StubEventsReader final : public ISpecialEventsReader {
public:
    Networking::NWSpecialEventsData data{};
    bool fail = false;
    int reads = 0;
    int forcedReads = 0;

    Engine::Task<Networking::NWSpecialEventsData> GetAllSpecialEvents(bool force) override {
        // Counted before the failure check, so failed reads are included.
        ++reads;
        if (force) ++forcedReads;
        if (fail) throw std::runtime_error("events are down");
        co_return data;
    }
    // Joins the current events and then the last ones into one list. These reads raise the same
    // counter as the method above, but not the forced one.
    Engine::Task<Quorvel::List<Networking::NWSpecialEvent>> GetCurrentAndLastSpecialEvents() override {
        ++reads;
        if (fail) throw std::runtime_error("events are down");
        Quorvel::List<Networking::NWSpecialEvent> all;
        for (const auto& e : data.Current) all.Add(e);
        for (const auto& e : data.Last) all.Add(e);
        co_return all;
    }
};

// ResetState comes before the assignments, since it would otherwise wipe them.
inline Networking::NWSpecialEvent Event(
    std::string id, Networking::SpecialEventType type,
    Networking::UserSpecialEventStatus status = Networking::UserSpecialEventStatus::Active) {
    Networking::NWSpecialEvent e{};
    e.ResetState();
    e.Id = std::move(id);
    e.Type = type;
    e.UserStatus = status;
    return e;
}

// The entries differ on purpose in what they leave out: BasicSpinUpcoming has two background
// colours with an angle and a weight, MegaSpinAvailable a single colour, and others none.
// FriendInvite appears twice, and the later entry adds TowerScreen, so the screen list shows which
// entry was used.
inline const char* TEST_DESIGN = R"({
  "displaysOn": ["HomeScreen", "TowerScreen", "MatchupsScreen"],
  "suggestedActionData": [
    { "key": "BasicSpinUpcoming", "displaysOn": ["HomeScreen", "TowerScreen"], "cardTemplate": "SuggestedActionCard",
      "headerColor": "#FF0000", "subtextColor": "#00FF00", "backgroundColors": ["#102030", "#405060"],
      "backgroundGradientAngle": 45, "backgroundGradientWeight": 0.5 },
    { "key": "MegaSpinAvailable", "displaysOn": ["HomeScreen"], "cardTemplate": "SuggestedActionCard",
      "backgroundColors": ["#777777"], "onClickForceUpdateOnNextLoad": true },
    { "key": "FriendInvite", "displaysOn": ["HomeScreen", "MatchupsScreen"], "cardTemplate": "SuggestedActionCard" },
    { "key": "DiscordLink", "displaysOn": ["HomeScreen"], "cardTemplate": "SuggestedActionCard" },
    { "key": "RevolvingAction1", "displaysOn": ["HomeScreen"], "cardTemplate": "SuggestedActionCard" },
    { "key": "SurgeInactive", "displaysOn": ["HomeScreen"], "cardTemplate": "SuggestedActionCardSurgeInactive" },
    { "key": "CreateSpecialEvent", "displaysOn": ["HomeScreen"], "cardTemplate": "NoSuchCard" },
    { "key": "FriendInvite", "displaysOn": ["HomeScreen", "MatchupsScreen", "TowerScreen"], "cardTemplate": "SuggestedActionCard" }
  ]
})";

class BarsFixture : public ViewsTest::ViewsFixture {
protected:
    // Keeps the base fixture's asset service alive after assets is pointed at the double.
    std::shared_ptr<Services::ResourcesAssetService> firstAssets;
    std::shared_ptr<PictureAssets> pictures;
    std::shared_ptr<ComponentsTests::ReplyingNetworkApi> api =
        std::make_shared<ComponentsTests::ReplyingNetworkApi>();
    std::shared_ptr<StubEventsReader> events = std::make_shared<StubEventsReader>();
    std::shared_ptr<Services::LocalNotificationService> notifications =
        std::make_shared<Services::LocalNotificationService>();
    std::shared_ptr<Services::BottomBarService> tabs;
    ShellBarsSet bars;
    // URLs the action bar asked to open, recorded instead of launched.
    std::vector<std::string> opened;
    // Read through the hook at each call, so a test can change it halfway.
    bool signedIn = true;

    BarsFixture() {
        using Services::ServiceLocator;
        // The base made its asset service before this class existed.
        firstAssets = assets;
        pictures = std::make_shared<PictureAssets>();
        // The inherited pointer and the locator's binding must change together, or the fixture's
        // helpers and the code under test would use different services.
        assets = pictures;
        ServiceLocator::RemoveBinding<Services::IAssetService>();
        ServiceLocator::Bind<Services::IAssetService>(
            std::static_pointer_cast<Services::IAssetService>(pictures));
        ServiceLocator::Bind<Services::ITimeService>(std::make_shared<Services::TimeService>());
        ServiceLocator::Bind<Services::CurrencyService>(std::make_shared<Services::CurrencyService>());
        ServiceLocator::Bind<Services::ILocalNotificationService>(
            std::static_pointer_cast<Services::ILocalNotificationService>(notifications));
        ServiceLocator::Bind<Networking::INetworkApi>(std::static_pointer_cast<Networking::INetworkApi>(api));
        ServiceLocator::Bind<ISpecialEventsReader>(std::static_pointer_cast<ISpecialEventsReader>(events));
        // The shared pointer is built on an empty owner, so it refers to the screen manager
        // without owning it, and the locator never deletes it.
        ServiceLocator::Bind<ScreenManager>(std::shared_ptr<ScreenManager>(std::shared_ptr<void>(), screens));
        // This one is not bound here, so it must already be in the locator by now.
        tabs = ServiceLocator::Get<Services::BottomBarService>();
        SuggestedActionsDataProvider::SetInstance(SuggestedActionsDataProvider::FromJson(TEST_DESIGN));
        SuggestedActionBar::OpenUrl = [this](const std::string& url) { opened.push_back(url); };
        SuggestedActionBar::IsSignedIn = [this] { return signedIn; };
        StateData::Init();
        // Three kinds of screen: these show both bars, GameSummaryScreen shows neither, and
        // TopOnlyScreen shows just the top one.
        for (const char* key : {"HomeScreen", "TowerScreen", "MatchupsScreen", "ArcadeScreen", "EventsScreen",
                                "SettingsScreen", "AwardTokensScreen"})
            RegisterBarScreen(key, true, true);
        RegisterBarScreen("GameSummaryScreen", false, false);
        RegisterBarScreen("TopOnlyScreen", true, false);
        bars = ShellBars::Attach(*screens, canvasObject, ShellBars::DefaultItems());
    }

    ~BarsFixture() override {
        // The OpenUrl and IsSignedIn hooks capture this fixture, so leaving them set would let a
        // later call reach a destroyed object. ShowSpinHelp is not set by the constructor, but is
        // cleared in case a test set it.
        SuggestedActionBar::OpenUrl = nullptr;
        SuggestedActionBar::IsSignedIn = nullptr;
        SuggestedActionBar::ShowSpinHelp = nullptr;
        SuggestedActionsDataProvider::SetInstance(nullptr);
        Engine::DateTime::SetNowOverride(std::nullopt);
        StateData::Init();
    }

    static void RegisterBarScreen(const std::string& key, bool top, bool bottom) {
        // The builder is stored and runs later, so it captures the key and flags by value.
        Engine::Templates::Register(key, [key, top, bottom](Engine::GameObject* parent) {
            auto* root = Engine::GameObject::Create<Engine::RectTransform>(key, parent);
            root->GetTransformAs<Engine::RectTransform>()->Stretch();
            root->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(40, 60, 110));
            auto* screen = root->AddComponent<ScreenView<>>();
            screen->TransitionEffect = ViewTransition::Fade;
            screen->TransitionDuration = 0.2f;
            screen->ShowTopBar = top;
            screen->ShowBottomBar = bottom;
            return root;
        });
    }

    static Networking::NWUser User(const std::string& name = "player") {
        Networking::NWUser user{};
        user.ResetState();
        user.Username = name;
        return user;
    }
    static Networking::NWUser::PlaySession Session(bool actionRequired, Networking::PLAYER_STATUS status,
                                                   Networking::UserPlaySessionType type,
                                                   std::string eventId = {}) {
        Networking::NWUser::PlaySession s{};
        s.ResetState();
        s.Id = "s";
        s.ActionRequired = actionRequired;
        s.Status = status;
        s.Type = type;
        // Without an event id the session keeps the event data that ResetState left.
        if (!eventId.empty()) s.SpecialEventData.Id = eventId;
        return s;
    }
    static Networking::NWUser::NWSuggestedAction Action(std::string key, std::string header = "Header",
                                                        std::string format = "Sub",
                                                        std::map<std::string, std::string> details = {}) {
        Networking::NWUser::NWSuggestedAction a{};
        a.Key = std::move(key);
        a.Header = std::move(header);
        a.SubtextFormat = std::move(format);
        // Details starts as an empty dictionary, so an action made without details still has one
        // to read.
        a.Details = Quorvel::Dictionary<std::string, std::optional<std::string>>::Empty();
        for (auto& [k, v] : details) a.Details.Set(k, v);
        return a;
    }

    // Shows `key` as the bottom bar's tab and lets its transition end. The
    // manager follows the tabs once it has shown its first screen.
    void ShowTab(const std::string& key) {
        // Runs once for each test at most: afterwards the screen count is no longer zero.
        if (screens->Count() == 0) {
            screens->Show(std::string("Plain1"));
            Seconds(0.6);
        }
        tabs->ShowScreen(key);
        // Longer than the 0.2 s fade of the screens registered here, so the switch is over when
        // this returns.
        Seconds(0.5);
    }
    NotificationBadge* BadgeOf(const std::string& key) { return bars.bottomBar->GetBarButton(key)->Badge(); }
    // Gives one text to compare for both states, so a hidden badge cannot be confused with a shown
    // one whose text is empty.
    std::string BadgeText(const std::string& key) {
        auto* badge = BadgeOf(key);
        return badge->IsShown() ? badge->Text() : std::string("hidden");
    }
};

}  // namespace BarsTest
