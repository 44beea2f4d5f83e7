#pragma once
// Carousel: a dialog view that pages through a fixed list of instruction
// cards, one SimpleDialog card a page, with previous, next and close
// buttons. The scroll area's own swiping is off: the buttons turn the
// pages. A card with a button label pages forward when its button is
// pressed (the last card's closes the carousel).
//
//     auto* carousel = dialogs->ShowCards(data, [] { /* closed */ });
//
// Page buttons: on the first page previous is hidden and next shows only
// when the first card has no button of its own; on the last page next is
// hidden; elsewhere both show.

#include <vector>

#include "engine/ui/Button.h"
#include "src/Shared/Views/Carousel/CarouselData.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/Lists/PaginatedScrollRect.h"
#include "src/Shared/Views/View.h"

namespace Quorvel::Common::Views {

class Carousel : public View {
public:
    Engine::Ref<Engine::Button> dismissButton;
    Engine::Ref<PaginatedScrollRect> scrollRect;
    // The card prototype (a SimpleDialog template).
    Engine::Ref<SimpleDialog> cardTemplate;
    Engine::Ref<Engine::Button> previousButton;
    Engine::Ref<Engine::Button> nextButton;

    void OnCreated() override;
    // Builds one card per entry; an empty list is refused (std::out_of_range).
    void Init(const CarouselData& data);
    bool HandleBackButton() override;
    void OnStart() override;

    const std::vector<CardData>& Cards() const { return cardsData; }
    const CardData* CurrentCard() const;
    const std::vector<Engine::Ref<SimpleDialog>>& CardDialogs() const { return cards; }

protected:
    void OnDestroy() override;

private:
    void OnIndexChanged(int newIndex);
    static void SetShown(Engine::Button* button, bool shown);

    std::vector<CardData> cardsData;
    int currentCard = -1;
    std::vector<Engine::Ref<SimpleDialog>> cards;
    // Keys of the card pictures loaded from designer data (one reference each).
    std::vector<std::string> heldPictures;
    Engine::Subscription indexChanged, previousClick, nextClick, dismissClick;
};

}  // namespace Quorvel::Common::Views
