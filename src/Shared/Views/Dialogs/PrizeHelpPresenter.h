#pragma once
// PrizeHelpPresenter: the views behind a prize's help. The help dialogs are
// the dialog manager's; the screens a help's button opens are shown on the
// screen stack, each with the state its screen was registered for.
//
//     PrizeHelpPresenter::SetScreen<AwardTokensScreen, AwardTokensType>("AwardTokensScreen");
//
// A key without a registered screen opens a plain ScreenView<> and drops
// the state with a warning. Main thread only.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Views {

class DialogManager;

class PrizeHelpPresenter final : public Services::IPrizeHelpPresenter {
public:
    // Shows the screen of a key with the state it was given (a state of another type throws).
    using ScreenOpener = std::function<void(ScreenManager&, const std::string& key, const std::any& state)>;

    template <typename TScreen, typename TState>
    static void SetScreen(const std::string& key) {
        SetOpener(key, [](ScreenManager& screens, const std::string& k, const std::any& state) {
            if (state.has_value()) {
                screens.ShowWithState<TScreen, TState>(k, std::any_cast<TState>(state));
            } else {
                screens.Show<TScreen>(k);
            }
        });
    }
    static void SetOpener(const std::string& key, ScreenOpener opener);  // an empty opener removes the key

    void ShowItemHelp(const std::string& title, const std::string& description,
                      std::shared_ptr<Engine::Sprite> sprite) override;
    void ShowSecondaryCurrencyHelp(Action action) override;
    void ShowMegaJumpHelp(Action action) override;
    void ShowBasicSpinHelp(Action action) override;
    void ShowGemHelp(Action action) override;
    void DismissCurrentGroup() override;
    void ShowScreen(const std::string& screenKey, const std::any& state) override;

private:
    static std::shared_ptr<DialogManager> Dialogs();
    Utils::Logger logger = Utils::Logger::GetLogger<PrizeHelpPresenter>();
};

}  // namespace Quorvel::Common::Views
