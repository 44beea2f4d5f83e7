/*
 * Drives one power-play line by recolouring, filling and hiding its texts and icons. Init switches
 * the whole object on and puts it in the active look; the two look methods then swap between
 * activeColor and disabledColor. Each part may be unset, and its step is then skipped.
 */
#include "src/Matchmaking/PowerPlaySettingsContainer.h"

#include "engine/scene/GameObject.h"

namespace Quorvel::Common::Views {

void PowerPlaySettingsContainer::Init() {
    SetEnabled(true);
    ShowActiveSettingsInfo();
}

void PowerPlaySettingsContainer::SetEnabled(bool isEnabled) {
    GetGameObject().SetActive(isEnabled);
}

void PowerPlaySettingsContainer::SetPowerPlayTextEnabled(bool isEnabled) {
    if (powerPlayText) powerPlayText->GetGameObject().SetActive(isEnabled);
}

void PowerPlaySettingsContainer::SetPowerPlayWinAmountEnabled(bool isEnabled) {
    if (powerPlayWinAmount) powerPlayWinAmount->GetGameObject().SetActive(isEnabled);
}

void PowerPlaySettingsContainer::SetPowerPlayText(const std::string& newText) {
    if (powerPlayText) powerPlayText->SetText(newText);
}

void PowerPlaySettingsContainer::SetWinAmountText(const std::string& newText) {
    if (powerPlayWinAmount) powerPlayWinAmount->SetText(newText);
}

void PowerPlaySettingsContainer::ShowActiveSettingsInfo() {
    if (powerPlayText) powerPlayText->SetColor(activeColor.ToColor());
    if (powerPlayIcon) powerPlayIcon->SetColor(activeColor.ToColor());
    if (powerPlayLockedIcon) powerPlayLockedIcon->GetGameObject().SetActive(false);
}

// The win amount keeps its colour in both looks. The locked icon is tinted only when shown, as the
// active look hides it again.
void PowerPlaySettingsContainer::ShowDisabledSettingsInfo(bool showPowerPlayLockedIcon) {
    if (powerPlayText) powerPlayText->SetColor(disabledColor.ToColor());
    if (powerPlayIcon) powerPlayIcon->SetColor(disabledColor.ToColor());
    if (powerPlayLockedIcon) {
        powerPlayLockedIcon->GetGameObject().SetActive(showPowerPlayLockedIcon);
        if (showPowerPlayLockedIcon) powerPlayLockedIcon->SetColor(disabledColor.ToColor());
    }
}

// Tints the icon alone; a later call of either look method overwrites it, so this has to come
// after them.
void PowerPlaySettingsContainer::SetIconPowerPlayColor() {
    if (powerPlayIcon) powerPlayIcon->SetColor(powerPlayColor.ToColor());
}

}  // namespace Quorvel::Common::Views
