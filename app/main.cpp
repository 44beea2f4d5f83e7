// The `quorvel` executable: parses the options, starts the engine in a window
// or headless, loads the entry scene and runs frames until the app quits or a
// limit is reached.

#include <cstdio>
#include <string>
#include <vector>

#include "app/ClientHost.h"
#include "app/CommandLineOptions.h"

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
    return Quorvel::App::ClientHost::Run(*options);
}
