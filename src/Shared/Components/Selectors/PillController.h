/*
 * Taps and SetActive calls meet in OnClick, which checks the key, repaints the pills, starts the
 * scroll and only then lets the base store the key and raise the event. Data maps each key to its
 * pill and content, while taps holds the click subscriptions made as pills are added. The base's
 * Add runs SetupTemplate before SetupValue, so a pill is labelled and wired before it is entered
 * in Data.
 */
#pragma once
// PillController<TKey>: pills in a horizontal scroll area. The selected
// pill wears SelectedBackgroundColor and its own text colour and takes no
// taps; the others wear OtherBackgroundColor and OtherTextColor. Selecting a
// pill scrolls it to the centre of the viewport over 0.1 s.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Layout/UIExtensions.h"
#include "src/Shared/Components/Selectors/ButtonsController.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Components {

struct PillContent {
    std::string Text;
    Engine::Color32 SelectedTextColor;
};

// Points at a pill that this class never deletes, and keeps the content so that OnClick can find
// the selected text colour later.
struct PillWrapper {
    ImageLabelButton* Pill = nullptr;
    PillContent Data;
};

template <typename TKey>
class PillController : public ButtonsController<ImageLabelButton, TKey, PillWrapper, PillContent> {
    using Base = ButtonsController<ImageLabelButton, TKey, PillWrapper, PillContent>;

public:
    Engine::Color32 SelectedBackgroundColor{255, 255, 255, 255};
    Engine::Color32 OtherBackgroundColor{0, 0, 0, 50};
    Engine::Color32 OtherTextColor{255, 255, 255, 255};
    Engine::ScrollRect* ScrollRect = nullptr;
    std::uint8_t ActivePillDisabledAlpha = 200;
    std::uint8_t InactivePillDisabledAlpha = 20;
    static constexpr float ScrollDuration = 0.1f;

    void SetInputEnabled(bool value) override {
        for (auto& [key, wrapper] : this->Data) {
            // Active holds a default-constructed key until something is selected, so hasActive is
            // tested too; otherwise a pill whose key is 0, say, would be dimmed as the active one.
            // The alpha is set before the helper switches the pill off.
            if (!value)
                wrapper.Pill->SetDisabledAlpha(this->hasActive && key == this->Active
                                                   ? ActivePillDisabledAlpha
                                                   : InactivePillDisabledAlpha);
            this->SetInputEnabledHelper(value, key, *wrapper.Pill);
        }
    }

    void ScrollIntoView(const TKey& key) {
        auto it = this->Data.find(key);
        if (!ScrollRect || it == this->Data.end()) return;
        // The target is computed from laid-out rectangles, so the first scroll forces a layout
        // pass. Later scrolls use the layout as it stands.
        if (isFirstScroll) {
            if (this->Container) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*this->Container);
            isFirstScroll = false;
        }
        auto* rect = it->second.Pill->GetGameObject().template GetTransformAs<Engine::RectTransform>();
        if (!rect) return;
        // Both ends are fixed when the scroll starts: from 0.2 to 0.8, the halfway tick sets 0.5.
        const float start = ScrollRect->HorizontalNormalizedPosition();
        const float end = UIExtensions::CalculateCenterPosition(*ScrollRect, *rect);
        Sequencing::Tasks::Tween<Engine::Ref<Engine::ScrollRect>>(
            Engine::Ref<Engine::ScrollRect>(ScrollRect), ScrollDuration,
            [start, end](Engine::Ref<Engine::ScrollRect>& s, float p) {
                // The scroll area may be destroyed before the tween ends, so the reference is
                // checked on each tick.
                if (auto* scroll = s.Get())
                    scroll->SetHorizontalNormalizedPosition(start + (end - start) * p);
            });
    }

protected:
    void OnDestroy() override {
        Base::OnDestroy();
        // The tap handlers capture this, so they are removed before the map that leads to the
        // pills is emptied.
        for (auto& [key, wrapper] : this->Data) wrapper.Pill->RemoveAllListeners();
        this->Data.clear();
        taps.clear();
    }
    void SetupTemplate(const TKey& key, ImageLabelButton& pill, const PillContent& data) override {
        pill.SetLabel(data.Text);
        // The key is captured by value because the parameter is only a reference to the caller's
        // key.
        taps.push_back(pill.OnClick().Add([this, key] { this->OnClick(key, false, false); }));
    }
    PillWrapper SetupValue(ImageLabelButton& pill, const PillContent& data) override { return {&pill, data}; }

    void OnClick(const TKey& key, bool force, bool isManualAction) override {
        if (this->hasActive && key == this->Active && !force) return;
        auto it = this->Data.find(key);
        // Checked before any painting, so an unknown key leaves the current pill selected and
        // raises no event.
        if (it == this->Data.end()) {
            Utils::Logger::GetLogger<PillController>().Error("Tried setting active pill to invalid key '{0}'",
                                                             KeyText(key));
            return;
        }
        for (auto& [other, wrapper] : this->Data) {
            if (other == key) continue;
            wrapper.Pill->SetColors({OtherBackgroundColor, OtherTextColor});
            wrapper.Pill->SetInteractive(true);
        }
        it->second.Pill->SetColors({SelectedBackgroundColor, it->second.Data.SelectedTextColor});
        it->second.Pill->SetInteractive(false);
        ScrollIntoView(key);
        // Runs last, so listeners see the pills already repainted; until here Active is still the
        // previous key.
        Base::OnClick(key, force, isManualAction);
    }

private:
    static std::string KeyText(const TKey& key) {
        // The branch is chosen at compile time, as std::to_string does not accept scoped enums. An
        // enum value of 2 is logged as "2"; other key types must convert to std::string.
        if constexpr (std::is_enum_v<TKey>)
            return std::to_string(static_cast<long long>(key));
        else if constexpr (std::is_arithmetic_v<TKey>)
            return std::to_string(key);
        else
            return std::string(key);
    }

    std::vector<Engine::Subscription> taps;
    bool isFirstScroll = true;
};

}  // namespace Quorvel::Common::Components
