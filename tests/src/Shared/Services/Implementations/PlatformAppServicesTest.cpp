#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/io/Preferences.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/push/INotificationPermission.h"
#include "platform/push/LocalMessagingSdk.h"
#include "platform/review/IReviewSdk.h"
#include "src/Shared/PresentingServices/AppLovinAdService.h"
#include "src/Shared/PresentingServices/AppStoreReviewService.h"
#include "src/Shared/PresentingServices/FirebaseCloudMessagingManager.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/DeepLinkService.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/EventHandler.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/IDeepLinkHandler.h"
#include "src/Shared/Services/Implementations/EngineAnalyticsMetricService.h"
#include "src/Shared/Services/Implementations/FakeAdService.h"
#include "src/Shared/Services/Implementations/PushNoteWrapper.h"
#include "src/Shared/Services/Implementations/SingularLinkHandlerService.h"
#include "src/Shared/Services/MatchupDeepLink.h"
#include "src/Shared/Services/StateData.h"
#include "support/LogCapture.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Services;
using Engine::LogLevel;

namespace {

// Counts the log lines that contain the text; a line that has it twice counts once.
int Count(const TestSupport::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& l : log.lines) n += l.text.find(text) != std::string::npos;
    return n;
}

// ---- ads --------------------------------------------------------------------

struct ScriptedAdNetwork final : Platform::IMediationSdk {
    // Holds the ad ids passed to the network, so a test can tell a load that reached it from one
    // the service refused or answered by itself.
    std::vector<std::string> loads;
    std::vector<std::string> placements;
    bool ready = true;
    bool failKey = false;
    int initialisations = 0;
    // An empty key throws just as `failKey` does, so set-up fails either way.
    void SetSdkKey(const std::string& key) override {
        if (failKey || key.empty()) throw std::runtime_error("no key");
    }
    // Does not report that it is ready. A test invokes `SdkInitialized` itself and so decides when
    // that happens.
    void InitializeSdk() override { ++initialisations; }
    void LoadInterstitial(const std::string& id) override { loads.push_back(id); }
    bool IsInterstitialReady(const std::string&) override { return ready; }
    void ShowInterstitial(const std::string&, const std::string& placement) override {
        placements.push_back(placement);
    }
};

ApplicationConfigData AdConfig() {
    ApplicationConfigData c;
    c.TimeToWaitForAdToLoad = 2;
    c.TimeToShowAdError = 1;
    c.AdSdkKey = "key";
    return c;
}

// Packs the whole visible state into one line, so a step that changes a flag it should not touch
// fails too. While an ad is on its way it reads "unit loading PostGame busy", and after it ended
// "- finished None idle", where the dash stands for no current ad id.
std::string Flags(const AppLovinAdService& ad) {
    std::string s = ad.CurrentInterstitialAdId().value_or("-");
    s += ad.IsAdLoading() ? " loading" : "";
    s += ad.IsAdLoaded() ? " loaded" : "";
    s += ad.IsShowingAd() ? " watching" : "";
    s += ad.HasFinishedLatestAd() ? " finished" : "";
    s += std::string(" ") + AdSlotName(ad.GetInterstitialAdSlotLoaded());
    s += ad.AdAlreadyInProgress() ? " busy" : " idle";
    return s;
}

// The network is declared before the ad service because the service is constructed from it.
struct AdFixture : ::testing::Test {
    Engine::TestHost host;
    TestSupport::LogCapture log;
    std::shared_ptr<ScriptedAdNetwork> network = std::make_shared<ScriptedAdNetwork>();
    AppLovinAdService ad{network};

    // Tells whether the load was accepted. It does not wait for the ad, which arrives with an
    // event the test invokes.
    bool Load(AdSlots slot) { return host.Run(ad.LoadInterstitialInBackground(slot), 5); }
    // Brings the service to the point where loads are no longer held back: set up, and the network
    // reported ready.
    void Ready() {
        ad.Init(AdConfig(), "unit");
        network->SdkInitialized.Invoke();
    }
};

TEST_F(AdFixture, TheFlagsFollowEachNetworkEvent) {
    Ready();
    const Platform::AdError error{3, "boom"};
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string flags;
    };
    // The steps form one history and cannot be reordered. Events for another ad id change nothing.
    // A load for another slot is accepted while an ad is loaded and just relabels it, but it is
    // refused once the ad is on screen. Hidden, a failed load and a failed display all lead back
    // to the same idle state.
    const std::vector<Step> steps = {
        {"load PostGame", [&] { EXPECT_TRUE(Load(AdSlots::PostGame)); }, "unit loading PostGame busy"},
        {"loaded, other id", [&] { network->InterstitialLoaded.Invoke("other"); },
         "unit loading PostGame busy"},
        {"loaded", [&] { network->InterstitialLoaded.Invoke("unit"); }, "unit loaded PostGame busy"},
        {"load same slot refused", [&] { EXPECT_FALSE(Load(AdSlots::PostGame)); },
         "unit loaded PostGame busy"},
        {"load None refused", [&] { EXPECT_FALSE(Load(AdSlots::None)); }, "unit loaded PostGame busy"},
        {"other slot takes the ad over", [&] { EXPECT_TRUE(Load(AdSlots::NewPenny)); },
         "unit loaded NewPenny busy"},
        {"clicked", [&] { network->InterstitialClicked.Invoke("unit"); }, "unit loaded NewPenny busy"},
        {"displayed", [&] { network->InterstitialDisplayed.Invoke("unit"); }, "unit NewPenny busy"},
        {"load while on screen refused", [&] { EXPECT_FALSE(Load(AdSlots::PostGame)); },
         "unit NewPenny busy"},
        {"revenue", [&] { network->InterstitialRevenuePaid.Invoke("unit"); }, "unit NewPenny busy"},
        {"hidden, other id", [&] { network->InterstitialHidden.Invoke("other"); }, "unit NewPenny busy"},
        {"hidden", [&] { network->InterstitialHidden.Invoke("unit"); }, "- finished None idle"},
        {"load again", [&] { EXPECT_TRUE(Load(AdSlots::PostGame)); }, "unit loading PostGame busy"},
        {"load failed", [&] { network->InterstitialLoadFailed.Invoke("unit", error); },
         "- finished None idle"},
        {"load, loaded",
         [&] {
             EXPECT_TRUE(Load(AdSlots::PostGame));
             network->InterstitialLoaded.Invoke("unit");
         },
         "unit loaded PostGame busy"},
        {"display failed", [&] { network->InterstitialDisplayFailed.Invoke("unit", error); },
         "- finished None idle"},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(Flags(ad), step.flags) << step.what;
    }
    // Three loads reached the network although four were accepted: the change from PostGame to
    // NewPenny reused the ad already loaded.
    EXPECT_EQ(network->loads, (std::vector<std::string>{"unit", "unit", "unit"}));
    EXPECT_EQ(Count(log, "Loaded non-requested ad: {adUnitId}"), 1);
    EXPECT_EQ(Count(log, "Error loading current ad: unit. code: 3: boom"), 1);
    EXPECT_EQ(Count(log, "Error displaying current ad: unit. code: 3: boom"), 1);
}

TEST_F(AdFixture, InitTwiceHandlesEachEventOnce) {
    ad.Init(AdConfig(), "unit");
    ad.Init(AdConfig(), "unit");
    network->SdkInitialized.Invoke();
    network->SdkInitialized.Invoke();
    // The network itself is started by both calls, but the service listens to it once, so the load
    // below is logged a single time.
    EXPECT_EQ(network->initialisations, 2);
    EXPECT_TRUE(Load(AdSlots::PostGame));
    network->InterstitialLoaded.Invoke("unit");
    EXPECT_EQ(Count(log, "Loaded current ad: unit"), 1);
}

// A network that could not start refuses loads at once instead of keeping
// them waiting for ever; a configuration without a key says so as an error.
// A started network is waited for until it reports itself ready.
TEST_F(AdFixture, LoadsWaitForTheNetworkAndAFailedSetUpRefusesThem) {
    // The key is refused with an exception; the service catches it inside `Init` and logs it.
    network->failKey = true;
    ad.Init(AdConfig(), "unit");
    EXPECT_EQ(Count(log, "Unable to initialize the ad network."), 1);
    EXPECT_FALSE(Load(AdSlots::PostGame));
    // The network would accept a key again, so the next refusal is due to the configuration alone.
    network->failKey = false;
    ApplicationConfigData keyless = AdConfig();
    keyless.AdSdkKey.clear();
    ad.Init(keyless, "unit");
    // One error line in total: the earlier failure was logged at another level, and only the
    // missing key counts as an error.
    ASSERT_EQ(log.Texts(Engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(Engine::LogLevel::Error)[0].find("no AdSdkKey"), std::string::npos);
    EXPECT_FALSE(Load(AdSlots::PostGame));
    EXPECT_TRUE(network->loads.empty());
    // A good configuration after two failed ones makes the service usable again; nothing is left
    // refused for good.
    ad.Init(AdConfig(), "unit");
    // Started without waiting, because the load is expected to stay open until the network reports
    // itself ready.
    auto load = Engine::Start(ad.LoadInterstitialInBackground(AdSlots::PostGame));
    host.RunFor(1);
    EXPECT_FALSE(load.IsCompleted());
    network->SdkInitialized.Invoke();
    // Gives the waiting load some frames in which to notice the event and finish.
    host.RunFor(0.2);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.Result());
}

TEST_F(AdFixture, ShowsThatCannotPlayYieldFalse) {
    // No cover screen can be shown in this fixture (no screen stack): the
    // show fails before any ad is shown, and no server call is made.
    Ready();
    EXPECT_TRUE(Load(AdSlots::PostGame));
    network->InterstitialLoaded.Invoke("unit");
    // The ad is loaded and the network would show it, so the missing cover is the one thing that
    // stops the show. The failure comes back as false and not as an exception.
    EXPECT_FALSE(host.Run(ad.ShowAdInterstitialAsync(), 10));
    EXPECT_TRUE(network->placements.empty());
    EXPECT_EQ(Count(log, "Unknown error occured with watching an ad: The ad cover screen cannot be shown"),
              1);
}

TEST(FakeAdServiceTest, LoadsAreRefusedAndShowsSucceedAtOnce) {
    Engine::TestHost host;
    FakeAdService ad;
    ad.Init(AdConfig(), "unit");
    // Loads are refused but a show counts as watched, so code that waits for an ad goes on at once
    // without one.
    EXPECT_FALSE(host.Run(ad.LoadInterstitialInBackground(AdSlots::PostGame), 1));
    EXPECT_TRUE(host.Run(ad.ShowAdInterstitialAsync(), 1));
    EXPECT_FALSE(ad.AdAlreadyInProgress() || ad.IsAdLoading() || ad.IsAdLoaded() || ad.IsShowingAd());
    EXPECT_EQ(ad.GetInterstitialAdSlotLoaded(), AdSlots::None);
}

// ---- analytics ----------------------------------------------------------------

struct RecordingMetrics final : IMetricService {
    // One text per metric with its kind in front, so a single comparison checks the calls, their
    // order and their values.
    std::vector<std::string> sent;
    void SendPushNoteTotalMetric(const std::string& id) override { sent.push_back("total " + id); }
    void SendPushNoteOpenedMetric(const std::string& id) override { sent.push_back("opened " + id); }
    void SendLocationMetric(const std::string& name, const std::string& location) override {
        sent.push_back(name + " " + location);
    }
    void SendFtueStepMetric(const std::string& key, int version, int step) override {
        sent.push_back("ftue " + key + " " + std::to_string(version) + " " + std::to_string(step));
    }
};

TEST(EngineAnalyticsMetricServiceTest, EveryEventIsWrittenAsOneLineWithoutTheUserName) {
    Engine::TestHost host;
    // The last user is static state. It is filled with a name that is easy to search for, and
    // reset at the end for the tests that follow.
    StateData::Init();
    Networking::NWUser user;
    user.Username = "ann_secret_name";
    StateData::SetLastUser(user);
    auto sdk = std::make_shared<Platform::JsonLinesAnalytics>(Platform::JsonLinesAnalytics::DefaultPath());
    EngineAnalyticsMetricService metrics(sdk);
    metrics.SendPushNoteTotalMetric("Surge");
    metrics.SendPushNoteOpenedMetric("YourTurn");
    metrics.SendLocationMetric("app_review_prompt", "confirm");
    metrics.SendFtueStepMetric("intro", 2, 3);
    std::ifstream in(sdk->Path());
    std::vector<std::string> got;
    std::string line, all;
    // Each line has to parse as a JSON document of its own, or the parse throws and the test
    // fails.
    while (std::getline(in, line)) {
        all += line;
        auto o = boost::json::parse(line).as_object();
        // Boost.JSON objects keep the order in which members were read, so the expected texts also
        // fix the order in the file: key, step, version.
        got.push_back(std::string(o.at("name").as_string()) + " " +
                      boost::json::serialize(o.at("parameters")));
    }
    EXPECT_EQ(got, (std::vector<std::string>{
                       R"(push_note_total {"eventId":"Surge"})",
                       R"(push_note_opened {"eventId":"YourTurn"})",
                       R"(app_review_prompt {"location":"confirm"})",
                       R"(ftue_step_complete {"key":"intro","step":3,"version":2})",
                   }));
    // The raw lines are searched as well, so the name would be found in any field and not just in
    // the parameters compared above.
    EXPECT_EQ(all.find("ann_secret_name"), std::string::npos);
    StateData::Init();
}

TEST(EngineAnalyticsMetricServiceTest, AFailedSendIsLoggedWithTheResultName) {
    Engine::TestHost host;
    TestSupport::LogCapture log;
    // The directory "no" was not created, so the kit cannot open its file and answers the send
    // with an error.
    auto sdk =
        std::make_shared<Platform::JsonLinesAnalytics>(std::filesystem::path(host.DataDir()) / "no" / "x");
    EngineAnalyticsMetricService metrics(sdk);
    metrics.SendPushNoteTotalMetric("Surge");
    EXPECT_EQ(Count(log, "Could not log push_note_total event for Analytics. Received 'NotInitialized"), 1);
}

// ---- attribution --------------------------------------------------------------

struct ManualAttribution final : Platform::IAttributionSdk {
    // Kept so that a test can deliver a link whenever it likes, in place of the real kit.
    LinkHandler handler;
    void SetLinkHandler(LinkHandler h) override { handler = std::move(h); }
    void SendEvent(const std::string&, const std::map<std::string, std::string>&) override {}
};

struct LinkFixture : ::testing::Test {
    Engine::TestHost host;
    TestSupport::LogCapture log;
    std::shared_ptr<ManualAttribution> sdk = std::make_shared<ManualAttribution>();
    int published = 0;
    std::unique_ptr<SingularLinkHandlerService> service;
    // The listener is a static function without an object, so it finds the running fixture through
    // this pointer.
    static inline LinkFixture* current = nullptr;
    static void OnResolved(const Events::SingularLinkResolved&) { ++current->published; }

    LinkFixture() {
        current = this;
        ServiceLocator::Clear();
        // The bus has to be bound and listened to before a link is resolved, since the link
        // service publishes on it.
        ServiceLocator::Bind<IEventDispatchService>(
            std::static_pointer_cast<IEventDispatchService>(std::make_shared<EventDispatchService>()));
        ServiceLocator::Get<IEventDispatchService>()->AddListener(
            EventHandler<Events::SingularLinkResolved>::Of(&LinkFixture::OnResolved));
        service =
            std::make_unique<SingularLinkHandlerService>(ServiceReference<IEventDispatchService>{}, sdk);
        service->Init();
    }
    ~LinkFixture() override {
        // The service goes before the locator is cleared, while the bus it refers to is still
        // bound.
        service.reset();
        ServiceLocator::Clear();
    }
    void Resolve(const std::string& passthrough) {
        // The link carries a word of its own, so the test can search the log for it afterwards.
        sdk->handler({"quorvel://join/SECRETLINK", passthrough, false});
    }
};

TEST_F(LinkFixture, PassThroughValuesAreStoredInThePreferences) {
    ASSERT_TRUE(sdk->handler);
    // An older value is put in place to show that a key the link does not mention is left alone.
    Engine::Preferences::SetString("accessCode", "OLD");
    Resolve(R"({"referrerUsername":"bob"})");
    EXPECT_EQ(Engine::Preferences::GetString("referrerUsername"), "bob");
    EXPECT_EQ(Engine::Preferences::GetString("accessCode"), "OLD");
    EXPECT_EQ(published, 1);

    // A null is stored as an empty text and not skipped. Reading with the default "unset" tells an
    // empty entry from a missing one.
    Resolve(R"({"accessCode":null})");
    EXPECT_EQ(Engine::Preferences::GetString("accessCode", "unset"), "");
    EXPECT_EQ(Engine::Preferences::GetString("referrerUsername"), "bob");
    EXPECT_EQ(published, 2);

    // A number is accepted and stored as its text.
    Resolve(R"({"accessCode":"XJ42","referrerUsername":7})");
    EXPECT_EQ(Engine::Preferences::GetString("accessCode"), "XJ42");
    EXPECT_EQ(Engine::Preferences::GetString("referrerUsername"), "7");
    EXPECT_EQ(published, 3);

    // Nothing at all, an array, a bare string and a broken object: each lacks the object that is
    // needed, so nothing is stored or published, and no exception leaves the handler.
    for (const char* bad : {"", "[1]", "\"text\"", "{"}) {
        Resolve(bad);
        EXPECT_EQ(published, 3) << bad;
    }
    EXPECT_EQ(Engine::Preferences::GetString("accessCode"), "XJ42");
    EXPECT_EQ(Count(log, "DEBUG -- OnSingular Init"), 1);
    // Neither the link nor what it carries reaches the log.
    for (const char* secret : {"SECRETLINK", "XJ42", "bob"}) EXPECT_EQ(Count(log, secret), 0) << secret;
}

// ---- push ---------------------------------------------------------------------

struct MatchupReceiver final : IDeepLinkHandler<MatchupDeepLink> {
    std::vector<MatchupDeepLink> links;
    void HandleDeepLink(const MatchupDeepLink& link) override { links.push_back(link); }
};

// The push manager is declared last because it is constructed from the members above it.
struct PushFixture : ::testing::Test {
    Engine::TestHost host;
    TestSupport::LogCapture log;
    std::shared_ptr<DeepLinkService> deepLinks = std::make_shared<DeepLinkService>();
    std::shared_ptr<RecordingMetrics> metrics = std::make_shared<RecordingMetrics>();
    std::shared_ptr<Platform::LocalMessagingSdk> messaging = std::make_shared<Platform::LocalMessagingSdk>();
    MatchupReceiver receiver;
    FirebaseCloudMessagingManager push{deepLinks, metrics, nullptr, messaging};

    PushFixture() {
        ServiceLocator::Clear();
        deepLinks->SetHandler(&receiver);
    }
    ~PushFixture() override {
        // The link service was given a bare pointer to `receiver`, which dies with the fixture, so
        // it is taken back first.
        deepLinks->UnsetHandler(&receiver);
        // The permission is shared beyond this fixture. Initialising without an argument drops a
        // scripted one that a test installed.
        PushNoteWrapper::Init();
    }
    // Runs two frames after the delivery, so the message has been handled when the caller starts
    // checking.
    void Deliver(std::map<std::string, std::string> data, bool opened) {
        messaging->Inject({std::move(data), opened, {}, {}});
        host.RunFrames(2);
    }
};

TEST_F(PushFixture, MessagesAreParsedCountedAndTurnedIntoMatchUpLinks) {
    push.Init();
    struct Case {
        const char* what;
        std::map<std::string, std::string> data;
        bool opened;
        std::vector<std::string> metrics;
        int links;
        int errors;
    };
    // A received metric counts as "total" once per id, which is why the second row sends nothing.
    // Other classes send "opened" when the user opened them. An async game yields a match-up link
    // whether or not it was opened; without a session it is an error, though its "opened" metric
    // has already gone out. A message without a class is ignored silently, while a missing type or
    // a name in the wrong case is an error.
    const std::vector<Case> cases = {
        {"received metric",
         {{"class", "ReceivedMetric"}, {"type", "Surge"}, {"id", "n1"}},
         false,
         {"total Surge"},
         0,
         0},
        {"same id again", {{"class", "ReceivedMetric"}, {"type", "Surge"}, {"id", "n1"}}, true, {}, 0, 0},
        {"new id",
         {{"class", "ReceivedMetric"}, {"type", "DailyGoals"}, {"id", "n2"}},
         false,
         {"total DailyGoals"},
         0,
         0},
        {"received metric without id", {{"class", "ReceivedMetric"}, {"type", "Surge"}}, false, {}, 0, 1},
        {"simple, not opened", {{"class", "Simple"}, {"type", "Surge"}}, false, {}, 0, 0},
        {"special event, opened",
         {{"class", "SpecialEvent"}, {"type", "SpecialEventMatch"}},
         true,
         {"opened SpecialEventMatch"},
         0,
         0},
        {"no class", {{"type", "Surge"}, {"id", "n3"}}, true, {}, 0, 0},
        {"no type", {{"class", "Simple"}}, true, {}, 0, 1},
        {"type in lower case", {{"class", "Simple"}, {"type", "surge"}}, true, {}, 0, 1},
        {"unknown class", {{"class", "simple"}, {"type", "Surge"}}, true, {}, 0, 1},
        {"async game, not opened",
         {{"class", "AsyncGame"}, {"type", "YourTurn"}, {"sessionId", "s-77"}},
         false,
         {},
         1,
         0},
        {"async game, opened",
         {{"class", "AsyncGame"}, {"type", "ChallengeReceived"}, {"sessionId", "s-78"}},
         true,
         {"opened ChallengeReceived"},
         1,
         0},
        {"async game without session",
         {{"class", "AsyncGame"}, {"type", "YourTurn"}},
         true,
         {"opened YourTurn"},
         0,
         1},
        {"no data", {}, true, {}, 0, 0},
    };
    for (const auto& c : cases) {
        metrics->sent.clear();
        // The links and the log add up over all rows, so each row is judged by its difference; the
        // metrics are simply cleared.
        const auto linksBefore = receiver.links.size();
        const auto errorsBefore = Count(log, "Could not handle Push Note Data: ");
        Deliver(c.data, c.opened);
        EXPECT_EQ(metrics->sent, c.metrics) << c.what;
        EXPECT_EQ(static_cast<int>(receiver.links.size() - linksBefore), c.links) << c.what;
        EXPECT_EQ(Count(log, "Could not handle Push Note Data: ") - errorsBefore, c.errors) << c.what;
    }
    ASSERT_EQ(receiver.links.size(), 2u);
    EXPECT_EQ(receiver.links[0].SessionId, "s-77");
    EXPECT_EQ(receiver.links[0].PushNoteType, NotificationType::YourTurn);
    EXPECT_EQ(receiver.links[1].SessionId, "s-78");
    EXPECT_EQ(receiver.links[1].PushNoteType, NotificationType::ChallengeReceived);
    // The session id is handed to the receiver but must not be written to the log.
    EXPECT_EQ(Count(log, "s-77"), 0);
}

TEST_F(PushFixture, InitTwiceHandlesEachMessageOnceAndReportsTheToken) {
    push.Init();
    push.Init();
    // One message after two set-ups: a second subscription would send the metric twice.
    Deliver({{"class", "SpecialEvent"}, {"type", "Surge"}}, true);
    EXPECT_EQ(metrics->sent, (std::vector<std::string>{"opened Surge"}));
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(push.PushNoteToken().rfind("desktop-", 0), 0u);
    // No server here: the registration fails and says so, without the token.
    host.RunFrames(3);
    EXPECT_EQ(Count(log, "Could not register device for push notes: "), 1);
    EXPECT_EQ(Count(log, push.PushNoteToken()), 0);
}

struct ScriptedPermission final : Platform::INotificationPermission {
    bool granted = false;
    int requests = 0;
    bool NeedsRuntimePermission() const override { return true; }
    bool IsGranted() const override { return granted; }
    // Answers with a refusal from inside the call and leaves `granted` as the test set it.
    void Request(std::function<void(bool)> answer) override {
        ++requests;
        answer(false);
    }
};

TEST_F(PushFixture, TheSystemPromptIsAskedAtMostOnce) {
    auto permission = std::make_shared<ScriptedPermission>();
    PushNoteWrapper::Init(permission);
    EXPECT_FALSE(host.Run(push.HasNativePromptAppeared()));
    // Denied already before the first prompt, because the permission is needed and not granted.
    EXPECT_TRUE(host.Run(push.IsDenied()));
    host.Run(push.TryShowNativePrompt());
    host.Run(push.TryShowNativePrompt());
    // The second call finds the stored mark of the first and does not ask again.
    EXPECT_EQ(permission->requests, 1);
    EXPECT_EQ(Engine::Preferences::GetInt("NativePromptAppeared"), 1);
    EXPECT_EQ(Engine::Preferences::GetInt("NotificationPermissionDenied"), 1);

    // Granted without the prompt: nothing to ask, and the wait ends.
    Engine::Preferences::DeleteKey("NativePromptAppeared");
    // With the mark deleted, the grant is the one thing left that can keep the request count at 1.
    permission->granted = true;
    host.Run(push.TryShowNativePrompt(), 5);
    EXPECT_EQ(permission->requests, 1);

    // Where no permission is needed (the desktop), the prompt counts as shown.
    PushNoteWrapper::Init();
    EXPECT_TRUE(host.Run(push.HasNativePromptAppeared()));
    EXPECT_TRUE(host.Run(push.IsAuthorized()));
    EXPECT_FALSE(host.Run(push.IsDenied()));
    // With the permission not needed, the app's own prompt succeeds without an answer from the
    // user.
    EXPECT_TRUE(host.Run(push.TryShowPushPrompt("Stay in the loop!", "body")));
}

// ---- review -------------------------------------------------------------------

struct CountingReviews final : Platform::IReviewSdk {
    // Asking for the review flow and launching it are counted apart, since a declined prompt must
    // not lead to a launch.
    int requests = 0, launches = 0;
    std::shared_ptr<Platform::ReviewOperation> RequestReviewFlow() override {
        ++requests;
        return std::make_shared<Platform::ReviewOperation>(Platform::ReviewOperation{true, 0, "info"});
    }
    std::shared_ptr<Platform::ReviewOperation> LaunchReviewFlow(const std::string&) override {
        ++launches;
        return std::make_shared<Platform::ReviewOperation>(Platform::ReviewOperation{true, 0, {}});
    }
};

struct ScriptedReviewService final : AppStoreReviewService {
    using AppStoreReviewService::AppStoreReviewService;
    // Stands for the button pressed: 0 is reported as "confirm" and 1 as "decline", as the metrics
    // in the tests show.
    int answer = 0;
    int prompts = 0;
    Engine::Task<int> ShowAppStoreReviewPrompt() override {
        ++prompts;
        co_return answer;
    }
};

struct ReviewFixture : ::testing::Test {
    Engine::TestHost host;
    std::shared_ptr<CountingReviews> reviews = std::make_shared<CountingReviews>();
    std::shared_ptr<RecordingMetrics> metrics = std::make_shared<RecordingMetrics>();
    ScriptedReviewService review{reviews};
    ReviewFixture() {
        ServiceLocator::Clear();
        ServiceLocator::Bind<IMetricService>(std::static_pointer_cast<IMetricService>(metrics));
        // The thresholds live in static data, so they are put back before each test and the
        // service falls back on its defaults.
        StateData::AppData = {};
        StateData::AppData.ResetState();  // neither threshold sent
    }
    ~ReviewFixture() override { ServiceLocator::Clear(); }
    // Plays one finished game through the service and waits until it has been processed, including
    // a prompt it may have raised.
    void Match(bool won, int levelValue) {
        Quorvel::Games::Common::GameExitTransitionData data;
        data.GameStatus.IsWinner = won;
        data.LevelValue = levelValue;
        host.Run(review.ProcessAsync(data));
    }
};

TEST_F(ReviewFixture, ThePromptFollowsTheWinStreakAndValueThresholds) {
    struct Case {
        const char* what;
        std::vector<std::pair<bool, int>> matches;
        int promptsAfter;
        int streakAfter;
    };
    // The rows share one service. Two wins leave a streak of 2, the loss sets it to 0, and the
    // third win after that raises the prompt and sets the streak back to 0. The prompt counts are
    // totals, not per row.
    const std::vector<Case> cases = {
        {"two wins", {{true, 8}, {true, 8}}, 0, 2},
        {"a loss restarts", {{false, 8}}, 0, 0},
        {"three wins at 8", {{true, 8}, {true, 8}, {true, 8}}, 1, 0},
    };
    for (const auto& c : cases) {
        for (auto [won, value] : c.matches) Match(won, value);
        EXPECT_EQ(review.prompts, c.promptsAfter) << c.what;
        EXPECT_EQ(review.WinStreak(), c.streakAfter) << c.what;
    }
    EXPECT_TRUE(review.HasAppeared());
    EXPECT_EQ(metrics->sent, (std::vector<std::string>{"app_review_prompt confirm"}));
    // The confirmed review goes on after the match was processed, so it needs some frames before
    // the counts are read.
    host.RunFor(0.5);
    EXPECT_EQ(reviews->requests, 1);
    EXPECT_EQ(reviews->launches, 1);
    // Once shown, nothing more is counted or asked.
    Match(false, 8);
    // A win of high value after the prompt changes neither the prompt count nor the streak.
    Match(true, 100);
    EXPECT_EQ(review.prompts, 1);
    EXPECT_EQ(review.WinStreak(), 0);
}

TEST_F(ReviewFixture, ALowValueStreakKeepsGrowingUntilAQualifyingWinAndDeclineNeverAsksAgain) {
    review.answer = 1;
    // Three wins satisfy the streak but not the value. The streak is kept, so a single win of
    // enough value, the fourth, raises the prompt.
    for (int i = 0; i < 3; ++i) Match(true, 5);
    EXPECT_EQ(review.prompts, 0);
    EXPECT_EQ(review.WinStreak(), 3);
    Match(true, 10);
    EXPECT_EQ(review.prompts, 1);
    EXPECT_EQ(metrics->sent, (std::vector<std::string>{"app_review_prompt decline"}));
    host.RunFor(0.5);
    EXPECT_EQ(reviews->launches, 0);
    // Four more good wins would satisfy both thresholds again, so it is the earlier prompt alone
    // that holds the next one back.
    for (int i = 0; i < 4; ++i) Match(true, 10);
    EXPECT_EQ(review.prompts, 1);
}

TEST_F(ReviewFixture, ThresholdsSentByTheServerReplaceTheDefaults) {
    StateData::AppData.AppReviewWinStreak = 1;
    StateData::AppData.AppReviewMinimumWinnings = 40;
    EXPECT_EQ(review.MinWinStreak(), 1);
    EXPECT_EQ(review.MinGameValue(), 40);
    // A streak of one is enough here, so the value decides. The results fit winnings of twice the
    // level: 19 gives 38 and stays below 40, while 20 gives exactly 40, which qualifies.
    Match(true, 19);
    EXPECT_EQ(review.prompts, 0);
    Match(true, 20);
    EXPECT_EQ(review.prompts, 1);
}

TEST(AppStoreReviewWrapperTest, AnUnpreparedReviewOnlyLogs) {
    Engine::TestHost host;
    TestSupport::LogCapture log;
    auto reviews = std::make_shared<CountingReviews>();
    AppStoreReviewWrapper wrapper(reviews);
    // The review is started without having been requested first. That ends in a log line, with no
    // launch and no exception.
    host.Run(wrapper.StartReviewAsync());
    EXPECT_EQ(Count(log, "Review was not preinitialized"), 1);
    EXPECT_EQ(reviews->launches, 0);
}

}  // namespace
