/*
 * Adds the preset tabs on start, and on a selection repaints the old and new tab before the base
 * stores the key and raises the event.
 */
#include "src/Shared/Components/Selectors/TabGroup.h"

namespace Quorvel::Common::Components {

void TabGroup::Start() {
    TabController::Start();
    Active.clear();
    hasActive = false;
    for (const auto& preset : presetTabButtons) {
        Add(preset.Id, preset.Label);
        // Once a preset with a non-empty Id has been selected, Active is no longer empty, so later
        // presets are only added.
        if (Active.empty()) SetActive(preset.Id, true);
    }
}

void TabGroup::OnClick(const std::string& key, bool force, bool isManualAction) {
    auto it = Data.find(key);
    if (it == Data.end()) return;
    ImageLabelButton* previous = nullptr;
    if (auto p = Data.find(Active); p != Data.end()) previous = p->second;
    ImageLabelButton* next = it->second;
    if (next == previous && !force) return;
    if (previous) previous->SetColors(defaultColors);
    next->SetColors(activeColors);
    if (Container) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*Container);
    TabController::OnClick(key, force, isManualAction);
}

}  // namespace Quorvel::Common::Components
