#pragma once
// WinnerCelebrationScreen: the dialog that celebrates the winner of a
// finished private tournament: the host, the winner, how many players the
// winner beat, and the prize (fulfilled by the host).

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Networking/Records/NWLeaderboardUser.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Views/IView.h"
#include "src/Shared/Views/View.h"

namespace Quorvel::Common::Components {

struct WinnerCelebrationScreenState {
    Networking::NWSpecialEvent Event;
    Networking::NWLeaderboardUser Winner;
};

class WinnerCelebrationScreen : public Views::View, public Views::IView<WinnerCelebrationScreenState> {
public:
    static constexpr const char* TEMPLATE_KEY = "WinnerCelebrationTournamentScreen";

    Engine::Ref<Engine::Image> HostImage, PlayerImage;
    Engine::Ref<Engine::Text> HostText, PlayerText, EventStatsText, WinnerGetsText, PrizeText, DisclaimerText;
    Engine::Ref<ColorButtonBase> ContinueButton;

    void SetState(WinnerCelebrationScreenState newState) override;
    const WinnerCelebrationScreenState& GetState() const { return state; }

protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    Engine::Task<void> LoadPicture(std::string url, Engine::Ref<Engine::Image> image);
    WinnerCelebrationScreenState state;
    Engine::Subscription continueClick;
};

}  // namespace Quorvel::Common::Components
