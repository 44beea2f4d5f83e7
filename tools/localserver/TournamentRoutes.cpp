// The special events' actions: join (or only check an access code), re-join,
// claim, create, start and cancel a private tournament, and its short join
// link. Each answers the event as it now stands (the claim: the player's
// record). The player's view of an event is the seeded event itself, changed
// in place (WorldStateTournaments.cpp).
//
// Fees: "joinCost" in "joinCurrency" ("Primary" tokens through Stakes, once
// per event; "Secondary" from "secondaryAccount"); a re-join costs
// "userNextRejoinCost" in "userRejoinCurrency". Refusals: 7 too few tokens,
// 98 too little secondary currency, 11 a wrong access code, 80 a player
// below the event's seed-only "minRank".
// An unknown event is a 404. A join or a re-join of an event that plays
// rounds starts the player's round (TournamentRounds.h).

#include <fmt/format.h>

#include <atomic>
#include <cstdio>
#include <memory>

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/Matchmaking.h"
#include "tools/localserver/Routes.h"
#include "tools/localserver/Stakes.h"
#include "tools/localserver/TournamentRounds.h"

namespace Quorvel::LocalServer {

namespace {

// Plain numbers cast to ErrCode so they can travel through Refusal and ApiReply::Failure like the
// named codes.
constexpr ErrCode ACCOUNT_INSUFFICIENT = static_cast<ErrCode>(7);
constexpr ErrCode INVITE_CODE_INVALID = static_cast<ErrCode>(11);
constexpr ErrCode SECONDARY_INSUFFICIENT = static_cast<ErrCode>(98);

// A missing key and a value of another type both read as empty text, so callers can compare the
// result directly without checking the JSON first.
std::string Text(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}
// Only a value held as a signed 64-bit integer counts: 5 is read as 5, while 5.0 or "5" gives the
// fallback. ReJoin passes -1 as the fallback to tell a missing cost from a free one.
std::int64_t Number(const boost::json::object& o, const char* key, std::int64_t fallback = 0) {
    const auto* v = o.if_contains(key);
    return v && v->is_int64() ? v->as_int64() : fallback;
}
// True only for a JSON true; a missing key, the text "true" or the number 1 all read as false.
bool Flag(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_bool() && v->as_bool();
}

// What TakeFee hands back instead of writing the response itself, so that Join and ReJoin each
// turn it into a failure answer and stop before changing the event.
struct Refusal {
    int status;
    ErrCode code;
    std::string message;
};

// The handlers behind the /special_events routes. Each looks the event up by the body's "eventId"
// (Create makes a new one), refuses before it changes anything, then edits the event in the world
// and answers with it.
class Tournaments {
public:
    Tournaments(WorldState& world, Stakes& stakes, std::shared_ptr<TournamentRounds> rounds)
        : world(world), stakes(stakes), rounds(std::move(rounds)) {}

    // Takes the fee; a refusal when the player cannot pay it.
    std::optional<Refusal> TakeFee(const std::string& key, std::int64_t cost, const std::string& currency) {
        // A free event, or one without a cost, takes nothing and leaves no stake under the key.
        if (cost <= 0) return std::nullopt;
        if (currency == "Secondary") {
            // The check and the deduction are one call: a cost of 100 asks for a move of -100, and
            // a false result becomes the refusal.
            if (!world.MoveSecondary(-cost))
                return Refusal{400, SECONDARY_INSUFFICIENT, "Not enough secondary currency."};
            return std::nullopt;
        }
        // Tested before the balance, so a player whose fee is already held under this key is
        // neither charged again nor refused for having too little left. Any currency other than
        // "Secondary" comes this way. With nothing held, a cost of 50 against an account of 30 is
        // refused with code 7.
        if (stakes.Held(key) > 0) return std::nullopt;
        if (world.Account() < cost) return Refusal{400, ACCOUNT_INSUFFICIENT, "Account balance insufficient."};
        stakes.Take(key, cost);
        return std::nullopt;
    }

    // The refusals run from the cheapest to the one that takes money: unknown event, wrong code,
    // rank, then the fee. A join refused for its code or rank has therefore cost nothing.
    void Join(const boost::json::object& body, httplib::Response& res) {
        const std::string id = Text(body, "eventId");
        auto event = world.SpecialEvent(id);
        if (!event) return ApiReply::Failure(res, 404, ErrCode::Error, "No such special event.");
        const std::string code = Text(body, "inviteCode");
        if (Flag(*event, "hasInviteCode") && code != Text(*event, "inviteCode"))
            return ApiReply::Failure(res, 400, INVITE_CODE_INVALID, "Invalid invite code.");
        // A check of the code alone ends here, before the status, rank and fee are looked at, so
        // it can succeed for a player who could not join.
        if (Flag(body, "validate")) {
            std::fprintf(stderr, "special event %s: code checked\n", id.c_str());
            return ApiReply::Data(res, *event);
        }
        const std::string status = Text(*event, "userStatus");
        // A repeated join answers the event as it is; going on would reset the score and count the
        // player twice.
        if (status == "Active" || status == "Playing") return ApiReply::Data(res, *event);
        if (world.PlayerNumber("rank") < Number(*event, "minRank"))
            return ApiReply::Failure(res, 400, ErrCode::RankTooLow, "Rank too low.");
        // Cancel refunds by this same key, so the two must be built alike.
        if (auto refused = TakeFee("special-event:" + id, Number(*event, "joinCost"), Text(*event, "joinCurrency")))
            return ApiReply::Failure(res, refused->status, refused->code, refused->message);
        // The counts are raised from the event as it stands inside the change, not from the copy
        // of the values read above: 7 players become 8, and a missing count becomes 1.
        world.ChangeSpecialEvent(id, [](boost::json::object& e) {
            e["userStatus"] = "Active";
            e["userScore"] = 0;
            e["playerCount"] = Number(e, "playerCount") + 1;
            e["activeCount"] = Number(e, "activeCount") + 1;
        });
        std::fprintf(stderr, "special event %s: joined (fee %lld %s)\n", id.c_str(),
                     static_cast<long long>(Number(*event, "joinCost")), Text(*event, "joinCurrency").c_str());
        // Called once the status is "Active" and outside the change above, because
        // TournamentRounds takes its own lock before the world's. The event is then read again, so
        // the answer includes what starting a round did to it.
        rounds->Entered(id);
        ApiReply::Data(res, *world.SpecialEvent(id));
    }

    void ReJoin(const boost::json::object& body, httplib::Response& res) {
        const std::string id = Text(body, "eventId");
        auto event = world.SpecialEvent(id);
        if (!event) return ApiReply::Failure(res, 404, ErrCode::Error, "No such special event.");
        // A cost of 0 is a free re-join; a negative or missing one means that none is offered.
        const std::int64_t cost = Number(*event, "userNextRejoinCost", -1);
        if (Text(*event, "userStatus") != "Eliminated" || cost < 0)
            return ApiReply::Failure(res, 400, ErrCode::Error, "No re-join is offered.");
        const std::int64_t count = Number(*event, "userRejoinCount");
        // The count is part of the key, so each re-join is a fee of its own: the first is held
        // under "rejoin:0", the next under "rejoin:1". With one shared key, TakeFee would find the
        // earlier fee held and let the later ones through unpaid.
        if (auto refused = TakeFee(fmt::format("special-event:{}:rejoin:{}", id, count), cost,
                                   Text(*event, "userRejoinCurrency")))
            return ApiReply::Failure(res, refused->status, refused->code, refused->message);
        // Only the active count goes up, since the player was already counted in "playerCount" by
        // the join. The score is left alone, so the player resumes at the round reached.
        world.ChangeSpecialEvent(id, [count](boost::json::object& e) {
            e["userStatus"] = "Active";
            e["userRejoinCount"] = count + 1;
            e["userEliminatedBy"] = nullptr;
            e["activeCount"] = Number(e, "activeCount") + 1;
        });
        rounds->Entered(id);
        ApiReply::Data(res, *world.SpecialEvent(id));
    }

    void Claim(const boost::json::object& body, httplib::Response& res) {
        const std::string id = Text(body, "eventId");
        auto event = world.SpecialEvent(id);
        if (!event) return ApiReply::Failure(res, 404, ErrCode::Error, "No such special event.");
        const std::string status = Text(*event, "userStatus");
        const auto* prize = event->if_contains("userPrize");
        // The status doubles as the record of payment: a claim turns "Won" into "ClaimedWon", so a
        // second claim fails here and the prize is not paid twice.
        if ((status != "Won" && status != "RunnerUp") || !prize || !prize->is_object())
            return ApiReply::Failure(res, 400, ErrCode::Error, "Nothing to claim.");
        // A private tournament's own prize ("Custom") is its host's to hand over.
        if (Text(prize->as_object(), "name") != "Custom")
            world.PayPrize(Text(prize->as_object(), "name"), Number(prize->as_object(), "amount"));
        const std::string claimant = Text(body, "claimant");
        world.ChangeSpecialEvent(id, [status, claimant](boost::json::object& e) {
            e["userStatus"] = status == "Won" ? "ClaimedWon" : "ClaimedRunnerUp";
            if (!claimant.empty()) e["claimant"] = claimant;
        });
        std::fprintf(stderr, "special event %s: claimed %s\n", id.c_str(), Text(prize->as_object(), "name").c_str());
        ApiReply::Data(res, world.User(UserProjection::Standard));
    }

    // The new event starts with no players and the host "Uninvolved"; the host enters through Join
    // with the code like anyone else.
    void Create(const boost::json::object& body, httplib::Response& res) {
        // The raised value is kept in a local so that the id and the code carry the same number:
        // the first event is "private-1" with "HOST-0001". Four digits is a minimum width, so
        // number 10000 simply gives a longer code.
        const int n = ++created;
        const std::string id = fmt::format("private-{}", n);
        const std::string code = fmt::format("HOST-{:04}", n);
        const std::string type = Text(body, "type") == "adhocQF" ? "AdhocQF" : "AdhocMini";
        const std::string prize = Text(body, "prize");
        // Times are in minutes: the start lies one minute back so the event has already begun, the
        // close is 1440 minutes ahead and the end 10080. The re-join cost of -1 makes ReJoin
        // refuse.
        const std::int64_t now = world.MinutesSinceEventsEpoch();
        boost::json::object event{
            {"id", id},
            {"name", "Private Tournament"},
            {"type", type},
            {"userStatus", "Uninvolved"},
            {"startMinutes", now - 1},
            {"closeMinutes", now + 24 * 60},
            {"endMinutes", now + 7 * 24 * 60},
            {"playerCount", 0},
            {"activeCount", 0},
            {"joinCost", 0},
            {"joinCurrency", "Primary"},
            {"userNextRejoinCost", -1},
            {"hasInviteCode", true},
            {"inviteCode", code},
            {"isCreator", true},
            {"isSelfServe", true},
            {"host", Text(world.User(UserProjection::Brief), "username")},
            {"joinLink", "https://quorvel.example/join/" + code},
        };
        // The host's prize is a text of the host's own.
        event["prizes"] = boost::json::array{boost::json::object{{"name", "Custom"}, {"amount", 0}, {"overrideText", prize}}};
        world.AddSpecialEvent(std::move(event));
        ApiReply::Data(res, *world.SpecialEvent(id));
    }

    void Start(const boost::json::object& body, httplib::Response& res) {
        const std::string id = Text(body, "eventId");
        const std::int64_t now = world.MinutesSinceEventsEpoch();
        // The change reports whether the event was found, which spares a separate lookup for the
        // 404. It brings the close forward to now.
        if (!world.ChangeSpecialEvent(id, [now](boost::json::object& e) {
                e["closeMinutes"] = now;
                e["isPreEntryActive"] = false;
            }))
            return ApiReply::Failure(res, 404, ErrCode::Error, "No such special event.");
        std::fprintf(stderr, "special event %s: started\n", id.c_str());
        ApiReply::Data(res, *world.SpecialEvent(id));
    }

    void Cancel(const boost::json::object& body, httplib::Response& res) {
        const std::string id = Text(body, "eventId");
        auto event = world.SpecialEvent(id);
        if (!event) return ApiReply::Failure(res, 404, ErrCode::Error, "No such special event.");
        // Create sets "isCreator"; an event without it cannot be cancelled by the player.
        if (!Flag(*event, "isCreator")) return ApiReply::Failure(res, 400, ErrCode::Error, "Not the host.");
        // Gives back what Join took under this key. The answer below uses the event read earlier,
        // because after the removal it can no longer be looked up.
        stakes.Refund("special-event:" + id);
        world.RemoveSpecialEvent(id);
        std::fprintf(stderr, "special event %s: cancelled\n", id.c_str());
        ApiReply::Data(res, *event);
    }

    void InviteUrl(const boost::json::object& body, httplib::Response& res) {
        auto event = world.SpecialEvent(Text(body, "eventId"));
        if (!event) return ApiReply::Failure(res, 404, ErrCode::Error, "No such special event.");
        const std::string code = Text(*event, "inviteCode");
        ApiReply::Data(res, boost::json::object{{"url", "https://q.example/e/" + code}});
    }

private:
    WorldState& world;
    Stakes& stakes;
    std::shared_ptr<TournamentRounds> rounds;
    // Atomic because the server may run handlers on several threads, and two creations at once
    // must not share an id.
    std::atomic<int> created{0};
};

}  // namespace

// Must run after the acknowledge and user routes have been added, since the loop below wraps only
// routes already in the list. The rounds and the handlers get the same Stakes, so the fees taken
// by a join are the ones the rounds settle.
void Routes::AddTournamentRoutes() {
    rounds = std::make_shared<TournamentRounds>(world, games, matchmaking->Money());
    // Held weakly: the rounds hold the game service.
    games->AlsoOnMatchOver([weak = std::weak_ptr<TournamentRounds>(rounds)](const MatchEnd& end) {
        // A match that ends after the rounds are gone is ignored.
        if (auto r = weak.lock()) r->OnMatchOver(end);
    });
    // A finished round is dropped when acknowledged; a user read shows the
    // rounds as their matches stand, and may be made to fail after a join
    // (--tournament user-fails-after-join=N).
    for (Route& route : routes) {
        if (route.method == "POST" && route.path == "/games/acknowledge_match") {
            // The capture copies the old handler before the assignment replaces it, so "inner" is
            // the original and not this wrapper.
            route.handler = [r = rounds, inner = route.handler](const auto& req, const boost::json::object& body,
                                                                auto& res) {
                const auto* id = body.if_contains("sessionId");
                // Sessions that are not a round's, and bodies without a text "sessionId", fall
                // through to the original handler.
                if (id && id->is_string() && r->Acknowledge(std::string(id->as_string())))
                    return ApiReply::Data(res, boost::json::object());
                inner(req, body, res);
            };
        } else if (route.method == "GET" && route.path == "/users") {
            route.handler = [r = rounds, inner = route.handler](const auto& req, const boost::json::object& body,
                                                                auto& res) {
                // Asked first, so a read made to fail neither moves a match nor reaches the
                // original handler. With user-fails-after-join=2, the two reads after a join
                // answer 500 and the third is normal.
                if (r->TakeUserFailure())
                    return ApiReply::Failure(res, 500, ErrCode::InternalError, "Injected failure of a user read.");
                // Before the original handler, so that the record it builds already shows the
                // bot's move and the current round.
                r->FollowMatches();
                inner(req, body, res);
            };
        }
    }
    // One object shared by all the handlers below; their copies of the pointer keep it alive after
    // this function returns, and with it the single counter that numbers private tournaments.
    auto t = std::make_shared<Tournaments>(world, matchmaking->Money(), rounds);
    Add("POST", "/special_events/join", Access::Player,
        [t](const auto&, const boost::json::object& body, auto& res) { t->Join(body, res); });
    Add("POST", "/special_events/rejoin", Access::Player,
        [t](const auto&, const boost::json::object& body, auto& res) { t->ReJoin(body, res); });
    Add("POST", "/special_events/claim", Access::Player,
        [t](const auto&, const boost::json::object& body, auto& res) { t->Claim(body, res); });
    Add("POST", "/special_events/create", Access::Player,
        [t](const auto&, const boost::json::object& body, auto& res) { t->Create(body, res); });
    Add("POST", "/special_events/start", Access::Player,
        [t](const auto&, const boost::json::object& body, auto& res) { t->Start(body, res); });
    Add("POST", "/special_events/cancel", Access::Player,
        [t](const auto&, const boost::json::object& body, auto& res) { t->Cancel(body, res); });
    Add("POST", "/special_events/invite_url", Access::Player,
        [t](const auto&, const boost::json::object& body, auto& res) { t->InviteUrl(body, res); });
}

}  // namespace Quorvel::LocalServer
