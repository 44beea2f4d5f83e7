#pragma once
// LeaderboardRankedView: the base of the ranked views: numbered players in a
// recycling list (Users) under two background gradients. SetState swaps the
// shown container (and its set-up and gradients) only when the new type's
// container differs, then loads the type's rows (PopulateLeaderboard).

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Leaderboards/LeaderboardView.h"
#include "src/Shared/Components/Leaderboards/LeaderboardViewData.h"
#include "src/Shared/Networking/Records/NWLeaderboardUser.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {
class IAssetService;
}

namespace Quorvel::Common::Components {

class LeaderboardRankedView : public LeaderboardView<RankedViewData> {
public:
    Engine::Ref<Views::VirtualScroll> ScrollList;
    Engine::Ref<Engine::UIGradient> TopGradient, BottomGradient;
    int NumberOfUsersToShow = 40;
    std::vector<Networking::NWLeaderboardUser> Users;
    std::shared_ptr<Engine::Sprite> UnknownPlayerSprite, DefaultPlayerSprite;
    Networking::NWLeaderboardUser EmptyUser;
    std::shared_ptr<Services::IAssetService> AssetService;

    void SetState(LeaderboardType type, bool force) override;
    void Add(LeaderboardType type, RankedViewData data) override;

    // The list's data.
    int ListCount() const { return static_cast<int>(Users.size()); }
    virtual void ListSetData(int index, Engine::GameObject& item) = 0;

    // Whether the row is the signed-in player's.
    static bool IsPlayer(const Networking::NWLeaderboardUser& user);

protected:
    void OnCreated() override;
    void OnDestroy() override;
    virtual std::function<void()> GetSetup(RankedViewSetupType setupType);
    virtual void InitializeContainer(const RankedViewData& data);
    virtual void ClearLeaderboard();
    void RebuildList();

    Utils::Logger logger = Utils::Logger::GetLogger<LeaderboardRankedView>();

private:
    Engine::Task<void> SetStateAsync(LeaderboardType type, bool force);
};

}  // namespace Quorvel::Common::Components
