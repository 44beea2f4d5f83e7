// The home screen's frames and its start-up, each as a ratio to a baseline
// measured in the same run:
//
//   1. The app headless on the virtual clock against the local server over
//      real HTTP, up to the home screen (540 x 960, the client's size), with
//      the idle refresh every second. Each measured frame (Runtime::RunFrame)
//      is paired with the straight SDL drawing of the same quads (every
//      visible graphic's rectangle filled in its colour, every text's texture
//      copied), drawn just before it. Prints the median of the paired ratios
//      of the idle frames (no load running; goal: at most 1.1x) and of the
//      idle-refresh frames (from the frame that starts the featured-event
//      load and the player count to the one that shows their answers; goal:
//      at most 1.3x).
//   2. The real client from exec to "Home screen ready for input" (the home
//      screen's first featured-event load done, its input on), against the
//      bare process of the start-up benchmark (`bench_startup --bare`: SDL's
//      headless renderer, the font, one GET, one frame), measured
//      alternately, ten pairs. Prints the medians and their ratio (goal: at
//      most 2x).
//
//     bench_home [--frames N] [--pairs N]

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ClientHost.h"
#include "bench/ChildProcess.h"
#include "bench/StraightDraw.h"
#include "bench/ThreadClock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextTextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/AppSetupContext.h"
#include "src/Shell/Home/HomeScreen.h"
#include "support/LocalServerProcess.h"

using namespace Quorvel;

namespace {

using Clock = std::chrono::steady_clock;

using BenchSupport::Collect;
using BenchSupport::DrawStraight;
using BenchSupport::Quad;
using BenchSupport::ThreadSeconds;

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Shell::Home::HomeScreen* TopHome() {
    auto screens = Common::Services::ServiceLocator::Get<Common::Views::ScreenManager>();
    return screens ? dynamic_cast<Shell::Home::HomeScreen*>(screens->ActiveScreen()) : nullptr;
}

// ---- 1. the frames

struct Frames {
    std::vector<double> idle, refresh;
    int refreshes = 0;
    int quads = 0;
};

bool MeasureFrames(int wanted, Frames& out) {
    Engine::TestHost host;
    Quorvel::TestSupport::LocalServerProcess server;
    Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
    Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::LOCAL);
    ::setenv("QUORVEL_SERVER_HOST_URL", server.Host().c_str(), 1);
    App::ClientHost::RegisterScenes();
    App::ClientHost::RegisterGameScene();
    Common::Config::ApplicationConfig::Init();
    Shell::AppSetupContext::RuntimeInitialization();
    Engine::SceneManager::LoadSceneAsync("AppEntry");
    if (!host.RunUntil([] { return TopHome() && TopHome()->Initialized(); }, 60)) return false;
    host.RunFor(2);
    Engine::Ref<Shell::Home::HomeScreen> home(TopHome());
    home->minIdleRefreshTime = home->maxIdleRefreshTime = 1;
    std::vector<Quad> quads;
    auto measure = [&](std::vector<double>& into) {
        quads.clear();
        for (auto* canvas : Engine::Canvas::ActiveCanvases()) Collect(canvas->GetGameObject(), quads);
        const double t0 = ThreadSeconds();
        DrawStraight(quads);
        const double t1 = ThreadSeconds();
        Engine::Runtime::RunFrame();
        const double t2 = ThreadSeconds();
        if (t1 > t0) into.push_back((t2 - t1) / (t1 - t0));
        out.quads = std::max(out.quads, static_cast<int>(quads.size()));
        ::usleep(2000);  // real time for the loopback answers, as a frame's sleep would give
    };
    const double limit = Engine::Time::RealtimeSinceStartup() + 3600;
    const int refreshes = std::max(5, wanted / 20);
    while (home && out.refreshes < refreshes && Engine::Time::RealtimeSinceStartup() < limit) {
        // Idle frames until the refresh is due, up to `wanted / refreshes` of them measured.
        int idle = 0;
        while (home && Engine::Time::GameTime() <= home->NextIdleRefreshTime() &&
               Engine::Time::RealtimeSinceStartup() < limit) {
            if (idle++ < wanted / refreshes) {
                measure(out.idle);
            } else {
                Engine::Runtime::RunFrame();
            }
        }
        if (!home) break;
        // The refresh: from the frame that starts it to the one after its
        // loads, when the next refresh time has moved on.
        const int loads = home->FeaturedEventLoads();
        while (home && (home->FeaturedEventLoads() == loads || Engine::Time::GameTime() > home->NextIdleRefreshTime()) &&
               Engine::Time::RealtimeSinceStartup() < limit)
            measure(out.refresh);
        if (home) measure(out.refresh);  // the frame that shows the answers
        ++out.refreshes;
    }
    Engine::SceneManager::Reset();
    Common::Services::ServiceLocator::Clear();
    Common::Config::ApplicationConfig::ResetForTests();
    Engine::Renderer::Shutdown();
    ::unsetenv("QUORVEL_SERVER_HOST_URL");
    return !out.idle.empty() && !out.refresh.empty();
}

// ---- 2. exec to the home screen ready for a tap

double TimeToLine(const std::vector<std::string>& argv,
                  const std::vector<std::pair<std::string, std::string>>& env, const std::string& needle) {
    const auto started = Clock::now();
    const BenchSupport::Child child = BenchSupport::StartChild(argv, env);
    if (child.pid < 0) return -1;
    std::string text;
    char buf[4096];
    double ms = -1;
    for (;;) {
        const ssize_t n = ::read(child.output, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.find(needle) != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            break;
        }
    }
    ::kill(child.pid, SIGTERM);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ::close(child.output);
    if (ms < 0)
        std::fprintf(stderr, "%s never printed \"%s\":\n%s\n", argv[0].c_str(), needle.c_str(), text.c_str());
    return ms;
}

double StartClient(const std::string& host, int index) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("quorvel-home-bench-" + std::to_string(::getpid()) + "-" + std::to_string(index));
    std::filesystem::create_directories(data);
    const double ms = TimeToLine({QUORVEL_CLIENT_EXE, "--headless", "--stack", "LOCAL", "--run-for", "20"},
                                 {{"QUORVEL_DATA_DIR", data.string()}, {"QUORVEL_SERVER_HOST_URL", host}},
                                 Shell::Home::HomeScreen::READY_LINE);
    std::filesystem::remove_all(data);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 400, pairs = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::max(20, std::atoi(argv[++i]));
        if (std::strcmp(argv[i], "--pairs") == 0 && i + 1 < argc) pairs = std::max(1, std::atoi(argv[++i]));
    }
    Engine::Log::SetEchoToStderr(false);
    int status = 0;
    Frames measured;
    if (!MeasureFrames(frames, measured)) {
        std::printf("home frames: the home screen was not reached, or no frame was measured\n");
        status = 1;
    } else {
        std::printf(
            "home idle frame / straight SDL (paired, median of %zu frames, up to %d quads) = %.2fx (goal: at "
            "most "
            "1.1x)\n",
            measured.idle.size(), measured.quads, Median(measured.idle));
        std::printf(
            "home idle-refresh frame / straight SDL (paired, median of %zu frames of %d refreshes) = %.2fx "
            "(goal: "
            "at most 1.3x)\n",
            measured.refresh.size(), measured.refreshes, Median(measured.refresh));
    }

    Quorvel::TestSupport::LocalServerProcess server;
    StartClient(server.Host(), -1);  // warms the file cache; not counted
    std::vector<double> client, bare, ratios;
    for (int i = 0; i < pairs; ++i) {
        const double c = StartClient(server.Host(), i);
        const double b = TimeToLine({BENCH_STARTUP_EXE, "--bare", server.Host()}, {}, "bare: frame drawn");
        if (c < 0 || b < 0) return 1;
        std::printf("pair %d: client %.1f ms, bare %.1f ms (%.2fx)\n", i, c, b, c / b);
        client.push_back(c);
        bare.push_back(b);
        ratios.push_back(c / b);
    }
    std::printf(
        "exec to \"%s\" over %d runs: median %.1f ms; the start-up benchmark's bare process: median %.1f ms; "
        "ratio %.2fx of the medians, %.2fx median of the pairs (goal: at most 2x)\n",
        Shell::Home::HomeScreen::READY_LINE, pairs, Median(client), Median(bare),
        Median(client) / Median(bare), Median(ratios));
    return status;
}
