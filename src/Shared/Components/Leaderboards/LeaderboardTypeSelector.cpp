/*
 * Keeps one Config per pill and turns pill and tab choices into a single announced
 * LeaderboardType. Both directions meet in the controllers' change events: SetState only activates
 * a pill or tab, and the handlers subscribed in Awake update the state and invoke OnTypeSelected.
 * A pill without tabs is announced by the pill handler. A pill with tabs is announced by the tab
 * handler, which depends on the pill stored in the state just before.
 */
#include "src/Shared/Components/Leaderboards/LeaderboardTypeSelector.h"

#include <stdexcept>

namespace Quorvel::Common::Components {

using LeaderboardType = Networking::LeaderboardType;

LeaderboardTypeSelector::Config::Config(LeaderboardType pillLeaderboardType, PillType pillType,
                                        PillContent pillContent)
    : PillContent_(std::move(pillContent)), PillLeaderboardType(pillLeaderboardType), Type(pillType) {
    // The value unknown marks a pill that has no type of its own. This constructor leaves
    // TabContent empty, so such a pill would have nothing to announce when chosen.
    if (pillLeaderboardType == LeaderboardType::unknown)
        throw std::invalid_argument("pill LeaderboardType must be specified if there is no tab data");
}

LeaderboardTypeSelector::Config::Config(PillType pillType, PillContent pillContent,
                                        std::vector<LeaderboardTypeAndLabel> tabContent)
    : PillContent_(std::move(pillContent)), Type(pillType), TabContent(std::move(tabContent)) {
    // Tests the member, because the parameter has already been moved from. PillLeaderboardType
    // keeps its default of unknown here, so the tabs are this pill's only source of a type.
    if (TabContent.empty())
        throw std::invalid_argument("TabContent must have data if no pill LeaderboardType is specified");
}

bool LeaderboardTypeSelector::Config::HasTab(LeaderboardType type) const {
    for (const auto& tab : TabContent)
        if (tab.Type == type) return true;
    return false;
}

void LeaderboardTypeSelector::Awake() {
    if (tabController && tabController->Container) tabController->Container->GetGameObject().SetActive(false);
    if (pillController)
        pillChanged = pillController->OnValueChange.Add(
            [this](const PillType& type, bool setByCode) { OnPillValueChanged(type, setByCode); });
    if (tabController)
        tabChanged = tabController->OnValueChange.Add(
            [this](const LeaderboardType& type, bool setByCode) { OnTabValueChanged(type, setByCode); });
}

void LeaderboardTypeSelector::OnDestroy() {
    // The handlers added in Awake capture a plain this, so the subscriptions must not outlast the
    // component.
    pillChanged.Reset();
    tabChanged.Reset();
}

// Returns null for a pill that was never added. The pointer stays valid across later calls to Add,
// since a std::map does not move its entries on insertion.
const LeaderboardTypeSelector::Config* LeaderboardTypeSelector::Find(PillType type) const {
    auto it = configs.find(type);
    return it == configs.end() ? nullptr : &it->second;
}

void LeaderboardTypeSelector::Add(const Config& config) {
    // On a duplicate pill emplace leaves the first config in place, and the throw comes before
    // order and the pill row could gain a second entry.
    if (!configs.emplace(config.Type, config).second)
        throw std::invalid_argument("An item with the same key has already been added");
    order.push_back(config.Type);
    if (pillController) pillController->Add(config.Type, config.PillContent_);
}

// Searches in two passes, so a pill whose own type matches wins over a tab of that type, even one
// on an earlier pill. With Activity (type activity) added before Winnings (a tab
// winningsThisWeek), asking for winningsThisWeek matches nothing in the first pass and finds
// Winnings in the second.
void LeaderboardTypeSelector::SetState(LeaderboardType type) {
    for (PillType pill : order) {
        const Config& config = configs.at(pill);
        if (config.PillLeaderboardType == type) {
            if (pillController) pillController->SetActive(pill, false);
            return;
        }
    }
    for (PillType pill : order) {
        const Config& config = configs.at(pill);
        if (!config.HasTab(type)) continue;
        // The pill has to go first: its change handler clears and refills the tab row, and only
        // then does the row hold the tab to activate.
        if (pillController) pillController->SetActive(pill, false);
        if (tabController) tabController->SetActive(type, false);
        return;
    }
    logger.Error("Could not find LeaderboardType {0} in any tabs", static_cast<int>(type));
}

void LeaderboardTypeSelector::OnInputChanged(bool value) {
    if (pillController) pillController->SetInputEnabled(value);
    if (tabController) tabController->SetInputEnabled(value);
}

void LeaderboardTypeSelector::OnPillValueChanged(PillType newType, bool setByCode) {
    const Config* config = Find(newType);
    if (!config) {
        logger.Error("Tried to set to an invalid pill type: ${0}", static_cast<int>(newType));
        return;
    }
    // Stored before the tab row is touched, because OnTabValueChanged checks a new tab against
    // this pill. TabType stays unknown until that handler accepts a tab.
    state = {newType, LeaderboardType::unknown};
    if (!config->TabContent.empty()) {
        if (tabController) {
            tabController->Clear();
            for (const auto& tab : config->TabContent) tabController->Add(tab.Type, tab.Label);
            tabController->Enable();
            // When code chose the pill, picking the front tab here would announce a type that
            // SetState's caller did not ask for.
            if (!setByCode) tabController->SetActive(config->TabContent.front().Type, true);
        }
        return;
    }
    if (config->PillLeaderboardType != LeaderboardType::unknown) {
        if (tabController) tabController->ClearAndDisable();
        OnTypeSelected.Invoke(config->PillLeaderboardType);
        return;
    }
    // Both constructors refuse a config that would end here, but the fields are public and can be
    // altered before Add.
    logger.Error("PillType {0} should have a LeaderboardType due to having no tabs",
                 static_cast<int>(newType));
}

void LeaderboardTypeSelector::OnTabValueChanged(LeaderboardType newTab, bool) {
    const Config* config = Find(state.PillType_);
    if (!config) {
        logger.Error("Tried to Tab based off of an invalid pill type: {0}",
                     static_cast<int>(state.PillType_));
        return;
    }
    if (config->HasTab(newTab)) {
        // Set before the event is raised, so that a listener reading CurrentState sees the new
        // tab.
        state.TabType = newTab;
        OnTypeSelected.Invoke(newTab);
        return;
    }
    logger.Error("Tried to set an invalid tab {0} from Pill Type {1}", static_cast<int>(newTab),
                 static_cast<int>(state.PillType_));
}

}  // namespace Quorvel::Common::Components
