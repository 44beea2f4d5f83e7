// The card states of the events the local server serves, with the player's
// standing, play session and the time changed row by row: each of the 18
// states with its texts; that every event fills its own copy of its state's
// definition; the participant line; the looks.

#include <functional>

#include "engine/io/Resources.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Services/Implementations/SpecialEventsDataProvider.h"
#include "src/Shared/Utils/Format.h"
#include "tests/src/Shared/Services/Caching/SpecialEventsFixture.h"

namespace SpecialEventsTests {
namespace {

using Networking::NWUser;
using Networking::PLAYER_STATUS;
using Networking::SpecialEventType;
using Networking::UserSpecialEventStatus;
using Services::SpecialEventCardState;
using Services::SpecialEventsDataProvider;
using S = SpecialEventCardState;
using Status = UserSpecialEventStatus;

// The provider stays null when the designer data is missing or gives no provider, so each test
// asserts on it before use.
struct CardStatesTest : SpecialEventsFixture {
    std::unique_ptr<SpecialEventsDataProvider> provider;

    CardStatesTest() {
        Begin();
        auto text = Engine::Resources::LoadText(SpecialEventsDataProvider::ASSET_KEY);
        if (text) provider = SpecialEventsDataProvider::FromJson(*text);
        if (provider) provider->Load();
    }
    // Puts the clock at `at`.
    void At(DateTime at) { clock->offset = clock->offset + (at - clock->UTCNow()); }
    // Builds a session whose expiry is relative to `now`; a negative `expiresIn` gives one that
    // has already expired.
    static NWUser::PlaySession Session(PLAYER_STATUS status, bool actionRequired, TimeSpan expiresIn,
                                       DateTime now, int round = 2) {
        NWUser::PlaySession s{};
        // Must come before the assignments below, or it would wipe them.
        s.ResetState();
        s.Id = "session-1";
        s.Status = status;
        s.ActionRequired = actionRequired;
        s.ExpiryTime = now + expiresIn;
        s.RoundNumber = round;
        return s;
    }
};

}  // namespace

// Each row takes a served event, edits it, moves the clock to a moment relative to that event,
// builds a session for that moment and compares the state and its three texts. Rows on either side
// of a limit, such as 59 and 60 minutes to expiry, pin down where one state gives way to the next.
TEST_F(CardStatesTest, EveryStateWithItsTextsForATableOfEventsSessionsAndTimes) {
    ASSERT_TRUE(provider) << "the designer data reads";
    // Prices are formatted by the currency service, so the expected texts follow its format. The
    // 100 is the join cost of cup-public as served, and the 50 below must match the re-join cost
    // that rows pass to `eliminated`.
    const std::string cost = Services::CurrencyService().ToFormattedDefault(100);
    const std::string rejoinCost = Services::CurrencyService().ToFormattedDefault(50);
    using Edit = std::function<void(NWSpecialEvent&)>;
    using When = std::function<DateTime(const NWSpecialEvent&)>;
    using Play = std::function<NWUser::PlaySession(DateTime now)>;
    const Edit asServed = [](NWSpecialEvent&) {};
    // Timed from the event's own start, so the cup-past rows are also judged one minute after that
    // event began.
    const When open = [](const NWSpecialEvent& e) { return e.Start + TimeSpan::FromMinutes(1); };
    // A reset session stands for a player without a game.
    const Play none = [](DateTime) {
        NWUser::PlaySession s{};
        s.ResetState();
        return s;
    };
    // The standing is captured by value because the returned edit runs later, after this call's
    // parameter is gone.
    const auto status = [](Status st) { return [st](NWSpecialEvent& e) { e.UserStatus = st; }; };
    // A `rejoin` of -1 means no re-join is offered, while 50 offers one at that price. The score
    // of 2 shows up as ROUND 3 in the expected texts, since an eliminated player's round is the
    // score plus one.
    const auto eliminated = [](std::int64_t rejoin) {
        return [rejoin](NWSpecialEvent& e) {
            e.UserStatus = Status::Eliminated;
            e.UserScore = 2;
            e.UserEliminatedBy = "champion";
            e.UserNextRejoinCost = rejoin;
        };
    };
    // The expiry is worked out when the row runs, from the clock as the row has set it. The round
    // separates FirstMove from YourMove at 60 minutes, but it is not the round in the text: a
    // session in round 2 still gives "ROUND 1 | {0} LEFT".
    const auto playing = [](PLAYER_STATUS st, bool action, double minutes, int round = 2) {
        return [=](DateTime now) { return Session(st, action, TimeSpan::FromMinutes(minutes), now, round); };
    };
    // `what` labels a failure, and `action`, `card` and `info` are the expected ActionText,
    // CardText and InfoFormat. A {0} in `info` is expected literally, because the definition
    // carries the pattern and not a filled-in time.
    struct Row {
        const char* what;
        const char* eventId;
        Edit edit;
        When when;
        Play session;
        S state;
        std::string action, card, info;
    } rows[] = {
        {"before the start", "quickfire-next", asServed,
         [](auto& e) { return e.Start - TimeSpan::FromMinutes(1); }, none, S::Upcoming, "CHECK BACK SOON!",
         "CHECK BACK SOON!", ""},
        {"AdhocQF between start and close", "quickfire-next", asServed, open, none, S::PreEntry, "JOIN NOW!",
         "JOIN NOW!", "Event begins in {0}"},
        {"AdhocQF exactly at close", "quickfire-next", asServed, [](auto& e) { return e.Close; }, none,
         S::Join, "JOIN NOW!", "JOIN NOW!", "{0} LEFT"},
        {"a paid join", "cup-public", asServed, open, none, S::Join, "JOIN NOW FOR " + cost, "JOIN NOW!",
         "{0} LEFT"},
        {"a free join", "cup-public", [](auto& e) { e.JoinCost = 0; }, open, none, S::Join, "JOIN NOW!",
         "JOIN NOW!", "{0} LEFT"},
        {"a season before its knockout", "cup-public",
         [](auto& e) { e.Type = SpecialEventType::AdhocSeason; }, open, none, S::Join, "JOIN NOW FOR " + cost,
         "JOIN NOW!", "Knockout Phase begins in {0}"},
        {"uninvolved after close", "cup-public", asServed,
         [](auto& e) { return e.Close + TimeSpan::FromMinutes(1); }, none, S::Closed, "ENTRY CLOSED",
         "ENTRY CLOSED", ""},
        {"unknown standing after the end", "cup-public", status(Status::Unknown),
         [](auto& e) { return e.End + TimeSpan::FromMinutes(1); }, none, S::Ended, "EVENT ENDED",
         "EVENT ENDED", ""},
        {"unknown standing while open", "cup-public", status(Status::Unknown), open, none, S::None, "", "",
         ""},
        {"an eliminated player's finished game", "cup-past", eliminated(-1), open,
         playing(PLAYER_STATUS::completed, false, 600), S::SeeResults, "SEE RESULTS", "SEE RESULTS",
         "ROUND 3 | SEE RESULTS"},
        {"an active player's finished game shows the score", "cup-public",
         [](auto& e) {
             e.UserStatus = Status::Active;
             // The same score of 2 reads as ROUND 2 here, where the eliminated player's row above
             // reads ROUND 3: an active player's finished game shows the score without adding one.
             e.UserScore = 2;
         },
         open, playing(PLAYER_STATUS::completed, false, 600), S::SeeResults, "SEE RESULTS", "SEE RESULTS",
         "ROUND 2 | SEE RESULTS"},
        {"the opponent's move", "cup-public", status(Status::Active), open,
         [](DateTime now) {
             auto s = Session(PLAYER_STATUS::playing, false, TimeSpan::FromHours(5), now);
             // Set by hand because Session fills in only the session's own expiry.
             s.OpponentExpiryTime = now + TimeSpan::FromHours(2);
             return s;
         },
         S::TheirMove, "WAITING ON OPPONENT", "WAITING ON OPPONENT", "ROUND 1 | THEY HAVE {0}"},
        {"59 minutes to expiry", "cup-public", status(Status::Active), open,
         playing(PLAYER_STATUS::playing, true, 59), S::TimeWarning, "TAKE TURN", "TAKE TURN",
         "ROUND 1 | {0} LEFT"},
        {"an expired session", "cup-public", status(Status::Active), open,
         playing(PLAYER_STATUS::playing, true, -5), S::TimeWarning, "TAKE TURN", "TAKE TURN",
         "ROUND 1 | {0} LEFT"},
        {"60 minutes to expiry in round 1", "cup-public", status(Status::Active), open,
         playing(PLAYER_STATUS::playing, true, 60, 1), S::FirstMove, "START ROUND 1", "START ROUND 1",
         "ROUND 1 | {0} LEFT"},
        {"60 minutes to expiry in a later round", "cup-public", status(Status::Active), open,
         playing(PLAYER_STATUS::playing, true, 60, 2), S::YourMove, "TAKE TURN", "TAKE TURN",
         "ROUND 1 | {0} LEFT"},
        {"the host before close", "cup-selfserve", asServed, open, none, S::StartEvent,
         "Close Entry and Start Event", "Start Event", ""},
        {"a guest before the host starts", "cup-selfserve", [](auto& e) { e.IsCreator = false; }, open, none,
         S::WaitingForEvent, "WAITING FOR HOST TO START EVENT", "WAITING FOR HOST TO START", ""},
        {"joined AdhocQF before close", "quickfire-next", status(Status::Active), open, none,
         S::WaitingForEvent, "WAITING", "WAITING", ""},
        {"joined, no game, after close", "cup-public", status(Status::Active),
         [](auto& e) { return e.Close + TimeSpan::FromMinutes(1); }, none, S::Waiting,
         "WAITING FOR ROUND TO START", "WAITING FOR ROUND TO START", "YOU'RE AT ROUND 1"},
        {"eliminated exactly at close with a re-join", "cup-public", eliminated(50),
         [](auto& e) { return e.Close; }, none, S::Rejoin, "RE-JOIN FOR " + rejoinCost, "RE-JOIN!",
         "ELIMINATED BY champion IN ROUND 3"},
        {"eliminated exactly at the end", "cup-public", eliminated(50), [](auto& e) { return e.End; }, none,
         S::Ended, "EVENT ENDED", "EVENT ENDED", ""},
        {"eliminated without a re-join", "cup-public", eliminated(-1), open, none, S::Eliminated,
         "ELIMINATED BY champion", "ELIMINATED IN ROUND 3", "ROUND 3"},
        {"a win with a prize", "cup-past",
         [](auto& e) {
             e.UserStatus = Status::Won;
             // The prize name alone separates Claim from EndedPending: the row for a win without a
             // prize uses the same event and standing but sets no name.
             e.UserPrize.Name = "Grand";
         },
         open, none, S::Claim, "CLAIM GRAND PRIZE!", "CLAIM GRAND PRIZE!", ""},
        {"a runner-up with a prize", "cup-past",
         [](auto& e) {
             e.UserStatus = Status::RunnerUp;
             // The expected text says RUNNERUP although the prize is called Second, so this line
             // follows the standing and not the prize's name.
             e.UserPrize.Name = "Second";
         },
         open, none, S::Claim, "CLAIM RUNNERUP PRIZE!", "CLAIM RUNNERUP PRIZE!", ""},
        {"a win without a prize", "cup-past", status(Status::Won), open, none, S::EndedPending, "EVENT ENDED",
         "EVENT ENDED, PRIZES PENDING", "EVENT ENDED, PRIZES PENDING"},
        {"a claimed win", "cup-past", status(Status::ClaimedWon), open, none, S::Ended, "EVENT ENDED",
         "EVENT ENDED", ""},
    };
    std::set<S> seen;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // A separate event for each row, so one row's edits do not reach the next.
        NWSpecialEvent e = Served(r.eventId);
        r.edit(e);
        // The clock has to move before the session is built. Otherwise "59 minutes to expiry"
        // would be counted from the previous row's time and could land in another state.
        At(r.when(e));
        const auto session = r.session(clock->UTCNow());
        // The state is asked for directly and again through the definition below; both paths must
        // agree.
        EXPECT_EQ(provider->GetEventCardStateFor(e, session), r.state);
        const auto d = provider->GetStateDefinitionFor(e, session);
        EXPECT_EQ(d.State, r.state);
        EXPECT_EQ(d.ActionText, r.action);
        EXPECT_EQ(d.CardText, r.card);
        EXPECT_EQ(d.InfoFormat, r.info);
        // Records the state actually returned. The 27 rows repeat some states, such as Join and
        // Ended, and the set counts each once, with None as one of the 18.
        seen.insert(d.State);
    }
    EXPECT_EQ(seen.size(), 18u) << "every card state is in the table";
}

TEST_F(CardStatesTest, EachEventFillsItsOwnCopyOfItsStatesDefinition) {
    ASSERT_TRUE(provider);
    NWUser::PlaySession none{};
    none.ResetState();
    NWSpecialEvent season = Served("cup-public");
    season.Type = SpecialEventType::AdhocSeason;
    season.UserStatus = Status::Eliminated;
    season.UserNextRejoinCost = 50;
    // Copied after the standing and the re-join cost are set, so the two events differ only in
    // their type. They share a start time, which lets one clock setting serve both.
    NWSpecialEvent cup = season;
    cup.Type = SpecialEventType::Adhoc;
    At(season.Start + TimeSpan::FromMinutes(1));
    const auto first = provider->GetStateDefinitionFor(season, none);
    // Filled before `first` is checked. If both calls wrote to one shared definition, the cup's
    // texts and timer flag would now show up in the season's result.
    const auto second = provider->GetStateDefinitionFor(cup, none);
    EXPECT_EQ(first.State, S::Rejoin);
    EXPECT_TRUE(first.ScreenData.HasTimer) << "kept after another event in the same state was filled";
    EXPECT_EQ(first.InfoFormat, "Knockout Phase begins in {0}");
    EXPECT_FALSE(second.ScreenData.HasTimer);

    // A name from the server shows as written, once: the line has no
    // countdown, so it is shown as it stands and its braces are not doubled.
    cup.UserEliminatedBy = "{0}<b>bo</b>";
    const auto named = provider->GetStateDefinitionFor(cup, none);
    // Built with the same escaping function the texts should go through, so the test does not
    // depend on how markup is escaped.
    const std::string shown = Engine::RichText::Escape("{0}<b>bo</b>");
    EXPECT_EQ(named.ActionText, "RE-JOIN FOR " + Services::CurrencyService().ToFormattedDefault(50));
    EXPECT_FALSE(named.ScreenData.HasTimer);
    EXPECT_EQ(named.InfoFormat, "ELIMINATED BY " + shown + " IN ROUND 1");
    // Without a re-join offer the state changes from Rejoin to Eliminated, and the name moves from
    // the info line into the action text.
    cup.UserNextRejoinCost = -1;
    EXPECT_EQ(provider->GetStateDefinitionFor(cup, none).ActionText, "ELIMINATED BY " + shown);

    // A self-serve event never shows the knockout countdown; a public one the designer's value.
    NWSpecialEvent selfServe = Served("cup-public");
    // The only difference from the event checked next, so the changed flag can be put down to it.
    // The second call also shows that switching the countdown off did not stick to the designer's
    // definition.
    selfServe.IsSelfServe = true;
    EXPECT_FALSE(provider->GetStateDefinitionFor(selfServe, none).ScreenData.ShowKnockoutCountdownTimer);
    EXPECT_TRUE(
        provider->GetStateDefinitionFor(Served("cup-public"), none).ScreenData.ShowKnockoutCountdownTimer);

    // The None state leaves no text behind from an earlier event.
    NWSpecialEvent unknown = Served("cup-public");
    unknown.UserStatus = Status::Unknown;
    // This call has to come first: it fills in a text that the None state would show if anything
    // were left over.
    EXPECT_EQ(provider->GetStateDefinitionFor(Served("cup-public"), none).CardText, "JOIN NOW!");
    EXPECT_EQ(provider->GetStateDefinitionFor(unknown, none).CardText, "");
}

TEST_F(CardStatesTest, TheParticipantLineAndTheLooks) {
    ASSERT_TRUE(provider);
    const std::string face = "<sprite tint=1 name=\"1f603\"/>";
    NWSpecialEvent cup = Served("cup-public");
    // The checks below keep one event and move the clock through its phases: before the start,
    // open, closed and ended.
    At(cup.Start - TimeSpan::FromHours(2));
    EXPECT_EQ(provider->GetParticipantStringFor(cup), "STARTS IN 2h");
    At(cup.Start + TimeSpan::FromMinutes(1));
    EXPECT_EQ(provider->GetParticipantStringFor(cup), face + " 24 JOINED");
    // Nobody active while entry is open gives an invitation, not a count of 0.
    cup.ActiveCount = 0;
    EXPECT_EQ(provider->GetParticipantStringFor(cup), "WAITING FOR PLAYERS TO JOIN");
    // Supplies the 9 in "9 OF 24 REMAIN". The 24 is untouched by this edit, and after the end it
    // is the one number still shown.
    cup.ActiveCount = 9;
    At(cup.Close + TimeSpan::FromMinutes(1));
    EXPECT_EQ(provider->GetParticipantStringFor(cup), face + " 9 OF 24 REMAIN");
    At(cup.End + TimeSpan::FromMinutes(1));
    EXPECT_EQ(provider->GetParticipantStringFor(cup), face + " 24 PARTICIPATED");

    // An event that has not been through the theme cache gets a fresh fallback each call.
    auto a = provider->GetSpecialEventsThemeDataFor("cup-public", SpecialEventType::Adhoc);
    auto b = provider->GetSpecialEventsThemeDataFor("cup-public", SpecialEventType::Adhoc);
    EXPECT_EQ(a->ThemeName, "fallback");
    EXPECT_EQ(a->eventName, "Adhoc");
    // Both results are still held, so different addresses mean two separate objects, and changing
    // one fallback cannot alter another event's look.
    EXPECT_NE(a.get(), b.get());
    // "default" picks the kind's built-in theme.
    NWSpecialEvent selfServe = Served("cup-selfserve");
    // Caching is a task, so the host runs it to its end before the theme is looked up by event id.
    host.Run(provider->CacheThemeFor(selfServe));
    EXPECT_EQ(provider->GetSpecialEventsThemeDataFor("cup-selfserve", SpecialEventType::AdhocMini)->eventName,
              "MINI TOURNEY");
    // An event sent without a theme keeps the fallback's colours.
    NWSpecialEvent plain = Served("cup-public");
    // Needs an id of its own, because themes are looked up by event id and cup-public gets its
    // real theme further down.
    plain.Id = "cup-plain";
    plain.Theme.ResetState();
    host.Run(provider->CacheThemeFor(plain));
    auto kept = provider->GetSpecialEventsThemeDataFor("cup-plain", SpecialEventType::Adhoc);
    EXPECT_EQ(kept->ThemeName, "fallback");
    // Stops the test before the indexing below if the list is too short.
    ASSERT_EQ(kept->BackgroundColors.size(), 2u);
    EXPECT_EQ(kept->BackgroundColors[0], NWSpecialEvent::ThemeColors::ParseColor(std::string("#3050C0")))
        << "the default look's colours, not the unset colours of a theme never sent";
    // A theme of its own is filed with its colours at once, also when its logo cannot load.
    host.Run(provider->CacheThemeFor(Served("cup-public")));
    auto own = provider->GetSpecialEventsThemeDataFor("cup-public", SpecialEventType::Adhoc);
    // The name is what proves the change from the fallback seen earlier for the same id; the first
    // colour is the same in both looks.
    EXPECT_EQ(own->ThemeName, "weekend");
    EXPECT_EQ(own->eventName, "WEEKEND CUP");
    ASSERT_EQ(own->BackgroundColors.size(), 2u);
    EXPECT_EQ(own->BackgroundColors[0], NWSpecialEvent::ThemeColors::ParseColor(std::string("#3050C0")));
    bool warned = false;
    // Looks for the fixed part of the message among all warnings, since the reason after "due to:
    // " may vary and other warnings may have been logged.
    for (const auto& w : log.Texts(Engine::LogLevel::Warning))
        warned = warned || w.find("Could not load (Theme: weekend) for (Event: cup-public) due to: ") !=
                               std::string::npos;
    EXPECT_TRUE(warned);
}

}  // namespace SpecialEventsTests
