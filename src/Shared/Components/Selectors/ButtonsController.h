#pragma once
// ButtonsController: a row of buttons, one per key, of which one key is
// active. Screens fill it with Add(key, data), listen to OnValueChange(key,
// isManualAction) and select from code with SetActive(key, force); a tap
// reports isManualAction false, SetActive true. Kinds say how a button is
// set up (SetupTemplate), what is kept per key (SetupValue), how input is
// switched (SetInputEnabled) and what a selection paints (OnClick).
//
// The buttons are made by Template (a builder) under Container, whose
// layout is rebuilt after each add. Adding a key twice throws, after the
// second button was made.

#include <functional>
#include <map>
#include <stdexcept>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel::Common::Components {

template <typename TTemplate, typename TKey, typename TValue, typename TAdd>
class ButtonsController : public Engine::Component {
public:
    // Makes one button under the container.
    std::function<TTemplate*(Engine::GameObject& container)> Template;
    Engine::RectTransform* Container = nullptr;
    std::map<TKey, TValue> Data;
    Engine::Event<const TKey&, bool> OnValueChange;

    const TKey& ActiveKey() const { return Active; }

    void SetActive(const TKey& key, bool force) { OnClick(key, force, true); }

    virtual void Add(const TKey& key, const TAdd& data) {
        if (!Template || !Container) return;
        TTemplate* button = Template(Container->GetGameObject());
        SetupTemplate(key, *button, data);
        TValue value = SetupValue(*button, data);
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*Container);
        if (!Data.emplace(key, std::move(value)).second)
            throw std::invalid_argument("An item with the same key has already been added");
    }

    virtual void SetInputEnabled(bool value) = 0;

    void ClearOnValueChanged() { OnValueChange.Clear(); }

protected:
    bool WantsUpdate() const override { return false; }
    void Start() override {
        if (Container) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*Container);
    }
    void OnDestroy() override { ClearOnValueChanged(); }

    virtual void SetupTemplate(const TKey& key, TTemplate& button, const TAdd& data) = 0;
    virtual TValue SetupValue(TTemplate& button, const TAdd& data) = 0;

    virtual void OnClick(const TKey& key, bool force, bool isManualAction) {
        if (key != Active || force) {
            Active = key;
            hasActive = true;
            OnValueChangedInvoke(key, isManualAction);
        }
    }

    // The active button takes no taps but keeps its colours; with input off
    // every button shows its disabled colours.
    template <typename TButton>
    void SetInputEnabledHelper(bool value, const TKey& key, TButton& button) {
        if (value && hasActive && key == Active) {
            button.DisabledColorsOnNoninteractive = false;
            button.SetInteractive(false);
        } else {
            button.DisabledColorsOnNoninteractive = !value;
            button.SetInteractive(value);
        }
    }

    void OnValueChangedInvoke(const TKey& key, bool isManualAction) {
        OnValueChange.Invoke(key, isManualAction);
    }

    TKey Active{};
    bool hasActive = false;
};

}  // namespace Quorvel::Common::Components
