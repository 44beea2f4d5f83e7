/*
 * Shows and hides the matchmaking settings line and colours it from the player's profile. Both
 * forms of Init switch the object on and call ShowSettingsInfo, which reads the last user once.
 * Nothing here listens for user changes, so it has to be called again after the profile changes.
 * Unload is the counterpart of Init.
 */
#include "src/Shell/Tower/MatchSettingsSelector.h"

#include "engine/anim/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Services/StateData.h"

namespace Quorvel::Shell::Tower {

void MatchSettingsSelector::Awake() {
    if (crossLevelMatchPS) crossLevelMatchPS->Stop();
}

void MatchSettingsSelector::Init(std::function<void()> toggleMatchmakingSettings) {
    SetEnabled(true);
    // An empty function subscribes nothing, so the button then stays without an action from here.
    if (matchmakingSettingsButton && toggleMatchmakingSettings)
        settingsClick = matchmakingSettingsButton->OnClick().Add(std::move(toggleMatchmakingSettings));
    ShowSettingsInfo();
}

void MatchSettingsSelector::Init() {
    SetEnabled(true);
    ShowSettingsInfo();
}

void MatchSettingsSelector::Unload() {
    if (crossLevelMatchPS) crossLevelMatchPS->Stop();
    settingsClick.Reset();
    SetEnabled(false);
}

void MatchSettingsSelector::SetEnabled(bool isEnabled) {
    GetGameObject().SetActive(isEnabled);
}

void MatchSettingsSelector::ShowSettingsInfo() {
    if (matchmakingExpansionInfo) {
        matchmakingExpansionInfo->GetGameObject().SetActive(true);
        matchmakingExpansionInfo->SetColor(settingsTextColor);
    }
    // The icon has the full text colour while the default matchmaking level is in use and the
    // dimmer one otherwise; the text keeps its colour in both cases.
    if (matchmakingSettingsIcon)
        matchmakingSettingsIcon->SetColor(Common::StateData::LastUser().Profile.UseDefaultMatchmakingLevel
                                              ? settingsTextColor
                                              : disabledSettingsTextColor);
    if (crossLevelMatchPS) crossLevelMatchPS->Stop();
}

void MatchSettingsSelector::SetTextSettings(const std::string& newText) {
    if (matchmakingExpansionInfo) matchmakingExpansionInfo->SetText(newText);
}

}  // namespace Quorvel::Shell::Tower
