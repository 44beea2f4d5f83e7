#pragma once
// Short forms of four property-tween factories, called on the UI object:
//
//     using namespace Quorvel::Common::Sequencing::Extensions;
//     ColorTo(icon, Engine::Color::Red(), 0.2f);
//
// ColorTo and Fade pass the caller's call site on. MoveTo and Resize record
// their own (this file), so Tasks::KillActiveTasksForSource with the caller's
// file does not reach the tweens they make.

#include <source_location>

#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Sequencing::Extensions {

PropertyTween<TweenMethods::GraphicRef, Engine::Color>* ColorTo(
    Engine::Graphic& graphic, Engine::Color targetValue, float duration,
    std::source_location where = std::source_location::current());
PropertyTween<TweenMethods::GroupRef, float>* Fade(
    Engine::CanvasGroup& group, float targetValue, float duration,
    std::source_location where = std::source_location::current());
PropertyTween<TweenMethods::RectRef, Engine::Vector2>* MoveTo(Engine::RectTransform& rect,
                                                              Engine::Vector2 targetValue, float duration);
PropertyTween<TweenMethods::RectRef, Engine::Vector2>* Resize(Engine::RectTransform& rect,
                                                              Engine::Vector2 targetValue, float duration);

}  // namespace Quorvel::Common::Sequencing::Extensions
