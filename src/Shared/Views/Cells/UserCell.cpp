#include "src/Shared/Views/Cells/UserCell.h"

#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RichText.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Views/Cells/BaseDataCell.h"

namespace Quorvel::Common::Views {

void UserCell::OnCreated() {
    AssetService = Services::ServiceLocator::Get<Services::IAssetService>();
    if (Button) buttonClick = Button->OnClick().Add([this] { OnButtonClick(); });
}

void UserCell::Init(UserCallback userSelectedCallback, UserCallback cellClicked) {
    selectedCallback = std::move(userSelectedCallback);
    onCellClicked = std::move(cellClicked);
    SetButtonLabel(CHALLENGE_LABEL);
}

void UserCell::SetButtonLabel(const std::string& label) {
    if (ButtonLabel) ButtonLabel->SetText(label);
}

void UserCell::SetData(const Networking::IPublicUser& data) {
    user.PictureURL = data.GetPictureURL();
    user.Username = data.GetUsername();
    user.Rank = data.GetRank();
    user.Account = data.GetAccount();
    hasUser = true;
    // The same guard as the data cells: a recycled row never shows the
    // picture of the player it showed before, and releases it.
    Engine::Spawn(BaseDataCell::TrySetSprite(Engine::Ref<Engine::Component>(this), Avatar, pictureStatus,
                                             user.PictureURL.value_or(std::string())));
    if (UsernameField)
        UsernameField->SetText(
            Engine::RichText::Escape(Utils::TextBounds::PlayerName(user.Username.value_or(std::string()))));
    if (Avatar) {
        Avatar->SetRank(user.Rank);
        Avatar->SetPlayerName(user.Username.value_or(std::string()));
    }
}

void UserCell::OnButtonClick() {
    if (selectedCallback && hasUser) selectedCallback(user);
}

void UserCell::OnPointerClick(Engine::PointerEventData& e) {
    Engine::GameObject* pressed = e.rawPointerPress ? e.rawPointerPress : e.pointerPress;
    if (Button && pressed == &Button->GetGameObject()) return;
    if (onCellClicked && hasUser) onCellClicked(user);
}

void UserCell::SetButtonActive(bool isActive) {
    if (!Button) return;
    if (!isActive) {
        cachedInteractiveState = Button->Interactive();
        Button->SetInteractive(false);
    } else if (cachedInteractiveState) {
        Button->SetInteractive(true);
    }
}

void UserCell::Recycle() {
    if (!hasUser || !user.PictureURL || user.PictureURL->empty()) return;
    const std::string& url = *user.PictureURL;
    // Only a picture still on its way is cancelled. The row then wants no
    // picture, so the cut-short load is dropped as stale and the row loads
    // the picture again when it next shows this player.
    if (pictureStatus->Url != url || pictureStatus->Status != FetchStatus::InProgress) return;
    pictureStatus->SetUrl({});
    if (AssetService) AssetService->CancelTransientImageRequest(url);
}

void UserCell::OnTeardown() {
    BaseDataCell::UnloadAsset(*pictureStatus);
    pictureStatus->SetUrl({});
    buttonClick.Reset();
}

}  // namespace Quorvel::Common::Views
