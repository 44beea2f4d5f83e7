// The first-time guide's two magnet matches, "Tutorial1" and "Tutorial2",
// played on the built-in mock data through a tutorial session's match-up
// states, without a server: every read, event, answer and acknowledgement
// is answered by the tutorial's providers (the user read on the way out by
// the guide's user record), the player taps the charges the
// script plays, and the match ends won and hands over to the shell.

#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Feldcrank/Game/MagnetGameManager.h"
#include "src/Games/Feldcrank/Tutorial/MagnetTutorial.h"
#include "src/Games/Scene/GameScene.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/MockData/ClientOnlyApi.h"
#include "src/Shared/Networking/MockData/IFtueGuide.h"
#include "src/Shared/Networking/MockData/IMockDataContext.h"
#include "src/Shared/Networking/MockData/MockDataService.h"
#include "src/Shared/Networking/NetworkApi.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"

using namespace Quorvel;
using Games::MagnetGame::MagnetGameManager;
namespace Net = Quorvel::Common::Networking;

namespace {

// Every request is answered by the mock data; one that is not would go to
// the server, which the tutorial has none of.
class TutorialApi final : public Net::NetworkApi {
public:
    // The mock service goes to the base class inside a client-only API, so calls are offered to
    // the mock data first. The fixture keeps the same shared pointer, so records loaded later by a
    // test reach this API too.
    explicit TutorialApi(std::shared_ptr<Net::MockData::MockDataService> mock)
        : NetworkApi(std::make_shared<Net::MockData::ClientOnlyApi>(std::move(mock))) {}
    // Read by the test as soon as the match has handed over, before the shell gets more frames to
    // make reads of its own.
    int serverCalls = 0;
    std::vector<std::string> serverAsked;

protected:
    Engine::Task<void> HandleIneligibleUserAsync() override { co_return; }
    // Counts the call and keeps its class name for the failure message, then fails it. The
    // co_return is never reached, but it makes the function a coroutine, so the exception travels
    // through the task instead of leaving the call directly.
    Engine::Task<void> PerformRequest(std::shared_ptr<Net::IPipelineCall> call) override {
        ++serverCalls;
        serverAsked.push_back(call->Request().ClassName());
        throw std::runtime_error("the tutorial has no server");
        co_return;
    }
};

class RunnerContext final : public Net::MockData::IMockDataContext {
public:
    std::optional<std::string> LastUsername() const override { return std::string("learner"); }
    std::optional<std::string> DeviceId() const override { return std::string("device-1"); }
    // Looked up afresh on each call, since the runner exists only while a game is active; without
    // one the answer is empty rather than a round number.
    std::optional<int> WaitingForRoundNumber() const override {
        auto& runner = Games::Common::GameRunner::ActiveGameRunner();
        if (!runner) return std::nullopt;
        return runner->WaitingForRoundNumber;
    }
};

// The guide on its match step.
class MatchStepGuide final : public Net::MockData::IFtueGuide {
public:
    std::vector<std::string> StepIds() const override {
        return {"Intro", "Match-1-search", "Match-1", "Outro"};
    }
    // Counted from zero this is "Match-1", the step after the search.
    int StepIndex() const override { return 2; }
    bool IsDestroyed() const override { return false; }
};

struct Script {
    const char* game;
    std::vector<int> charges;  // the player's charge in each round, as the records play them
    friend void PrintTo(const Script& s, std::ostream* os) { *os << s.game; }
};

// The destructor undoes the process-wide state that the constructor sets up, so one script's match
// does not leak into the next.
struct TutorialMatchTest : ::testing::TestWithParam<Script> {
    Engine::TestHost host;
    std::shared_ptr<Net::MockData::MockDataService> mock = std::make_shared<Net::MockData::MockDataService>();
    std::shared_ptr<TutorialApi> api;
    std::vector<std::string> lines;
    // The callback captures this fixture and appends to lines. Declared after lines, the handle is
    // destroyed before them.
    Engine::LogListenerHandle listener;

    // Leftover event and service state is cleared before anything is bound. The scenes are
    // registered here because the navigation in the test body loads them by name.
    TutorialMatchTest() {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        Engine::EventSystem::Reset();
        Common::Services::ServiceLocator::Clear();
        Games::MagnetGame::AddTutorialMockProviders(*mock);
        api = std::make_shared<TutorialApi>(mock);
        Common::Services::ServiceLocator::Bind<Net::MockData::MockDataService>(mock);
        // The cast gives the pointer the interface type under which it is bound; the API below is
        // bound in the same way.
        Common::Services::ServiceLocator::Bind<Net::MockData::IFtueGuide>(
            std::static_pointer_cast<Net::MockData::IFtueGuide>(std::make_shared<MatchStepGuide>()));
        Common::Services::ServiceLocator::Bind<Net::INetworkApi>(
            std::static_pointer_cast<Net::INetworkApi>(api));
        Net::MockData::MockDataContext::Set(std::make_shared<RunnerContext>());
        Common::StateData::Init();
        Common::Navigator::Reset();
        Common::Navigator::Init();
        Games::Common::GameScene::Register();
        MagnetGameManager::Register();
        Engine::SceneManager::Register("Shell",
                                       [](Engine::Scene&) { Engine::GameObject::Create("ShellRoot"); });
        Engine::Log::SetEchoToStderr(std::getenv("QUORVEL_TEST_ECHO") != nullptr);
        listener =
            Engine::Log::AddListener([this](const Engine::LogEntry& e) { lines.emplace_back(e.text); });
    }
    // The body runs before the members are destroyed, so the host, the mock and the log lines
    // still exist while running tasks are killed and the scenes are torn down.
    ~TutorialMatchTest() override {
        Engine::Log::SetEchoToStderr(true);
        Common::Sequencing::Tasks::KillActiveTasks();
        Engine::SceneManager::Reset();
        Engine::EventSystem::Reset();
        Common::Navigator::Reset();
        Net::MockData::MockDataContext::Set(nullptr);
        Common::Services::ServiceLocator::Clear();
        Engine::Renderer::Shutdown();
    }
    // Searches everything logged since the constructor. Lines are never removed, so once a text
    // has been found it stays found.
    bool Logged(std::string_view needle) const {
        for (auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_P(TutorialMatchTest, IsPlayedOnTheMockDataToItsWonEnd) {
    const Script& script = GetParam();
    // The guide's own user record answers the user read on the way out.
    mock->LoadMockDataByKey("TutorialUser");
    mock->LoadMockDataByKey(script.game);
    // The active game must be in place before the navigation starts: its id is the key of the
    // records just loaded, and its session type marks the match as a tutorial.
    auto active = std::make_shared<Net::ActiveGameData>();
    active->LoadedGameId = script.game;
    active->GameType = "MagnetGame";
    active->PlaySessionType = Net::UserPlaySessionType::tutorial;
    Common::StateData::ActiveGameData = active;
    // Only starts the navigation; the frames run by the wait below carry it on until the manager
    // appears.
    Engine::Spawn(Common::Navigator::GoToGame("MagnetGame", nullptr));
    Engine::Ref<MagnetGameManager> match;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            match = Engine::GameObject::FindObjectOfType<MagnetGameManager>();
            return static_cast<bool>(match);
        },
        10));
    std::vector<int> played;
    std::vector<std::string> banners;
    int lastRound = -1;
    bool bannerCounted = false;
    std::string winStatus, endBanner;
    const bool finished = host.RunUntil(
        [&] {
            // The hand-over to the shell ends the match (the shell's own reads are not the tutorial's).
            if (Logged("Exiting MagnetGame")) return true;
            if (!match) return false;
            // Copied on each frame while the manager is there, because it can no longer be asked
            // once the match has been left. The last value seen is the one checked.
            if (match->GameStatus().WinStatus) winStatus = *match->GameStatus().WinStatus;
            const std::string end = match->sharedCentralText->myText->GetText();
            if (end.find("WON") != std::string::npos || end.find("TIE") != std::string::npos) endBanner = end;
            // The text alone cannot tell whether the banner is up, so its scale does. Falling to
            // 0.01 or below rearms the count, so two rounds in a row with the same text count as
            // two reveals.
            const bool shown = match->centerText->parentAnimController->GetTransform().LocalScale().x > 0.01f;
            if (!shown) bannerCounted = false;
            const std::string centre = match->centerText->myText->GetText();
            if (shown && !bannerCounted && centre != MagnetGameManager::START_TEXT) {
                bannerCounted = true;
                banners.push_back(centre);
            }
            // CanInteract can hold for many frames; remembering the round before the tap limits it
            // to one attempt per round. Starting from -1 lets the first round through.
            if (match->CanInteract && match->RoundNumber() != lastRound) {
                lastRound = match->RoundNumber();
                // The number of charges played so far is the index of the next one: in "Tutorial1"
                // the first tap has k = 0 and takes 6, then k = 1 takes 3 and k = 2 takes 7.
                const std::size_t k = played.size();
                // A round beyond the script gets no tap, and the wait goes on until the match ends
                // or its bound runs out.
                if (k >= script.charges.size()) return false;
                auto* button = match->playerMagnet->GetButton(script.charges[k]);
                // EXPECT_TRUE records a failure but carries on, so the null check below is still
                // needed before the button is used.
                EXPECT_TRUE(button && button->IsButtonEnabled()) << "charge " << script.charges[k];
                if (!button) return false;
                const Engine::Vector3 at = button->GetTransform().Position();
                // The click goes in at the button's position through the event system, the way a
                // player's tap would, instead of calling the button directly.
                Engine::EventSystem::Click({at.x, at.y});
                played.push_back(script.charges[k]);
            }
            return false;
        },
        300);
    ASSERT_TRUE(finished) << "the tutorial match ends";
    const int askedDuringTheMatch = api->serverCalls;
    host.RunFor(1);
    EXPECT_EQ(played, script.charges);
    EXPECT_EQ(banners.size(), script.charges.size()) << "each round is revealed";
    // The guard keeps back() off an empty list; a missing reveal is already reported by the size
    // check above.
    if (!banners.empty()) EXPECT_EQ(banners.back(), MagnetGameManager::WIN_TEXT) << "the last round is won";
    EXPECT_EQ(askedDuringTheMatch, 0)
        << "the mock data answered the match: " << ::testing::PrintToString(api->serverAsked);
    EXPECT_EQ(winStatus, "playerWonOnScore") << "the record's end";
    EXPECT_EQ(endBanner, "YOU WON!");
    EXPECT_FALSE(Logged("RecoverGame"));
    EXPECT_FALSE(Logged("Exception in game"));
}

// The game name doubles as the record key and the test's suffix, so it has to be unique and made
// of characters that gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(Guide, TutorialMatchTest,
                         ::testing::Values(Script{"Tutorial1", {6, 3, 7}},
                                           Script{"Tutorial2", {6, 2, 5, 1, 7}}),
                         [](const auto& info) { return std::string(info.param.game); });
