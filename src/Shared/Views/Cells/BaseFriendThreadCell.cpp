/*
 * Gives derived rows the setters they fill themselves with, skipping widgets that are not
 * assigned. OnCreated fetches the services and has to run before SetGameIcon can load anything.
 * The stored gameId names the icon to release, both in SetGameIcon and in OnTeardown.
 */
#include "src/Shared/Views/Cells/BaseFriendThreadCell.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Views {

void BaseFriendThreadCell::OnCreated() {
    AssetService = Services::ServiceLocator::Get<Services::IAssetService>();
    MatchupService = Services::ServiceLocator::Get<Services::MatchupService>();
}

void BaseFriendThreadCell::SetPlayerScore(const std::string& text) {
    if (PlayerTokenText) PlayerTokenText->SetText(text);
}

void BaseFriendThreadCell::SetOpponentScore(const std::string& text) {
    if (OpponentTokenText) OpponentTokenText->SetText(text);
}

void BaseFriendThreadCell::SetGameIcon(const std::string& id) {
    if (id == gameId) return;
    // The new icon is fetched before the old one is released, so the image's current sprite keeps
    // its reference until a replacement is ready.
    auto sprite = AssetService ? AssetService->GetAsset<Engine::Sprite>(id, ICONS_FOLDER) : nullptr;
    if (!gameId.empty() && AssetService) AssetService->UnloadAsset(gameId, ICONS_FOLDER);
    gameId = id;
    if (GameImage) GameImage->SetSprite(sprite);
    if (GameImageBacking) GameImageBacking->SetActive(false);
}

ColorScheme BaseFriendThreadCell::DefaultCellColors() {
    ColorScheme colors;
    colors.NeutralColor = {255, 255, 255, 255};
    colors.PrimaryPair = {{8, 207, 180, 255}, {6, 160, 140, 255}};
    colors.SecondaryPair = {{235, 87, 87, 255}, {180, 60, 60, 255}};
    colors.TertiaryPair = {{140, 140, 160, 255}, {100, 100, 120, 255}};
    return colors;
}

// With the primary pair, {6, 160, 140} lands at the bottom and {8, 207, 180} at the top.
void BaseFriendThreadCell::SetBacking(const Themes::ColorPair& colors) {
    // The gradient runs from Color1 at the bottom to Color2 at the top.
    if (AmountBacking) AmountBacking->SetColors(colors.Second.ToColor(), colors.First.ToColor());
}

void BaseFriendThreadCell::OnTeardown() {
    if (!gameId.empty() && AssetService) AssetService->UnloadAsset(gameId, ICONS_FOLDER);
    // Cleared so that a repeated teardown releases nothing twice.
    gameId.clear();
}

}  // namespace Quorvel::Common::Views
