// The home screen's frames and its start-up, each as a ratio to a baseline
// measured in the same run:
//
//   1. The app headless on the virtual clock up to the home screen (540 x
//      960, the client's size), against the local server over real HTTP
//      through a proxy that answers each read of the active players' count
//      with a new count. Each measured frame (Runtime::RunFrame) is paired
//      with the straight SDL drawing of the quads it drew (every visible
//      graphic's rectangle filled in its colour, every text's texture
//      copied, a text the frame changed rendered afresh with SDL_ttf), drawn
//      just after it; frames that drew nothing (unchanged) are left out.
//      Prints the median of the paired ratios of frames with one changing
//      text, the active players' count set anew before each (goal: at most
//      1.1x), and of the idle refresh's frames, every second from the frame
//      that starts the featured-event load and the count's read to the one
//      after their answers show (goal: at most 1.3x).
//   2. The real client from exec to "Home screen shown" (the end of the
//      first frame that draws the home screen in sight), against the bare
//      process of the start-up benchmark (`bench_startup --bare`: SDL's
//      headless renderer, the font, one GET, one frame), measured
//      alternately, ten pairs: the medians and their ratio (goal: at most
//      1.5x); and from that frame to "Home screen ready for input", which is
//      the screen's enter transition (input is off while it plays) plus at
//      most one frame.
//
// The assets are found as the client finds them: QUORVEL_ASSETS, else the
// `assets` link the build puts next to this program.
//
//     bench_home [--frames N] [--pairs N]

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/json.hpp>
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
#include "src/Shared/Utils/ConversionUtils.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/AppSetupContext.h"
#include "src/Shell/Home/HomeScreen.h"
#include "support/LocalServerProcess.h"
#include "support/RewritingProxy.h"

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
    std::vector<double> changing, refresh;
    int refreshes = 0;
    int quads = 0;
    int undrawn = 0;  // measured frames that drew nothing (left out)
    double transitionSeconds = 0.2;
};

// The proxy's rewrite: every answer of the active players' count is a new
// count, so each idle refresh's answer changes what the screen shows.
void NewCountEachAnswer(std::atomic<int>& next, const std::string&, const std::string& path,
                        ::TestSupport::RewritingProxy::Reply& reply) {
    if (reply.status != 200 || path.find("/users/active_count") == std::string::npos) return;
    boost::system::error_code ec;
    boost::json::value body = boost::json::parse(reply.body, ec);
    if (ec || !body.is_object() || !body.as_object().contains("data")) return;
    body.as_object()["data"] = 100 + next.fetch_add(1) % 900;
    reply.body = boost::json::serialize(body);
}

bool MeasureFrames(int wanted, Frames& out) {
    Engine::TestHost host;
    Quorvel::TestSupport::LocalServerProcess server;
    std::atomic<int> nextCount{0};
    ::TestSupport::RewritingProxy proxy(server.Host(), [&](const std::string& method, const std::string& path,
                                                           ::TestSupport::RewritingProxy::Reply& reply) {
        NewCountEachAnswer(nextCount, method, path, reply);
    });
    Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
    Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::LOCAL);
    ::setenv("QUORVEL_SERVER_HOST_URL", proxy.Host().c_str(), 1);
    App::ClientHost::RegisterScenes();
    App::ClientHost::RegisterGameScene();
    Common::Config::ApplicationConfig::Init();
    Shell::AppSetupContext::RuntimeInitialization();
    Engine::SceneManager::LoadSceneAsync("AppEntry");
    if (!host.RunUntil([] { return TopHome() && TopHome()->Initialized(); }, 60)) return false;
    Engine::Ref<Shell::Home::HomeScreen> home(TopHome());
    out.transitionSeconds = home->TransitionDuration;
    // No idle refresh while one text changes every frame.
    home->minIdleRefreshTime = home->maxIdleRefreshTime = 3600;
    host.RunFor(2);
    if (!home || !home->activeUsersText) return false;
    std::vector<Quad> quads;
    // One frame of the client, then the straight draw of the quads that
    // frame drew (a text it changed rendered afresh); only frames that drew
    // are counted.
    auto measure = [&](std::vector<double>& into) {
        const std::string before = home->activeUsersText->GetText();
        const std::uint64_t drawn = Engine::Renderer::DrawnFrames();
        const double t1 = ThreadSeconds();
        Engine::Runtime::RunFrame();
        const double t2 = ThreadSeconds();
        if (!home) return;
        if (Engine::Renderer::DrawnFrames() == drawn) {
            ++out.undrawn;
        } else {
            const Engine::Text* changed =
                home->activeUsersText->GetText() != before ? home->activeUsersText : nullptr;
            quads.clear();
            for (auto* canvas : Engine::Canvas::ActiveCanvases())
                Collect(canvas->GetGameObject(), quads, changed);
            const double t3 = ThreadSeconds();
            DrawStraight(quads);
            const double t4 = ThreadSeconds();
            if (t4 > t3) into.push_back((t2 - t1) / (t4 - t3));
            out.quads = std::max(out.quads, static_cast<int>(quads.size()));
        }
        ::usleep(2000);  // real time for the loopback answers, as a frame's sleep would give
    };
    // One changing text: the active players' count, a new one each frame.
    for (int i = 0; home && i < wanted; ++i) {
        home->activeUsersText->SetText(Common::Utils::ConversionUtils::FormatIntK(100 + i % 900, "1"));
        measure(out.changing);
    }
    if (!home) return false;
    home->minIdleRefreshTime = home->maxIdleRefreshTime = 1;
    home->activeUsersText->SetText("1");
    const double limit = Engine::Time::RealtimeSinceStartup() + 3600;
    const int refreshes = std::max(5, wanted / 20);
    // The idle refreshes: from the frame that starts one to the one after its
    // loads, when the next refresh time has moved on; its answers arrive and
    // show in between.
    host.RunFor(1);
    while (home && out.refreshes < refreshes && Engine::Time::RealtimeSinceStartup() < limit) {
        while (home && Engine::Time::GameTime() <= home->NextIdleRefreshTime() &&
               Engine::Time::RealtimeSinceStartup() < limit)
            Engine::Runtime::RunFrame();
        if (!home) break;
        const int loads = home->FeaturedEventLoads();
        const std::string shown = home->activeUsersText->GetText();
        auto answered = [&] {
            return home->FeaturedEventLoads() != loads &&
                   Engine::Time::GameTime() <= home->NextIdleRefreshTime() &&
                   home->activeUsersText->GetText() != shown;
        };
        for (int frame = 0; home && !answered() && frame < 600; ++frame) measure(out.refresh);
        if (home) measure(out.refresh);  // the frame after the answers
        ++out.refreshes;
    }
    Engine::SceneManager::Reset();
    Common::Services::ServiceLocator::Clear();
    Common::Config::ApplicationConfig::ResetForTests();
    Engine::Renderer::Shutdown();
    ::unsetenv("QUORVEL_SERVER_HOST_URL");
    return !out.changing.empty() && !out.refresh.empty();
}

// ---- 2. exec to the first frame of the home screen, and on to ready for a tap

// Exec to each of `needles` in the child's output, in milliseconds (-1 for
// one that never came); the child is ended once the last has come.
std::vector<double> TimeToLines(const std::vector<std::string>& argv,
                                const std::vector<std::pair<std::string, std::string>>& env,
                                const std::vector<std::string>& needles) {
    std::vector<double> ms(needles.size(), -1);
    const auto started = Clock::now();
    const BenchSupport::Child child = BenchSupport::StartChild(argv, env);
    if (child.pid < 0) return ms;
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(child.output, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        const double now = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        bool all = true;
        for (std::size_t i = 0; i < needles.size(); ++i) {
            if (ms[i] < 0 && text.find(needles[i]) != std::string::npos) ms[i] = now;
            all = all && ms[i] >= 0;
        }
        if (all) break;
    }
    ::kill(child.pid, SIGTERM);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ::close(child.output);
    for (std::size_t i = 0; i < needles.size(); ++i)
        if (ms[i] < 0)
            std::fprintf(stderr, "%s never printed \"%s\":\n%s\n", argv[0].c_str(), needles[i].c_str(),
                         text.c_str());
    return ms;
}

struct ClientRun {
    double shown = -1, ready = -1;
};

ClientRun StartClient(const std::string& host, int index) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("quorvel-home-bench-" + std::to_string(::getpid()) + "-" + std::to_string(index));
    std::filesystem::create_directories(data);
    const auto ms = TimeToLines({QUORVEL_CLIENT_EXE, "--headless", "--stack", "LOCAL", "--run-for", "20"},
                                {{"QUORVEL_DATA_DIR", data.string()}, {"QUORVEL_SERVER_HOST_URL", host}},
                                {Shell::Home::HomeScreen::SHOWN_LINE, Shell::Home::HomeScreen::READY_LINE});
    std::filesystem::remove_all(data);
    return {ms[0], ms[1]};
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
            "home frame with one changing text (the active players' count) / straight SDL of the same quads "
            "(paired, median of %zu drawn frames, up to %d quads) = %.2fx (goal: at most 1.1x)\n",
            measured.changing.size(), measured.quads, Median(measured.changing));
        std::printf(
            "home frame with the idle refresh's answers arriving / straight SDL of the same quads (paired, "
            "median of %zu drawn frames of %d refreshes; %d frames drew nothing and are left out) = %.2fx "
            "(goal: at most 1.3x)\n",
            measured.refresh.size(), measured.refreshes, measured.undrawn, Median(measured.refresh));
    }

    Quorvel::TestSupport::LocalServerProcess server;
    StartClient(server.Host(), -1);  // warms the file cache; not counted
    std::vector<double> shown, bare, ratios, toReady;
    for (int i = 0; i < pairs; ++i) {
        const ClientRun c = StartClient(server.Host(), i);
        const double b =
            TimeToLines({BENCH_STARTUP_EXE, "--bare", server.Host()}, {}, {"bare: frame drawn"}).front();
        if (c.shown < 0 || c.ready < 0 || b < 0) return 1;
        std::printf(
            "pair %d: client's first home frame %.1f ms (ready %.1f ms later), bare %.1f ms (%.2fx)\n", i,
            c.shown, c.ready - c.shown, b, c.shown / b);
        shown.push_back(c.shown);
        bare.push_back(b);
        ratios.push_back(c.shown / b);
        toReady.push_back(c.ready - c.shown);
    }
    std::printf(
        "exec to \"%s\" (the first frame that shows the home screen) over %d runs: median %.1f ms; the "
        "start-up "
        "benchmark's bare process: median %.1f ms; ratio %.2fx of the medians, %.2fx median of the pairs "
        "(goal: "
        "at most 1.5x)\n",
        Shell::Home::HomeScreen::SHOWN_LINE, pairs, Median(shown), Median(bare), Median(shown) / Median(bare),
        Median(ratios));
    const double frameMs = 1000.0 / 60;
    const double boundMs = measured.transitionSeconds * 1000 + frameMs;
    const double worst = *std::max_element(toReady.begin(), toReady.end());
    std::printf(
        "first home frame to \"%s\": median %.1f ms, at most %.1f ms (goal: the %.0f ms enter transition "
        "plus at "
        "most one frame, %.1f ms): %s\n",
        Shell::Home::HomeScreen::READY_LINE, Median(toReady), worst, measured.transitionSeconds * 1000,
        boundMs, worst <= boundMs ? "met" : "not met");
    return status;
}
