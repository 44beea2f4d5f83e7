// The `quorvel` executable: parses the options, starts the engine in a window
// or headless, and runs frames until the app quits or a limit is reached.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLineOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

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
    if (!Engine::Renderer::Init({.headless = options->headless, .width = 540, .height = 960, .title = "Quorvel"})) {
        std::fprintf(stderr, "quorvel: the display could not be opened (try --headless)\n");
        Engine::Runtime::Shutdown();
        return 1;
    }

    long frames = 0;
    while (!Engine::Runtime::QuitRequested()) {
        Engine::Runtime::RunFrame();
        ++frames;
        if (options->frames && frames >= *options->frames) break;
        if (options->runForSeconds && Engine::Time::RealtimeSinceStartup() >= *options->runForSeconds) break;
    }
    double seconds = Engine::Time::RealtimeSinceStartup();
    int status = 0;
    if (!options->screenshotPath.empty() && !Engine::Screenshot::Save(options->screenshotPath)) {
        std::fprintf(stderr, "quorvel: could not write the screenshot %s\n", options->screenshotPath.c_str());
        status = 1;
    }
    Engine::Runtime::Shutdown();
    std::printf("quorvel: ran %ld frames in %.2f s\n", frames, seconds);
    return status;
}
