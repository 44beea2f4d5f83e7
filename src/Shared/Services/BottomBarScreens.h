#pragma once
// The keys of the bottom-bar screens, as designers name them on the bar's
// buttons (the constant's field name) and as the screen manager shows them
// (the constant's text).

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace Quorvel::Common::Services {

struct BottomBarScreens {
    static constexpr std::string_view HOME = "HomeScreen";
    static constexpr std::string_view TOWER = "TowerScreen";
    static constexpr std::string_view ARCADE = "ArcadeScreen";
    static constexpr std::string_view INVITES = "InvitesScreen";
    static constexpr std::string_view CHALLENGES = "MatchupsScreen";
    static constexpr std::string_view LEADERBOARD = "LeaderboardScreen";
    static constexpr std::string_view EVENTS = "EventsScreen";

    // The text of the constant named `fieldName`, if there is one.
    static constexpr std::optional<std::string_view> Resolve(std::string_view fieldName) {
        constexpr std::array<std::pair<std::string_view, std::string_view>, 7> all{
            {{"HOME", HOME},
             {"TOWER", TOWER},
             {"ARCADE", ARCADE},
             {"INVITES", INVITES},
             {"CHALLENGES", CHALLENGES},
             {"LEADERBOARD", LEADERBOARD},
             {"EVENTS", EVENTS}}};
        for (const auto& [name, text] : all) {
            if (name == fieldName) return text;
        }
        return std::nullopt;
    }
};

}  // namespace Quorvel::Common::Services
