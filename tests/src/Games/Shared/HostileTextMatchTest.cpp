// A match whose record carries a player's name of any length: the HUD shows
// it cut to a name's length, and no frame of the match lays out or measures
// more than a bounded amount of text. (The work is counted in bytes of text
// measured, not in time: a frame's time is the benchmark's to show.)

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>

#include "engine/io/AtomicFile.h"
#include "engine/render/Font.h"
#include "engine/ui/Utf8.h"
#include "platform/crashreport/CrashReporting.h"
#include "platform/crashreport/RecordingCrashReporter.h"
#include "src/Games/Scene/GameHud.h"
#include "src/Games/Scene/PlayerHud.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "tests/src/Games/Shared/MatchFixture.h"

namespace MatchTests {
namespace {

namespace fs = std::filesystem;

// The local server's seed data with the seeded player renamed.
struct RenamedPlayerData {
    fs::path dir;
    explicit RenamedPlayerData(const std::string& name) {
        std::string tmpl = (fs::temp_directory_path() / "quorvel-data-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        fs::copy(Quorvel::TestSupport::LocalServerProcess::DataDir(), dir, fs::copy_options::recursive);
        auto player = boost::json::parse(*Engine::AtomicFile::Read(dir / "player.json")).as_object();
        player["username"] = name;
        if (!Engine::AtomicFile::Write(dir / "player.json", boost::json::serialize(player)))
            throw std::runtime_error("cannot write the renamed player");
    }
    ~RenamedPlayerData() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The most text measured in one frame, as the frames go by.
struct FrameWork {
    std::uint64_t last = Engine::Font::MeasuredBytes();
    std::uint64_t worst = 0;
    void Frame() {
        const auto now = Engine::Font::MeasuredBytes();
        worst = std::max(worst, now - last);
        last = now;
    }
};

// What one frame may measure: a few screens of text, far from the 10 MB.
constexpr std::uint64_t FRAME_MEASURE_BOUND = 256 * 1024;

}  // namespace

TEST_F(MatchRun, ATenMegabyteNameInTheMatchRecordKeepsEveryFrameBounded) {
    const std::string name(10u << 20, 'N');
    RenamedPlayerData data(name);
    Quorvel::TestSupport::LocalServerOptions options;
    options.dataDir = data.dir.string();
    // The server's round timers run on the real clock, the client's frames on the
    // virtual one: short rounds end the unanswered match soon in real time.
    options.extraArgs = {"--round-timer", "1500,1000"};
    auto reports = std::make_shared<Platform::RecordingCrashReporter>();
    Platform::CrashReporting::SetCurrent(reports);
    StartClient(options);
    ASSERT_EQ(Common::StateData::LastUser().Username.value_or("").size(), name.size())
        << "the server sends the whole name";
    // The request names the player briefly (the server takes no 10 MB body);
    // the match record names it as the server knows it.
    Net::NWMatchRequest request{};
    request.PlaySessionType = Net::UserPlaySessionType::live;
    request.Level = 1;
    request.GameType = "TemplateGame";
    request.Username = "localplayer";
    // Straight to a matched session against the bot, as the developer road
    // asks: there is no matchmaking screen here to wait out the search.
    request.BotsOnly = true;
    auto result =
        host.Run(Api()->ExecuteRequest(std::make_shared<Net::Requests::RequestMatchRequest>(request)));
    Common::StateData::SetLastUser(result.User);
    std::optional<std::string> game;
    for (const auto& s : result.User.Sessions)
        if (s.Id == result.SessionId) game = s.Game;
    ASSERT_TRUE(game) << "the reply files the match's session";
    PrepareMatch(*game, result.SessionId, Net::UserPlaySessionType::live);
    // The real game scene and the template game's own manager, whose HUD
    // shows the names; nobody taps, so the rounds run out and the match ends.
    App::ClientHost::RegisterGameScene();
    FrameWork work;
    Engine::Spawn(Common::Navigator::GoToGame("TemplateGame"));
    ASSERT_TRUE(host.RunUntil(
        [&] {
            work.Frame();
            return SceneIs("Game");
        },
        20));
    std::string shown;
    // The unanswered round ends on the server's real clock, so the wait for
    // the match to be left is bounded on the real clock too: a fast build
    // runs many virtual minutes of polling before the round's timers run out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool left = false;
    while (!left && std::chrono::steady_clock::now() < deadline) {
        left = host.RunUntil(
            [&] {
                work.Frame();
                if (auto* hud = Engine::GameObject::FindObjectOfType<Games::Common::GameHud>();
                    hud && hud->playerHud && hud->playerHud->playerUsernameText &&
                    !hud->playerHud->playerUsernameText->GetText().empty()) {
                    shown = hud->playerHud->playerUsernameText->GetText();
                }
                return MatchLeft();
            },
            1);
    }
    ASSERT_TRUE(left) << "the match reaches its end and is left";
    EXPECT_EQ(shown, Engine::Utf8::Clamp(name, Common::Utils::TextBounds::PLAYER_NAME_LENGTH));
    EXPECT_LT(work.worst, FRAME_MEASURE_BOUND) << "bytes measured in the busiest frame";
    std::printf("the busiest frame of the match measured %llu bytes of text\n",
                static_cast<unsigned long long>(work.worst));

    // The finished match's summary names the player cut as well, over the
    // shell, with no crash report.
    EXPECT_TRUE(SceneIs("Shell"));
    auto screens = Common::Services::ServiceLocator::Get<Common::Views::ScreenManager>();
    auto* summary =
        screens ? dynamic_cast<Common::Views::GameSummaryScreen*>(screens->ActiveScreen()) : nullptr;
    ASSERT_NE(summary, nullptr);
    host.RunFor(1);
    EXPECT_EQ(summary->playerNameText->GetText(),
              Engine::Utf8::Clamp(name, Common::Utils::TextBounds::PLAYER_NAME_LENGTH));
    EXPECT_TRUE(reports->Reports().empty()) << reports->Reports().front().message;
    Platform::CrashReporting::SetCurrent(nullptr);
}

}  // namespace MatchTests
