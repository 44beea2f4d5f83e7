// The special-events cache and the service's reads against the local server:
// lifetimes with request counts, failures, shared refreshes and a waiter's
// bound; filing in and dropping; access codes; a new user; leaderboards,
// feeds and a past event's winner; the grouped events announced on the bus.

#include <unistd.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Services/Caching/SpecialEventsCache.h"
#include "tests/src/Shared/Services/Caching/SpecialEventsFixture.h"

namespace SpecialEventsTests {
namespace {

using Services::SpecialEventsCache;
using Strings = std::vector<std::string>;

struct SpecialEventsCacheTest : SpecialEventsFixture {};

// Holds the waiters' bound at a value for one test.
struct WaitBound {
    // The old value is read before the constructor's body writes the new one. The bound is static
    // and shared by all caches, so the destructor must put it back, which also happens when an
    // ASSERT leaves the test early.
    int before = SpecialEventsCache::WaitBoundMs;
    explicit WaitBound(int ms) { SpecialEventsCache::WaitBoundMs = ms; }
    ~WaitBound() { SpecialEventsCache::WaitBoundMs = before; }
};

// Holds the bound of loose events at a value for one test.
struct LooseBound {
    // Restored in the same way as the waiters' bound: the limit is static too, and a low one left
    // behind would push events out of caches in later tests.
    std::size_t before = SpecialEventsCache::MaxLooseEvents;
    explicit LooseBound(std::size_t n) { SpecialEventsCache::MaxLooseEvents = n; }
    ~LooseBound() { SpecialEventsCache::MaxLooseEvents = before; }
};

}  // namespace

TEST_F(SpecialEventsCacheTest, EventsNoListHoldsAreKeptWithinTheirBoundLongestKeptFirstOut) {
    LooseBound bound(2);
    Begin();
    SpecialEventsCache cache;
    // The lists are read first so that their seven events are in the cache. If these counted
    // against the bound of 2, they would be pushed out as well.
    Run(cache.GetAllSpecialEventsGrouped(false));
    EXPECT_EQ(Run(cache.GetInviteOnlySpecialEvent("CLUB-2026")).Id, "cup-invite");
    // The invited event took the first loose place, gone-1 takes the second, and gone-2 makes
    // three against a bound of 2, so the invited event has to leave.
    for (const char* id : {"gone-1", "gone-2"}) Run(cache.GetSpecialEvent(id, false));
    EXPECT_FALSE(cache.HoldsCode("CLUB-2026")) << "the longest kept went first, under its code and its id";
    EXPECT_FALSE(cache.HoldsId("cup-invite"));
    EXPECT_TRUE(cache.HoldsId("gone-1"));
    EXPECT_TRUE(cache.HoldsId("gone-2"));
    EXPECT_TRUE(cache.HoldsId("cup-public")) << "listed events are not counted";
    EXPECT_TRUE(cache.HoldsId("cup-past"));
    // Asking for the code again costs a second request and files the event as the newest. Now
    // gone-1 has been kept longest, so it is the one to leave.
    Run(cache.GetInviteOnlySpecialEvent("CLUB-2026"));
    EXPECT_EQ(Sent("/special_events/invite_only/CLUB-2026"), 2);
    EXPECT_FALSE(cache.HoldsId("gone-1"));
}

TEST_F(SpecialEventsCacheTest, ListsLiveThirtySecondsAndAForcedReadAsksAgain) {
    Begin();
    auto first = Run(service->GetAllSpecialEvents(false));
    EXPECT_EQ(Ids(first.Current), (Strings{"surge-live", "cup-public", "cup-selfserve"}));
    EXPECT_EQ(Ids(first.Next), (Strings{"quickfire-next", "surge-next"}));
    EXPECT_EQ(Ids(first.Last), (Strings{"surge-past", "cup-past"}));
    // Sent compares the whole path without its query, so requests for /special_events/home or for
    // a single event do not raise this count.
    EXPECT_EQ(Sent("/special_events"), 1);
    host.RunFor(10);
    EXPECT_EQ(Ids(Run(service->GetAllSpecialEvents(false)).Current), Ids(first.Current));
    EXPECT_EQ(Sent("/special_events"), 1) << "two reads 10 s apart make one request";
    Run(service->GetAllSpecialEvents(true));
    EXPECT_EQ(Sent("/special_events"), 2) << "a forced read makes another";
    // This is about 35 s after the first read but 25 s after the forced one. Had the forced read
    // not started a new lifetime, the first answer's 30 s would be over and a third request would
    // go out.
    host.RunFor(25);
    Run(service->GetCurrentAndLastSpecialEvents());
    EXPECT_EQ(Sent("/special_events"), 2) << "the forced read's answer lives its own 30 s";
    // Now 31 s have passed since the forced read, so its answer has run out.
    host.RunFor(6);
    Run(service->GetCurrentAndLastSpecialEvents());
    EXPECT_EQ(Sent("/special_events"), 3);

    // Events filed by the list read are answered from memory for 40 s.
    EXPECT_EQ(Run(service->GetSpecialEvent("cup-public", false)).Name, "Weekend Cup");
    EXPECT_EQ(Sent("/special_events/cup-public"), 0);
    // A forced tournament read reads the lists again; surges never appear in it.
    EXPECT_EQ(Ids(Run(service->GetAllAdhocSpecialEvents(true))),
              (Strings{"cup-public", "cup-selfserve", "cup-past", "quickfire-next"}));
    // The tournament read put current events first, then past, then upcoming ones, and left out
    // the three surges.
    EXPECT_EQ(Sent("/special_events"), 4);
    EXPECT_EQ(Ids(Run(service->GetHomeSpecialEvents(false))),
              (Strings{"surge-live", "cup-public", "quickfire-next"}));
    // The home list has a request and a lifetime of its own; the reads of the grouped lists
    // neither fill it nor refresh it.
    Run(service->GetHomeSpecialEvents(false));
    EXPECT_EQ(Sent("/special_events/home"), 1);
}

TEST_F(SpecialEventsCacheTest, AFailedReadIsHiddenAndTriedAgainThreeToFiveSecondsLater) {
    // The rule fails one request with status 500, so the second request of this path succeeds.
    Begin(Failing("/special_events=500,1"));
    // The failure does not reach the caller as an exception. Since no earlier value exists, the
    // groups come back empty, and the error shows in the log alone.
    auto failed = Run(service->GetAllSpecialEvents(false));
    EXPECT_EQ(failed.Current.Count() + failed.Next.Count() + failed.Last.Count(), 0u) << "the reset groups";
    EXPECT_EQ(Sent("/special_events"), 1);
    bool logged = false;
    for (const auto& e : log.Texts(Engine::LogLevel::Error))
        logged = logged || e.find("[Temp] CachedObject failed for") != std::string::npos;
    EXPECT_TRUE(logged);
    // The wait before a retry varies between 3 and 5 s. The test looks at 2 s and at 2 + 4 = 6 s,
    // outside that span on both sides, so its result does not depend on the wait that was picked.
    host.RunFor(2);
    Run(service->GetAllSpecialEvents(false));
    EXPECT_EQ(Sent("/special_events"), 1) << "none 2 s later";
    host.RunFor(4);
    EXPECT_EQ(Ids(Run(service->GetAllSpecialEvents(false)).Last), (Strings{"surge-past", "cup-past"}));
    EXPECT_EQ(Sent("/special_events"), 2) << "one 6 s later";
}

TEST_F(SpecialEventsCacheTest, AFailedListReadLeavesFresherEventValuesAlone) {
    Begin();
    SpecialEventsCache cache;
    Run(cache.GetAllSpecialEventsGrouped(false));
    // The player joins: the join's answer is fresher than the listed value.
    NWSpecialEvent joined = Served("cup-public");
    // Served reads through the service, not through this local cache, and needs the server, so the
    // copy is made before the stop below.
    joined.UserStatus = Networking::UserSpecialEventStatus::Active;
    cache.AddSpecialEvent(joined);
    // With the server gone the forced read must fail, so whatever it returns is what the cache
    // held before.
    server->Stop();
    const auto after = Run(cache.GetAllSpecialEventsGrouped(true));
    // The order is asserted before the next line takes the second element, which is cup-public.
    ASSERT_EQ(Ids(after.Current), (Strings{"surge-live", "cup-public", "cup-selfserve"}));
    EXPECT_EQ(after.Current.begin()[1].UserStatus, Networking::UserSpecialEventStatus::Active);
    EXPECT_EQ(Run(cache.GetSpecialEvent("cup-public", false)).UserStatus,
              Networking::UserSpecialEventStatus::Active);
}

TEST_F(SpecialEventsCacheTest, CallersThatArriveTogetherShareOneRefresh) {
    // The 300 ms hold keeps the first refresh under way while the other two calls start. With a
    // quick answer they might be served from memory, and the test would not show that they share a
    // request.
    Begin(Holding("/special_events=300"));
    auto grouped = Engine::Start(service->GetAllSpecialEvents(false));
    auto joined = Engine::Start(service->GetCurrentAndLastSpecialEvents());
    // Even a forced read joins a refresh that is already running instead of starting a second one.
    auto forced = Engine::Start(service->GetAllSpecialEvents(true));
    ASSERT_TRUE(host.RunUntil(
        [&] { return grouped.IsCompleted() && joined.IsCompleted() && forced.IsCompleted(); }, 30));
    EXPECT_EQ(Sent("/special_events"), 1);
    EXPECT_EQ(Ids(grouped.Result().Current), Ids(forced.Result().Current));
    // This list holds all three groups, upcoming events too: 3 current, 2 next and 2 past make 7.
    EXPECT_EQ(joined.Result().Count(), 7u);
}

TEST_F(SpecialEventsCacheTest, AWaiterGivesUpAtItsBoundWithThePreviousValue) {
    // The bound must be shorter than the hold on the server: the waiter gives up at 1000 ms, and
    // the answer is held for 1500 ms.
    WaitBound bound(1000);
    Begin(Holding("/special_events/cup-public=1500,1"));
    // The order of the two starts matters: the first call owns the refresh and waits for its
    // answer, the second finds it running and is held to the bound.
    auto reading = Engine::Start(service->GetSpecialEvent("cup-public", false));
    auto waiting = Engine::Start(service->GetSpecialEvent("cup-public", false));
    const double started = Engine::Time::UnscaledTime();
    ASSERT_TRUE(host.RunUntil([&] { return waiting.IsCompleted(); }, 5));
    EXPECT_FALSE(reading.IsCompleted()) << "the refresh runs on";
    // Giving up before 1.5 s shows that the waiter left because of its bound and not because the
    // held answer came in.
    EXPECT_LT(Engine::Time::UnscaledTime() - started, 1.5);
    EXPECT_FALSE(waiting.Result().Id) << "the value as it stood: none yet";
    ASSERT_TRUE(host.RunUntil([&] { return reading.IsCompleted(); }, 40));
    EXPECT_EQ(reading.Result().Id, "cup-public");
    // The waiter that gave up did not send a request of its own.
    EXPECT_EQ(Sent("/special_events/cup-public"), 1);
}

TEST_F(SpecialEventsCacheTest, EventsAreFiledByStartCloseAndEndAndDroppedAtOnce) {
    Begin();
    SpecialEventsCache cache;
    const auto served = Run(cache.GetAllSpecialEventsGrouped(false));
    Run(cache.GetHomeSpecialEvents(false));
    const DateTime now = clock->UTCNow();
    const auto hours = [](double h) { return TimeSpan::FromHours(h); };
    // Times are in hours from now, negative for the past. An Adhoc event is upcoming until its
    // start, an AdhocQF one until its close: with the same times of -1, 1 and 2, qf-before-close
    // goes to next and open goes to current.
    struct Row {
        const char* id;
        Networking::SpecialEventType type;
        double start, close, end;
        const char* group;
    } rows[] = {
        {"before-start", Networking::SpecialEventType::Adhoc, 1, 2, 3, "next"},
        {"qf-before-close", Networking::SpecialEventType::AdhocQF, -1, 1, 2, "next"},
        {"open", Networking::SpecialEventType::Adhoc, -1, 1, 2, "current"},
        {"qf-after-close", Networking::SpecialEventType::AdhocQF, -2, -1, 1, "current"},
        {"after-end", Networking::SpecialEventType::Adhoc, -3, -2, -1, "last"},
    };
    // Counting starts from the present number, as the reads above may already have raised it. Each
    // added event must then raise it by exactly one.
    int updates = ear->cacheUpdates;
    for (const auto& r : rows) {
        NWSpecialEvent e{};
        e.ResetState();
        e.Id = r.id;
        e.Type = r.type;
        e.Start = now + hours(r.start);
        e.Close = now + hours(r.close);
        e.End = now + hours(r.end);
        cache.AddSpecialEvent(e);
        EXPECT_EQ(ear->cacheUpdates, ++updates) << r.id;
    }
    // An event already listed is updated where it stands.
    NWSpecialEvent moved = *served.Next.begin();
    // With a start 5 h ago and a close 4 h ago, a new event would not be filed under next. This
    // one stays at the head of that list, and the changed PlayerCount shows that its value was
    // replaced.
    moved.Start = now - hours(5);
    moved.Close = now - hours(4);
    moved.PlayerCount = 99;
    cache.AddSpecialEvent(moved);
    const auto grouped = Run(cache.GetAllSpecialEventsGrouped(false));
    // The added events appear without another list request, so they were placed in the lists held
    // in memory.
    EXPECT_EQ(Sent("/special_events"), 1);
    EXPECT_EQ(Ids(grouped.Next),
              (Strings{"quickfire-next", "surge-next", "before-start", "qf-before-close"}));
    EXPECT_EQ(grouped.Next.begin()->PlayerCount, 99);
    EXPECT_EQ(Ids(grouped.Current),
              (Strings{"surge-live", "cup-public", "cup-selfserve", "open", "qf-after-close"}));
    EXPECT_EQ(Ids(grouped.Last), (Strings{"surge-past", "cup-past", "after-end"}));

    // A cancelled event leaves the grouped read at once, the home read when it is read again.
    cache.RemoveSpecialEvent(served.Current.begin()[1]);
    // The loop left its count at the fifth event; the moved event and the removal each add one
    // more.
    EXPECT_EQ(ear->cacheUpdates, updates + 2);
    EXPECT_EQ(Ids(Run(cache.GetAllSpecialEventsGrouped(false)).Current),
              (Strings{"surge-live", "cup-selfserve", "open", "qf-after-close"}));
    // Removal does not touch the home list in memory, so cup-public is still there until the next
    // home request.
    EXPECT_EQ(Ids(Run(cache.GetHomeSpecialEvents(false))),
              (Strings{"surge-live", "cup-public", "quickfire-next"}));
    Run(cache.GetHomeSpecialEvents(true));
    EXPECT_EQ(Ids(Run(cache.GetHomeSpecialEvents(false))),
              (Strings{"surge-live", "cup-public", "quickfire-next"}))
        << "the server still lists it";
    // One request came from the first home read and one from the forced read; the reads between
    // and after them were answered from memory.
    EXPECT_EQ(Sent("/special_events/home"), 2);
}

TEST_F(SpecialEventsCacheTest, AnEventFoundByCodeIsThenFoundByIdAndRefreshedByCode) {
    Begin();
    SpecialEventsCache cache;
    EXPECT_EQ(Run(cache.GetInviteOnlySpecialEvent("CLUB-2026")).Id, "cup-invite");
    EXPECT_EQ(Sent("/special_events/invite_only/CLUB-2026"), 1);
    EXPECT_EQ(Run(cache.GetSpecialEvent("cup-invite", false)).Name, "Club Invitational");
    EXPECT_EQ(Run(cache.GetInviteOnlySpecialEvent("CLUB-2026")).Id, "cup-invite");
    EXPECT_EQ(Sent("/special_events/invite_only/CLUB-2026"), 1);
    // An event's value lives 40 s, so after 41 s the next read has to refresh it.
    host.RunFor(41);
    // The read is by id, yet the request goes out by code, because the code is how this event was
    // first found.
    Run(cache.GetSpecialEvent("cup-invite", false));
    EXPECT_EQ(Sent("/special_events/invite_only/CLUB-2026"), 2) << "refreshed through its code";
    EXPECT_EQ(Sent("/special_events/cup-invite"), 0);

    // Joining files it under an object of its id: refreshed by id from then on.
    cache.AddSpecialEvent(Run(cache.GetSpecialEvent("cup-invite", false)));
    host.RunFor(41);
    Run(cache.GetSpecialEvent("cup-invite", false));
    EXPECT_EQ(Sent("/special_events/cup-invite"), 1);
    EXPECT_EQ(Sent("/special_events/invite_only/CLUB-2026"), 2);
    // The code finds that object again.
    host.RunFor(41);
    EXPECT_EQ(Run(cache.GetInviteOnlySpecialEvent("CLUB-2026")).Id, "cup-invite");
    Run(cache.GetSpecialEvent("cup-invite", false));
    // Before this wait there were one request by id and two by code. The two reads after it add a
    // single one, 3 + 1 = 4, so code and id lead to the same object.
    EXPECT_EQ(Sent("/special_events/cup-invite") + Sent("/special_events/invite_only/CLUB-2026"), 4);

    // Two look-ups of a new code that arrive together make one request.
    auto a = Engine::Start(cache.GetInviteOnlySpecialEvent("FRIENDS1"));
    auto b = Engine::Start(cache.GetInviteOnlySpecialEvent("FRIENDS1"));
    ASSERT_TRUE(host.RunUntil([&] { return a.IsCompleted() && b.IsCompleted(); }, 10));
    EXPECT_EQ(a.Result().Id, "cup-selfserve");
    EXPECT_EQ(b.Result().Id, "cup-selfserve");
    EXPECT_EQ(Sent("/special_events/invite_only/FRIENDS1"), 1);
}

TEST_F(SpecialEventsCacheTest, ACodeThatNamesNoEventIsNeitherKeptNorFiledUnderNoId) {
    // A copy of the seed with an invite-only event that comes without an id.
    const auto dir =
        std::filesystem::temp_directory_path() / ("quorvel-events-" + std::to_string(::getpid()));
    // The process id in the name keeps test runs at the same time apart. A directory left by an
    // earlier run with the same id is removed first, and a missing one is no error.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(LocalServerProcess::DataDir(), dir, std::filesystem::copy_options::recursive);
    {
        std::ifstream in(dir / "appservices.json");
        std::stringstream text;
        text << in.rdbuf();
        auto seed = boost::json::parse(text.str());
        // The at calls throw when a key is absent, so a seed of another shape stops the test here
        // instead of running it without the nameless event.
        seed.at("specialEvents")
            .at("inviteOnly")
            .as_array()
            .push_back(boost::json::object{{"inviteCode", "NO-ID"}, {"type", "Adhoc"}, {"name", "Nameless"}});
        // The file was read in full before this opens and empties it. The temporary stream closes
        // at the end of the statement, so the text is on disk before the server starts.
        std::ofstream(dir / "appservices.json") << boost::json::serialize(seed);
    }
    LocalServerOptions options;
    options.dataDir = dir.string();
    Begin(options);
    SpecialEventsCache cache;
    // The second round shows that nothing was kept: each code must cost one more request, so both
    // counts equal the number of the attempt.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // A code that fails throws to the caller, unlike a failed read of the lists, which is
        // hidden.
        EXPECT_THROW(Run(cache.GetInviteOnlySpecialEvent("NO-SUCH-CODE")), Networking::NetworkException);
        EXPECT_EQ(Sent("/special_events/invite_only/NO-SUCH-CODE"), attempt)
            << "a failed code is asked again";
        EXPECT_FALSE(cache.HoldsCode("NO-SUCH-CODE"));
        const auto nameless = Run(cache.GetInviteOnlySpecialEvent("NO-ID"));
        EXPECT_EQ(nameless.Name, "Nameless");
        EXPECT_FALSE(nameless.Id);
        EXPECT_EQ(Sent("/special_events/invite_only/NO-ID"), attempt);
        EXPECT_FALSE(cache.HoldsCode("NO-ID"));
        EXPECT_FALSE(cache.HoldsId(""));
    }
    // The server is stopped before the directory it reads from is removed.
    server->Stop();
    std::filesystem::remove_all(dir);
}

TEST_F(SpecialEventsCacheTest, ANewUserEmptiesTheCacheAndAReadUnderWayForThePreviousOneKeepsNothing) {
    // The first two list requests are held for 500 ms. The second is the one that matters, as the
    // sign-in has to fall within it.
    Begin(Holding("/special_events=500,2"));
    SpecialEventsCache cache;
    Run(cache.GetAllSpecialEventsGrouped(false));
    EXPECT_TRUE(cache.HoldsId("cup-public"));
    SignIn("localplayer");  // the same user again: nothing changes
    EXPECT_TRUE(cache.HoldsId("cup-public"));
    Run(cache.GetAllSpecialEventsGrouped(false));
    EXPECT_EQ(Sent("/special_events"), 1);

    // After 31 s the lists have run out, so the next read must go to the server.
    host.RunFor(31);
    auto previous = Engine::Start(cache.GetAllSpecialEventsGrouped(false));
    // Two frames let the request start before the user changes. Without them the read could begin
    // under the new user, and nothing would be in flight for the old one.
    host.RunFrames(2);
    SignIn("other");
    ASSERT_TRUE(host.RunUntil([&] { return previous.IsCompleted(); }, 30));
    EXPECT_EQ(Sent("/special_events"), 2);
    EXPECT_FALSE(cache.HoldsId("cup-public")) << "the previous user's answer is not filed";
    // The late answer did not fill the cache, so this read costs a third request. Its answer is
    // filed as usual, which is why the event read below needs none.
    EXPECT_EQ(Run(cache.GetAllSpecialEventsGrouped(false)).Current.Count(), 3u);
    EXPECT_EQ(Sent("/special_events"), 3) << "the new user's first read goes to the server";
    Run(cache.GetSpecialEvent("cup-public", false));
    EXPECT_EQ(Sent("/special_events/cup-public"), 0);
}

TEST_F(SpecialEventsCacheTest, LeaderboardsFeedsAndAPastEventsWinner) {
    Begin();
    // The first board and feed reads after a new event value go to the server.
    Run(service->GetAllSpecialEvents(false));
    EXPECT_EQ(Run(service->GetSpecialEventLeaderboard("cup-public", false)).Top.Count(), 3u);
    Run(service->GetSpecialEventLeaderboard("cup-public", false));
    EXPECT_EQ(Run(service->GetSpecialEventFeed("cup-public")).Items.Count(), 1u);
    Run(service->GetSpecialEventFeed("cup-public"));
    // Sent ignores the query, so the type, id and offset are checked through Count instead.
    EXPECT_EQ(api->Count("/users/leaderboard?type=adHocScore&id=cup-public&offset=0"), 1);
    EXPECT_EQ(api->Count("/feeds/activity?type=adhoc&id=cup-public&offset=0"), 1);
    // A forced list read brings a new value for cup-public, and the board held for the old value
    // is no longer used: the next board read makes the second request.
    Run(service->GetAllSpecialEvents(true));
    Run(service->GetSpecialEventLeaderboard("cup-public", false));
    EXPECT_EQ(api->Count("/users/leaderboard?type=adHocScore&id=cup-public"), 2);

    // An unfinished event has no winner yet, and costs no request.
    const auto open = Run(service->TryGetPastUserScoreAndWinner(Served("cup-public")));
    // A rank of -1 and an empty board stand for no result yet.
    EXPECT_EQ(open.UserRank, -1);
    EXPECT_FALSE(open.Top.Any());
    EXPECT_EQ(api->Count("limit=1"), 0);

    // A past event's winner is asked for once in 40 days.
    const auto past = Served("cup-past");
    const auto winner = Run(service->TryGetPastUserScoreAndWinner(past));
    ASSERT_EQ(winner.Top.Count(), 1u);
    EXPECT_EQ(winner.Top.begin()->Username, "champion");
    EXPECT_EQ(winner.UserScore, 2);
    EXPECT_EQ(api->Count("/users/leaderboard?type=adHocScore&id=cup-past&offset=0&limit=1"), 1);
    // The offset moves the UTC time alone, without running 39 days of frames. It counts from the
    // clock's start, so the next value replaces it and is not added to it: 39 days are within the
    // lifetime, 40 days and a minute are past it.
    clock->offset = TimeSpan::FromDays(39);
    Run(service->TryGetPastUserScoreAndWinner(past));
    EXPECT_EQ(api->Count("limit=1"), 1);
    clock->offset = TimeSpan::FromDays(40) + TimeSpan::FromMinutes(1);
    Run(service->TryGetPastUserScoreAndWinner(past));
    EXPECT_EQ(api->Count("limit=1"), 2);
}

TEST_F(SpecialEventsCacheTest, AnEventWhoseFetchFailedAsksForNoBoardFeedOrWinner) {
    Begin();
    // The board read looks up its event first. That fetch fails, so the answer is an empty board
    // and no board request is sent.
    EXPECT_FALSE(Run(service->GetSpecialEventLeaderboard("gone", false)).Top.Any());
    EXPECT_EQ(Sent("/special_events/gone"), 1);
    Run(service->GetSpecialEventFeed("gone"));
    NWSpecialEvent gone{};
    gone.ResetState();
    gone.Id = "gone";
    // An end one day ago makes the event a past one, so the winner is not refused merely because
    // the event is unfinished; the failed fetch has to be what stops it.
    gone.End = clock->UTCNow() - TimeSpan::FromDays(1);
    const auto top = Run(service->TryGetPastUserScoreAndWinner(gone));
    EXPECT_FALSE(top.Top.Any());
    EXPECT_EQ(Sent("/users/leaderboard"), 0);
    EXPECT_EQ(Sent("/feeds/activity"), 0);
    // The failed event is asked for again after its hold-back, and still names no event.
    host.RunFor(6);
    EXPECT_FALSE(Run(service->GetSpecialEvent("gone", false)).Id);
    EXPECT_EQ(Sent("/special_events/gone"), 2);
}

TEST_F(SpecialEventsCacheTest, TheGroupedEventsAreAnnouncedWhenTheirListsChange) {
    Begin(Failing("/special_events=500,1"));
    Run(service->GetAllSpecialEvents(false));
    EXPECT_EQ(ear->groups, 0) << "a failed read announces nothing";
    host.RunFor(6);
    Run(service->GetAllSpecialEvents(false));
    EXPECT_EQ(ear->groups, 1);
    EXPECT_EQ(Ids(ear->last.Current), (Strings{"surge-live", "cup-public", "cup-selfserve"}));
    Run(service->GetAllSpecialEvents(false));
    Run(service->GetAllSpecialEvents(true));
    // The three requests are the failed one, the first good one and the forced one; the plain read
    // between them came from memory.
    EXPECT_EQ(Sent("/special_events"), 3);
    EXPECT_EQ(ear->groups, 1) << "the same lists again are no news";
    // Signing in empties the lists, so the next read announces them again even though the server
    // sends the same events.
    SignIn("other");
    Run(service->GetAllSpecialEvents(false));
    EXPECT_EQ(ear->groups, 2) << "another player's lists are";
}

}  // namespace SpecialEventsTests
