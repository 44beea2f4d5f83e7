#pragma once
// MatchupsScreen: the hub of the player's challenges: "Your move" and
// "Their move" rows (one challenge per opponent: the oldest that is not a
// special event's), suggested opponents, the tokens at stake in every open
// challenge, and a search by exact user name. Refreshed on the first frame,
// then at random idle intervals of 15 to 45 s and when the app regains focus.

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Networking/Records/NWPublicUserBrief.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/Implementations/MatchupService.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Cells/ActiveChallengeCell.h"
#include "src/Shared/Views/Cells/UserCell.h"
#include "src/Shared/Views/Components/SearchBar.h"
#include "src/Shared/Views/Lists/VirtualRow.h"
#include "src/Shared/Views/Matchups/EmptySearchResults.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

class MatchupsScreen : public ScreenView<> {
public:
    static constexpr const char* SCREEN_KEY = "MatchupsScreen";
    static constexpr const char* ACTIVE_CELL_TEMPLATE = "UserChallengeCellACTIVE";
    static constexpr const char* USER_CELL_TEMPLATE = "UserChallengeCell";
    static constexpr const char* ROW_TEMPLATE = "VirtualRowNestedScroller";
    enum class RowCategory { YOUR_MOVE = 0, THEIR_MOVE = 1, OTHER = 2 };
    using Session = Networking::NWUser::PlaySession;

    Engine::Ref<Components::ColorButtonBase> learnMoreButton;
    Engine::Ref<SearchBar> searchBar;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<Engine::GraphicRaycaster> scrollRaycaster;
    Engine::Ref<EmptySearchResults> emptySearchResults;
    Engine::Ref<Engine::GameObject> activeMatchesHeader, noMatchesHeader;
    Engine::Ref<Engine::Text> emptyHeaderText, prizeMoneyHeader, prizeMoneyText;
    float minIdleRefreshTime = 15, maxIdleRefreshTime = 45;

    void OnStart() override;
    void SetInputEnabled(bool value) override;
    // The hub is a bottom-bar screen with nothing under it to go back to: its
    // back arrow and the back key take the player home, as the bottom bar's
    // Home button does (while the hub takes input).
    void TryDismiss() override;
    Engine::Task<void> RefreshChallenges();

    // The tokens at stake: twice the stake of every open challenge of both
    // rows (all of an opponent's, not only the one shown), received ones
    // left out.
    static std::int64_t TokensAtStake(const Services::MatchupService::SessionsByOpponent& yourMove,
                                      const Services::MatchupService::SessionsByOpponent& theirMove);
    // One session per opponent: the oldest that is not a special event's,
    // opponents ordered by that session's last move, newest first.
    static std::vector<Session> RowModel(const Services::MatchupService::SessionsByOpponent& sessions);

    void OnActiveChallengeClick(const Networking::IPublicUser& user);
    void OnUserCellClicked(const Networking::IPublicUser& user);
    void OnNewChallengeClick(const Networking::IPublicUser& user);
    void OnSearchSubmit(const std::string& value);

    const std::vector<Session>& YourMoveModel() const { return yourMoveModel; }
    const std::vector<Session>& TheirMoveModel() const { return theirMoveModel; }
    const std::vector<Networking::NWPublicUserBrief>& Suggestions() const { return suggestedChallengesUsers; }
    VirtualRow* Row(RowCategory category) const;
    VirtualRow* SearchResultsRow() const { return searchResultsRow.Get(); }
    bool Busy() const { return busy; }

protected:
    void Update() override;
    bool WantsUpdate() const override { return true; }
    void OnTeardown() override;

private:
    Engine::Task<void> RefreshChallengesAsync();
    Engine::Task<void> SearchAsync(std::string value);
    Engine::Task<void> AcknowledgeAsync(std::string sessionId);
    Engine::Task<void> EnterGame(Session session);
    void UpdatePrizeAmount();
    void ClearList();
    void ClearSearchResults();
    void SetDefaultSearchState();
    void ShowRowAtTop(RowCategory category, const std::string& label);
    void PlaceHeader(Engine::GameObject* header, bool shown);
    void InitActiveCell(ActiveChallengeCell& cell);
    void InitChallengeCell(UserCell& cell);
    const Services::MatchupService::SessionSet* SessionsOf(const std::string& username) const;
    VirtualRow* BuildRow(bool activeCells, std::function<std::vector<Session>()> sessions,
                         std::function<std::vector<Networking::NWPublicUserBrief>()> users);

    std::shared_ptr<Services::IAssetService> assetService;
    std::shared_ptr<Services::MatchupService> matchupService;
    Services::MatchupService::SessionsByOpponent yourMoveSessions, theirMoveSessions;
    std::vector<Session> yourMoveModel, theirMoveModel;
    std::vector<Networking::NWPublicUserBrief> suggestedChallengesUsers;
    std::vector<Session> searchSessionModel;
    std::vector<Networking::NWPublicUserBrief> searchUserModel;
    std::map<RowCategory, Engine::Ref<VirtualRow>> rows;
    Engine::Ref<VirtualRow> searchResultsRow;
    VirtualScroll::VirtualItem* activeCellTemplate = nullptr;
    VirtualScroll::VirtualItem* newChallengeTemplate = nullptr;
    VirtualRow* rowTemplate = nullptr;
    bool busy = false, isDestroyed = false, started = false;
    double nextIdleRefreshTime = 0;
    std::mt19937 random{std::random_device{}()};
    Engine::Subscription searchSelect, searchCancel, searchSubmit, searchChanged, learnMoreClick,
        focusChanged;
    Utils::Logger logger = Utils::Logger::GetLogger<MatchupsScreen>();
};

}  // namespace Quorvel::Common::Views
