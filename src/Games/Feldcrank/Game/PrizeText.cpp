/*
 * Shows the prize as a number by fading one text element between its authored colour, captured at
 * Init, and the same colour at zero alpha.
 */
#include "src/Games/Feldcrank/Game/PrizeText.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::MagnetGame {

using Quorvel::Common::Sequencing::Tasks;

void PrizeText::Init() {
    if (textElement) {
        originalColor = textElement->GetColor();
        noAlpha = originalColor.WithAlpha(0);
    }
    SetEnabled(false);
}

void PrizeText::Reconnect(long long value, Engine::Vector3 prizeTextPosition) {
    if (!textElement) return;
    textElement->SetColor(originalColor);
    textElement->SetText(std::to_string(value));
    GetTransform().SetPosition(prizeTextPosition);
}

PrizeText::FutureRef<> PrizeText::AddPrizeText(long long value, Engine::Vector3 prizeTextPosition) {
    if (!textElement) return Tasks::EmptyTween();
    // Colour, text and position are set before the object is enabled, so the previous round's
    // number never appears at the old place.
    textElement->SetColor(noAlpha);
    textElement->SetText(std::to_string(value));
    GetTransform().SetPosition(prizeTextPosition);
    SetEnabled(true);
    return Tasks::ColorTo(*textElement, originalColor, alphaOnTime);
}

PrizeText::FutureRef<> PrizeText::RemovePrizeText() {
    if (!textElement) return Tasks::EmptyTween();
    auto fade = Tasks::ColorTo(*textElement, noAlpha, alphaOnTime);
    // The object is disabled only once the fade has ended, and the callback checks the reference
    // because the component may be gone by then.
    Engine::Ref<PrizeText> self(this);
    fade->Then([self] {
        if (self) self->SetEnabled(false);
    });
    return fade;
}

}  // namespace Quorvel::Games::MagnetGame
