#pragma once
// AccountManagementScreen: asks the server to delete the player's account,
// after two confirmations, then ends the session and leaves for the landing
// page. A failed request is shown to the player and the button comes back.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Shell::Account {

class AccountManagementScreen : public Common::Views::ScreenView<> {
public:
    static constexpr const char* TEMPLATE_KEY = "AccountManagementScreen";

    Engine::Ref<Common::Components::ColorButtonBase> deleteAccountButton;
    std::vector<Engine::Color> deleteAccountButtonColors{Engine::Color::FromRgba32(220, 60, 70),
                                                         Engine::Color::FromRgba32(180, 40, 50),
                                                         Engine::Color::FromRgba32(255, 255, 255)};

    Engine::Task<void> OnDeleteAccountClicked();

protected:
    void OnStart() override;
    void OnTeardown() override;

private:
    Engine::Task<int> Confirm(const char* title, const char* body);

    bool deleting = false;
    Engine::Subscription deleteClick;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<AccountManagementScreen>();
};

}  // namespace Quorvel::Shell::Account
