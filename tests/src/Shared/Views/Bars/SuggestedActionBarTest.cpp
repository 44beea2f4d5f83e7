// The suggested-action bar: the designer data, the reload for the states a
// user record can be in (the record served by the local server), the cards'
// set-up, taps, and reloads asked for while one runs.

#include <httplib.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>

#include "engine/io/Resources.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "support/LocalServerProcess.h"
#include "support/RecordingHttpApi.h"
#include "tests/src/Shared/Views/Bars/BarsFixture.h"

namespace BarsTest {
namespace {

using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using T = SuggestedActionType;

// Gives the bar user records, stored directly or served by a request stub or a local server,
// starts reloads through OnScreenChanged, and reads back which cards exist, their order, texts and
// visibility. A held record spares the fetch unless a change has been flagged; ChangeDetected
// reports that flag, and a reload that fetches clears it. Reloads and card set-ups are
// asynchronous, so the tests run frames or wait for IsUpdating to turn false before they look. The
// stubs for requests, events and pictures count what they were asked for, and many checks rest on
// those counts.
class SuggestedActionBarTest : public BarsFixture {
protected:
    SuggestedActionBar& bar() { return *bars.suggestedActionBar; }

    // A user reply with these suggested actions.
    static std::string Reply(const std::string& name, const boost::json::array& actions) {
        boost::json::object user{{"username", name}, {"suggestedActions", actions}};
        // The user sits under "data", the envelope that the server's replies use.
        return boost::json::serialize(boost::json::object{{"data", user}});
    }
    static boost::json::object Wire(const std::string& key, const std::string& header = "Header",
                                    const std::string& format = "Sub", boost::json::object details = {}) {
        return {{"key", key}, {"header", header}, {"subtextFormat", format}, {"details", details}};
    }
    // Replaces the whole stored record, so a following reload finds a held user and takes these
    // actions without a request, unless a change is flagged.
    void StoreActions(std::vector<Networking::NWUser::NWSuggestedAction> actions) {
        auto user = User();
        user.SuggestedActions = {};
        for (auto& a : actions) user.SuggestedActions.Add(std::move(a));
        StateData::SetLastUser(user);
    }
    bool BarShown() { return bar().GetGameObject().ActiveSelf(); }
    // False both for a card that does not exist and for one that exists but is hidden; tests that
    // must tell these apart ask CardFor.
    bool CardShown(T type) {
        auto* card = bar().CardFor(type);
        return card && card->GetGameObject().ActiveSelf();
    }
    // Gives the cards in the order of the content's children, hidden ones included.
    std::vector<std::string> CardOrder() {
        std::vector<std::string> names;
        auto& content = bar().content->GetGameObject();
        for (int i = 0; i < content.ChildCount(); ++i) {
            // A destroyed card can remain a child until its destruction is carried out, so cards
            // waiting for it are left out; otherwise a card just dropped would still appear in the
            // order.
            auto* card = content.GetChild(i)->GetComponent<SuggestedActionCard>();
            if (card && !card->GetGameObject().IsPendingDestroy())
                names.emplace_back(SuggestedActionTypeName(card->Key()));
        }
        return names;
    }
};

TEST_F(SuggestedActionBarTest, TheDesignerDataMatchesScreensAndTypesIgnoringCase) {
    auto* provider = SuggestedActionsDataProvider::Instance();
    ASSERT_NE(provider, nullptr);
    // The key is written in lower case on purpose: screen names are matched without regard to
    // case, as the type names below are.
    EXPECT_TRUE(provider->ShouldDisplayOnScreen("homescreen"));
    EXPECT_FALSE(provider->ShouldDisplayOnScreen("GameSummaryScreen"));
    EXPECT_FALSE(provider->ShouldDisplayOnScreen("ArcadeScreen"));
    EXPECT_EQ(ParseSuggestedActionType("basicspinupcoming"), T::BasicSpinUpcoming);
    EXPECT_EQ(ParseSuggestedActionType("Nope"), std::nullopt);
    // The later of two records with one key is the one kept.
    const auto* invite = provider->GetSuggestedActionDataByKey(T::FriendInvite);
    ASSERT_NE(invite, nullptr);
    EXPECT_TRUE(invite->ShouldDisplayOnScreen("TowerScreen"));
    // A type can exist without a designer record. The reload table relies on this for its
    // undesigned action.
    EXPECT_EQ(provider->GetSuggestedActionDataByKey(T::Week1PrizesAvailable), nullptr);

    // The shipped asset reads with a record for every type.
    auto text = Engine::Resources::LoadText(SuggestedActionsDataProvider::ASSET_KEY);
    ASSERT_TRUE(text);
    auto shipped = SuggestedActionsDataProvider::FromJson(*text);
    ASSERT_NE(shipped, nullptr);
    // The provider is loaded by hand before the lookups, since it was built from text here and not
    // obtained through Instance.
    shipped->Load();
    // Walks the type values 0 to 14. A type added beyond 14 is not covered until this bound is
    // raised.
    for (int i = 0; i <= 14; ++i)
        EXPECT_NE(shipped->GetSuggestedActionDataByKey(static_cast<T>(i)), nullptr) << i;
}

// The reload for each state of the user record the local server serves.
struct ReloadCase {
    const char* name;
    boost::json::array served;  // the seeded player's suggested actions
    bool storedUser;            // a user record is already held
    // Separate from storedUser: without a held record, this decides whether the bar may fetch one.
    bool signedIn;
    std::string screen;
    std::vector<std::string> cards;  // shown, in order
    // Not the same as having visible cards: a row whose only card is hidden for a bad quantity
    // still expects the bar to be shown.
    bool barShown;
    // The exact number of user requests the reload may send; 0 also proves that no needless
    // request went out.
    int fetches;
};

TEST_F(SuggestedActionBarTest, ReloadsForATableOfUserStatesServedByTheLocalServer) {
    const auto wire = [](const std::string& key, const std::string& format, boost::json::object details) {
        return boost::json::value(Wire(key, "Header", format, std::move(details)));
    };
    // In the first row four actions are served. "Unknown" names no type, Week1PrizesAvailable has
    // no designer record, and "megaspinavailable" matches in spite of its case, which leaves
    // FriendInvite and MegaSpinAvailable, in that order, after one fetch.
    const std::vector<ReloadCase> cases{
        {"no user held: fetched; known types in the server's order, unknown and undesigned ones skipped",
         {wire("FriendInvite", "Invite", {}), wire("Unknown", "x", {}), wire("Week1PrizesAvailable", "x", {}),
          wire("megaspinavailable", "{0} spins", {{"quantity", "3"}})},
         false,
         true,
         "HomeScreen",
         {"FriendInvite", "MegaSpinAvailable"},
         true,
         1},
        {"a screen whose flags exclude an action makes no card for it",
         {wire("FriendInvite", "Invite", {}), wire("MegaSpinAvailable", "{0}", {{"quantity", "2"}})},
         false,
         true,
         "MatchupsScreen",
         {"FriendInvite"},
         true,
         1},
        {"an empty list hides the bar", {}, false, true, "HomeScreen", {}, false, 1},
        {"a quantity that is no whole number hides its card",
         {wire("MegaSpinAvailable", "{0}", {{"quantity", "three"}})},
         false,
         true,
         "HomeScreen",
         {},
         true,
         1},
        {"a held user needs no fetch",
         {wire("FriendInvite", "Invite", {})},
         true,
         true,
         "HomeScreen",
         {"DiscordLink"},
         true,
         0},
        {"signed out: nothing is fetched and nothing shown",
         {wire("FriendInvite", "Invite", {})},
         false,
         false,
         "HomeScreen",
         {},
         false,
         0},
        {"a screen outside the bar's screens hides it without a request",
         {wire("FriendInvite", "Invite", {})},
         false,
         true,
         "ArcadeScreen",
         {},
         false,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The player the local server serves for this row.
        const auto dir =
            std::filesystem::temp_directory_path() /
            ("quorvel_bars_" + std::to_string(::getpid()) + "_" + std::to_string(&c - cases.data()));
        // The folder's name joins the process id and the row's index, so rows and parallel test
        // processes do not share one; a leftover under the same name is removed before the copy.
        std::filesystem::remove_all(dir);
        // The row edits its own copy of the player file, so the server's seed data stays as it is
        // for other tests.
        std::filesystem::copy(LocalServerProcess::DataDir(), dir, std::filesystem::copy_options::recursive);
        {
            // This block closes the streams at its end. The rewritten player file is thus flushed
            // to disk before the server below is started on the folder.
            std::ifstream in(dir / "player.json");
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto player = boost::json::parse(text).as_object();
            player["suggestedActions"] = c.served;
            std::ofstream out(dir / "player.json", std::ios::trunc);
            out << boost::json::serialize(player);
        }
        LocalServerOptions options;
        options.dataDir = dir.string();
        LocalServerProcess server(options);
        httplib::Client client(server.Host());
        // Requests add up in the stub, so the list is emptied to make the fetch count belong to
        // this row.
        api->sent.clear();
        // Forwards the bar's request to the local server with the seeded player's token. It refers
        // to this row's server and client, which end with the iteration, so the next row must
        // install its own.
        api->answer = [&](const ComponentsTests::SentRequest& s) {
            httplib::Headers auth{{"Authorization", "Bearer " + server.SeedToken()}};
            auto r = client.Get(LocalServerProcess::ApiVersion() + s.path, auth);
            // A refusal is thrown, so it reaches the bar as a failed request and not as an odd
            // reply body.
            if (!r || r->status != 200) throw std::runtime_error("the server refused the user read");
            return r->body;
        };
        if (c.storedUser) {
            // The held record names DiscordLink while the server offers FriendInvite, so the card
            // that appears tells which of the two was used.
            StoreActions({Action("DiscordLink")});
        } else {
            // A record with an empty name counts as no user held.
            StateData::SetLastUser(User(""));
        }
        signedIn = c.signedIn;
        // An earlier row may have left the bar switched off, so the row starts with it on.
        bar().GetGameObject().SetActive(true);
        bar().OnScreenChanged(c.screen);
        ASSERT_TRUE(host.RunUntil([&] { return !bar().IsUpdating(); }, 5.0));
        // The reload can be over before its cards have finished their own set-up; these frames let
        // them settle.
        Frames(3);
        EXPECT_EQ(static_cast<int>(api->sent.size()), c.fetches);
        if (c.fetches > 0) {
            EXPECT_NE(api->sent[0].path.find("projection=all"), std::string::npos) << api->sent[0].path;
        }
        EXPECT_EQ(BarShown(), c.barShown);
        std::vector<std::string> shown;
        for (const auto& name : CardOrder()) {
            // CardOrder includes hidden cards, so they are filtered out here. The names come from
            // the type values, so they parse back and the optional holds a value.
            if (CardShown(*ParseSuggestedActionType(name))) shown.push_back(name);
        }
        EXPECT_EQ(shown, c.cards);
        EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "Could not load SuggestedAction"), 0);
        // The next row starts without cards: a list of nothing known drops them.
        StoreActions({Action("Unknown")});
        // The screen stays the same and the stored record spares the fetch, so this reload clears
        // the cards without asking the server.
        bar().OnScreenChanged(c.screen);
        host.RunUntil([&] { return !bar().IsUpdating(); }, 5.0);
        std::filesystem::remove_all(dir);
    }
}

TEST_F(SuggestedActionBarTest, AReloadAskedForWhileOneRunsRunsOnceMoreAfterIt) {
    StateData::SetLastUser(User(""));
    // While hold is set, a request is recorded but its answer waits for Release, which keeps the
    // first reload open for as long as the test needs.
    api->hold = true;
    int served = 0;
    api->answer = [&](const ComponentsTests::SentRequest&) {
        // The first answer names FriendInvite and the later ones DiscordLink, so the card left at
        // the end shows which record the bar used last.
        ++served;
        return Reply("player", {Wire(served == 1 ? "FriendInvite" : "DiscordLink")});
    };
    bar().OnScreenChanged("HomeScreen");
    Frames(2);
    ASSERT_TRUE(bar().IsUpdating());
    // Two more asks while the first waits for the server: one rerun, with a fresh record.
    bar().TryReloadSuggestedActions(true);
    // One ask wants a fresh user and the other does not. The stronger wish wins: the single rerun
    // fetches, even though the last ask passed false.
    bar().TryReloadSuggestedActions(false);
    Frames(2);
    // Neither ask sends anything while the first request is open.
    EXPECT_EQ(api->sent.size(), 1u);
    api->Release();
    Frames(3);
    ASSERT_EQ(api->sent.size(), 2u) << "the rerun fetched again, as one asker wanted";
    api->Release();
    ASSERT_TRUE(host.RunUntil([&] { return !bar().IsUpdating(); }, 5.0));
    Frames(3);
    EXPECT_EQ(api->sent.size(), 2u) << "exactly once more";
    EXPECT_TRUE(CardShown(T::DiscordLink));
    EXPECT_EQ(bar().CardFor(T::FriendInvite), nullptr) << "the rerun saw the newer record";
}

TEST_F(SuggestedActionBarTest, CardsTakeTheirTextsColoursAndOrderFromTheServerAndTheDesignerData) {
    StoreActions({Action("DiscordLink", "<b>Join</b> us", "{0} and {1}"),
                  Action("MegaSpinAvailable", "Mega", "{0} spins", {{"quantity", " 3 "}}),
                  Action("FriendInvite", "Invite", "{1} friends", {}), Action("CreateSpecialEvent", "Create"),
                  Action("FriendInvite", "Invite again", "Later")});
    bar().OnScreenChanged("HomeScreen");
    Frames(4);
    // Five actions leave three cards: the two FriendInvite actions share one, and
    // CreateSpecialEvent gets none because its template is missing.
    EXPECT_EQ(CardOrder(), (std::vector<std::string>{"DiscordLink", "MegaSpinAvailable", "FriendInvite"}));
    auto* mega = bar().CardFor(T::MegaSpinAvailable);
    ASSERT_NE(mega, nullptr);
    // The quantity was sent as " 3 "; the blanks around it are dropped before it is put into the
    // format.
    EXPECT_EQ(mega->SubtextText(), "3 spins");
    auto* discord = bar().CardFor(T::DiscordLink);
    EXPECT_EQ(discord->HeaderText(), Engine::RichText::Escape("<b>Join</b> us")) << "server text stays plain";
    EXPECT_EQ(discord->SubtextText(), Engine::RichText::Escape("{0} and {1}"))
        << "a plain sub-text is not a format";
    // Two actions of one type share a card, which shows the later.
    EXPECT_EQ(bar().CardFor(T::FriendInvite)->HeaderText(), "Invite again");
    // A card template that does not exist costs only its own card.
    EXPECT_EQ(bar().CardFor(T::CreateSpecialEvent), nullptr);
    EXPECT_EQ(
        CountLines(Engine::LogLevel::Warning, "Could not load SuggestedAction CreateSpecialEvent due to:"),
        1);

    // A format naming an argument it is not given shows no sub-text, and fails nothing.
    StoreActions({Action("MegaSpinAvailable", "Mega", "{1} spins", {{"quantity", "3"}})});
    bar().OnScreenChanged("HomeScreen");
    Frames(4);
    EXPECT_TRUE(CardShown(T::MegaSpinAvailable));
    // The format asks for argument 1 but just argument 0 is supplied. The card stays up without a
    // sub-text, unlike a quantity that is no number, which hides the card.
    EXPECT_EQ(bar().CardFor(T::MegaSpinAvailable)->SubtextText(), "");
    EXPECT_EQ(SuggestedActionBar::SafeFormat("{0:N0} left", {"7"}), "7 left");
    // A malformed format gives nullopt and not an exception, so the caller can go on without a
    // sub-text.
    EXPECT_EQ(SuggestedActionBar::SafeFormat("{0} {", {"7"}), std::nullopt);

    // The designer colours and gradient.
    auto* upcoming = [&] {
        // The end lies an hour ahead of the clock, so the countdown cannot run out during the
        // checks.
        StoreActions({Action(
            "BasicSpinUpcoming", "Spin", "In {0}",
            {{"endTime", (Engine::DateTime::UtcNow() + Engine::TimeSpan::FromSeconds(3600)).ToIso8601()}})});
        bar().OnScreenChanged("HomeScreen");
        Frames(4);
        return bar().CardFor(T::BasicSpinUpcoming);
    }();
    ASSERT_NE(upcoming, nullptr);
    EXPECT_EQ(upcoming->header->GetColor(), Engine::Color::FromRgba32(255, 0, 0));
    EXPECT_EQ(upcoming->gradientBackground->Color2(), Engine::Color::FromRgba32(0x10, 0x20, 0x30))
        << "entry 0 on top";
    EXPECT_FLOAT_EQ(upcoming->gradientBackground->Angle(), 45);
    // Just the fixed start of the text is checked, since the time left changes with the clock.
    EXPECT_NE(upcoming->SubtextText().find("In "), std::string::npos) << upcoming->SubtextText();
}

TEST_F(SuggestedActionBarTest, ACountdownThatRunsOutRetiresItsCardAndTheNextReloadFetches) {
    // Taken once and used for both the clock override and the end time, so the countdown ends
    // exactly 2 s after the pinned start.
    const auto start = Engine::DateTime::UtcNow();
    Engine::DateTime::SetNowOverride(start);
    StoreActions({Action("BasicSpinUpcoming", "Spin", "In {0}",
                         {{"endTime", (start + Engine::TimeSpan::FromSeconds(2)).ToIso8601()}})});
    bar().OnScreenChanged("HomeScreen");
    Frames(4);
    ASSERT_TRUE(CardShown(T::BasicSpinUpcoming));
    EXPECT_FALSE(bar().ChangeDetected());
    Engine::DateTime::SetNowOverride(start + Engine::TimeSpan::FromSeconds(5));
    // The override moves the time of day to 3 s past the end but runs no frames. The virtual clock
    // must advance too, so that the card's countdown looks at the time again.
    Seconds(1.2);
    EXPECT_FALSE(CardShown(T::BasicSpinUpcoming));
    EXPECT_TRUE(bar().ChangeDetected());
    // The end of the countdown also makes the bar read the special events anew, past any kept
    // copy, and does so once.
    EXPECT_EQ(events->forcedReads, 1);

    api->answer = [&](const ComponentsTests::SentRequest&) {
        return Reply("player", {Wire("FriendInvite")});
    };
    bar().OnScreenChanged("HomeScreen");
    Frames(4);
    // A user is still held at this point, so the request is due to the flagged change alone.
    EXPECT_EQ(api->sent.size(), 1u);
    EXPECT_FALSE(bar().ChangeDetected());
    EXPECT_TRUE(CardShown(T::FriendInvite));
    EXPECT_EQ(bar().CardFor(T::BasicSpinUpcoming), nullptr);
}

TEST_F(SuggestedActionBarTest, TapsOpenOnlyWebLinksAndRetireCardsThatAskForIt) {
    StateData::AppData.DiscordLink = "file:///etc/passwd";
    // The scheme is in capitals: it is compared without regard to case, and the link is passed on
    // in its original spelling.
    StateData::AppData.RevolvingActionLink1 = "HTTPS://example.org/news";
    StoreActions({Action("DiscordLink"), Action("RevolvingAction1"),
                  Action("MegaSpinAvailable", "M", "{0}", {{"quantity", "1"}})});
    std::vector<Services::AwardTokensType> helps;
    // Replaces the static hook that a tap on a spin card calls, so the test records the kind of
    // spin asked for.
    SuggestedActionBar::ShowSpinHelp = [&](Services::AwardTokensType kind, std::function<void()>) {
        helps.push_back(kind);
    };
    bar().OnScreenChanged("HomeScreen");
    Frames(4);
    bar().HandleActionSelected(T::DiscordLink);
    bar().HandleActionSelected(T::RevolvingAction1);
    EXPECT_EQ(opened, (std::vector<std::string>{"HTTPS://example.org/news"}));
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "Not opening a suggested link that is not http or https"),
              1);
    for (const char* link : {"javascript:alert(1)", "http://", "https:///x", "ftp://host/x", "intent://x"})
        EXPECT_FALSE(SuggestedActionBar::IsWebLink(link)) << link;
    EXPECT_TRUE(SuggestedActionBar::IsWebLink("http://host"));

    // A tap on a card whose type asks for it retires the card at once.
    bar().HandleActionSelected(T::MegaSpinAvailable);
    EXPECT_EQ(helps, (std::vector<Services::AwardTokensType>{Services::AwardTokensType::Mega}));
    // Checked without running a frame: the card is hidden within the call that handles the tap,
    // and the change flagged then makes the next reload fetch.
    EXPECT_FALSE(CardShown(T::MegaSpinAvailable));
    EXPECT_TRUE(bar().ChangeDetected());
    // A type without a card does nothing.
    bar().HandleActionSelected(T::SurgeActive);
}

TEST_F(SuggestedActionBarTest, ChangedSpecialEventsReloadWithAFreshUser) {
    Networking::NWSpecialEventsData data{};
    data.Current = {};
    data.Current.Add(Event("e1", Networking::SpecialEventType::Adhoc));
    // The bar has not seen event e1 before, so the first comparison reports a change and raises
    // the flag.
    EXPECT_TRUE(bar().HaveEventsChanged(data));
    EXPECT_TRUE(bar().HaveEventsChanged(data)) << "the flag stays until a reload fetches";

    StoreActions({Action("FriendInvite")});
    api->answer = [&](const ComponentsTests::SentRequest&) { return Reply("player", {Wire("DiscordLink")}); };
    bar().OnScreenChanged("HomeScreen");
    Frames(4);
    // The stored user would normally spare this request; the raised flag is what forces it.
    EXPECT_EQ(api->sent.size(), 1u);
    EXPECT_FALSE(bar().ChangeDetected());
    // The fetch has cleared the flag and the groups are those already seen, so the same data is no
    // longer a change.
    EXPECT_FALSE(bar().HaveEventsChanged(data));
    data.Next = {};
    data.Next.Add(Event("e1", Networking::SpecialEventType::Adhoc));
    data.Current = {};
    // The event's id is the same, but its group differs. The comparison covers which group an
    // event is in, not just which ids exist.
    EXPECT_TRUE(bar().HaveEventsChanged(data)) << "an event moved from current to next";
}

TEST_F(SuggestedActionBarTest, TheSpecialEventsServicesNewGroupsReachTheBarOverTheBus) {
    // The service reads the local server's events and has the shared-value
    // service announce them; the bar hears them and reloads with a fresh user.
    LocalServerProcess server;
    auto http = std::make_shared<Quorvel::TestSupport::RecordingHttpApi>(server);
    using Services::ServiceLocator;
    // The fixture's stub is unbound first, so that lookups from here on, the bar's included, reach
    // the local server.
    ServiceLocator::RemoveBinding<Networking::INetworkApi>();
    ServiceLocator::Bind<Networking::INetworkApi>(std::static_pointer_cast<Networking::INetworkApi>(http));
    auto bus = ServiceLocator::Get<Services::IEventDispatchService>();
    auto shared = std::make_shared<Services::SharedValueService>(
        ServiceLocator::Get<Services::ITimeService>(), http, bus);
    // The service is handed the same request layer and the shared-value service above, whose bus
    // is the one the bar listens on. With another bus the announcement would not reach it.
    auto service = std::make_shared<Services::SpecialEventsService>(nullptr, http, shared);
    // The server's own player, so the user the reload fetches is no new user.
    auto user = User("localplayer");
    user.SuggestedActions = {};
    user.SuggestedActions.Add(Action("FriendInvite"));
    StateData::SetLastUser(user);
    bar().OnScreenChanged("HomeScreen");
    Frames(4);
    // The starting count is zero, so the request awaited further down can be put down to the
    // announcement.
    EXPECT_EQ(http->Count("GET /users?"), 0) << "a held user needs no fetch";

    host.Run(service->GetAllSpecialEvents(false));
    EXPECT_EQ(http->Count("GET /special_events"), 1);
    ASSERT_TRUE(host.RunUntil([&] { return http->Count("GET /users?") == 1; }, 5)) << "the bar reloaded";
    Frames(4);
    EXPECT_FALSE(bar().ChangeDetected());
    // The same groups again are no news: no reload.
    host.Run(service->GetAllSpecialEvents(true));
    // Ten frames give an unwanted reload the time to show itself before the counts are read.
    Frames(10);
    // The forced read did reach the server a second time, so the missing reload comes from equal
    // groups and not from a kept answer.
    EXPECT_EQ(http->Count("GET /special_events"), 2);
    EXPECT_EQ(http->Count("GET /users?"), 1);
}

TEST_F(SuggestedActionBarTest, TheSurgeCardShowsTheLastWinnerAndALateSetUpNeverOverwritesANewerOne) {
    const auto now = Engine::DateTime::UtcNow();
    auto surge = Event("s1", Networking::SpecialEventType::Surge);
    // The surge starts two hours ahead, which gives the inactive-surge card a start to count down
    // to.
    surge.Start = now + Engine::TimeSpan::FromSeconds(7200);
    events->data.Next = {};
    events->data.Next.Add(surge);
    auto shared = std::make_shared<Services::SharedValueService>(
        Services::ServiceLocator::Get<Services::ITimeService>(), api,
        Services::ServiceLocator::Get<Services::IEventDispatchService>());
    Services::ServiceLocator::Bind<Services::SharedValueService>(shared);
    int boards = 0;
    api->answer = [&](const ComponentsTests::SentRequest&) {
        ++boards;
        const char* names[] = {"<i>winner</i>", "second", "third"};
        // The counter is raised before this line, so the index starts at 0; it stops at 2 from the
        // third request on. Request 2 gives index 1, hence "second" and w2.png, and a fourth would
        // give "third" again.
        const int i = std::min(boards, 3) - 1;
        boost::json::object row{{"username", names[i]},
                                {"pictureURL", "https://pics/w" + std::to_string(i + 1) + ".png"}};
        return boost::json::serialize(boost::json::object{{"data", {{"top", boost::json::array{row}}}}});
    };
    StoreActions({Action("SurgeInactive", "Surge", "Next in {0}")});
    bar().OnScreenChanged("HomeScreen");
    Frames(6);
    // The picture is requested once the winner is known and stays pending until the test delivers
    // it, so the test decides the order of arrival.
    ASSERT_EQ(pictures->pending.size(), 1u);
    ASSERT_TRUE(pictures->Arrive("https://pics/w1.png"));
    Frames(3);
    auto* card = dynamic_cast<SuggestedActionCardSurgeInactive*>(bar().CardFor(T::SurgeInactive));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->GetGameObject().ActiveSelf());
    EXPECT_TRUE(card->winnerProfile->ActiveSelf());
    EXPECT_EQ(card->userName->GetText(), Engine::RichText::Escape("<i>winner</i>"));
    EXPECT_EQ(card->userIcon->GetSprite(), pictures->sprites["https://pics/w1.png"]);

    // Two set-ups in flight (each with a fresh board); the older one's
    // picture arrives last and never shows.
    const auto freshBoard = [&] {
        // A new shared-value service holds no board yet, so the next set-up has to request one and
        // gets the next winner in the list.
        Services::ServiceLocator::RemoveBinding<Services::SharedValueService>();
        Services::ServiceLocator::Bind<Services::SharedValueService>(
            std::make_shared<Services::SharedValueService>(
                Services::ServiceLocator::Get<Services::ITimeService>(), api,
                Services::ServiceLocator::Get<Services::IEventDispatchService>()));
    };
    freshBoard();
    bar().OnScreenChanged("HomeScreen");
    Frames(6);
    EXPECT_EQ(pictures->released["https://pics/w1.png"], 1)
        << "the held picture is given back for the new one";
    freshBoard();
    bar().OnScreenChanged("HomeScreen");
    Frames(6);
    // The pictures w2 and w3 are now both on their way, one from each set-up.
    ASSERT_EQ(pictures->pending.size(), 2u);
    ASSERT_TRUE(pictures->Arrive("https://pics/w3.png"));
    Frames(3);
    ASSERT_TRUE(pictures->Arrive("https://pics/w2.png"));
    Frames(3);
    // w2 arrived after w3, yet the card keeps w3 and the name "third": a set-up that has been
    // overtaken must not touch the card.
    EXPECT_EQ(card->userIcon->GetSprite(), pictures->sprites["https://pics/w3.png"]);
    EXPECT_EQ(card->userName->GetText(), "third");
    EXPECT_EQ(pictures->released["https://pics/w2.png"], 1) << "the overtaken picture's reference";

    // No surge ahead: the card is hidden.
    events->data.Next = {};
    bar().OnScreenChanged("HomeScreen");
    Frames(4);
    EXPECT_FALSE(card->GetGameObject().ActiveSelf());
    // Destroying the bar destroys its cards, which must then give back the picture they still
    // hold.
    Engine::GameObject::DestroyImmediate(&bar().GetGameObject());
    Frames(2);
    // For each address, the references given back must equal those handed out. A missing release
    // would leak a picture, and one too many could free it under another user.
    for (const auto& [url, count] : pictures->given) EXPECT_EQ(pictures->released[url], count) << url;
}

}  // namespace
}  // namespace BarsTest
