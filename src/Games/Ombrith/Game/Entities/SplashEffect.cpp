/*
 * Animates a set of rings as a repeating pulse. Play records the rings' starting opacity and shows
 * the object, Update derives each ring's size and fade from the elapsed time, and Stop hides it.
 */
#include "src/Games/Ombrith/Game/Entities/SplashEffect.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"

namespace Quorvel::Games::Ombrith {

void SplashEffect::Play() {
    // Recorded only when the counts differ, because Update overwrites the rings' alpha and a later
    // reading would capture a faded value.
    if (alphas.size() != rings.size()) {
        alphas.clear();
        for (auto& r : rings) alphas.push_back(r ? r->GetColor().a : 1.0f);
    }
    playing = true;
    elapsed = 0;
    GetGameObject().SetActive(true);
}

void SplashEffect::Stop() {
    playing = false;
    GetGameObject().SetActive(false);
}

void SplashEffect::Update() {
    if (!playing || period <= 0) return;
    elapsed += static_cast<float>(Engine::Time::DeltaTime());
    for (std::size_t i = 0; i < rings.size(); ++i) {
        if (!rings[i]) continue;
        // Each ring runs its own share of the period behind the one before.
        const float phase =
            std::fmod(elapsed / period + static_cast<float>(i) / static_cast<float>(rings.size()), 1.0f);
        // With two rings and a period of 0.6, at 0.3 s the phases are 0.5 and 0: the first ring
        // has scale 0.95 at half opacity, the second is back at 0.6 and full opacity.
        const float scale = startScale + (endScale - startScale) * phase;
        rings[i]->GetGameObject().GetTransform().SetLocalScale({scale, scale, 1});
        rings[i]->SetColor(rings[i]->GetColor().WithAlpha(alphas[i] * (1 - phase)));
    }
}

}  // namespace Quorvel::Games::Ombrith
