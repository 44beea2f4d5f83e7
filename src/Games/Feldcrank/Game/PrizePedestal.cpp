/*
 * Remembers the authored scale and colour at Init and drives the stand's tweens from them, so Init
 * has to run before the animations or Reconnect.
 */
#include "src/Games/Feldcrank/Game/PrizePedestal.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::MagnetGame {

using Quorvel::Common::Sequencing::Tasks;

void PrizePedestal::Init() {
    originalScale = GetTransform().LocalScale();
    if (!myImage) return;
    originalColor = myImage->GetColor();
    zeroAlphaColor = originalColor.WithAlpha(0);
    myImage->SetColor(zeroAlphaColor);
}

// Restores the scale as well as the colour, because AnimateOff leaves the transform at zero scale,
// where a colour change alone would show nothing.
void PrizePedestal::Reconnect() {
    SetEnabled(true);
    GetTransform().SetLocalScale(originalScale);
    if (myImage) myImage->SetColor(originalColor);
}

PrizePedestal::FutureRef<> PrizePedestal::AnimateOn() {
    if (!myImage) return Tasks::EmptyTween();
    return Tasks::ColorTo(*myImage, originalColor, animOnTime);
}

PrizePedestal::FutureRef<> PrizePedestal::AnimateOff() {
    return Tasks::Scale(GetTransform(), {0, 0, 0}, animOffTime);
}

}  // namespace Quorvel::Games::MagnetGame
