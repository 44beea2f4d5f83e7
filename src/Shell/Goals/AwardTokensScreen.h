#pragma once
// AwardTokensScreen: the prize wheel ("AwardTokensScreen"), a basic or a mega
// spin by its state. Each spin spends one spin item of the type at the
// server, which decides the prize; the wheel (PrizeWheelView over
// AwardTokensSpinner) lands on it, the result shows for the end delay, and
// the screen closes. A mega spin needs the app data's minimum rank: below it
// the wheel is disabled behind the rank banner and no request goes.
//
// Without a spin left the screen offers the goals instead ("Out of Basic
// Spins"); a refused spin closes the screen and explains the refusal (the
// penny cap, the rank gate, or the server's own text).

#include <exception>
#include <string>

#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Engine {
class GameObject;
class Text;
class UIGradient;
}  // namespace Engine

namespace Quorvel::Common::Components {
class PrizeWheelView;
}

namespace Quorvel::Shell::Goals {

class AwardTokensScreen : public Common::Views::ScreenView<Common::Services::AwardTokensType> {
public:
    using Type = Common::Services::AwardTokensType;
    static constexpr const char* TEMPLATE_KEY = "AwardTokensScreen";
    static constexpr const char* OUT_OF_SPINS_TEMPLATE = "Out-Jumps";
    static constexpr const char* PENNY_CAP_TEMPLATE = "GlobalPennyCap";
    static constexpr const char* RANK_UP_TEMPLATE = "Rank-Up-Hero";
    static constexpr const char* BASIC_CAPTION =
        "Spin the wheel to boost your balance up to {0}! Thanks to our advertisers, you can get right back in the game.";
    static constexpr const char* MEGA_CAPTION =
        "Spin the wheel to boost your balance up to {0}! Complete goals to earn more Mega Spins.";
    static constexpr const char* GO_TO_GOALS = "GO TO GOALS";

    // ---- parts and designer data
    Common::Components::PrizeWheelView* spinner = nullptr;
    Engine::UIGradient* background = nullptr;
    Engine::Text* caption = nullptr;
    Engine::GameObject* boostersLeftBadge = nullptr;
    Engine::Text* boostersLeftLabel = nullptr;
    Engine::GameObject* helpButton = nullptr;
    Engine::GameObject* rankBanner = nullptr;
    Engine::Text* rankField = nullptr;
    Engine::GameObject* spinParticles = nullptr;
    Engine::GameObject* resultOverlay = nullptr;
    Engine::Text* resultOverlayText = nullptr;
    float basicEndSpinDelay = 2;
    float megaEndSpinDelay = 2;
    float backgroundGradientDuration = 0.4f;

    static const char* ItemName(Type type) { return type == Type::Mega ? "MegaSpin" : "BasicSpin"; }

    void ShowOutOfSpinsScreen(Type type);
    void OnException(std::exception_ptr exception);

    static void RegisterTemplate();

    // The back key is ignored from the start button's press until the screen
    // closes itself: the spin, its result and the balance it brings are never
    // cut short.
    bool HandleBackButton() override;

protected:
    void OnStart() override;
    void OnTeardown() override;

private:
    void OnSpinStartAnimation();
    void OnSpinEndAnimation();
    Engine::Task<void> CloseAfterDelay(float seconds);
    Engine::Task<void> RunOutOfSpins(Type type);
    static Engine::Task<void> ShowFailure(std::exception_ptr exception);
    static void GoToGoals();

    Engine::Subscription spinStart, spinEnd, helpClick;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<AwardTokensScreen>();
};

}  // namespace Quorvel::Shell::Goals
