#pragma once
// The layouts of the matchmaking and result screens, registered under their
// screen keys: "MatchmakingScreen" and "GameSummaryScreen". Plain shapes and
// the bundled font: a dark page, the two players side by side, the titles
// and amounts in a column, the game ring in the middle.

namespace Quorvel::Common::Views {

class MatchmakingTemplates {
public:
    static void Register();
};

}  // namespace Quorvel::Common::Views
