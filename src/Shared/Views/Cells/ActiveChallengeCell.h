#pragma once
// ActiveChallengeCell: one running or recent challenge in the match-ups hub
// list: the opponent, the game's icon, the amount at stake (twice the
// matched level's value), a status line and an action button whose label
// and interactivity follow the challenge's card state.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Services/Implementations/MatchupService.h"
#include "src/Shared/Views/Cells/UserCell.h"

namespace Quorvel::Common::Views {

enum class CardState {
    NewChallenge = 0,
    YourMove = 1,
    TheirMove = 2,
    GameOver = 3,
    Waiting = 4,
    Declined = 5
};

struct DetailTextOptions {
    CardState State = CardState::NewChallenge;
    bool IsInteractive = false;
    Engine::Color TextColor = Engine::Color::FromRgba32(255, 255, 255, 115);
    // The action button's default colours when not empty.
    std::vector<Engine::Color> OverrideColors;
};

class ActiveChallengeCell : public UserCell {
public:
    static constexpr const char* ICONS_FOLDER = "Icons/";
    static constexpr Engine::Color WHITE = Engine::Color::FromRgba32(255, 255, 255, 255);

    Engine::Ref<Engine::Image> gameIcon;
    Engine::Ref<Engine::Text> amountField;
    Engine::Ref<Engine::UIGradient> gameIconBG;
    Engine::Ref<Engine::Text> detailText;
    std::vector<DetailTextOptions> detailTextOptions;

    static const std::string& ButtonText(CardState state);
    static CardState StateOf(const Networking::NWUser::PlaySession& session);

    void SetData(const Networking::NWUser::PlaySession& data);
    using UserCell::SetData;
    void SetDetails(CardState cardState, const Networking::NWUser::PlaySession& userSession);
    void SetTextOptionsMap();
    const std::string& IconKey() const { return iconKey; }

protected:
    void OnCreated() override;
    void OnTeardown() override;

private:
    std::string iconKey;
    std::shared_ptr<Services::MatchupService> matchupService;
    std::map<CardState, DetailTextOptions> detailTextOptionsMap;
};

}  // namespace Quorvel::Common::Views
