// Times the real client from exec to "Scene activated: Shell" against a bare
// process measured alternately in the same run: the local game server runs,
// and ten times each, in turn, `quorvel --headless` starts in a fresh data
// folder signed in as the seeded player, and this program starts itself as
// the bare process (--bare): SDL with the client's headless renderer (a
// software renderer on a 540 x 960 surface), the bundled font opened, one
// libcurl GET of the server's app data, one frame drawn with a line of text,
// exit. Prints each pair, both medians, their ratio (goal: at most 1.3x) and
// the median of the pairs' ratios (steadier on a busy machine), where the
// client's time goes (exec to its first scene, of it the executable's load
// alone as `quorvel --help` takes it, and from there to the shell),
// and the peak resident size of each. With --lines it also prints the first client run's
// log lines with the time each arrived (a profile of the start-up).

#include <SDL.h>
#include <SDL_ttf.h>
#include <curl/curl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ChildProcess.h"
#include "tests/support/LocalServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* CLIENT_LINE = "Scene activated: Shell";
constexpr const char* BARE_LINE = "bare: frame drawn";
// The entry scene activates in the client's first frame: before it the
// process loads and the engine starts, after it the start-up runs its
// requests and scene loads over paced frames.
constexpr const char* FIRST_SCENE_LINE = "Scene activated: AppEntry";

struct Run {
    double ms = -1;      // exec to the line; -1 when it never came
    double markMs = -1;  // exec to the mark line (the client's first scene)
    long peakKb = 0;     // the child's peak resident size
};

// Runs `argv` with `env` added, until it prints `needle` (or ends).
Run TimeToLine(const std::vector<std::string>& argv,
               const std::vector<std::pair<std::string, std::string>>& env, const std::string& needle,
               bool printLines, const std::string& mark = {}) {
    const auto started = Clock::now();
    const BenchSupport::Child child = BenchSupport::StartChild(argv, env);
    if (child.pid < 0) return {};
    const pid_t pid = child.pid;
    Run run;
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(child.output, buf, sizeof buf);
        if (n <= 0) break;
        const std::size_t before = text.size();
        text.append(buf, static_cast<std::size_t>(n));
        if (printLines) {
            const double at = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            std::string_view fresh(text.data() + before, static_cast<std::size_t>(n));
            while (!fresh.empty()) {
                auto end = fresh.find('\n');
                std::printf("%8.1f ms  %.*s\n", at, static_cast<int>(std::min(end, fresh.size())),
                            fresh.data());
                if (end == std::string_view::npos) break;
                fresh.remove_prefix(end + 1);
            }
        }
        if (!mark.empty() && run.markMs < 0 && text.find(mark) != std::string::npos)
            run.markMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (text.find(needle) != std::string::npos) {
            run.ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            break;
        }
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ::close(child.output);
    run.peakKb = usage.ru_maxrss;
    if (run.ms < 0)
        std::fprintf(stderr, "%s never printed \"%s\":\n%s\n", argv[0].c_str(), needle.c_str(), text.c_str());
    return run;
}

Run StartClient(const std::string& host, int index, bool printLines = false) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("quorvel-startup-" + std::to_string(::getpid()) + "-" + std::to_string(index));
    std::filesystem::create_directories(data);
    Run run = TimeToLine({QUORVEL_CLIENT_EXE, "--headless", "--stack", "LOCAL", "--run-for", "10"},
                         {{"QUORVEL_DATA_DIR", data.string()}, {"QUORVEL_SERVER_HOST_URL", host}},
                         CLIENT_LINE, printLines, FIRST_SCENE_LINE);
    std::filesystem::remove_all(data);
    return run;
}

// The executable loaded with its libraries and ended at once: exec to the
// usage text of --help, the part of the start-up no frame or request adds.
Run StartLoadOnly() {
    return TimeToLine({QUORVEL_CLIENT_EXE, "--help"}, {}, "Usage:", false);
}

Run StartBare(const std::string& self, const std::string& host) {
    return TimeToLine({self, "--bare", host}, {}, BARE_LINE, false);
}

std::string FontFile() {
    const char* assets = std::getenv("QUORVEL_ASSETS");
    std::filesystem::path own =
        std::filesystem::path(assets ? assets : "assets") / "Fonts" / "DejaVuSans.ttf";
    std::error_code ec;
    if (std::filesystem::is_regular_file(own, ec)) return own.string();
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// The bare process: what any client of this stack does before its first frame.
int Bare(const std::string& host) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) return 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    TTF_Font* font = TTF_OpenFont(FontFile().c_str(), 32);
    if (!renderer || !font) return 1;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, (host + "/v1/config/appData").c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    if (curl_easy_perform(curl) != CURLE_OK) return 1;
    curl_easy_cleanup(curl);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Quorvel", SDL_Color{255, 255, 255, 255});
    SDL_Texture* texture = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    if (!texture) return 1;
    SDL_Rect to{10, 10, text->w, text->h};
    SDL_RenderCopy(renderer, texture, nullptr, &to);
    SDL_RenderPresent(renderer);
    std::printf("%s\n", BARE_LINE);
    std::fflush(stdout);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
    SDL_Quit();
    return 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool lines = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--bare" && i + 1 < argc) return Bare(argv[i + 1]);
        lines = lines || std::string_view(argv[i]) == "--lines";
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    Quorvel::TestSupport::LocalServerProcess server;
    // Warms the file cache; not counted.
    StartClient(server.Host(), -1, lines);
    StartBare(self, server.Host());
    std::vector<double> client, bare, ratios, firstScene, loadOnly;
    long clientKb = 0, bareKb = 0;
    constexpr int kPairs = 10;
    for (int i = 0; i < kPairs; ++i) {
        Run c = StartClient(server.Host(), i);
        Run b = StartBare(self, server.Host());
        Run l = StartLoadOnly();
        if (c.ms < 0 || b.ms < 0 || l.ms < 0) return 1;
        loadOnly.push_back(l.ms);
        std::printf("pair %d: client %.1f ms, bare %.1f ms (%.2fx); peak resident %.1f MB and %.1f MB\n", i,
                    c.ms, b.ms, c.ms / b.ms, c.peakKb / 1024.0, b.peakKb / 1024.0);
        client.push_back(c.ms);
        firstScene.push_back(c.markMs);
        bare.push_back(b.ms);
        ratios.push_back(c.ms / b.ms);
        clientKb = std::max(clientKb, c.peakKb);
        bareKb = std::max(bareKb, b.peakKb);
    }
    const double mc = Median(client), mb = Median(bare);
    std::printf(
        "exec to \"%s\" over %d runs: median %.1f ms (min %.1f, max %.1f); the bare process (SDL's headless "
        "renderer, the font, one GET, one frame): median %.1f ms (min %.1f, max %.1f)\n",
        CLIENT_LINE, kPairs, mc, *std::min_element(client.begin(), client.end()),
        *std::max_element(client.begin(), client.end()), mb, *std::min_element(bare.begin(), bare.end()),
        *std::max_element(bare.begin(), bare.end()));
    const double mf = Median(firstScene);
    std::printf(
        "where the client's time goes (medians): %.1f ms from exec to its first scene (\"%s\": the "
        "process loaded, the engine and services started; loading the executable and its libraries "
        "alone, exec to the usage text of --help, takes %.1f ms), %.1f ms from there to the shell (the "
        "start-up's requests, files and scene loads over frames)\n",
        mf, FIRST_SCENE_LINE, Median(loadOnly), mc - mf);
    std::printf(
        "start-up ratio, client / bare: %.2fx of the medians, %.2fx median of the pairs (goal: at most "
        "1.3x); peak resident size %.1f MB against %.1f MB\n",
        mc / mb, Median(ratios), clientKb / 1024.0, bareKb / 1024.0);
    return 0;
}
