#pragma once
// FtueElement<TInstance, TArg>: an element found through an InstanceRef, with
// its designer-set arrow and spotlight placement.

#include "src/Shell/Ftue/IFtueElement.h"
#include "src/Shell/Ftue/InstanceRef.h"

namespace Quorvel::Shell::Ftue {

template <typename TInstance, typename TArg>
class FtueElement : public InstanceRef<TInstance, TArg>, public IFtueElement {
public:
    bool hasDoinker = false;
    float doinkerAngle = 0;
    Engine::Vector2 doinkerOffset{0, 0};
    Engine::Vector2 spotlightOffset{0, 0};
    float spotlightPadding = 20;

    bool HasDoinker() const override { return hasDoinker; }
    float DoinkerAngle() const override { return doinkerAngle; }
    Engine::Vector2 DoinkerOffset() const override { return doinkerOffset; }
    Engine::Vector2 SpotlightOffset() const override { return spotlightOffset; }
    float SpotlightPadding() const override { return spotlightPadding; }
};

}  // namespace Quorvel::Shell::Ftue
