#pragma once
// SpotlightMaterial: the scrim's drawing parameters. Its vector "_shapeProps"
// (x, y, radius, unused) places the round hole, in screen pixels; a radius
// of 0 is no hole. The guide gives its scrim a private copy at start.

#include <map>
#include <string>

#include "engine/core/Math.h"

namespace Quorvel::Shell::Ftue {

struct SpotlightVector {
    float x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(const SpotlightVector&, const SpotlightVector&) = default;
};

class SpotlightMaterial {
public:
    void SetVector(const std::string& name, SpotlightVector value) { vectors[name] = value; }
    SpotlightVector GetVector(const std::string& name) const {
        auto it = vectors.find(name);
        return it == vectors.end() ? SpotlightVector{} : it->second;
    }

private:
    std::map<std::string, SpotlightVector> vectors;
};

}  // namespace Quorvel::Shell::Ftue
