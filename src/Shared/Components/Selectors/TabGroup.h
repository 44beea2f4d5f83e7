#pragma once
// TabGroup: a row of tabs keyed by text, filled from designer data. One tab
// is active and wears the active colours; the others wear the default ones.
// OnValueChange(key, isManualAction) reports a change of the active tab: a
// tap reports isManualAction false, SetActive reports true.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "src/Shared/Components/StepButton.h"

namespace Quorvel::Common::Components {

struct TabButtonData {
    std::string Id;
    std::string Label;
};

struct TabColor {
    int r = 255, g = 255, b = 255, a = 255;
    bool operator==(const TabColor&) const = default;
};

class TabGroup {
public:
    struct Tab {
        std::string label;
        std::vector<TabColor> colors;
        StepButton button;
        Engine::Subscription tap;
    };

    std::vector<TabButtonData> presetTabButtons;
    std::vector<TabColor> activeColors{{255, 255, 255, 255}};
    std::vector<TabColor> defaultColors{{255, 255, 255, 123}};
    Engine::Event<const std::string&, bool> OnValueChange;

    // The set-up when the group first becomes active: one tab per preset; the
    // first becomes active as soon as it is added.
    void Start();
    void SetActive(const std::string& key, bool force) { OnClick(key, force, true); }
    void OnClick(const std::string& key, bool force, bool isManualAction);

    const std::string& Active() const { return active_; }
    // The tab of `key`, or null.
    Tab* Find(const std::string& key);
    int LayoutRebuilds() const { return rebuilds_; }

private:
    void Add(const std::string& key, const std::string& label);

    std::map<std::string, std::unique_ptr<Tab>> data_;
    std::string active_;
    int rebuilds_ = 0;
};

}  // namespace Quorvel::Common::Components
