#pragma once
// IFtueElement: the object a step points at, with where the arrow and the
// spotlight go relative to it. Get() is null when the object cannot be found.

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
}

namespace Quorvel::Shell::Ftue {

class IFtueElement {
public:
    virtual ~IFtueElement() = default;
    virtual bool HasDoinker() const = 0;
    virtual float DoinkerAngle() const = 0;
    virtual Engine::Vector2 DoinkerOffset() const = 0;
    virtual Engine::Vector2 SpotlightOffset() const = 0;
    virtual float SpotlightPadding() const = 0;
    virtual Engine::GameObject* Get() = 0;
};

}  // namespace Quorvel::Shell::Ftue
