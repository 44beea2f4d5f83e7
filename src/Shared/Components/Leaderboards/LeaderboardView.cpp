/*
 * Implements what the leaderboard views have in common: showing and hiding, looking up the dialog
 * and screen managers, and the two ways out of a row, to a match replay or to another player's
 * screen. Each way out builds a fresh record from the row's data and hands it to navigation.
 */
#include "src/Shared/Components/Leaderboards/LeaderboardView.h"

#include <boost/describe/enum_to_string.hpp>

#include "src/Shared/Components/Leaderboards/LeaderboardViewData.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/NWPublicUser.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Cells/PvpScreenRoute.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Components {

void LeaderboardViewBase::Disable() {
    GetGameObject().SetActive(false);
    Current = LeaderboardType::unknown;
}

void LeaderboardViewBase::Enable() {
    GetGameObject().SetActive(true);
}

template <typename T>
void LeaderboardView<T>::OnCreated() {
    dialogManager = Services::ServiceLocator::Get<Views::DialogManager>();
    screenManager = Services::ServiceLocator::Get<Views::ScreenManager>();
}

template <typename T>
void LeaderboardView<T>::ReplayMatch(const Networking::NWUserFeedItem& feedData) {
    auto game = std::make_shared<Networking::ActiveGameData>();
    game->PlaySessionType = Networking::UserPlaySessionType::watchable;
    game->LoadedGameId = feedData.GameId;
    // Gives the nullptr default for a value with no described name. The empty string then stands
    // in, so GameType holds a value when it is dereferenced below.
    const char* name = boost::describe::enum_to_string(feedData.GameType, nullptr);
    game->GameType = name ? std::string(name) : std::string();
    game->GameStyle = feedData.GameStyle;
    game->AdhocSpecialEventId = ReplayEventId();
    // Stored before the navigation is spawned, so the record is in place once that task runs.
    StateData::ActiveGameData = game;
    Engine::Spawn(Navigator::GoToGame(*game->GameType));
}

template <typename T>
void LeaderboardView<T>::OpenPvpScreen(const Networking::IPublicUser& user) {
    auto state = std::make_shared<Networking::NWPublicUser>();
    // Comes first so that it cannot undo the fields filled in below.
    state->ResetState();
    state->Username = user.GetUsername();
    state->Profile.PictureUrl = user.GetPictureURL();
    state->Rank = user.GetRank();
    Views::PvpScreenRoute::Open(std::move(state));
}

// The template bodies are in this source file, so a view over another data type needs its own line
// here to link.
template class LeaderboardView<RankedViewData>;
template class LeaderboardView<FeedViewData>;

}  // namespace Quorvel::Common::Components
