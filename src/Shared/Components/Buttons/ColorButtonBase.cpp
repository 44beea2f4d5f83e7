/*
 * Supplies the shared click path and the channel arithmetic for derived button colours. An
 * interactive click first sounds, then meets the guard, so a click the guard drops is still heard.
 */
#include "src/Shared/Components/Buttons/ColorButtonBase.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Runtime.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Common::Components {

Engine::Color32 ColorButtonBase::Darken(Engine::Color32 c, float darkness) {
    auto toward = [darkness](std::uint8_t v, float target) {
        const float moved = v + (target - v) * darkness;
        return static_cast<std::uint8_t>(std::lround(std::clamp(moved, 0.0f, 255.0f)));
    };
    // Alpha heads for 255 while the colours head for 0: at darkness 0.13 a channel of 200 becomes
    // 174, and an alpha of 100 becomes 120.
    return {toward(c.r, 0), toward(c.g, 0), toward(c.b, 0), toward(c.a, 255)};
}

Engine::Color32 ColorButtonBase::Grey(Engine::Color32 c, std::uint8_t alpha) {
    // The sum is an int, so it cannot wrap; the division rounds down.
    const auto level = static_cast<std::uint8_t>((c.r + c.g + c.b) / 3);
    return {level, level, level, alpha};
}

void ColorButtonBase::PlayTapSound() const {
    if (auto* sound = SoundManager::Instance.Get()) {
        sound->PlaySingle(sharedData && !sharedData->ButtonTapSFX.empty()
                              ? std::optional<std::string>(sharedData->ButtonTapSFX)
                              : std::nullopt);
    }
}

void ColorButtonBase::OnPointerClick(Engine::PointerEventData&) {
    if (!InteractiveInternal) return;
    PlayTapSound();
    HandleClickInternal();
}

void ColorButtonBase::HandleClickInternal() {
    const double now = Engine::Time::RealtimeSinceStartup();
    if (!InteractiveInternal || now <= NextClickTime) return;
    // Set before the handlers run, so a click raised from inside one is already refused.
    NextClickTime = now + PostClickDisableDuration;
    onClick.Invoke();
}

}  // namespace Quorvel::Common::Components
