#pragma once
// SafeAreaAdjuster: when its object first becomes active, takes the
// screen's top and bottom insets in the canvas's layout units and runs its
// routines with them, in list order; then rebuilds its own layout and, with
// DestroyAfterAdjustment, removes itself. Each routine adds to the current
// values, so an adjuster runs once in its life.
//
// Routines (ISafeAreaRoutine::Run(top, bottom)):
//   TopHeight / BottomHeight     grow a rectangle's height (and its layout
//                                element's minimum height) by the inset
//   TopPadding / BottomPadding   grow a layout group's padding by the
//                                inset cut to a whole number
//   TopPosition / BottomPosition move rectangles down / up by the inset
//   FullScreen                   anchor a rectangle to the safe area

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Canvas;
class LayoutGroup;
class RectTransform;
}  // namespace Engine

namespace Quorvel::Common::Components {

class ISafeAreaRoutine {
public:
    virtual ~ISafeAreaRoutine() = default;
    virtual void Run(float top, float bottom) = 0;
};

namespace SafeAreaRoutines {

struct TopHeight : ISafeAreaRoutine {
    Engine::RectTransform* target = nullptr;
    void Run(float top, float bottom) override;
};
struct BottomHeight : ISafeAreaRoutine {
    Engine::RectTransform* target = nullptr;
    void Run(float top, float bottom) override;
};
struct TopPadding : ISafeAreaRoutine {
    Engine::LayoutGroup* target = nullptr;
    void Run(float top, float bottom) override;
};
struct BottomPadding : ISafeAreaRoutine {
    Engine::LayoutGroup* target = nullptr;
    void Run(float top, float bottom) override;
};
struct TopPosition : ISafeAreaRoutine {
    std::vector<Engine::RectTransform*> targets;
    void Run(float top, float bottom) override;
};
struct BottomPosition : ISafeAreaRoutine {
    std::vector<Engine::RectTransform*> targets;
    void Run(float top, float bottom) override;
};
struct FullScreen : ISafeAreaRoutine {
    Engine::RectTransform* target = nullptr;
    void Run(float top, float bottom) override;
};

}  // namespace SafeAreaRoutines

class SafeAreaAdjuster : public Engine::Component {
public:
    Engine::Canvas* Canvas = nullptr;
    std::vector<std::unique_ptr<ISafeAreaRoutine>> safeAreaRoutines;
    bool DestroyAfterAdjustment = true;

    bool HasAdjusted() const { return adjusted; }

protected:
    bool WantsUpdate() const override { return false; }
    void Start() override;

private:
    bool adjusted = false;
};

}  // namespace Quorvel::Common::Components
