/*
 * Advances a list of particles by frame time and refills it from a cycle clock. Update hands the
 * frame's delta to Simulate, which ages, moves and erases what is there before it emits. Rate,
 * bursts and direct calls all go through Emit, which holds the maxParticles limit, and then
 * EmitOne, which draws from the shared random_ generator, so a seeded run depends on the order of
 * the draws.
 */
#include "engine/anim/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/scene/Transform.h"

namespace Engine {

void ParticleEmitter::Awake() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    // A second Play during a run changes nothing; a restart from time 0 needs Stop first.
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    pending_ = 0;
    // Bursts at time 0 go out at once.
    for (auto& b : bursts) {
        if (b.time <= 0) Emit(b.count);
    }
}

void ParticleEmitter::Stop() {
    playing_ = false;
}

void ParticleEmitter::Clear() {
    particles_.clear();
}

void ParticleEmitter::Move(Vector2 worldPosition) {
    auto& t = GetTransform();
    t.SetPosition(Vector3(worldPosition.x, worldPosition.y, t.Position().z));
}

void ParticleEmitter::Aim(Vector2 direction) {
    if (direction.SqrMagnitude() > 1e-12f) aim_ = direction.Normalized();
}

void ParticleEmitter::Emit(int count) {
    // At the limit the surplus is dropped, not queued; a zero or negative count emits nothing.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleEmitter::EmitOne() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Vector2 centre = GetTransform().Position().XY();
    Vector2 offset{};
    Vector2 dir = aim_;
    switch (shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Circle: {
            float angle = unit(random_) * 2 * Mathf::PI;
            float r = radius * std::sqrt(unit(random_));  // uniform over the disc
            offset = {std::cos(angle) * r, std::sin(angle) * r};
            if (offset.SqrMagnitude() > 1e-12f) dir = offset.Normalized();
            break;
        }
        case ParticleShape::Rect:
            offset = {(unit(random_) - 0.5f) * size.x, (unit(random_) - 0.5f) * size.y};
            break;
    }
    if (spreadDegrees > 0) {
        // Maps a draw in 0..1 to either side of the aim: with 30 degrees, a draw of 0.75 turns it
        // by +15.
        float a = (unit(random_) * 2 - 1) * spreadDegrees * Mathf::Deg2Rad;
        dir = {dir.x * std::cos(a) - dir.y * std::sin(a), dir.x * std::sin(a) + dir.y * std::cos(a)};
    }
    Particle p;
    p.position = centre + offset;
    p.velocity = dir * startSpeed;
    // Simulate divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(startLifetime, 1e-4f);
    p.size = startSize;
    p.color = ColorAt(0) * startColor;
    particles_.push_back(p);
}

// Expects keys in ascending time and holds the end colours outside their range. With keys at 0 and
// 0.5, a life of 0.25 blends them half and half.
Color ParticleEmitter::ColorAt(float life) const {
    if (colorOverLifetime.empty()) return Color::White();
    if (life <= colorOverLifetime.front().time) return colorOverLifetime.front().color;
    for (std::size_t i = 1; i < colorOverLifetime.size(); ++i) {
        auto& a = colorOverLifetime[i - 1];
        auto& b = colorOverLifetime[i];
        if (life <= b.time) {
            float span = b.time - a.time;
            return Color::Lerp(a.color, b.color, span > 0 ? (life - a.time) / span : 1.0f);
        }
    }
    return colorOverLifetime.back().color;
}

void ParticleEmitter::Update() {
    Simulate(static_cast<float>(Time::DeltaTime()));
}

void ParticleEmitter::Simulate(float dt) {
    if (dt < 0) return;
    // Age and move; remove the dead.
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already counts: from rest,
        // gravity -10 and dt 0.1 give velocity -1 and a move of -0.1.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        float life = std::min(p.age / p.lifetime, 1.0f);
        p.color = ColorAt(life) * startColor;
        p.size = startSize * Mathf::LerpUnclamped(1.0f, endSizeScale, life);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime - 1e-6f; });
    if (!playing_ || dt == 0) return;

    // Emit for the time that passed, cycle by cycle.
    float remaining = dt;
    const float cycle = std::max(duration, 1e-3f);
    // A long frame is split at cycle ends: with duration 1, cycleTime_ 0.75 and dt 0.5, it runs
    // 0.25 to the end, wraps, then runs 0.25 more.
    while (remaining > 0 && playing_) {
        float step = std::min(remaining, cycle - cycleTime_);
        float from = cycleTime_;
        float to = cycleTime_ + step;
        pending_ += static_cast<double>(rateOverTime) * step;
        // At 10 a second, a 0.25 s step owes 2.5: 2 go out and 0.5 carries over. The small
        // addition stops rounding just below a whole number from delaying a particle.
        int n = static_cast<int>(std::floor(pending_ + 1e-9));
        pending_ -= n;
        Emit(n);
        for (auto& b : bursts) {
            // The start is excluded so a burst on a step boundary is not repeated by the next
            // step. That also excludes time 0, which Play and the wrap below handle.
            if (b.time > from && b.time <= to + 1e-6f) Emit(b.count);
        }
        cycleTime_ = to;
        remaining -= step;
        if (cycleTime_ >= cycle - 1e-6f) {
            if (!looping) {
                playing_ = false;
                break;
            }
            cycleTime_ = 0;
            for (auto& b : bursts) {
                if (b.time <= 0) Emit(b.count);
            }
        }
    }
}

}  // namespace Engine
