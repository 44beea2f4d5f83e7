/*
 * Switches a ranked view between leaderboard types and holds the rows its list shows. SetState
 * spawns SetStateAsync, which finds the type's data among those given to Add, swaps containers if
 * needed, records Current and awaits the derived view's PopulateLeaderboard. That load fills
 * Users, and RebuildList makes the list read them again. OnCreated must run before a load, since
 * it builds EmptyUser and connects the list.
 */
#include "src/Shared/Components/Leaderboards/LeaderboardRankedView.h"

#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"

namespace Quorvel::Common::Components {

bool LeaderboardRankedView::IsPlayer(const Networking::NWLeaderboardUser& user) {
    // Without the first test a nameless row would match when nobody is signed in, as two empty
    // optionals are equal.
    return user.Username && user.Username == StateData::LastUser().Username;
}

void LeaderboardRankedView::OnCreated() {
    LeaderboardView<RankedViewData>::OnCreated();
    EmptyUser.ResetState();
    EmptyUser.Username = std::string();
    EmptyUser.PictureURL = std::string();
    EmptyUser.Score = -1;
    EmptyUser.Rank = -1;
    EmptyUser.PrizeIndex = -1;  // a row without a player wins nothing
    AssetService = Services::ServiceLocator::Get<Services::IAssetService>();
    if (ScrollList)
        ScrollList->SetDataProvider(std::make_shared<ViewListProvider<LeaderboardRankedView>>(this));
}

void LeaderboardRankedView::OnDestroy() {
    ClearOnValueChanged();
    if (AssetService) AssetService->CancelTransientImageRequests();
}

void LeaderboardRankedView::Add(LeaderboardType type, RankedViewData data) {
    if (!ViewData.emplace(type, std::move(data)).second)
        throw std::invalid_argument("An item with the same key has already been added");
}

void LeaderboardRankedView::SetState(LeaderboardType type, bool force) {
    Engine::Spawn(SetStateAsync(type, force), *this);
}

Engine::Task<void> LeaderboardRankedView::SetStateAsync(LeaderboardType type, bool force) {
    if (type == Current && !force) co_return;
    auto next = ViewData.find(type);
    if (next == ViewData.end()) {
        logger.Error("Cannot set state to invalid type: {0}", static_cast<int>(type));
        co_return;
    }
    auto current = ViewData.find(Current);
    // Types with one container switch without a new set-up: from winningsToday to
    // winningsYesterday only the rows reload. A forced call for the current type does the same.
    if (current == ViewData.end() || current->second.Container != next->second.Container) {
        if (current != ViewData.end() && current->second.Container)
            current->second.Container->SetActive(false);
        InitializeContainer(next->second);
    }
    // Set before the load, because filling a row looks up its data by Current.
    Current = type;
    co_await PopulateLeaderboard(type, force);
}

std::function<void()> LeaderboardRankedView::GetSetup(RankedViewSetupType) {
    // An empty function makes InitializeContainer skip the set-up step; a derived view overrides
    // this to supply one.
    return {};
}

void LeaderboardRankedView::InitializeContainer(const RankedViewData& data) {
    if (data.Container) data.Container->SetActive(true);
    if (auto setup = GetSetup(data.SetupType)) setup();
    auto color = [&](std::size_t i) {
        return i < data.BackgroundColors.size() ? data.BackgroundColors[i].ToColor() : Engine::Color::Black();
    };
    // (top, bottom) pairs.
    if (TopGradient) Sequencing::Tasks::GradientTo(*TopGradient.Get(), {color(0), color(1)}, 0.2f);
    if (BottomGradient) Sequencing::Tasks::GradientTo(*BottomGradient.Get(), {color(1), color(2)}, 0.2f);
}

void LeaderboardRankedView::ClearLeaderboard() {
    // Emptied before the rebuild, so ListCount already gives 0.
    Users.clear();
    RebuildList();
}

void LeaderboardRankedView::RebuildList() {
    if (ScrollList) ScrollList->FullRebuild();
}

}  // namespace Quorvel::Common::Components
