/*
 * Forwards each short form to the Tasks factory of the same name and returns its tween unchanged.
 * The `where` argument is handed over explicitly, since a std::source_location::current()
 * evaluated in these bodies would name this file and not the screen that asked for the tween.
 */
#include "src/Shared/Sequencing/TaskExtensions.h"

namespace Quorvel::Common::Sequencing::Extensions {

FutureRef<PropertyTween<TweenMethods::GraphicRef, Engine::Color>> ColorTo(Engine::Graphic& graphic,
                                                                          Engine::Color targetValue,
                                                                          float duration,
                                                                          std::source_location where) {
    return Tasks::ColorTo(graphic, targetValue, duration, where);
}

FutureRef<PropertyTween<TweenMethods::GroupRef, float>> Fade(Engine::CanvasGroup& group, float targetValue,
                                                             float duration, std::source_location where) {
    // The CanvasGroup argument picks the Tasks::Fade overload that tweens a single float; the
    // other overloads take a Graphic or a UIGradient.
    return Tasks::Fade(group, targetValue, duration, where);
}

FutureRef<PropertyTween<TweenMethods::RectRef, Engine::Vector2>> MoveTo(Engine::RectTransform& rect,
                                                                        Engine::Vector2 targetValue,
                                                                        float duration,
                                                                        std::source_location where) {
    // Picks the RectTransform overload, whose start value comes from GetStartingAnchoredPosition,
    // so the target is an anchored position and not a world position.
    return Tasks::MoveTo(rect, targetValue, duration, where);
}

FutureRef<PropertyTween<TweenMethods::RectRef, Engine::Vector2>> Resize(Engine::RectTransform& rect,
                                                                        Engine::Vector2 targetValue,
                                                                        float duration,
                                                                        std::source_location where) {
    return Tasks::Resize(rect, targetValue, duration, where);
}

}  // namespace Quorvel::Common::Sequencing::Extensions
