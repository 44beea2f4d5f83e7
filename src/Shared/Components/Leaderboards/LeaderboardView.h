#pragma once
// The leaderboard views: each shows one kind of ranking or feed, named by a
// LeaderboardType, in a recycling list for which the view is the data. A
// screen registers the types a view serves (Add), asks for one with
// SetState(type, force) and listens to OnInputChange (false while a load
// runs, true when it ends or its fetch fails).
//
//   LeaderboardViewBase    Current, SetState, Enable and Disable, Refresh
//   LeaderboardView<T>     the view data T of each type, loads, replays
//
// SetState with the type shown and no force does nothing; Disable resets
// Current (except on the tournament views), so the next SetState loads.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "src/Shared/Networking/Records/IPublicUser.h"
#include "src/Shared/Networking/Records/LeaderboardType.h"
#include "src/Shared/Networking/Records/NWUserFeedItem.h"
#include "src/Shared/Views/Lists/VirtualScroll.h"

namespace Quorvel::Common::Views {
class DialogManager;
class ScreenManager;
}  // namespace Quorvel::Common::Views

namespace Quorvel::Common::Components {

using Networking::LeaderboardType;

class LeaderboardViewBase : public Engine::Component {
public:
    LeaderboardType Current = LeaderboardType::unknown;

    virtual bool IsDataModified() const { return isDataModified; }
    virtual void SetIsDataModified(bool value) { isDataModified = value; }
    virtual void SetState(LeaderboardType type, bool force) = 0;
    virtual void Disable();
    virtual void Enable();
    void Refresh(bool force) { SetState(Current, force); }
    // Whether a load that took the input is still running.
    bool IsBusyLoading() const { return loadsRunning > 0; }

protected:
    bool WantsUpdate() const override { return false; }
    bool isDataModified = false;
    int loadsRunning = 0;
};

template <typename T>
class LeaderboardView : public LeaderboardViewBase {
public:
    std::shared_ptr<Views::DialogManager> dialogManager;
    std::shared_ptr<Views::ScreenManager> screenManager;
    Engine::Event<bool> OnInputChange;

    // Enters the view data of a type; a type can be added once.
    virtual void Add(LeaderboardType type, T data) = 0;
    virtual Engine::Task<void> PopulateLeaderboard(LeaderboardType type, bool force) = 0;
    // Watches the match of a feed item.
    virtual void ReplayMatch(const Networking::NWUserFeedItem& feedData);

    void SetInputChanged(bool value) {
        if (!value)
            ++loadsRunning;
        else if (loadsRunning > 0)
            --loadsRunning;
        OnInputChange.Invoke(value);
    }
    void ClearOnValueChanged() { OnInputChange.Clear(); }
    static void OpenPvpScreen(const Networking::IPublicUser& user);
    bool Has(LeaderboardType type) const { return ViewData.contains(type); }

    std::map<LeaderboardType, T> ViewData;

protected:
    void Awake() override { OnCreated(); }
    virtual void OnCreated();
    // The tournament whose game a replay watches, when the view shows one.
    virtual std::optional<std::string> ReplayEventId() const { return std::nullopt; }
};

// Hands a list's questions to the view that owns the list, while it lives.
template <typename TView>
class ViewListProvider final : public Views::VirtualScroll::IDataProvider {
public:
    explicit ViewListProvider(TView* view) : view(view) {}
    bool IsDataModified() const override { return view && view->IsDataModified(); }
    void SetIsDataModified(bool value) override {
        if (view) view->SetIsDataModified(value);
    }
    int Count() override { return view ? view->ListCount() : 0; }
    void InitItem(Engine::GameObject&) override {}
    void SetData(int index, Engine::GameObject& item) override {
        if (view) view->ListSetData(index, item);
    }

private:
    Engine::Ref<TView> view;
};

}  // namespace Quorvel::Common::Components
