#pragma once
// DialogManager: the app's stack of dialogs. An alert is a SimpleDialog
// shown on the stack; a caller keeps the dialog, awaits its SelectionTask
// (which button: 0, 1, ... in the order given, -1 for the close button) or
// its LifetimeTask (closed at all).
//
// Alerts built from labels show a close button exactly when they have two or
// more labels. ShowError shows the error dialog for an exception (texts by
// ErrorDialogTexts, escaped: they may come from the server) with a single
// "OK", and shows nothing for a cancellation; it is also the error dialog of
// the standard exception handling, installed when the manager is created.
//
// Trap: the title, body and extra text of ShowAlert are rich text (amounts
// carry their currency sprites). Text from the server, the player or an
// exception goes in through Engine::RichText::Escape at the call.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "src/Shared/IErrorDialogPresenter.h"
#include "src/Shared/Views/Carousel/Carousel.h"
#include "src/Shared/Views/Carousel/CarouselData.h"
#include "src/Shared/Views/Dialogs/ButtonData.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/ViewManager.h"

namespace Quorvel::Common::Networking {
struct NWSpecialEvent;
}
namespace Quorvel::Common::Services {
class IItemService;
class ITimeService;
}  // namespace Quorvel::Common::Services

namespace Quorvel::Common::Views {

class DialogManager : public ViewManager<View>, public Utils::IErrorDialogPresenter {
public:
    static constexpr const char* OK_LABEL = "OK";

    Engine::Ref<SimpleDialog> SimpleDialogTemplate;
    Engine::Ref<Carousel> CarouselDialogTemplate;

    // The core alert.
    SimpleDialog* ShowAlert(const std::string& title, const std::string& body, bool useXClose,
                            Engine::GameObject* child, bool strictlyUseXClose,
                            bool useSecondaryForFirstButton, const std::vector<ButtonData>& buttons);
    SimpleDialog* ShowAlertWithExtra(const std::string& title, const std::string& body,
                                     const std::string& extra, bool useXClose, Engine::GameObject* child,
                                     bool strictlyUseXClose, bool useSecondaryForFirstButton,
                                     const std::vector<ButtonData>& buttons);
    SimpleDialog* ShowAlert(const std::string& title, const std::string& body, bool useXClose,
                            Engine::GameObject* child, bool useSecondaryForFirstButton,
                            const std::vector<ButtonData>& buttons) {
        return ShowAlert(title, body, useXClose, child, false, useSecondaryForFirstButton, buttons);
    }
    SimpleDialog* ShowAlert(const std::string& title, const std::string& body, bool useXClose,
                            Engine::GameObject* child, const std::vector<ButtonData>& buttons) {
        return ShowAlert(title, body, useXClose, child, false, false, buttons);
    }
    SimpleDialog* ShowAlert(const std::string& title, const std::string& body, Engine::GameObject* child,
                            const std::vector<std::string>& labels);
    SimpleDialog* ShowAlert(const std::string& title, const std::string& body,
                            const std::vector<std::string>& labels = {}) {
        return ShowAlert(title, body, nullptr, labels);
    }
    // The index of the button pressed, -1 for the close button.
    Engine::Task<int> ShowAlertAsync(const std::string& title, const std::string& body,
                                     const std::vector<std::string>& labels) {
        return ShowAlertAsync(title, body, nullptr, labels);
    }
    Engine::Task<int> ShowAlertAsync(const std::string& title, const std::string& body,
                                     Engine::GameObject* child, const std::vector<std::string>& labels);

    // Shows the error alert now; the task completes when it closes.
    Engine::Task<void> ShowError(std::exception_ptr exception,
                                 std::optional<std::string> context = std::nullopt) override;
    Engine::Task<void> ShowError(const std::exception& exception,
                                 std::optional<std::string> context = std::nullopt);

    // The ready-made dialogs that explain a reward or an item, or hand the
    // player a code (HelpDialogs.cpp). Each shows a copy of its picture
    // template as the alert's child. The fire-and-forget ones report nothing;
    // ShowRankUp and ShowClaimCodeDialog complete when the dialog closes and
    // fault when it cannot be shown. Texts given by callers (the flavour text,
    // an item's header and body, the claim code) are plain and escaped here.
    using Action = std::function<void()>;
    static constexpr const char* RANK_UP_TEMPLATE = "Rank-Up-Hero";
    static constexpr const char* RANK_HELP_TEMPLATE = "Rank-Help-Hero";
    static constexpr const char* SECONDARY_CURRENCY_TEMPLATE = "Bananas";
    static constexpr const char* MYSTERY_BOX_TEMPLATE = "Mystery-Box";
    static constexpr const char* BASIC_SPINS_TEMPLATE = "ResourceIcons/BasicSpins";
    static constexpr const char* MEGA_SPINS_TEMPLATE = "ResourceIcons/MegaSpins";
    static constexpr const char* GEMS_TEMPLATE = "ResourceIcons/Gems";
    static constexpr const char* GENERIC_ICON_TEMPLATE = "ResourceIcons/Generic";

    // The services of the spin help; taken from the service container when unset.
    std::shared_ptr<Services::IItemService> ItemService;
    std::shared_ptr<Services::ITimeService> TimeService;

    Engine::Task<void> ShowRankUp(int rank, const std::string& flavorText, int bonusCash);
    void ShowRankHelp();
    void ShowSecondaryCurrencyHelp(Action goToArcade);
    void ShowMysteryBoxInfo(Action goToArcade = {});
    void ShowMegaJumpHelp(Action callback);
    void ShowBasicSpinHelp(Action callback);
    void ShowGemHelp(Action callback);
    void ShowItemHelp(const std::string& header, const std::string& body,
                      std::shared_ptr<Engine::Sprite> icon = nullptr);
    Engine::Task<void> ShowClaimCodeDialog(const Networking::NWSpecialEvent& specialEvent);

    // The spin button of a spin help dialog for the item of that name.
    ButtonData SpinButton(const std::string& itemName);

    // Shows the card carousel with one card per entry; onDismissed runs when
    // it closes. A carousel without a card template of its own makes its
    // cards from SimpleDialogTemplate.
    Carousel* ShowCards(const CarouselData& carouselData, Callback onDismissed = {});

protected:
    void OnCreated() override;

private:
    static Engine::Task<int> AwaitSelection(Engine::TaskCompletionSource<int> selection);
    static Engine::Task<void> AwaitLifetime(Engine::TaskCompletionSource<bool> lifetime);
    Engine::Task<void> ShowErrorTexts(const std::string& title, const std::string& body);

    // A help alert with a copy of `templateKey` (none when empty) as child;
    // waits for the choice, then releases the template when `release`.
    static Engine::Task<void> RunHelp(Engine::Ref<DialogManager> self, std::string templateKey, bool release,
                                      std::string title, std::string body, bool useXClose,
                                      std::vector<ButtonData> buttons);
    void ShowSpinHelp(const std::string& itemName, const std::string& templateKey, const std::string& title,
                      const std::string& body, Action callback);
};

}  // namespace Quorvel::Common::Views
