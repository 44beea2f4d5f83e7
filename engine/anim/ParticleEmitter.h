#pragma once
// Engine::ParticleEmitter: simple 2D particles, simulated on the frame clock
// (Time::DeltaTime, so the time scale applies) in the Update pass.
//
// Emission: `rateOverTime` particles a second (fractions carry over between
// frames) plus `bursts` at times of the emitter's cycle of `duration`
// seconds, which repeats while `looping`. A particle starts at a random
// point of the emission shape around the object's world position (point;
// circle of `radius`; rect of `size`, centred), moving at `startSpeed` along
// the aim direction (point and rect) or outward from the centre (circle,
// along the aim direction when it starts at the centre), spread by up to
// `spreadDegrees` either side. It lives `startLifetime` seconds, accelerates
// by `gravity` (units/s^2, world space) and takes its colour from
// `colorOverLifetime` (keys from 0 at birth to 1 at death) times
// `startColor`; its size is `startSize` scaled by `endSizeScale` over life.
// Particles live in world space: Move() carries the emitter, not the
// particles already out.
//
// Each Update: particles age and move (those past their lifetime are
// removed), then new ones are emitted at age 0. Play, Stop (no more
// emission; live particles play out), Clear (removes all particles).
//
// Drawing belongs to the render layer: Particles() lists position, colour
// and size of each live particle in world units.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class ParticleShape { Point, Circle, Rect };

struct ParticleBurst {
    float time = 0;  // seconds into the emitter's cycle
    int count = 0;
};

struct ColorKey {
    float time = 0;  // 0 birth .. 1 death
    Color color;
};

struct Particle {
    Vector2 position;
    Vector2 velocity;
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

class ParticleEmitter : public Component {
public:
    // Settings (plain data: change them at any time).
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    float startLifetime = 1;
    float startSpeed = 1;
    float startSize = 1;
    float endSizeScale = 1;
    Color startColor = Color::White();
    std::vector<ColorKey> colorOverLifetime;  // empty: white throughout
    Vector2 gravity{};
    ParticleShape shape = ParticleShape::Point;
    float radius = 1;
    Vector2 size{1, 1};
    float spreadDegrees = 0;
    int maxParticles = 1000;

    void Play();
    void Stop();
    void Clear();
    bool IsPlaying() const { return playing_; }
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    // Moves the emitter (its object) to a world position.
    void Move(Vector2 worldPosition);
    // Sets the emission direction (need not be normalised; zero is ignored).
    void Aim(Vector2 direction);
    Vector2 AimDirection() const { return aim_; }
    void SetStartLifetime(float seconds) { startLifetime = seconds; }
    void SetSeed(std::uint32_t seed) { random_.seed(seed); }

    const std::vector<Particle>& Particles() const { return particles_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float Time() const { return cycleTime_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Simulate(float dt);
    void EmitOne();
    Color ColorAt(float life) const;

    std::vector<Particle> particles_;
    std::mt19937 random_{0x5eed};
    Vector2 aim_{0, 1};
    bool playing_ = false;
    float cycleTime_ = 0;
    double pending_ = 0;  // fractional particles owed by the rate
};

}  // namespace Engine
