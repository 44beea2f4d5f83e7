#pragma once
// Hands each press of the back key (Escape on desktop) to the most recently
// added listener that takes it. A routine in the late-update segment reads
// the key once a frame for as long as the service lives.
//
// The key itself comes from the `backKeyDown` function given at construction
// (true in the frame the key went down); the start-up passes the engine
// input's Escape key. Listeners that are engine objects are skipped once
// destroyed, even if they never removed themselves.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Timing.h"
#include "src/Shared/Services/IBackButtonDelegate.h"

namespace Quorvel::Common::Services {

class BackButtonService {
public:
    using BackKeySource = std::function<bool()>;

    explicit BackButtonService(BackKeySource backKeyDown = {});
    ~BackButtonService();
    BackButtonService(const BackButtonService&) = delete;
    BackButtonService& operator=(const BackButtonService&) = delete;

    // Puts the listener at the front: it is asked first.
    void AddListener(IBackButtonDelegate* listener);
    // Removes the first occurrence of the listener, if any.
    void RemoveListener(IBackButtonDelegate* listener);

private:
    struct Listener {
        IBackButtonDelegate* delegate;
        std::shared_ptr<Engine::ObjectControl> control;  // set when the listener is an engine object
    };
    Engine::Task<void> ReadBackKey();
    void HandlePress();

    BackKeySource backKeyDown;
    std::vector<Listener> listeners;
    Engine::CoroutineHandle updateHandle;
};

}  // namespace Quorvel::Common::Services
