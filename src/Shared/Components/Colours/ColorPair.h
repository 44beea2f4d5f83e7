#pragma once
// ColorPair: two byte colours, the unit in which themes and schemes hand out
// gradients (first: top, second: bottom).

#include <utility>

#include "engine/render/Mesh.h"

namespace Quorvel::Common::Themes {

struct ColorPair {
    Engine::Color32 First{0, 0, 0, 255};
    Engine::Color32 Second{0, 0, 0, 255};

    constexpr ColorPair() = default;
    constexpr ColorPair(Engine::Color32 first, Engine::Color32 second) : First(first), Second(second) {}
    constexpr ColorPair(const std::pair<Engine::Color32, Engine::Color32>& p)
        : First(p.first), Second(p.second) {}
    std::pair<Engine::Color, Engine::Color> ToColors() const { return {First.ToColor(), Second.ToColor()}; }
    constexpr bool operator==(const ColorPair&) const = default;
};

}  // namespace Quorvel::Common::Themes
