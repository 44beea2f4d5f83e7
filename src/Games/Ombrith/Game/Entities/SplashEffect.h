#pragma once
// SplashEffect: a looping effect drawn with plain shapes (the waterfall's
// splash, the glow under a chosen lane): Play shows it and starts its pulse
// (its rings swell from startScale to endScale and fade each period), Stop
// hides it. It is placed by moving its object.

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Quorvel::Games::Ombrith {

class SplashEffect : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Graphic>> rings;
    float period = 0.6f;
    float startScale = 0.6f;
    float endScale = 1.3f;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    void MoveTo(Engine::Vector3 worldPosition) { GetGameObject().GetTransform().SetPosition(worldPosition); }

protected:
    void Update() override;

private:
    bool playing = false;
    float elapsed = 0;
    std::vector<float> alphas;
};

}  // namespace Quorvel::Games::Ombrith
