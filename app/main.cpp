// The `quorvel` executable: parses the options, starts the engine in a window
// or headless, and runs frames until the app quits or a limit is reached.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLineOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

int main(int argc, char** argv) {
    using Quorvel::App::CommandLineOptions;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = CommandLineOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "quorvel: %s\n%s", error.c_str(), CommandLineOptions::Usage("quorvel").c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", CommandLineOptions::Usage("quorvel").c_str());
        return 0;
    }

    Engine::RuntimeOptions ro;
    ro.virtualClock = false;
    Engine::Runtime::Init(ro);

    long frames = 0;
    while (!Engine::Runtime::QuitRequested()) {
        Engine::Runtime::RunFrame();
        ++frames;
        if (options->frames && frames >= *options->frames) break;
        if (options->runForSeconds && Engine::Time::RealtimeSinceStartup() >= *options->runForSeconds) break;
    }
    double seconds = Engine::Time::RealtimeSinceStartup();
    Engine::Runtime::Shutdown();
    std::printf("quorvel: ran %ld frames in %.2f s\n", frames, seconds);
    return 0;
}
