#pragma once
// TabGroup: a row of image-and-label tabs keyed by text, filled from
// designer data (presetTabButtons) when it first becomes active. The first
// preset is selected as soon as it is added, before the later ones. The
// active tab wears activeColors, the others defaultColors. OnValueChange
// (key, isManualAction) reports a change of the active tab: a tap reports
// isManualAction false, SetActive true.

#include <string>
#include <vector>

#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Selectors/TabController.h"

namespace Quorvel::Common::Components {

struct TabButtonData {
    std::string Id;
    std::string Label;
};

class TabGroup : public TabController<std::string, ImageLabelButton> {
public:
    std::vector<TabButtonData> presetTabButtons;

protected:
    void Start() override;
    void OnClick(const std::string& key, bool force, bool isManualAction) override;
};

}  // namespace Quorvel::Common::Components
