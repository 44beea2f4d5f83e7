#pragma once
// ArcadeScreenTestOverlay: the goals screen's developer button that moves the
// player's goal times back (a developer endpoint). One request at a time: a
// press while one runs does nothing. A failure is logged and shown through
// the standard error dialog; the overlay stays usable.

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWUserObjectives.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Testing/TestOverlayBase.h"

namespace Quorvel::Common::Components {
class ImageButton;
}

namespace Quorvel::Testing {

class ArcadeScreenTestOverlay : public TestOverlayBase {
public:
    Common::Components::ImageButton* _rollbackTimestamp = nullptr;
    bool isUpdating = false;
    // The server's answer after a successful roll-back.
    Engine::Event<const Common::Networking::NWUserObjectives&> OnGoalUpdated;

    void RollbackPressed();

protected:
    void OnStart() override;

private:
    Engine::Task<void> Rollback();
    static const Common::Utils::Logger logger;
    Engine::Subscription click;
};

}  // namespace Quorvel::Testing
