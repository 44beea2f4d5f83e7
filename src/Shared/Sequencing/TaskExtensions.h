#pragma once
// Short forms of four property-tween factories, called on the UI object:
//
//     using namespace Quorvel::Common::Sequencing::Extensions;
//     ColorTo(icon, Engine::Color::Red(), 0.2f);
//
// Each passes the caller's call site on, so Tasks::KillActiveTasksForSource
// from the calling screen's file ends the tweens they make.

#include <source_location>

#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Sequencing::Extensions {

FutureRef<PropertyTween<TweenMethods::GraphicRef, Engine::Color>> ColorTo(
    Engine::Graphic& graphic, Engine::Color targetValue, float duration,
    std::source_location where = std::source_location::current());
FutureRef<PropertyTween<TweenMethods::GroupRef, float>> Fade(
    Engine::CanvasGroup& group, float targetValue, float duration,
    std::source_location where = std::source_location::current());
FutureRef<PropertyTween<TweenMethods::RectRef, Engine::Vector2>> MoveTo(
    Engine::RectTransform& rect, Engine::Vector2 targetValue, float duration,
    std::source_location where = std::source_location::current());
FutureRef<PropertyTween<TweenMethods::RectRef, Engine::Vector2>> Resize(
    Engine::RectTransform& rect, Engine::Vector2 targetValue, float duration,
    std::source_location where = std::source_location::current());

}  // namespace Quorvel::Common::Sequencing::Extensions
