#pragma once
// Engine::ToggleGroup keeps at most one of its toggles on; with
// AllowSwitchOff false, the one that is on cannot be turned off by a tap.

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // Turns the others off (without their event when `notify` is false).
    void NotifyToggleOn(Toggle* on, bool notify = true);
    bool AnyTogglesOn() const;
    Toggle* FirstActiveToggle() const;

protected:
    bool WantsUpdate() const override { return false; }

private:
    std::vector<Toggle*> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace Engine
