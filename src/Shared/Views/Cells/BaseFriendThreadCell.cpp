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
    auto sprite = AssetService ? AssetService->GetAsset<Engine::Sprite>(id, ICONS_FOLDER) : nullptr;
    if (!gameId.empty() && AssetService) AssetService->UnloadAsset(gameId, ICONS_FOLDER);
    gameId = id;
    if (GameImage) GameImage->SetSprite(sprite);
    if (GameImageBacking) GameImageBacking->SetActive(false);
}

void BaseFriendThreadCell::SetBacking(const ColorPair& colors) {
    // The gradient runs from Color1 at the bottom to Color2 at the top.
    if (AmountBacking) AmountBacking->SetColors(colors.Second, colors.First);
}

void BaseFriendThreadCell::OnTeardown() {
    if (!gameId.empty() && AssetService) AssetService->UnloadAsset(gameId, ICONS_FOLDER);
    gameId.clear();
}

}  // namespace Quorvel::Common::Views
