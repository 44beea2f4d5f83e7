/*
 * Takes one feed board from choice to drawn rows, while the derived view supplies the read
 * (GetPayload) and the row drawing (SetData). SetState blends the gradients to the type's colors
 * and spawns PopulateLeaderboard, which fills Users and RecentPictureUrls and then rebuilds the
 * list; rows are filled through ListSetData. Add has to register a type before SetState for its
 * colors to apply. Input is off from the start of a load until its rows or its alert are done.
 */
#pragma once
// LeaderboardFeedView<TCell, TPayload>: a view of time-ordered feed items
// (TPayload) in a recycling list of TCell rows. Each load reads the payload
// (GetPayload), keeps the first picture of each player in the payload's
// order (the player's own rows take the player's profile picture) and
// rebuilds the list. A failed read shows an alert with the failure's
// message and gives input back.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Leaderboards/LeaderboardView.h"
#include "src/Shared/Components/Leaderboards/LeaderboardViewData.h"
#include "src/Shared/Networking/Records/NWFeedItems.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Common::Components {

// TPayload must derive from the element type of NWFeedItems::Items, be copyable and have optional
// Username and PictureURL members; TCell must be a component found on the row's object.
template <typename TCell, typename TPayload>
class LeaderboardFeedView : public LeaderboardView<FeedViewData> {
public:
    static constexpr const char* FETCH_FAILED_TITLE = "An error occured during Feed fetch:";

    Engine::Ref<Views::VirtualScroll> scrollList;
    Engine::Ref<Engine::UIGradient> topGradient, bottomGradient;
    std::shared_ptr<Engine::Sprite> defaultPlayerSprite;
    std::vector<TPayload> Users;
    // A name that is absent had no item in the last payload; a name with an empty optional was
    // there, but its first item had no picture.
    std::map<std::string, std::optional<std::string>> RecentPictureUrls;

    void SetState(LeaderboardType type, bool force) override {
        if (type == Current && !force) return;
        auto it = ViewData.find(type);
        if (it != ViewData.end()) InitializeContainer(it->second);
        Current = type;
        Engine::Spawn(PopulateLeaderboard(type, force), *this);
    }

    void Add(LeaderboardType type, FeedViewData data) override {
        if (!ViewData.emplace(type, std::move(data)).second)
            throw std::invalid_argument("An item with the same key has already been added");
    }

    Engine::Task<void> PopulateLeaderboard(LeaderboardType, bool) override {
        SetInputChanged(false);
        // The wait below can outlast the view, so self is tested before a member is touched again.
        Engine::Ref<LeaderboardFeedView> self(this);
        std::optional<std::string> failure;
        Networking::NWFeedItems payload;
        try {
            payload = co_await GetPayload();
        } catch (const std::exception& e) {
            // co_await is not allowed inside a catch block, so the text is kept and the alert is
            // awaited further down.
            failure = e.what();
        }
        if (!self) co_return;
        if (failure) {
            logger.Warn("{0}", *failure);
            if (dialogManager) {
                // The failure's message may carry the server's text: it shows as written.
                auto alert = dialogManager->ShowAlertAsync(
                    FETCH_FAILED_TITLE, Engine::RichText::Escape(Utils::TextBounds::DialogBody(*failure)),
                    std::vector<std::string>{});
                co_await std::move(alert);
            }
            if (self) SetInputChanged(true);
            co_return;
        }
        RecentPictureUrls.clear();
        Users.clear();
        for (const auto& entry : payload.Items) {
            // An entry of another type casts to null and is left out, so a row index counts Users,
            // not payload.Items.
            auto item = std::dynamic_pointer_cast<TPayload>(entry);
            if (!item) continue;
            // emplace never overwrites: items A/p1, B/p2, A/p3 leave A with p1 and B with p2. An
            // item without a name still gets a row.
            if (item->Username) RecentPictureUrls.emplace(*item->Username, item->PictureURL);
            Users.push_back(*item);
        }
        const auto& me = StateData::LastUser();
        if (me.Username) RecentPictureUrls[*me.Username] = me.Profile.PictureURL;
        SetIsDataModified(true);
        if (scrollList) scrollList->FullRebuild();
        SetInputChanged(true);
    }

    int ListCount() const { return static_cast<int>(Users.size()); }
    void ListSetData(int index, Engine::GameObject& item) {
        auto* cell = item.GetComponent<TCell>();
        if (!cell || index < 0 || index >= static_cast<int>(Users.size())) return;
        SetData(index, *cell);
    }

    // The picture a player's rows show, when the payload gave one.
    void TakeRecentPicture(const std::optional<std::string>& username,
                           std::optional<std::string>& url) const {
        // url is left as it was for a name the map lacks, but a stored empty optional does replace
        // it.
        if (!username) return;
        auto it = RecentPictureUrls.find(*username);
        if (it != RecentPictureUrls.end()) url = it->second;
    }
    static bool IsPlayer(const std::optional<std::string>& username) {
        // The first test matters when nobody is signed in: two empty optionals compare equal, and
        // a nameless row would pass as the player's.
        return username && username == StateData::LastUser().Username;
    }

protected:
    void OnCreated() override {
        LeaderboardView<FeedViewData>::OnCreated();
        if (scrollList)
            scrollList->SetDataProvider(std::make_shared<ViewListProvider<LeaderboardFeedView>>(this));
    }
    void OnDestroy() override { KillOwnTasks(); }

    virtual Engine::Task<Networking::NWFeedItems> GetPayload() = 0;
    virtual void SetData(int index, TCell& cell) = 0;
    // Kills the task-engine tasks started from the derived view's own file.
    virtual void KillOwnTasks() = 0;

    void InitializeContainer(const FeedViewData& data) {
        // Slots past the end turn black. Both gradients use color(1), so with {A, B} the top gets
        // A and B and the bottom gets B and black.
        auto color = [&](std::size_t i) {
            return i < data.BackgroundColors.size() ? data.BackgroundColors[i].ToColor()
                                                    : Engine::Color::Black();
        };
        if (topGradient) Sequencing::Tasks::GradientTo(*topGradient.Get(), {color(0), color(1)}, 0.2f);
        if (bottomGradient) Sequencing::Tasks::GradientTo(*bottomGradient.Get(), {color(1), color(2)}, 0.2f);
    }

    Utils::Logger logger = Utils::Logger::GetLogger<LeaderboardFeedView>();
};

}  // namespace Quorvel::Common::Components
