#pragma once
// GoalInfoCardTestOverlay: a goal card's developer buttons that set the
// goal's progress (a developer endpoint). "-" and "+" move an offset by one,
// unbounded; send asks for the card's progress plus the offset, clamped to
// 0..target, then resets the offset, whatever the answer. One request at a
// time: a press of send while one runs does nothing. A failure is logged and
// shown through the standard error dialog.

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWUserGoal.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Testing/TestOverlayBase.h"

namespace Engine {
class Text;
}
namespace Quorvel::Common::Components {
class ImageButton;
}

namespace Quorvel::Testing {

class GoalInfoCardTestOverlay : public TestOverlayBase {
public:
    Engine::Text* _idLabel = nullptr;
    Common::Components::ImageButton* _decreaseProgress = nullptr;
    Common::Components::ImageButton* _increaseProgress = nullptr;
    Common::Components::ImageButton* _sendProgress = nullptr;
    std::int32_t progressOffset = 0;
    std::int32_t currentProgress = 0;
    std::int32_t targetProgress = 0;
    std::int32_t id = 0;
    bool isUpdating = false;
    // The goal as the server answered it, after a successful request that names it.
    Engine::Event<const Common::Networking::NWUserGoal&> OnGoalUpdated;

    void SetData(const Common::Networking::NWUserGoal& userGoal);
    void DecreasePressed() { --progressOffset; }
    void IncreasePressed() { ++progressOffset; }
    void SendPressed();

protected:
    void OnStart() override;

private:
    Engine::Task<void> Send(std::int32_t progress);
    static const Common::Utils::Logger logger;
    Engine::Subscription decrease, increase, send;
};

}  // namespace Quorvel::Testing
