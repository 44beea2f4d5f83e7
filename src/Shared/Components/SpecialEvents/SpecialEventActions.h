#pragma once
// SpecialEventActions: the special events service's action flows, which
// talk to the player through the dialog and screen managers (and so live
// above the service, with the screens): what a tournament's action button
// does for its card state, the join with its gates (game unlocked, rank,
// fee), access code and entry quiz, the re-join, the prize claim with its
// reveal, and the host's create, start, cancel and share.
//
//     SpecialEventActions actions;
//     bool ran = co_await actions.PerformActionSelectedFor(state, goToGoals);
//
// The server decides; the client checks only what it sees (game unlocked,
// rank, balance) before it asks, and maps the server's refusals to the stock
// dialogs. After every request that changes the player's standing the user
// record is fetched again and the answered event filed in the cache.
// Requests that move money (join, re-join, claim) go out at most once and
// are never re-sent by the pipeline. The flows do not guard against running
// twice at once: their callers switch input off meanwhile. Main thread only.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "platform/media/IShareSheet.h"
#include "src/Shared/Networking/Records/CreateTournamentData.h"
#include "src/Shared/Networking/Records/NWPrize.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Components {

class SpecialEventActions {
public:
    using Action = std::function<void()>;

    // The share sheet the join link goes to (the desktop's when unset).
    static inline std::shared_ptr<Platform::IShareSheet> shareSheet;
    // The reveal of a claimed prize under a header; it ends when the player
    // has closed it. The app wires it to the goals' "RewardScreen" at start-up;
    // without it a claim goes on without a reveal (and says so in the log).
    using PrizeRevealer = std::function<Engine::Task<void>(Networking::NWPrize prize, std::string header)>;
    static inline PrizeRevealer RevealPrize;
    static constexpr const char* CLAIM_REVEAL_HEADER = "Tournament Over";
    // The error dialog's body for a prize the app data does not define.
    static constexpr const char* UNDEFINED_PRIZE_MESSAGE =
        "This prize could not be claimed. Please try again later.";
    static constexpr const char* SHARE_FORMAT = "Hey! I'm inviting you to a private tournament on Quorvel: {0}";
    static constexpr const char* EMPTY_QUIZ = "This event's entry quiz has no questions.";

    // True when one of the claim, join, re-join or start flows ran to its end.
    Engine::Task<bool> PerformActionSelectedFor(Services::TournamentState stateData, Action actionCallback);
    // True when the player is in the event afterwards.
    Engine::Task<bool> JoinTournament(Networking::NWSpecialEvent specialEvent, std::string inviteCode);
    Engine::Task<bool> ReJoinTournament(Networking::NWSpecialEvent specialEvent);
    Engine::Task<bool> ClaimPrize(Networking::NWSpecialEvent specialEvent);
    // The new event, or an empty one (no Id) when it failed (shown).
    Engine::Task<Networking::NWSpecialEvent> CreateTournament(Networking::CreateTournamentData data);
    Engine::Task<bool> StartTournament(Networking::NWSpecialEvent specialEvent);
    Engine::Task<bool> CancelTournament(Networking::NWSpecialEvent specialEvent);
    Engine::Task<void> ShowJoinLinkShare(Networking::NWSpecialEvent specialEvent);
    // Raised when a share left the join link on the clipboard (the desktop's
    // share), so a screen can tell the player where it went.
    static Engine::Event<>& LinkCopied();
    static constexpr const char* COPIED_TEXT = "Copied to clipboard";

    // The player's play session in the event; an empty one when there is none.
    static Networking::NWUser::PlaySession SessionFor(const std::optional<std::string>& eventId);
    // The failure's message.
    static std::string Message(std::exception_ptr failure);

    Engine::Task<void> ShowInsufficientAmountDialog();
    Engine::Task<void> ShowInvalidInviteCodeDialog();
    Engine::Task<void> ShowInsufficientSecondaryAmountDialog();
    Engine::Task<void> ShowRankTooLowDialog();

private:
    Engine::Task<bool> RunJoinPreCheckFlows(Networking::NWSpecialEvent specialEvent, std::string inviteCode);
    Engine::Task<bool> Join(Networking::NWSpecialEvent specialEvent, std::string inviteCode);
    Engine::Task<bool> ReJoin(Networking::NWSpecialEvent specialEvent);
    // (passed, the code).
    Engine::Task<std::pair<bool, std::string>> CheckInviteCode(Networking::NWSpecialEvent specialEvent);
    Engine::Task<bool> CheckLearnAndEarn(Networking::NWSpecialEvent specialEvent);
    Engine::Task<void> RefreshUser();
    // After a failure that leaves it unknown whether the server took the
    // request: the player read once within a bound (and stored), and the event
    // `id` read again. Both empty when the failure was a verdict; each empty
    // when its read failed.
    struct ReadBack {
        std::optional<Networking::NWUser> user;
        std::optional<Networking::NWSpecialEvent> event;
    };
    Engine::Task<ReadBack> ReadBackAfterDoubt(std::exception_ptr failure, std::optional<std::string> id,
                                              const char* after);
    // Runs a host's server call; a failure is logged and shown with `failureText`, and gives false.
    Engine::Task<bool> HostCall(std::function<Engine::Task<void>()> call, std::string failureText);
    // Asks "YES"/"NO"; true for "YES".
    Engine::Task<bool> Confirm(const std::string& title);

    Action insufficientAmountCallback, rankTooLowCallback;
    Utils::Logger logger{std::string("SpecialEventsService")};
};

}  // namespace Quorvel::Common::Components
