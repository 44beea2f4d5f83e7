#pragma once
// DailyPrizeScreen: the first week's daily prize ("DailyPrizeScreen"; its
// state: a prize can be claimed now). Eight days in two rows of four, each
// with its status; today's prize is claimed with the button (or its cell),
// an overlay tells what was won, and a countdown runs to the next day. When
// the countdown ends the screen reads the user again 3 s later and shows
// what the server then reports. The overlay shows the prize of the day the
// claim's answer marks claimed, so a screen left open across the day change
// shows what was paid.
//
// With no day available the screen stays open with "CONTINUE" and the
// claimed countdown. A user record or app data with fewer than eight days
// shows the days both hold, with a warning.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "src/Shared/Components/Prizes/DailyPrizeCell.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Quorvel::Common::Components {
class CountdownTimer;
class DailyPrizeCellView;
class GradientButton;
}  // namespace Quorvel::Common::Components

namespace Quorvel::Shell::Goals {

class DailyPrizeScreen : public Common::Views::ScreenView<bool> {
public:
    using Status = Common::Networking::NWUser::Week1Prizes::Week1PrizeStatus;
    using CellStatus = Common::Components::DailyPrizeCell::Status;
    static constexpr const char* TEMPLATE_KEY = "DailyPrizeScreen";
    static constexpr const char* AVAILABLE_TEXT =
        "Get a free prize each day your first week!\n{0} left to claim today's prize.";
    static constexpr const char* CLAIMED_TEXT =
        "You claimed today's prize!\nCome back in {0} for tomorrow's prize.";
    static constexpr const char* CLAIM_LABEL = "CLAIM TODAY'S PRIZE!";
    static constexpr const char* CONTINUE_LABEL = "CONTINUE";
    static constexpr const char* MEGA_CAPTION = "YOU CLAIMED A MEGA SPIN!\nFIND IT IN SETTINGS";
    static constexpr const char* CASH_CAPTION = "YOU GOT\nTODAY'S BONUS";
    static constexpr double REFRESH_DELAY_SECONDS = 3;

    struct ActivePrize {
        bool isMegaSpin = false;
        std::optional<std::int64_t> amount;
        bool available = false;
    };

    // ---- parts and designer data
    Engine::Image* overlayPrizeImage = nullptr;
    Engine::Text* overlayPrizeText = nullptr;
    Engine::Text* overlayCashCaptionText = nullptr;
    Engine::Text* overlayJumpCaptionText = nullptr;
    Engine::CanvasGroup* overlayCanvasGroup = nullptr;
    float overlayDuration = 2;
    float overlayFadeDuration = 1;
    Common::Components::CountdownTimer* timer = nullptr;
    Common::Components::GradientButton* button = nullptr;
    Engine::GameObject* firstRowTransform = nullptr;
    Engine::GameObject* secondRowTransform = nullptr;
    std::vector<Common::Components::DailyPrizeCellView*> cells;

    static std::vector<CellStatus> MapStatuses(const std::vector<Status>& statuses);
    static ActivePrize ActiveCell();
    // The prize of day `day` (from 0) in the app data; not available when the app data has no such day.
    static ActivePrize PrizeOfDay(std::size_t day);
    // The day a claim took: the first one claimed `after` that was not `before`; failing that the
    // first one available before (the one asked for).
    static std::optional<std::size_t> ClaimedDay(const Quorvel::List<Status>& before,
                                                 const Quorvel::List<Status>& after);

    void SetState(bool newState) override;
    void SetInputEnabled(bool value) override;
    Engine::Task<void> ClaimAsync();
    Engine::Task<void> RefreshAfterCountdown();

    static void RegisterTemplate();

protected:
    void OnTeardown() override;

private:
    void SetupButton();
    void SetupCells();
    Engine::Task<void> SetupOverlay();
    // Shows `prize` on the overlay (the other kind's parts hidden); false for an invalid prize.
    bool ShowOnOverlay(const ActivePrize& prize);
    void OnClick();
    Engine::Task<void> HideOverlayLater();
    // The claim paid: the overlay shown for a while (with the prize of the day
    // the answer marks claimed, when it names one) and the prize no longer ready.
    void ShowClaimed(std::optional<std::size_t> claimedDay);

    Engine::Subscription buttonClick;
    // A claim made on this screen makes "CONTINUE" tappable.
    bool claimedHere = false;
    bool claiming = false;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<DailyPrizeScreen>();
};

}  // namespace Quorvel::Shell::Goals
