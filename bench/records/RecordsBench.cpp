// Decoding a large user reply through the envelope against a bare parse of the
// same bytes. Both run in the same process; the closing line prints the ratio.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>
#include <chrono>
#include <string>
#include <vector>

#include "src/Shared/Networking/ApiDataCustomJsonConverter.h"
#include "src/Shared/Networking/Records/NWUser.h"

using namespace Quorvel::Common::Networking;

namespace {

// A user reply of about 200 KB: many play sessions, games and items.
std::string MakeUserReply() {
    std::string sessions, inventory, games;
    for (int i = 0; i < 300; ++i) {
        if (i) sessions += ",";
        sessions += fmt::format(
            R"({{"id":"ps-{0}","type":"{1}","isLive":{2},"requiresAction":true,"deviceId":"dev-1","status":"waiting_opponent",)"
            R"("requestedLevel":3,"matchedLevel":3,"matchedLevelValue":100,"gameType":"MagnetGame","game":"g-{0}",)"
            R"("gameUpdatedTs":"2026-12-25T18:04:11.250Z","score":{3},"opponentScore":{4},"opponentUsername":"player_{0}",)"
            R"("opponentPictureURL":"https://cdn.example.com/avatars/{0}.png","opponentRank":9,)"
            R"("opponentExpiryTime":"2026-12-27T18:04:11.250Z","escrow":50,"statusTs":"2026-12-25T18:04:11.250Z",)"
            R"("expiryTime":"2026-12-27T18:04:11.250Z","roundNumber":2,)"
            R"("specialEventData":{{"id":"se-{0}","type":"AdhocDR","startTs":"2026-12-26T00:00:00.000Z","name":"Rush","data":{{"round":1}}}}}})",
            i, i % 3 ? "challenge" : "arcade", i == 200 ? "true" : "false", 1000 + i, 900 + i);
    }
    for (int i = 0; i < 60; ++i) {
        if (i) inventory += ",";
        inventory += fmt::format(
            R"({{"itemType":"item_{0}","quantity":{1},"consumable":{{"used":1,"totalUsed":9,"nextUseTs":"2026-12-26T09:00:00.000Z"}}}})",
            i, i * 100);
    }
    for (const char* g :
         {"AsteroidGame", "MagnetGame", "OmbritGame", "ShootingGalleryGame", "TemplateGame"}) {
        if (!games.empty()) games += ",";
        games += fmt::format(
            R"("{}":{{"isUnlocked":true,"progress":1.0,"needRank":1,"wins":48,"winRatio":0.56,"longestWinStreak":7}})",
            g);
    }
    return fmt::format(
        R"({{"success":true,"data":{{"phone":"+15555550123","username":"nova_kite","account":12850,"secondaryAccount":340,)"
        R"("xp":4150,"rank":12,"currentRankXp":4000,"nextRankXp":4600,"available_games":{{{}}},"sessions":[{}],)"
        R"("profile":{{"pictureURL":"https://cdn.example.com/a.png","week1Prizes":{{"status":["Claimed","Available"],"day":2,)"
        R"("nextTs":"2026-12-27T00:00:00.000Z"}}}},"inventory":[{}],"loyaltyPoints":{{"totalCount":880,"recentCount":45}}}}}})",
        games, sessions, inventory);
}

const std::string& Reply() {
    static const std::string reply = MakeUserReply();
    return reply;
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) {
        auto v = boost::json::parse(Reply());
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Reply().size()));
}
BENCHMARK(BM_BareParse);

void BM_UserThroughEnvelope(benchmark::State& state) {
    for (auto _ : state) {
        NWUser u = ApiDataCustomJsonConverter<NWUser>::ReadJson(Reply());
        benchmark::DoNotOptimize(u);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Reply().size()));
}
BENCHMARK(BM_UserThroughEnvelope);

// Seconds per decode over a short window, measured the same way for both.
template <typename F>
double TimePerRun(F f, std::chrono::milliseconds window) {
    using Clock = std::chrono::steady_clock;
    int runs = 0;
    auto start = Clock::now();
    while (Clock::now() - start < window) {
        f();
        ++runs;
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / runs;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The closing ratio: bare parse and envelope read alternate in short
    // windows, so that a change in the machine's load falls on both alike;
    // the median of the windows' ratios is printed.
    auto bareRun = [] { benchmark::DoNotOptimize(boost::json::parse(Reply())); };
    auto envelopeRun = [] {
        NWUser u = ApiDataCustomJsonConverter<NWUser>::ReadJson(Reply());
        benchmark::DoNotOptimize(u);
    };
    // A parse into one arena, as the envelope parses: the envelope's ratio to
    // it is the cost of reading the record alone.
    auto arenaRun = [] {
        boost::json::monotonic_resource arena(Reply().size() + Reply().size() / 2);
        benchmark::DoNotOptimize(boost::json::parse(Reply(), &arena));
    };
    for (int i = 0; i < 20; ++i) {
        bareRun();
        arenaRun();
        envelopeRun();
    }
    constexpr int kWindows = 21;
    std::vector<double> ratios, arenaRatios;
    double bare = 0, envelope = 0;
    for (int i = 0; i < kWindows; ++i) {
        const double b = TimePerRun(bareRun, std::chrono::milliseconds(30));
        const double a = TimePerRun(arenaRun, std::chrono::milliseconds(30));
        const double e = TimePerRun(envelopeRun, std::chrono::milliseconds(30));
        bare += b / kWindows;
        envelope += e / kWindows;
        ratios.push_back(e / b);
        arenaRatios.push_back(e / a);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(arenaRatios.begin(), arenaRatios.end());
    const double mb = static_cast<double>(Reply().size()) / 1e6;
    fmt::print(
        "reply {:.0f} KB: bare parse {:.1f} MB/s, NWUser through envelope {:.1f} MB/s, ratio {:.2f}x "
        "(median of {} alternating windows, {:.2f}x to {:.2f}x); to a parse into an arena {:.2f}x\n",
        static_cast<double>(Reply().size()) / 1024.0, mb / bare, mb / envelope, ratios[kWindows / 2],
        kWindows, ratios.front(), ratios.back(), arenaRatios[kWindows / 2]);
    return 0;
}
