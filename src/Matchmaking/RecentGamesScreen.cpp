/*
 * Fetches the player's recent matches and feeds them to a virtual list. OnCreated wires a Provider
 * and the row template into the list, then OnStart spawns PopulateFeed, which empties the feed,
 * awaits the request and rebuilds the list. The list asks for its rows through the Provider, which
 * passes each call on to the screen; SetData fills a cell and hands it the review and replay
 * callbacks. recentMatches is the shared state, and IsDataModified is raised whenever it changes,
 * before the rebuild.
 */
#include "src/Matchmaking/RecentGamesScreen.h"

#include <algorithm>

#include "engine/system/Application.h"
#include "src/Matchmaking/RecentGamesDataCell.h"
#include "src/Matchmaking/SupportMail.h"
#include "src/Shared/Components/Texts/TextScoreExtensions.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Requests/GetRecentGamesRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Dialogs/UserFeedbackForms.h"

namespace Quorvel::Common::Views {

namespace {

// The list's provider: the screen's rows, while the screen exists.
class Provider : public VirtualScroll::IDataProvider {
public:
    // The list holds the provider by shared pointer and may outlive the screen. Once the Ref is
    // empty it answers "no rows, nothing modified" and drops the writes.
    explicit Provider(RecentGamesScreen* screen) : screen(screen) {}
    bool IsDataModified() const override { return screen && screen->IsDataModified; }
    void SetIsDataModified(bool value) override {
        if (screen) screen->IsDataModified = value;
    }
    int Count() override { return screen ? screen->Count() : 0; }
    void InitItem(Engine::GameObject& item) override {
        if (screen) screen->InitItem(item);
    }
    void SetData(int index, Engine::GameObject& item) override {
        if (screen) screen->SetData(index, item);
    }

private:
    Engine::Ref<RecentGamesScreen> screen;
};

}  // namespace

void RecentGamesScreen::OnCreated() {
    ScreenView::OnCreated();
    provider = std::make_shared<Provider>(this);
    // Kept in a member because the list's ItemTemplate is a component of this asset.
    rowTemplate = Services::TemplateAsset::Load(RecentGamesDataCell::TEMPLATE_KEY);
    if (scrollList && rowTemplate) {
        scrollList->ItemTemplate = rowTemplate->Component<VirtualScroll::VirtualItem>();
        scrollList->SetDataProvider(provider);
    }
}

void RecentGamesScreen::OnStart() {
    EnableCancelScreenScope = true;
    ScreenView::OnStart();
    SetTitleText("Your Recent Games");
    Engine::Spawn(PopulateFeed());
}

// The flag goes up before the rebuild, so the list sees a count of 0 as new data and drops the old
// rows.
void RecentGamesScreen::ClearFeed() {
    recentMatches.clear();
    IsDataModified = true;
    if (scrollList) scrollList->FullRebuild();
}

Engine::Task<void> RecentGamesScreen::PopulateFeed() {
    // The coroutine can resume after the screen is gone, so self is tested after the await before
    // a member is touched.
    Engine::Ref<RecentGamesScreen> self(this);
    ClearFeed();
    // C++ forbids co_await inside a catch handler, so the exception is kept here and the error
    // dialog is awaited after the try block.
    std::exception_ptr failure;
    try {
        auto api = Services::ServiceLocator::Get<Networking::INetworkApi>();
        if (!api) throw std::logic_error("no request pipeline is bound");
        auto stats = co_await Utils::TaskExtensions::RunInScope(
            api->ExecuteRequest(std::make_shared<Networking::Requests::GetRecentGamesRequest>()),
            Services::TaskScope::Screen);
        if (!self) co_return;
        for (const auto& game : stats.RecentGames) recentMatches.push_back(game);
        // Matches 1, 2, 3 from the server become 3, 2, 1, so row 0 is the latest game and a list
        // index can be used on the vector directly.
        std::reverse(recentMatches.begin(), recentMatches.end());
        IsDataModified = true;
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled request ends quietly: no dialog, an empty feed, and fetched stays false.
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        logger.Warn("Could not fetch the recent games: {0}", e.what());
        failure = std::current_exception();
    }
    if (failure) {
        if (auto dialogs = Services::ServiceLocator::Get<DialogManager>()) co_await dialogs->ShowError(failure);
        co_return;
    }
    // Reached on success alone, so an empty feed with fetched set means the player has no recent
    // games, not that the request failed.
    fetched = true;
    if (scrollList) scrollList->FullRebuild();
}

void RecentGamesScreen::SetData(int index, Engine::GameObject& item) {
    auto* cell = item.GetComponent<RecentGamesDataCell>();
    // An index outside 0 to Count() - 1 leaves the cell as it was instead of reading past the
    // vector.
    if (!cell || index < 0 || index >= Count()) return;
    Engine::Ref<RecentGamesScreen> self(this);
    cell->Populate(
        recentMatches[static_cast<std::size_t>(index)], &Components::TextScoreExtensions::SetTextFromTokens,
        [self](const Networking::NWRecentMatchStat& stat) {
            if (self) Engine::Spawn(self->ShowReviewGameForm(stat));
        },
        true, nullptr,
        [self](const Networking::NWRecentMatchStat& stat) {
            if (self) self->ReplayMatch(stat);
        });
}

// The record is taken by value because the coroutine outlives the callback that spawned it. After
// the await it uses locals and static state, not the screen.
Engine::Task<void> RecentGamesScreen::ShowReviewGameForm(Networking::NWRecentMatchStat matchStat) {
    const std::string gameId = matchStat.GameId.value_or("");
    const int answer = co_await Utils::UserFeedbackForms::ReviewGameForm(gameId, "Need Help?", SupportMail::FAIRNESS_BODY);
    if (answer != Utils::UserFeedbackForms::SEND_FEEDBACK) co_return;
    Engine::Application::OpenURL(SupportMail::GameFeedbackLink(StateData::AppData.FeedbackEmail.value_or(""),
                                                               StateData::LastUser().Username.value_or(""), gameId));
}

void RecentGamesScreen::ReplayMatch(const Networking::NWRecentMatchStat& matchStat) {
    const std::string gameType = RecentGamesDataCell::IconKey(matchStat.GameType);
    DismissGroup();
    auto active = std::make_shared<Networking::ActiveGameData>();
    active->PlaySessionType = Networking::UserPlaySessionType::watchable;
    active->LoadedGameId = matchStat.GameId;
    active->GameType = gameType;
    active->GameStyle = matchStat.GameStyle;
    // Set before GoToGame is spawned, so the session is already marked watchable and carries the
    // game's id when navigation begins.
    StateData::ActiveGameData = active;
    Engine::Spawn(Navigator::GoToGame(gameType, nullptr));
}

}  // namespace Quorvel::Common::Views
