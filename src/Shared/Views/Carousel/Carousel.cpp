/*
 * Fills a paged scroll area with card dialogs and keeps the page buttons in step with the page
 * shown. Init copies the card data, clones the card template for the entries and fills in text,
 * button and media. Page turns go through the scroll area: button clicks ask it to move, and its
 * index event comes back to OnIndexChanged, which updates currentCard and the buttons. Pictures
 * loaded by key are held until OnDestroy, which returns them and drops the subscriptions.
 */
#include "src/Shared/Views/Carousel/Carousel.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Views/Media/VideoImage.h"

namespace Quorvel::Common::Views {

void Carousel::OnCreated() {
    View::OnCreated();
    if (scrollRect) {
        scrollRect->Interactable = false;
        indexChanged = scrollRect->OnIndexChange().Add([this](int i) { OnIndexChanged(i); });
    }
    // The page handlers hold a Ref to the scroll area, not this, and test it on every click, so a
    // scroll area that has gone makes the click do nothing.
    Engine::Ref<PaginatedScrollRect> pages = scrollRect;
    if (previousButton)
        previousClick = previousButton->OnClick().Add([pages] {
            if (pages) pages->Previous();
        });
    if (nextButton)
        nextClick = nextButton->OnClick().Add([pages] {
            if (pages) pages->Next();
        });
    if (dismissButton) dismissClick = dismissButton->OnClick().Add([this] { Dismiss(); });
    SetShown(previousButton.Get(), false);
}

void Carousel::OnStart() {
    View::OnStart();
    // One card fills the parent; its neighbours lie outside.
    auto* parent = GetGameObject().Parent();
    auto* parentRect = parent ? parent->GetTransformAs<Engine::RectTransform>() : nullptr;
    auto* cardRect =
        cardTemplate ? cardTemplate->GetGameObject().GetTransformAs<Engine::RectTransform>() : nullptr;
    // A template card 900 wide in a parent 1080 wide gets a gap of 180, so card plus gap equals
    // one parent width.
    if (scrollRect && parentRect && cardRect)
        scrollRect->SetSpacing(parentRect->Size().x - cardRect->Size().x);
}

void Carousel::Init(const CarouselData& data) {
    if (data.Cards.empty()) throw std::out_of_range("A card carousel needs at least one card.");
    if (!scrollRect || !scrollRect->Content() || !cardTemplate) return;
    cardsData = data.Cards;
    auto& content = scrollRect->Content()->GetGameObject();
    const Engine::Vector2 viewSize = scrollRect->ViewRect().Size();
    Engine::Ref<Carousel> self(this);
    for (std::size_t i = 0; i < cardsData.size(); ++i) {
        // A reference into the carousel's own copy, so the SpriteRef loaded further down is seen
        // through card as well, and the caller's data stays unchanged.
        const CardData& card = cardsData[i];
        auto* go = Services::TemplateAsset::Instantiate(cardTemplate->GetGameObject(), &content);
        auto* dialog = go ? go->GetComponent<SimpleDialog>() : nullptr;
        if (!dialog) continue;
        auto* rect = go->GetTransformAs<Engine::RectTransform>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta(viewSize);
        // A running fitter would resize the card to its content and undo the size just set.
        if (auto* fitter = go->GetComponent<Engine::ContentSizeFitter>()) fitter->SetEnabled(false);
        std::vector<ButtonData> buttons;
        if (!card.ButtonLabel.empty()) buttons.push_back(ButtonData::WithLabel(card.ButtonLabel));
        dialog->Init(card.Title, card.Body, false, buttons);
        if (!card.ButtonLabel.empty()) {
            // With three cards, i = 2 gives 3 == 3, so that card's button closes the dialog; the
            // other two turn the page.
            const bool last = i + 1 == cardsData.size();
            dialog->OnDismissRequested([self, last] {
                if (!self) return;
                if (last) {
                    self->Dismiss();
                } else if (self->scrollRect) {
                    self->scrollRect->Next();
                }
            });
        }
        // Designer data names the picture by its key: load it (one counted
        // reference, given back when the carousel goes).
        if (!card.SpriteRef && !card.SpriteKey.empty()) {
            if (auto assets = Services::ServiceLocator::Get<Services::IAssetService>()) {
                cardsData[i].SpriteRef = assets->GetAsset<Engine::Sprite>(card.SpriteKey, "");
                // One entry per GetAsset call, even for a repeated key, so OnDestroy unloads as
                // often as Init loaded.
                heldPictures.push_back(card.SpriteKey);
            }
        }
        if (card.SpriteRef) {
            auto* img = Engine::GameObject::Create<Engine::RectTransform>("Img");
            auto* image = img->AddComponent<Engine::Image>();
            image->SetSprite(card.SpriteRef);
            image->SetPreserveAspect(true);
            img->GetTransformAs<Engine::RectTransform>()->SetSizeDelta(data.ContentSize);
            dialog->SetChild(img);
        } else if (!card.VideoRef.empty()) {
            auto* vid = Engine::GameObject::Create<Engine::RectTransform>("Vid");
            vid->GetTransformAs<Engine::RectTransform>()->SetSizeDelta(data.ContentSize);
            auto* video = vid->AddComponent<VideoImage>();
            video->SetClip(card.VideoRef);
            video->SetLoop(true);
            dialog->SetChild(vid);
            video->Play();
        }
        cards.emplace_back(dialog);
    }
    // Makes CurrentCard valid before the first index event; until here -1 makes it return null.
    currentCard = 0;
}

const CardData* Carousel::CurrentCard() const {
    if (currentCard < 0 || currentCard >= static_cast<int>(cardsData.size())) return nullptr;
    return &cardsData[static_cast<std::size_t>(currentCard)];
}

void Carousel::SetShown(Engine::Button* button, bool shown) {
    if (button && button->GetGameObject().ActiveSelf() != shown) button->GetGameObject().SetActive(shown);
}

void Carousel::OnIndexChanged(int newIndex) {
    const int count = static_cast<int>(cardsData.size());
    // Before Init the count is 0, so every index is dropped here and cardsData[0] below is never
    // read from an empty list.
    if (newIndex < 0 || newIndex >= count) return;
    currentCard = newIndex;
    // Tested before the last-page case, because a single card is both: index 0 of 1 hides
    // previous, and the count > 1 test hides next too.
    if (newIndex == 0) {
        SetShown(previousButton.Get(), false);
        SetShown(nextButton.Get(), cardsData[0].ButtonLabel.empty() && count > 1);
    } else if (newIndex == count - 1) {
        SetShown(previousButton.Get(), true);
        SetShown(nextButton.Get(), false);
    } else {
        SetShown(previousButton.Get(), true);
        SetShown(nextButton.Get(), true);
    }
}

bool Carousel::HandleBackButton() {
    Dismiss();
    return true;
}

void Carousel::OnDestroy() {
    if (auto assets = Services::ServiceLocator::Get<Services::IAssetService>())
        for (const auto& key : heldPictures) assets->UnloadAsset(key, "");
    heldPictures.clear();
    // The index and dismiss handlers capture this, so they are removed before the base view is
    // torn down.
    indexChanged.Reset();
    previousClick.Reset();
    nextClick.Reset();
    dismissClick.Reset();
    View::OnDestroy();
}

}  // namespace Quorvel::Common::Views
