/*
 * Chooses between a given picture and the default one and switches the rank badge, leaving
 * unassigned widgets alone.
 */
#include "src/Shared/Views/Cells/CellAvatar.h"

#include <string>

#include "engine/scene/GameObject.h"

namespace Quorvel::Common::Views {

void CellAvatar::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (!picture) return;
    picture->SetSprite(sprite ? std::move(sprite) : DefaultAvatarSprite);
}

const std::shared_ptr<Engine::Sprite>& CellAvatar::Shown() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::shared_ptr<Engine::Sprite> none;
    return picture ? picture->GetSprite() : none;
}

void CellAvatar::SetRank(std::int32_t rank) {
    // Only -1 hides the badge; rank 0 is written as "0".
    if (rankBadge) rankBadge->SetActive(rank != -1);
    if (rankField && rank != -1) rankField->SetText(std::to_string(rank));
}

}  // namespace Quorvel::Common::Views
