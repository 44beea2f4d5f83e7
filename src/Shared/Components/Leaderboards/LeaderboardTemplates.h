#pragma once
// The layouts of the leaderboards, built in code and registered as object
// templates: the leaderboard screen, its row templates (a ranked row, a
// tournament row, a winnings-feed row, a tournament-feed row) and the surge
// panel.

namespace Engine {
class GameObject;
}

namespace Quorvel::Common::Components {

class LeaderboardTypeSelector;

class LeaderboardTemplates {
public:
    static constexpr const char* LEADERBOARD_SCREEN = "LeaderboardScreen";
    static constexpr const char* RANKED_CELL = "LeaderboardRankedCell";
    static constexpr const char* TOURNAMENT_CELL = "TournamentRankedCell";
    static constexpr const char* WINNINGS_FEED_CELL = "WinningsFeedCell";
    static constexpr const char* ADHOC_FEED_CELL = "AdhocEventFeedCell";
    static constexpr const char* SPECIAL_EVENT_PANEL = "SpecialEventPanel";
    // A tournament's ranking with its loading object (for the tournament screen).
    static constexpr const char* TOURNAMENT_BOARD = "TournamentLeaderboard";
    static constexpr float ROW_HEIGHT = 130;

    static void Register();
    // The pill strip and tab row of the screen, with their selector, under
    // `parent` (`top` units down from its top).
    static LeaderboardTypeSelector* BuildSelector(Engine::GameObject* parent, float top);
};

}  // namespace Quorvel::Common::Components
