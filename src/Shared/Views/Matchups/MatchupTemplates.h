#pragma once
// The templates of the challenge screens and their rows and cells: simple
// layouts of our own, registered under the keys the screens load them by.

namespace Quorvel::Common::Views {

class MatchupTemplates {
public:
    // "MatchupsScreen", "PvPScreen", "MatchupSetupScreen", the hub's
    // "UserChallengeCellACTIVE", "UserChallengeCell" and
    // "VirtualRowNestedScroller", and the head-to-head rows.
    static void Register();
};

}  // namespace Quorvel::Common::Views
