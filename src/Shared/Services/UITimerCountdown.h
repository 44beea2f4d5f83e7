#pragma once
// UITimerCountdown: a scene component that shows the time left to an end
// time as a text, refreshed every UpdateInterval seconds of the frame clock.
// It is set up through its fluent builder, made by CreateUICountdown (which
// first replaces any countdown already on the object):
//
//     CreateUICountdown(*label, endTime, timeService)
//         ->WithTextFormat("Ends in {0}").WithId("daily").WithTextField(text).StartCountdown();
//
// {0} of the text format receives ITimeService::FormatTimerFor(EndTime,
// TimeFormat, DayFormatOverride). With a format callback the callback gets
// (Id, text, active) instead of the text field. After the end time it
// refreshes once more with active false and stops. A builder without a text
// field and callback, or without text format or id, logs a warning and the
// component destroys itself. The builder outlives its component: once the
// component is gone, StartCountdown does nothing and GetValue is empty.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "src/Shared/Services/ITimeService.h"

namespace Quorvel::Common::Services {

class UITimerCountdown : public Engine::Component {
public:
    class CountdownTimerConfig {
    public:
        using FormatCallbackFn =
            std::function<void(const std::string& id, const std::string& text, bool active)>;

        CountdownTimerConfig(Engine::DateTime endTime, UITimerCountdown* owner)
            : EndTime(endTime), uiComponent(owner) {}

        Services::TimeFormat TimeFormat = Services::TimeFormat::Standard;
        std::string TextFormat = "{0}";
        std::string Id = "0";
        Engine::DateTime EndTime;
        bool DayFormatOverride = false;
        FormatCallbackFn FormatCallback;
        Engine::Ref<Engine::Text> TextField;
        int UpdateInterval = 1;

        CountdownTimerConfig& WithTimeFormat(Services::TimeFormat timeFormat) {
            TimeFormat = timeFormat;
            return *this;
        }
        CountdownTimerConfig& WithTextFormat(std::string textFormat) {
            TextFormat = std::move(textFormat);
            return *this;
        }
        CountdownTimerConfig& WithId(std::string id) {
            Id = std::move(id);
            return *this;
        }
        CountdownTimerConfig& WithUpdateInterval(int updateInterval) {
            UpdateInterval = updateInterval;
            return *this;
        }
        CountdownTimerConfig& WithFormatCallback(FormatCallbackFn formatCallback) {
            FormatCallback = std::move(formatCallback);
            return *this;
        }
        CountdownTimerConfig& WithTextField(Engine::Text* textField) {
            TextField = textField;
            return *this;
        }
        CountdownTimerConfig& WithDayFormatOverride() {
            DayFormatOverride = true;
            return *this;
        }

        // Starts the owning component; nothing once it is destroyed.
        void StartCountdown();
        // The component's last text; empty once it is destroyed.
        std::string GetValue() const;

    private:
        Engine::Ref<UITimerCountdown> uiComponent;
    };

    const std::shared_ptr<CountdownTimerConfig>& TimerConfig() const { return timerConfig; }
    const std::string& Value() const { return value; }
    bool IsCountingDown() const { return active; }

    void Update() override;
    void OnDestroy() override;

private:
    friend std::shared_ptr<CountdownTimerConfig> CreateUICountdown(Engine::GameObject&, Engine::DateTime,
                                                                   std::shared_ptr<ITimeService>);
    void Begin();
    void Refresh();

    std::shared_ptr<CountdownTimerConfig> timerConfig;
    std::shared_ptr<ITimeService> timeService;
    std::string value;
    double nextRefresh = 0;
    bool active = false;
};

// Replaces any countdown on `object` by a new one and returns its builder.
std::shared_ptr<UITimerCountdown::CountdownTimerConfig> CreateUICountdown(
    Engine::GameObject& object, Engine::DateTime endTime, std::shared_ptr<ITimeService> timeService);

}  // namespace Quorvel::Common::Services
