#pragma once
// The designer data of the suggested actions: the closed list of action
// types (the server's key, matched by name ignoring case), the flags of the
// screens that can show them, one SuggestedActionData record per type, and
// the provider asset "Data/SuggestedActionsDataProvider" that holds them.
//
// The asset is JSON:
//     { "displaysOn": ["HomeScreen", "TowerScreen"],
//       "suggestedActionData": [
//         { "key": "BasicSpinUpcoming", "displaysOn": ["HomeScreen"],
//           "icon": "Sprites/...", "headerColor": "#FFFFFF", "subtextColor": "#FFD040",
//           "cardTemplate": "SuggestedActionCard", "backgroundGradientAngle": 90,
//           "backgroundGradientWeight": 1, "backgroundColors": ["#3050C0", "#102060"],
//           "onClickForceUpdateOnNextLoad": false } ] }
// A record with an unknown key or screen name is skipped with a warning.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace Quorvel::Common::Views::Bars {

enum class SuggestedActionType {
    Week1PrizesAvailable = 0,
    Week1PrizesUpcoming = 1,
    BasicSpinAvailable = 2,
    BasicSpinUpcoming = 3,
    MegaSpinAvailable = 4,
    FriendInvite = 5,
    DiscordLink = 6,
    SurgeActive = 7,
    RevolvingAction1 = 8,
    RevolvingAction2 = 9,
    RevolvingAction3 = 10,
    RevolvingAction4 = 11,
    RevolvingAction5 = 12,
    SurgeInactive = 13,
    CreateSpecialEvent = 14,
};

// The type named `key`, ignoring case; none for any other text.
std::optional<SuggestedActionType> ParseSuggestedActionType(std::string_view key);
std::string_view SuggestedActionTypeName(SuggestedActionType type);

// Flags of the screens that can show suggested actions.
enum class ScreenName : std::uint32_t {
    None = 0,
    ArcadeScreen = 1,
    InvitesScreen = 2,
    MatchupsScreen = 4,
    LeaderboardScreen = 8,
    TowerScreen = 16,
    HomeScreen = 32,
};
constexpr ScreenName operator|(ScreenName a, ScreenName b) {
    return static_cast<ScreenName>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
// The flag of the screen named `screenKey`, ignoring case; none for any other.
std::optional<ScreenName> ParseScreenName(std::string_view screenKey);
// Whether `flags` contain the screen named `screenKey`.
bool FlagsShowScreen(ScreenName flags, std::string_view screenKey);

struct SuggestedActionData {
    SuggestedActionType Key = SuggestedActionType::Week1PrizesAvailable;
    ScreenName DisplaysOn = ScreenName::None;
    std::shared_ptr<Engine::Sprite> Icon;
    Engine::Color HeaderColor = Engine::Color::White();
    Engine::Color SubtextColor = Engine::Color::White();
    std::string CardTemplate;
    float BackgroundGradientAngle = 0;
    float BackgroundGradientWeight = 1;
    std::vector<Engine::Color> BackgroundColors;
    bool OnClickForceUpdateOnNextLoad = false;

    bool ShouldDisplayOnScreen(std::string_view screenKey) const {
        return FlagsShowScreen(DisplaysOn, screenKey);
    }
};

class SuggestedActionsDataProvider {
public:
    static constexpr const char* ASSET_KEY = "Data/SuggestedActionsDataProvider";

    ScreenName displaysOn = ScreenName::None;
    std::vector<SuggestedActionData> suggestedActionData;

    // Loads the asset once; a missing or unreadable asset leaves no instance.
    static void Init();
    static SuggestedActionsDataProvider* Instance();
    static void SetInstance(std::unique_ptr<SuggestedActionsDataProvider> provider);
    static std::unique_ptr<SuggestedActionsDataProvider> FromJson(const std::string& text);

    // Files every record under its key; a later record replaces an earlier one.
    void Load();
    const SuggestedActionData* GetSuggestedActionDataByKey(SuggestedActionType key) const;
    bool ShouldDisplayOnScreen(std::string_view screenKey) const {
        return FlagsShowScreen(displaysOn, screenKey);
    }

private:
    std::map<SuggestedActionType, SuggestedActionData> suggestedActionsMap;
};

}  // namespace Quorvel::Common::Views::Bars
