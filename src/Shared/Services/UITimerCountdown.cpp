/*
 * Runs a countdown on a game object and sends its text to a callback or a text field.
 * CreateUICountdown attaches the component and returns its config; StartCountdown then leads to
 * Begin, which checks the config and refreshes once. Update repeats the refresh at the set
 * interval until the end time has passed.
 */
#include "src/Shared/Services/UITimerCountdown.h"

#include "engine/core/Runtime.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

// The config is shared and can outlive its component; then this does nothing and GetValue returns
// an empty text.
void UITimerCountdown::CountdownTimerConfig::StartCountdown() {
    if (auto* owner = uiComponent.Get()) owner->Begin();
}

std::string UITimerCountdown::CountdownTimerConfig::GetValue() const {
    auto* owner = uiComponent.Get();
    return owner ? owner->Value() : std::string();
}

void UITimerCountdown::Begin() {
    const auto& c = *timerConfig;
    // Needs an id, a format and somewhere to send the text. Otherwise the component removes
    // itself.
    if ((!c.TextField.Get() && !c.FormatCallback) || c.TextFormat.empty() || c.Id.empty()) {
        Utils::Logger::GetLogger<UITimerCountdown>().Warn("Not setup properly for key: " + c.Id);
        Engine::GameObject::Destroy(this);
        return;
    }
    active = true;
    Refresh();
}

void UITimerCountdown::Refresh() {
    auto config = timerConfig;  // a callback may replace this component
    // Set before the callback runs, since no member should be touched after it.
    nextRefresh = Engine::Time::GameTime() + config->UpdateInterval;
    const std::string formatted =
        timeService
            ? timeService->FormatTimerFor(config->EndTime, config->TimeFormat, config->DayFormatOverride)
            : std::string();
    value = Utils::Format(config->TextFormat, formatted);
    // The refresh that finds the time over still delivers its text, with active false, and Update
    // then stops.
    active = timeService && config->EndTime > timeService->UTCNow();
    // A callback takes precedence; the text field is written only without one.
    if (config->FormatCallback) {
        config->FormatCallback(config->Id, value, active);
    } else if (auto* text = config->TextField.Get()) {
        text->SetText(value);
    }
}

void UITimerCountdown::Update() {
    if (active && Engine::Time::GameTime() >= nextRefresh) Refresh();
}

void UITimerCountdown::OnDestroy() {
    active = false;
    // Drops whatever the callback captured, even if a caller still holds the config.
    if (timerConfig) timerConfig->FormatCallback = nullptr;
}

std::shared_ptr<UITimerCountdown::CountdownTimerConfig> CreateUICountdown(
    Engine::GameObject& object, Engine::DateTime endTime, std::shared_ptr<ITimeService> timeService) {
    for (auto* old : object.GetComponents<UITimerCountdown>()) {
        // Stopped here so that an old countdown does not refresh again before its destruction
        // takes effect.
        old->active = false;
        Engine::GameObject::Destroy(old);
    }
    auto* component = object.AddComponent<UITimerCountdown>();
    component->timeService = std::move(timeService);
    component->timerConfig = std::make_shared<UITimerCountdown::CountdownTimerConfig>(endTime, component);
    return component->timerConfig;
}

}  // namespace Quorvel::Common::Services
