#pragma once
// ClientHost: the life of one client process: engine start (window or
// headless), the engine-load hooks, the scenes, the entry scene, the frame
// loop, and the screenshot at the end.

#include "app/CommandLineOptions.h"

namespace Quorvel::App {

class ClientHost {
public:
    // Returns the process's exit status.
    static int Run(const CommandLineOptions& options);
    // Registers every scene of the client (tests use it too).
    static void RegisterScenes();
    // Registers the "Game" scene in which the mini-games run, over the
    // placeholder of RegisterScenes (start-up tests keep the placeholder).
    static void RegisterGameScene();
};

}  // namespace Quorvel::App
