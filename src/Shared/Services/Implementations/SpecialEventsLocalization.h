#pragma once
// The texts of the special events, tournaments and leaderboards. Rich texts
// name inline sprites by tag: "1f603" a smiling face before player counts,
// "banana" the secondary currency. Texts of screens not built yet join them
// with their screens.

#include <string>
#include <tuple>

#include "src/Shared/Networking/Records/SpecialEventType.h"

namespace Quorvel::Common::Services {

class SpecialEventsLocalization {
public:
    SpecialEventsLocalization() = delete;

    // The surge panel's texts of one event kind: the event name, the live
    // suffix, the prefix of the next event's title, the running timer's
    // label, the next event's timer label and the placeholder time. Empty for
    // every kind but Surge.
    using PanelStrings =
        std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;
    static PanelStrings GetStrings(Networking::SpecialEventType eventKey);

    static inline const std::string TimerTextLoading = "Loading...";

    // Card states and card texts.
    static constexpr const char* YOUR_ROUND_FORMAT = "YOU'RE AT ROUND {0}";
    static constexpr const char* PLAYER_COUNT_LONG_FORMAT = "<sprite tint=1 name=\"1f603\"/> {0} JOINED";
    static constexpr const char* PLAYERS_REMAIN_FORMAT = "<sprite tint=1 name=\"1f603\"/> {0} OF {1} REMAIN";
    static constexpr const char* PLAYERS_PARTICIPATED_FORMAT =
        "<sprite tint=1 name=\"1f603\"/> {0} PARTICIPATED";
    static constexpr const char* NO_PLAYERS_YET = "WAITING FOR PLAYERS TO JOIN";
    static constexpr const char* UPCOMING_EVENT_FORMAT = "STARTS IN {0}";
    static constexpr const char* UNINVOLVED_TITLE = "JOIN NOW!";
    static constexpr const char* CURRENCY_UNINVOLVED_JOIN = "JOIN NOW FOR {0}";
    static constexpr const char* YOUR_TURN = "TAKE TURN";
    static constexpr const char* START_ROUND_FORMAT = "START ROUND {0}";
    static constexpr const char* ACKNOWLEDGE_MATCH = "SEE RESULTS";
    static constexpr const char* ELIMINATED_FORMAT = "ELIMINATED IN ROUND {0}";
    static constexpr const char* ELIMINATED_BY_FORMAT = "ELIMINATED BY {0}";
    static constexpr const char* EVENT_OVER = "EVENT ENDED";
    static constexpr const char* EVENT_OVER_PENDING = "EVENT ENDED, PRIZES PENDING";
    static constexpr const char* EVENT_CLOSED = "ENTRY CLOSED";
    static constexpr const char* EVENT_UPCOMING = "CHECK BACK SOON!";
    static constexpr const char* EVENT_WAIT_FOR_START = "WAITING FOR ROUND TO START";
    static constexpr const char* EVENT_WAIT_FOR_HOST = "WAITING FOR HOST TO START EVENT";
    static constexpr const char* EVENT_WAITING_FOR_HOST_CARD = "WAITING FOR HOST TO START";
    static constexpr const char* EVENT_WAITING = "WAITING";
    static constexpr const char* CLOSE_ENTRY_AND_START_EVENT = "Close Entry and Start Event";
    static constexpr const char* START_EVENT = "Start Event";
    static constexpr const char* CLAIM_GRAND_PRIZE = "CLAIM GRAND PRIZE!";
    static constexpr const char* CLAIM_RUNNER_UP_PRIZE = "CLAIM RUNNERUP PRIZE!";
    static constexpr const char* BUY_BACK_IN = "RE-JOIN!";
    static constexpr const char* BUY_BACK_IN_FOR = "RE-JOIN FOR {0}";
    static constexpr const char* ELIMINATED_SUBTEXT_FORMAT = "ELIMINATED BY {0} IN ROUND {1}";
    static constexpr const char* WAITING_OPPONENT = "WAITING ON OPPONENT";
    static constexpr const char* QUALIFIER_PHASE_ENDING = "Knockout Phase begins in {0}";
    static constexpr const char* QUALIFIER_PHASE = "Pre-Entry Phase";
    static constexpr const char* TIME_LEFT_FORMAT = "{0} LEFT";
    static constexpr const char* QUICK_FIRE_START_TIME_FORMAT = "Event begins in {0}";
    static constexpr const char* ROUND_FORMAT = "ROUND {0}";
    // Appended unformatted to an info line, so the countdown fills its "{0}".
    static constexpr const char* TIME_LEFT_SUFFIX = " | {0} LEFT";
    static constexpr const char* OPPONENT_TIME_SUFFIX = " | THEY HAVE {0}";
    static constexpr const char* SEE_RESULTS_SUFFIX = " | SEE RESULTS";

    // Leaderboard and feed cells.
    static constexpr const char* FEED_TEXT_FORMAT = "{0} eliminated {1} in {2}  <color={4}>{3}</color>";
    static constexpr const char* WON_STATUS = "Champion";
    static constexpr const char* ACTIVE_STATUS = "Waiting";
    static constexpr const char* TIMER_TEXT_TBD = "TBD";
    // Tournament cards.
    static constexpr const char* RUNNER_UP_PRIZE_FORMAT = "+UP TO {0:n0} RUNNER UP PRIZES";
    // The post-game summary of a tournament game.
    static constexpr const char* POSTGAME_PLAYER_COUNT_FORMAT =
        "<sprite tint=1 name=\"1f603\"/> {0} ELIMINATED, {1} REMAIN";
    static constexpr const char* WON_SUBHEADER_FORMAT = "AND YOU ADVANCE TO {0}";
    static constexpr const char* TIE_SUBHEADER_FORMAT = "BOTH PLAYERS STAY AT {0}";
    static constexpr const char* LOST_SUBHEADER_FORMAT = "AND ELIMINATED YOU IN {0}";
    // The tournament screen's invitation and options.
    static constexpr const char* FTUE_TOURNAMENT_WAITING_POPUP_VIEWED_KEY =
        "ftue-tournament-waiting-popup-viewed";
    static constexpr const char* INVITATION_DIALOG_BODY_FORMAT =
        "You've been invited {0}to play for \"{1}\".";
    static constexpr const char* INVITATION_DIALOG_BODY_REFERRER_FORMAT = "by {0} ";
    static constexpr const char* YES_DELETE = " Yes, Delete";
    // The prize-claim-code dialog.
    static constexpr const char* CLAIM_CODE_DIALOG_CLAIM_CODE_FORMAT = "Claim Code:\n{0}";
    // Currency formatting.
    static constexpr const char* SPECIAL_EVENT_HEADER = "EVENT";
};

}  // namespace Quorvel::Common::Services
