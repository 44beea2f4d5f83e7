#include "src/Shared/Components/Selectors/TabGroup.h"

namespace Quorvel::Common::Components {

void TabGroup::Start() {
    active_.clear();
    for (const auto& preset : presetTabButtons) {
        Add(preset.Id, preset.Label);
        if (active_.empty()) SetActive(preset.Id, true);
    }
}

void TabGroup::Add(const std::string& key, const std::string& label) {
    auto tab = std::make_unique<Tab>();
    tab->label = label;
    tab->colors = defaultColors;
    tab->tap = tab->button.OnClick.Add([this, key] { OnClick(key, false, false); });
    data_[key] = std::move(tab);
    ++rebuilds_;
}

TabGroup::Tab* TabGroup::Find(const std::string& key) {
    auto it = data_.find(key);
    return it == data_.end() ? nullptr : it->second.get();
}

void TabGroup::OnClick(const std::string& key, bool force, bool isManualAction) {
    Tab* tab = Find(key);
    if (!tab) return;
    Tab* previous = Find(active_);
    if (tab == previous && !force) return;
    if (previous) previous->colors = defaultColors;
    tab->colors = activeColors;
    ++rebuilds_;
    if (key != active_ || force) {
        active_ = key;
        OnValueChange.Invoke(key, isManualAction);
    }
}

}  // namespace Quorvel::Common::Components
