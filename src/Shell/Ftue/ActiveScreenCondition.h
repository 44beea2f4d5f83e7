#pragma once
// ActiveScreenCondition: holds while the screen manager's active screen is
// the one whose object is named Arg and that screen is initialised.

#include <string>

#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Ftue/ITriggerCondition.h"
#include "src/Shell/Ftue/InstanceRef.h"

namespace Quorvel::Shell::Ftue {

class ActiveScreenCondition : public InstanceRef<Common::Views::ScreenManager, std::string>,
                              public ITriggerCondition {
public:
    explicit ActiveScreenCondition(std::string screen = {}) { Arg = std::move(screen); }
    bool Invoke() override {
        auto* screens = Instance();
        if (!screens) return false;
        auto* active = screens->ActiveScreen();
        return active && active->GetGameObject().Name() == Arg && active->Initialized();
    }

protected:
    // The screen manager is a service the app always binds: its absence warns.
    Common::Views::ScreenManager* GetInstance() override {
        if (auto bound = Common::Services::ServiceLocator::Get<Common::Views::ScreenManager>()) return bound.get();
        return Engine::GameObject::FindObjectOfType<Common::Views::ScreenManager>();
    }
};

}  // namespace Quorvel::Shell::Ftue
