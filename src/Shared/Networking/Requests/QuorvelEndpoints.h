/*
 * Gives the request classes one place to take their URL paths from, as compile-time constants that
 * need no instance of the struct. A request's Path() override returns one of them, converted to an
 * optional string, and the request joins it to the API host when its URL is built. Each constant
 * starts with a slash and has no trailing one. None carries a query: parameters such as the
 * session start's projection are set on the request instead.
 */
#pragma once
// QuorvelEndpoints: every path of the server API, relative to the API base
// (server host followed by the API version). A path with "{0}" is a format
// whose "{0}" is one path segment (a game id, an event id or an invite code),
// filled in percent-encoded by the request that uses it. The TEST_ paths are
// developer endpoints.

namespace Quorvel::Common::Networking::Requests {

// Static constexpr members are implicitly inline, so many source files can include this header
// without a separate definition.
struct QuorvelEndpoints {
    static constexpr const char* STARTUP = "/startup";
    static constexpr const char* APP_DATA = "/config/appData";
    static constexpr const char* TOWER_DATA = "/config/towerdata";
    static constexpr const char* CHARITY_DATA = "/config/charitydata";
    static constexpr const char* USERS = "/users";
    static constexpr const char* FIND_USERS = "/users/find";
    static constexpr const char* GET_USERS_STATS = "/users/stats";
    static constexpr const char* FTUE_COMPLETE = "/users/ftue_complete";
    static constexpr const char* LEADERBOARD = "/users/leaderboard";
    static constexpr const char* MATCHUP_STATS = "/users/find_stats";
    static constexpr const char* SET_INVITER = "/users/set_inviter";
    // Shares a local follow-up with REGISTER: on success either request marks the user registered
    // in the sign-in service.
    static constexpr const char* SESSION_START = "/users/session_start";
    static constexpr const char* SESSION_FINISH = "/users/session_finish";
    static constexpr const char* REGISTER = "/users/register";
    static constexpr const char* ACTIVATE = "/users/activate";
    static constexpr const char* QUEUE_RANK = "/users/queue_rank";
    static constexpr const char* PROFILE_PICTURE = "/users/profile_picture";
    static constexpr const char* AWARD_TOKENS = "/users/award_tokens";
    static constexpr const char* USE_ITEM = "/users/use_item";
    static constexpr const char* CASH_OUT_START = "/users/cashout_start";
    static constexpr const char* CASH_OUT_FINISH = "/users/cashout_finish";
    static constexpr const char* FIND_CHALLENGEES = "/users/find_challengees";
    // Spelled with the digit 1, while TEST_WEEK_1_PRIZES further down spells out the word; the two
    // paths share no common constant, so a change to one leaves the other as it is.
    static constexpr const char* CLAIM_WEEK_1_PRIZE = "/users/claim_week_1_prize";
    static constexpr const char* GET_PROGRESS_TRACKERS = "/users/progress_trackers";
    static constexpr const char* CLAIM_PROGRESS_TRACKER_REWARD = "/users/progress_trackers/claim";
    static constexpr const char* GET_ACTIVE_USERS = "/users/active_count";
    static constexpr const char* CANCEL_REQUEST_LEVEL = "/games/cancel_request_level";
    static constexpr const char* REQUEST_MATCH = "/games/request_match";
    static constexpr const char* ACCEPT_MATCH = "/games/accept_match";
    static constexpr const char* DECLINE_MATCH = "/games/decline_match";
    static constexpr const char* CANCEL_MATCH = "/games/cancel_match";
    static constexpr const char* ACKNOWLEDGE_MATCH = "/games/acknowledge_match";
    // With the id 42 this becomes /games/42. Fixed paths such as /games/request_match have their
    // word in the same position as the id, so that segment alone tells the two kinds apart.
    static constexpr const char* GAMES_FORMAT = "/games/{0}";
    static constexpr const char* WATCHABLE_GAMES_FORMAT = "/games/{0}/watch";
    static constexpr const char* GAMES_EVENT_FORMAT = "/games/{0}/event";
    static constexpr const char* GAMES_INTERACTION_FORMAT = "/games/{0}/answer";
    static constexpr const char* REQUEST_LEVELS = "/games/request_levels";
    static constexpr const char* PUSH_NOTE_REGISTRATION = "/push_note/register";
    static constexpr const char* SPECIAL_EVENT = "/special_events";
    static constexpr const char* SPECIAL_EVENT_FORMAT = "/special_events/{0}";
    static constexpr const char* SPECIAL_EVENT_HOME = "/special_events/home";
    static constexpr const char* JOIN_SPECIAL_EVENT = "/special_events/join";
    // Needs no placeholder because the rejoin request carries the event id in its body.
    static constexpr const char* REJOIN_SPECIAL_EVENT = "/special_events/rejoin";
    static constexpr const char* CLAIM_SPECIAL_EVENT = "/special_events/claim";
    // Holds a {0} although its name lacks the FORMAT ending of the other patterns, so it must be
    // filled in before use; returned from Path() as it stands, it would leave the placeholder in
    // the path.
    static constexpr const char* INVITE_ONLY_SPECIAL_EVENT = "/special_events/invite_only/{0}";
    static constexpr const char* CREATE_SPECIAL_EVENT = "/special_events/create";
    static constexpr const char* START_SPECIAL_EVENT = "/special_events/start";
    static constexpr const char* CANCEL_SPECIAL_EVENT = "/special_events/cancel";
    static constexpr const char* CREATE_SPECIAL_EVENT_INVITE_URL = "/special_events/invite_url";
    static constexpr const char* ACTIVITY_FEED = "/feeds/activity";
    static constexpr const char* START_AD = "/ads/start";
    static constexpr const char* FINISH_AD = "/ads/finish";
    // The developer paths start here. They sit under the same /users and /games prefixes as the
    // rest, so the path itself does not mark them; request classes such as SetBalanceRequest do,
    // by inheriting IDeveloperEndpointRequest.
    static constexpr const char* TEST_BALANCE = "/users/set_balance";
    static constexpr const char* TEST_SECONDARY_BALANCE = "/users/set_secondary_balance";
    static constexpr const char* TEST_AWARD_PRIZE = "/users/award_prize";
    static constexpr const char* TEST_XP = "/users/set_xp";
    static constexpr const char* TEST_PROGRESS_TRACKER_PROGRESS = "/users/progress_trackers/set_progress";
    static constexpr const char* TEST_PROGRESS_TRACKER_ROLLBACK_TIMESTAMPS =
        "/users/progress_trackers/rollback_timestamps";
    static constexpr const char* TEST_ASSIGN_PROGRESS_TRACKER = "/users/progress_trackers/assign";
    static constexpr const char* TEST_SET_BOT_DISABLED_STATE = "/games/disable_bot_play";
    static constexpr const char* TEST_WEEK_1_PRIZES = "/users/week_one_prizes";
};

}  // namespace Quorvel::Common::Networking::Requests
