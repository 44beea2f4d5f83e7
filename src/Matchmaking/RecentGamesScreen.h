#pragma once
// RecentGamesScreen: the player's recent games, fetched once when the screen
// starts (GET "/users/stats") and shown newest first (the server lists them
// oldest first). From a row the player watches the replay (the screen's group
// is dismissed and the game scene plays the finished game back) or asks for
// help about it: a feedback form, then a pre-filled, URL-escaped mail.

#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWRecentMatchStat.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Lists/VirtualScroll.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

class RecentGamesScreen : public ScreenView<> {
public:
    static constexpr const char* TEMPLATE_KEY = "RecentGamesScreen";

    Engine::Ref<VirtualScroll> scrollList;
    bool IsDataModified = false;

    void OnCreated() override;
    void OnStart() override;
    void ClearFeed();
    Engine::Task<void> PopulateFeed();
    int Count() const { return static_cast<int>(recentMatches.size()); }
    void InitItem(Engine::GameObject&) {}
    void SetData(int index, Engine::GameObject& item);
    Engine::Task<void> ShowReviewGameForm(Networking::NWRecentMatchStat matchStat);
    virtual void ReplayMatch(const Networking::NWRecentMatchStat& matchStat);

    const std::vector<Networking::NWRecentMatchStat>& RecentMatches() const { return recentMatches; }
    bool Fetched() const { return fetched; }

private:
    std::vector<Networking::NWRecentMatchStat> recentMatches;
    std::shared_ptr<VirtualScroll::IDataProvider> provider;
    std::shared_ptr<Services::TemplateAsset> rowTemplate;
    bool fetched = false;
    Utils::Logger logger{std::string("RecentGamesScreen")};
};

}  // namespace Quorvel::Common::Views
