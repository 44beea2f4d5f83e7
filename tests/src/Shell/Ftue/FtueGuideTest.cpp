// The first-time guide in the whole app as the executable starts it on the
// LOCAL stack, headless on the virtual clock, against the local server in
// this process over real HTTP. A new player signs up by phone through the
// sign-in scenes (the identity double's SMS code), is given the guide by the
// sign-up flow and is led through its steps, the first tutorial match, the
// tower and the second tutorial match on the built-in mock data, also with the
// back key and with a failing server at each step; the guide's start, its
// loading-screen behaviour and its completion are checked on the seeded
// player in the shell.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/ClientHost.h"
#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/protectedstorage/ProtectedStorage.h"
#include "src/Matchmaking/MatchmakingScreen.h"
#include "src/Shared/Networking/MockData/IFtueGuide.h"
#include "src/Shared/Networking/MockData/MockDataService.h"
#include "src/Shared/Networking/MockData/TutorialMockData.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Bars/TopBar.h"
#include "src/Shared/Views/Carousel/Carousel.h"
#include "src/Shared/Views/Dialogs/DialogButton.h"
#include "src/Shared/Views/Popup.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Ftue/ActiveScreenCondition.h"
#include "src/Shell/Ftue/Doinker.h"
#include "src/Shell/Ftue/FtueController.h"
#include "src/Shell/Ftue/SpotlightScrim.h"
#include "src/Shell/Ftue/Steps/FtueConditions.h"
#include "src/Shell/Ftue/Steps/FtueElements.h"
#include "src/Shell/Ftue/Steps/FtueTemplates.h"
#include "src/Shell/Ftue/WaitCondition.h"
#include "src/Shell/Home/HomeScreen.h"
#include "src/Shell/SignIn/SignInControllers.h"
#include "src/Shell/SignIn/SignInScreens.h"
#include "src/Shell/Tower/TowerScreen.h"
#include "support/LocalStackApp.h"
#include "support/LogCapture.h"
#include "support/MemoryStorage.h"
#include "tools/localserver/FaultInjector.h"

using namespace Quorvel;
using namespace Quorvel::Shell::Ftue;
using Common::Services::ServiceLocator;
namespace fs = std::filesystem;
namespace json = boost::json;

namespace {

constexpr const char* SMS_CODE = "424242";
constexpr const char* COMPLETE_PATH = "/users/ftue_complete";

// An element that points at an object the test names (null: none).
class ObjectElement final : public IFtueElement {
public:
    explicit ObjectElement(Engine::GameObject* target, bool doinker = true)
        : target(target), doinker(doinker) {}
    bool HasDoinker() const override { return doinker; }
    float DoinkerAngle() const override { return 0; }
    Engine::Vector2 DoinkerOffset() const override { return {0, 120}; }
    Engine::Vector2 SpotlightOffset() const override { return {0, 0}; }
    float SpotlightPadding() const override { return 20; }
    Engine::GameObject* Get() override { return target.Get(); }

private:
    Engine::Ref<Engine::GameObject> target;
    bool doinker;
};

struct GuideFixture : TestSupport::LocalStackApp {
    TestSupport::MemoryStorage* storage = nullptr;
    std::vector<Engine::Subscription> subscriptions;

    GuideFixture() : LocalStackApp("ftue") {
        screenWait = 30;
        auto s = std::make_unique<TestSupport::MemoryStorage>();
        storage = s.get();
        Platform::ProtectedStorage::Override(std::move(s));
        atTeardown.push_back([] { Platform::ProtectedStorage::Override(nullptr); });
        atTeardown.push_back([] { Engine::Time::SetTimeScale(1); });
    }

    // The server with a player who has not played the intro; `realSignIn`
    // turns the fake sign-in off, so the player signs up through the
    // identity double.
    void StartServerFor(bool realSignIn, std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--sms-code", SMS_CODE});
        LocalStackApp::StartServer(std::move(args), [](json::object& player) {
            player["inviteData"].as_object()["status"] = "playing";
            player["profile"].as_object()["onboardingPrefs"] = json::object{{"newAcctIntro", false}};
        });
        if (HasFatalFailure() || !realSignIn) return;
        UseTheIdentityDouble();
    }

    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QUORVEL_FTUE_SHOTS")) {
            host.RunFrames(20);
            Engine::Screenshot::Save((fs::path(dir) / (name + ".png")).string());
        }
    }

    // Landing page -> get started -> instructions -> phone -> SMS code -> shell.
    bool SignUpByPhone() {
        using namespace Shell::SignIn;
        if (!WaitForScene({"LandingPage"})) return false;
        auto* landing = Engine::GameObject::FindObjectOfType<LandingContext>();
        host.RunFrames(5);
        if (!landing || !Tap(landing->getStartedButton)) return false;
        auto* instructions = WaitFor<InstructionsScreen>();
        if (!instructions || !Tap(instructions->SubmitButton)) return false;
        auto* multi = WaitFor<MultiSignUpScreen>();
        if (!multi || !Tap(multi->phoneButton)) return false;
        auto* phone = WaitFor<SignUpScreen>();
        if (!phone) return false;
        phone->PrimaryInputField->SetText("5555550188");
        if (!Tap(phone->SubmitButton)) return false;
        auto* code = WaitFor<ConfirmScreen>();
        if (!code) return false;
        code->PrimaryInputField->SetText(SMS_CODE);
        if (!Tap(code->SubmitButton)) return false;
        return WaitForScene({"Shell"});
    }

    static FtueController* Guide() { return Engine::GameObject::FindObjectOfType<FtueController>(); }
    bool WaitForStep(int index, double limit = 60) {
        return host.RunUntil(
            [&] {
                auto* g = Guide();
                return g && g->StepIndex() == index && g->IsShowingStep();
            },
            limit);
    }
    // A real press and release at the centre of the object on screen.
    void Press(Engine::GameObject& target) {
        Engine::Canvas::ForceUpdateCanvases();
        Engine::EventSystem::Click(target.GetTransformAs<Engine::RectTransform>()->WorldRect().Center());
    }
    // What the player taps to go on: the arrow's hit box, else the tooltip's button.
    bool TapStep(FtueController& guide) {
        if (auto* d = guide.CurrentDoinker()) {
            Press(d->hitBox->GetGameObject());
            return true;
        }
        auto* tip = guide.CurrentToolTip();
        if (!tip || !tip->button || !tip->button->GetGameObject().ActiveInHierarchy()) return false;
        Press(tip->button->GetGameObject());
        return true;
    }

    // The steps of the "ftue_step_complete" events sent so far: the analytics
    // file of the real metric service, or the fake service's log lines.
    std::vector<int> StepEvents() const {
        std::vector<int> steps;
        std::ifstream in(Engine::Paths::DataDir() / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            const auto o = json::parse(line).as_object();
            if (o.at("name").as_string() != "ftue_step_complete") continue;
            const auto& p = o.at("parameters").as_object();
            EXPECT_EQ(p.at("key").as_string(), FtueTemplates::FTUE_KEY);
            steps.push_back(static_cast<int>(p.at("step").to_number<double>()));
        }
        const std::string fake = std::string("Received ftue event for ftueKey '") + FtueTemplates::FTUE_KEY +
                                 "' and version '1' for step '";
        for (const auto& l : lines)
            if (auto at = l.find(fake); at != std::string::npos)
                steps.push_back(std::stoi(l.substr(at + fake.size())));
        return steps;
    }
    int Completions() { return server->Faults().TimesSeen(COMPLETE_PATH); }
    // Where the guide is, and what it logged, for a failure's message.
    std::string GuideTrace() const {
        std::string out;
        if (auto* g = Guide())
            out = "at step " + std::to_string(g->StepIndex()) + (g->IsShowingStep() ? ", shown" : "");
        for (const auto& l : lines)
            if (l.find("guide") != std::string::npos || l.find("ower") != std::string::npos)
                out += "\n  " + l;
        return out;
    }

    // What the top bar shows of the secondary balance ("" without a bar on show).
    static std::string SecondaryShown() {
        auto* bar = Engine::GameObject::FindObjectOfType<Common::Views::Bars::TopBar>();
        if (!bar || !bar->GetGameObject().ActiveInHierarchy() || !bar->userSecondaryAccountValue) return "";
        return bar->userSecondaryAccountValue->GetText();
    }
    // The tutorial match a step of the guide belongs to ("" for none).
    static std::string MatchOf(const std::string& stepId) {
        for (const char* game : {"1", "2"})
            if (stepId.rfind(std::string("Match-") + game, 0) == 0) return std::string("Tutorial") + game;
        return "";
    }

    // ---- the guide made in the shell, with steps of the test's own
    bool StartInShell() {
        LaunchApp();
        const bool shell = WaitForScene("Shell");
        host.RunFrames(30);
        return shell;
    }
    FtueController* MakeGuide(std::vector<FtueStepData> steps) {
        auto* go = Engine::Templates::Instantiate(FtueController::TEMPLATE_KEY);
        if (!go) return nullptr;
        Engine::GameObject::DontDestroyOnLoad(go);
        auto* guide = go->GetComponent<FtueController>();
        guide->Steps = std::move(steps);
        return guide;
    }
    // A button of the test's own on a canvas under the guide's, counting taps.
    Engine::GameObject* MakeTarget(int& taps) {
        auto* canvas = Engine::GameObject::Create<Engine::RectTransform>("TargetCanvas");
        canvas->AddComponent<Engine::Canvas>()->SetSortingOrder(20);
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("Target", canvas);
        auto* rt = go->GetTransformAs<Engine::RectTransform>();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetSizeDelta({200, 100});
        rt->SetAnchoredPosition({0, -150});
        auto* button = go->AddComponent<Engine::Button>();
        button->SetTargetGraphic(go->AddComponent<Engine::Image>());
        subscriptions.push_back(button->OnClick().Add([&taps] { ++taps; }));
        return go;
    }
    static FtueStepData TipStep(const std::string& id, const std::string& button,
                                std::shared_ptr<IFtueElement> element = nullptr) {
        FtueStepData s;
        s.Id = id;
        s.InstructionText = "Step " + id;
        s.ButtonText = button;
        s.ActiveElement = std::move(element);
        s.InstructionPosition = {0.5f, 0.8f};  // clear of the targets
        return s;
    }
};

}  // namespace

namespace {

// The amounts of the tutorial's mock data, as the screens write them: the
// player's balances and each match's stake and prize (twice the stake).
std::set<std::string> TutorialAmounts() {
    std::set<std::string> amounts;
    auto add = [&](std::int64_t cents) {
        amounts.insert(fmt::format("${}.{:02}", cents / 100, cents % 100));
    };
    std::function<void(const boost::json::value&)> walk = [&](const boost::json::value& v) {
        if (v.is_array())
            for (const auto& e : v.as_array()) walk(e);
        if (!v.is_object()) return;
        for (const auto& [key, value] : v.as_object()) {
            if (value.is_int64() && key == "account") add(value.as_int64());
            if (value.is_int64() && key == "levelValue") {
                add(value.as_int64());
                add(2 * value.as_int64());
            }
            walk(value);
        }
    };
    for (const char* key : {"TutorialUser", "Tutorial1", "Tutorial2"})
        for (const auto& [name, text] : Common::Networking::MockData::TutorialMockData::Load(key))
            walk(boost::json::parse(text));
    return amounts;
}

}  // namespace

// ---- the guide on the new player's road

TEST_F(GuideFixture, ANewPlayerIsLedThroughTheGuideAndBothTutorialMatchesToGraduation) {
    StartServerFor(true);
    LaunchApp();
    App::ClientHost::RegisterGameScene();
    ASSERT_TRUE(SignUpByPhone()) << Scene();
    auto* guide = Guide();
    ASSERT_TRUE(guide) << "the sign-up flow gives a new player the guide";
    EXPECT_EQ(Engine::Preferences::GetInt(FtueTemplates::FTUE_KEY), static_cast<int>(FTUEStatus::STARTED));
    EXPECT_TRUE(ServiceLocator::Get<Common::Networking::MockData::IFtueGuide>());
    const std::vector<FtueStepData> steps = guide->Steps;
    ASSERT_FALSE(steps.empty());
    std::map<std::string, int> chargeSteps;  // by tutorial match
    const std::set<std::string> tutorialAmounts = TutorialAmounts();
    ASSERT_FALSE(tutorialAmounts.empty());
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        const FtueStepData& step = steps[static_cast<std::size_t>(i)];
        ASSERT_TRUE(WaitForStep(i, 120))
            << "step " << step.Id
            << " shows; the screen on top: " << (Top() ? Top()->GetGameObject().Name() : "none") << " in "
            << Scene() << "; the guide " << GuideTrace();
        guide = Guide();
        SCOPED_TRACE(step.Id);
        if (step.Trigger) EXPECT_TRUE(step.Trigger->Invoke()) << "shown only once its trigger holds";
        for (const auto& key : step.MockDataKeysToLoad)
            EXPECT_TRUE(ServiceLocator::Get<Common::Networking::MockData::MockDataService>()->IsLoaded(key))
                << key;
        host.RunFor(0.5);  // the scrim's fade and the spotlight's tween settle
        EXPECT_NEAR(guide->scrim->GetColor().a, guide->scrimAlpha, 0.01);
        if (step.ActiveElement) {
            Engine::GameObject* target = step.ActiveElement->Get();
            ASSERT_TRUE(target);
            ASSERT_TRUE(guide->SpotlightProperties());
            const SpotlightVector hole = guide->scrim->Hole();
            const Engine::Rect r = target->GetTransformAs<Engine::RectTransform>()->WorldRect();
            // Over the target (a charge button breathes a little while it waits).
            EXPECT_NEAR(hole.x, r.Center().x, r.width * 0.2f);
            EXPECT_NEAR(hole.y, r.Center().y, r.height * 0.2f);
            EXPECT_NEAR(hole.z, r.width / 2 + step.ActiveElement->SpotlightPadding(), r.width * 0.2f);
            ASSERT_TRUE(guide->CurrentDoinker());
            EXPECT_EQ(guide->CurrentDoinker()->Target(), target);
        } else {
            EXPECT_FALSE(guide->SpotlightProperties());
            EXPECT_FALSE(guide->CurrentDoinker());
        }
        ASSERT_TRUE(guide->CurrentToolTip());
        EXPECT_EQ(guide->CurrentToolTip()->textField->GetText(), step.InstructionText);
        // Every amount the guide names is one of the tutorial's own (a
        // balance, a match's stake or prize) and one the screen shows beside it.
        static const std::regex AMOUNT(R"(\$[0-9]+(\.[0-9][0-9])?)");
        const std::string words = step.InstructionText;
        for (std::sregex_iterator m(words.begin(), words.end(), AMOUNT), end; m != end; ++m) {
            const std::string amount = m->str();
            bool shown = false;
            for (auto* text : Screens()->GetGameObject().GetComponentsInChildren<Engine::Text>())
                shown |= text != guide->CurrentToolTip()->textField.Get() &&
                         text->GetText().find(amount) != std::string::npos;
            EXPECT_TRUE(shown) << "the guide names " << amount << ", which nothing on screen shows";
            EXPECT_TRUE(tutorialAmounts.contains(amount))
                << "the guide names " << amount << ", which the tutorial's data never pays or holds";
        }
        if (std::dynamic_pointer_cast<MagnetButtonRef>(step.ActiveElement)) {
            // Each tutorial match is played on its own canned record.
            ASSERT_TRUE(Common::StateData::ActiveGameData);
            EXPECT_EQ(Common::StateData::ActiveGameData->LoadedGameId,
                      std::optional<std::string>(MatchOf(step.Id)));
            ++chargeSteps[MatchOf(step.Id)];
        }
        EXPECT_NE(SecondaryShown(), "-1") << "the tutorial record has no secondary balance";
        Shot("step-" + std::to_string(i) + "-" + step.Id);
        ASSERT_TRUE(TapStep(*guide));
        host.RunFrames(2);
    }
    ASSERT_TRUE(host.RunUntil([&] { return Guide() == nullptr; }, 30)) << "the guide removes itself";
    host.RunFrames(5);
    std::vector<int> expected;
    for (int i = 1; i <= static_cast<int>(steps.size()); ++i) expected.push_back(i);
    EXPECT_EQ(StepEvents(), expected);
    EXPECT_EQ(Completions(), 1);
    EXPECT_FALSE(Engine::Preferences::HasKey(FtueTemplates::FTUE_KEY));
    EXPECT_TRUE(Common::StateData::LastUser().Profile.OnboardingPrefs.IntroPlayed)
        << "the server's reply is kept";
    EXPECT_FALSE(Logged("Exception in game"));
    EXPECT_EQ(Scene(), "Shell");
    EXPECT_EQ(chargeSteps, (std::map<std::string, int>{{"Tutorial1", 3}, {"Tutorial2", 5}}))
        << "both tutorial matches are played";
    EXPECT_FALSE(Logged("Could not get sprite for url 'FTUE_Astro'")) << "the bot's picture is built in";
    // The steps wait for screens and games that come and go: no warning.
    std::vector<std::string> unbound;
    for (const auto& l : lines)
        if (l.find("has no binding for Type") != std::string::npos) unbound.push_back(l);
    EXPECT_TRUE(unbound.empty()) << unbound.size() << " lookups warned, the first: " << unbound.front();
}

TEST_F(GuideFixture, ANewPlayerWhoCameWithAnEventAccessCodeGetsNoGuide) {
    StartServerFor(true);
    Engine::Preferences::SetString("accessCode", "QV-7788");
    LaunchApp();
    ASSERT_TRUE(SignUpByPhone()) << Scene();
    host.RunFor(3);
    EXPECT_FALSE(Guide());
    EXPECT_EQ(Completions(), 0);
}

// Without a guide the screens that would follow one look for it and find
// none, quietly; an unbound service asked for in earnest still warns.
TEST_F(GuideFixture, AStartUpWithoutAGuideLooksForNoneWithAWarning) {
    StartServerFor(false);
    ASSERT_TRUE(StartInShell());
    ASSERT_FALSE(Guide());
    ASSERT_TRUE(WaitFor<Shell::Home::HomeScreen>());
    using Transition = std::shared_ptr<Shell::ShellTransitionData>;
    Screens()->ShowWithState<Common::Views::ScreenView<Transition>, Transition>(
        Shell::Tower::TowerScreen::TEMPLATE_KEY, nullptr);
    ASSERT_TRUE(WaitFor<Shell::Tower::TowerScreen>());
    std::vector<std::string> unbound;
    for (const auto& l : lines)
        if (l.find("has no binding for Type") != std::string::npos) unbound.push_back(l);
    EXPECT_TRUE(unbound.empty()) << unbound.front();

    EXPECT_FALSE(ServiceLocator::Get<FtueController>());
    EXPECT_TRUE(Logged("ServiceLocator has no binding for Type Quorvel.Shell.Ftue.FtueController"));
}

// ---- the guide's start

struct StoredStatus {
    int status;
    int failures;  // completions the server fails
    friend void PrintTo(const StoredStatus& s, std::ostream* os) {
        *os << s.status << "-fails-" << s.failures;
    }
};
struct GuideAtStart : GuideFixture, ::testing::WithParamInterface<StoredStatus> {};

TEST_P(GuideAtStart, AnInterruptedOrUnacknowledgedGuideTellsTheServerAndRemovesItself) {
    const StoredStatus p = GetParam();
    StartServerFor(false);
    ASSERT_TRUE(StartInShell());
    if (p.failures) server->Faults().AddFailure({COMPLETE_PATH, 400, p.failures});
    Engine::Preferences::SetInt(FtueTemplates::FTUE_KEY, p.status);
    ASSERT_TRUE(MakeGuide(FtueTemplates::DefaultSteps()));
    ASSERT_TRUE(host.RunUntil([&] { return Guide() == nullptr; }, 20));
    host.RunFor(1);
    EXPECT_FALSE(ServiceLocator::Get<Common::Networking::MockData::IFtueGuide>());
    EXPECT_TRUE(StepEvents().empty()) << "nothing is shown";
    EXPECT_EQ(Completions(), 1);
    if (!p.failures) {
        EXPECT_FALSE(Engine::Preferences::HasKey(FtueTemplates::FTUE_KEY));
        return;
    }
    // The failed completion keeps the key, and the next start sends it again.
    EXPECT_EQ(Engine::Preferences::GetInt(FtueTemplates::FTUE_KEY), static_cast<int>(FTUEStatus::COMPLETED));
    ASSERT_TRUE(MakeGuide(FtueTemplates::DefaultSteps()));
    ASSERT_TRUE(host.RunUntil([&] { return Guide() == nullptr; }, 20));
    host.RunFor(1);
    EXPECT_EQ(Completions(), 2);
    EXPECT_FALSE(Engine::Preferences::HasKey(FtueTemplates::FTUE_KEY));
}

INSTANTIATE_TEST_SUITE_P(Status, GuideAtStart,
                         ::testing::Values(StoredStatus{1, 0}, StoredStatus{2, 0}, StoredStatus{2, 1}),
                         [](const auto& info) {
                             return "Status" + std::to_string(info.param.status) +
                                    (info.param.failures ? "ServerFails" : "");
                         });

// ---- steps in the shell

TEST_F(GuideFixture, ALoadingScreenHidesTheScrimAndTheTooltipUntilItGoes) {
    StartServerFor(false);
    ASSERT_TRUE(StartInShell());
    auto* guide = MakeGuide({TipStep("one", "OK")});
    ASSERT_TRUE(WaitForStep(0));
    host.RunFor(0.5);
    ASSERT_TRUE(guide->CurrentToolTip());
    auto& scrim = guide->scrim->GetGameObject();
    auto& tip = guide->CurrentToolTip()->GetGameObject();
    EXPECT_TRUE(scrim.ActiveInHierarchy());
    EXPECT_TRUE(tip.ActiveInHierarchy());
    Screens()->ShowLoading("Quorveling...");
    host.RunFrames(5);
    EXPECT_FALSE(scrim.ActiveInHierarchy());
    EXPECT_FALSE(tip.ActiveInHierarchy());
    Shot("loading-over-step");
    (void)Screens()->HideLoading();
    host.RunFor(1);
    EXPECT_TRUE(scrim.ActiveInHierarchy());
    EXPECT_TRUE(tip.ActiveInHierarchy());
}

TEST_F(GuideFixture, ATapOnTheArrowReachesTheTargetAndTheArrowAndTooltipCompleteTheStepOnce) {
    StartServerFor(false);
    ASSERT_TRUE(StartInShell());
    int taps = 0;
    auto* target = MakeTarget(taps);
    auto* guide = MakeGuide(
        {TipStep("pointed", "OK", std::make_shared<ObjectElement>(target)), TipStep("next", "DONE")});
    ASSERT_TRUE(WaitForStep(0));
    host.RunFor(0.5);
    ASSERT_TRUE(guide->CurrentDoinker());
    ASSERT_TRUE(guide->CurrentToolTip());
    Shot("arrow-and-tooltip");
    // The hit box passes its tap to the target.
    auto* tooltipButton = guide->CurrentToolTip()->button.Get();
    Press(guide->CurrentDoinker()->hitBox->GetGameObject());
    // The tooltip's button in the same frame (the buttons' own click guard
    // aside: taps in two frames before the tooltip goes are not caught by it).
    tooltipButton->OnClick().Invoke();
    host.RunFrames(3);
    EXPECT_EQ(taps, 1) << "the target acts as if tapped";
    EXPECT_EQ(StepEvents(), std::vector<int>{1}) << "one completion for both taps";
    ASSERT_TRUE(WaitForStep(1));
    EXPECT_FALSE(guide->CurrentDoinker());
    ASSERT_TRUE(TapStep(*guide));
    ASSERT_TRUE(host.RunUntil([&] { return Guide() == nullptr; }, 10));
    host.RunFor(1);
    EXPECT_EQ(StepEvents(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Completions(), 1);
    EXPECT_FALSE(Engine::Preferences::HasKey(FtueTemplates::FTUE_KEY));
}

TEST_F(GuideFixture, AnElementWithNoTargetIsSkippedWithAWarning) {
    StartServerFor(false);
    ASSERT_TRUE(StartInShell());
    auto missing = std::make_shared<ObjectElement>(nullptr);
    // With a button the tooltip still shows, without spotlight or arrow;
    // without one nothing could complete the step, which goes on by itself.
    auto* guide = MakeGuide({TipStep("with-button", "OK", missing), TipStep("without-button", "", missing),
                             TipStep("last", "DONE")});
    ASSERT_TRUE(WaitForStep(0));
    EXPECT_FALSE(guide->SpotlightProperties());
    EXPECT_FALSE(guide->CurrentDoinker());
    ASSERT_TRUE(guide->CurrentToolTip());
    EXPECT_TRUE(Logged("The guide's step with-button has no target for its element"));
    ASSERT_TRUE(TapStep(*guide));
    ASSERT_TRUE(WaitForStep(2));
    EXPECT_TRUE(Logged("The guide's step without-button has no target for its element"));
    EXPECT_TRUE(Logged("The guide's step without-button shows nothing to tap; it is skipped"));
    EXPECT_EQ(StepEvents(), (std::vector<int>{1, 2}));
}

// A step waiting for what never comes asks its trigger at the guide's
// interval, not every frame, and no more once the guide is gone.
TEST_F(GuideFixture, AWaitingStepAsksItsTriggerAtAnIntervalUntilTheGuideGoes) {
    StartServerFor(false);
    ASSERT_TRUE(StartInShell());
    struct Never final : ITriggerCondition {
        int asked = 0;
        bool Invoke() override { return ++asked, false; }
    };
    auto never = std::make_shared<Never>();
    FtueStepData waiting = TipStep("waiting", "OK");
    waiting.Trigger = never;
    auto* guide = MakeGuide({waiting});
    ASSERT_TRUE(guide);
    host.RunFor(8);
    // About 8 / 0.8 asks, give or take a poll of the slow-update segment.
    EXPECT_GE(never->asked, 8);
    EXPECT_LE(never->asked, 12);
    guide->Remove();
    host.RunFrames(2);
    const int asked = never->asked;
    host.RunFor(4);
    EXPECT_EQ(never->asked, asked) << "the wait ends with the guide";
}

TEST(WaitConditionTest, CountsRealTimeFromItsFirstAskEvenWhileTheGameIsPaused) {
    Engine::TestHost host;
    host.RunFor(5);  // time before the first ask does not count
    Engine::Time::SetTimeScale(0);
    WaitCondition wait(2);
    EXPECT_FALSE(wait.Invoke());
    host.RunFor(1.5);
    EXPECT_FALSE(wait.Invoke());
    host.RunFor(0.6);
    EXPECT_TRUE(wait.Invoke());
    EXPECT_TRUE(wait.Invoke()) << "it never restarts";
    Engine::Time::SetTimeScale(1);
}

// The guide's references to what its steps wait for find nothing, quietly,
// while their screens and games are not there; one to the screen manager,
// which the app always binds, still warns when it is missing.
TEST(GuideLookupTest, AbsentScreensAndGamesAreQuietAndAMissingScreenManagerWarns) {
    Engine::TestHost host;
    ASSERT_FALSE(ServiceLocator::TryGet<Common::Views::ScreenManager>()) << "no app runs here";
    struct Lookup {
        const char* what;
        std::function<bool()> finds;
    };
    PlayButtonRef play;
    TowerButtonRef ladder;
    GameSummaryButtonRef summary;
    TowerStateCondition tower;
    MagnetRoundBeginCondition begin;
    MagnetRoundResolveCondition resolve;
    const std::vector<Lookup> quiet = {
        {"the home screen's play button", [&] { return play.Get() != nullptr; }},
        {"a ladder button", [&] { return ladder.Get() != nullptr; }},
        {"a summary button", [&] { return summary.Get() != nullptr; }},
        {"the tower's state", [&] { return tower.Invoke(); }},
        {"a magnet round's start", [&] { return begin.Invoke(); }},
        {"a magnet round's end", [&] { return resolve.Invoke(); }},
    };
    for (const auto& lookup : quiet) {
        TestSupport::LogCapture log;
        for (int ask = 0; ask < 3; ++ask) EXPECT_FALSE(lookup.finds()) << lookup.what;
        EXPECT_TRUE(log.Texts(Engine::LogLevel::Warning).empty())
            << lookup.what << ": " << log.Texts(Engine::LogLevel::Warning).front();
    }
    TestSupport::LogCapture log;
    ActiveScreenCondition screen("HomeScreen");
    EXPECT_FALSE(screen.Invoke());
    const auto warned = log.Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_NE(warned[0].find("has no binding for Type Quorvel.Common.Views.ScreenManager"), std::string::npos)
        << warned[0];
}

// The home screen's PLAY for a player with an onboarding game: the game's
// tutorial cards come first, unless the guide runs (it leads instead).
struct HomeWithOnboardingGame : GuideFixture, ::testing::WithParamInterface<bool> {};

TEST_P(HomeWithOnboardingGame, ShowsTheTutorialCardsBeforeMatchmakingOnlyWithoutAGuide) {
    const bool withGuide = GetParam();
    StartServerFor(false);
    if (withGuide) {
        // The guide is there before the home screen starts, waiting on a step
        // whose trigger never holds.
        LaunchApp();
        ASSERT_TRUE(host.RunUntil([] { return Engine::SceneManager::ActiveScene() != nullptr; }, 10));
        FtueStepData waiting = TipStep("waiting", "OK");
        waiting.Trigger = std::make_shared<ActiveScreenCondition>("NoSuchScreen");
        ASSERT_TRUE(MakeGuide({waiting}));
        ASSERT_TRUE(WaitForScene("Shell"));
        host.RunFrames(30);
    } else {
        ASSERT_TRUE(StartInShell());
    }
    ASSERT_EQ(Common::StateData::LastUser().OnboardingGame, std::optional<std::string>("AsteroidGame"));
    auto* home = WaitFor<Shell::Home::HomeScreen>();
    ASSERT_TRUE(home);
    ASSERT_TRUE(Tap(home->PlayButton()));
    host.RunFor(2);
    EXPECT_EQ(Engine::GameObject::FindObjectOfType<Common::Views::Carousel>() != nullptr, !withGuide);
    EXPECT_EQ(dynamic_cast<Common::Views::MatchmakingScreen*>(Top()) != nullptr, withGuide);
}

INSTANTIATE_TEST_SUITE_P(Guide, HomeWithOnboardingGame, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithTheGuide" : "WithoutAGuide"; });

// The back key during the guide's search step: the matchmaking screen goes,
// the guide goes back to its PLAY step, and from there leads into the match.
TEST_F(GuideFixture, TheBackKeyDuringTheSearchStepGoesBackToThePlayStep) {
    StartServerFor(true);
    LaunchApp();
    App::ClientHost::RegisterGameScene();
    ASSERT_TRUE(SignUpByPhone()) << Scene();
    auto next = [&](int step) {
        ASSERT_TRUE(WaitForStep(step, 60))
            << "step " << step << "; on top: " << (Top() ? Top()->GetGameObject().Name() : "none");
        host.RunFor(0.5);
        ASSERT_TRUE(TapStep(*Guide()));
    };
    next(0);
    next(1);
    ASSERT_TRUE(WaitForStep(2, 60));
    Engine::Application::NotifyBackKey();
    ASSERT_TRUE(WaitForStep(1, 10)) << "back to the PLAY step";
    EXPECT_TRUE(Logged("The guide's step Match-1-search lost its trigger: back to the step before"));
    Shot("back-during-search");
    EXPECT_TRUE(Guide()->CurrentDoinker()) << "the arrow over PLAY again";
    next(1);
    next(2);
    EXPECT_TRUE(WaitForStep(3, 90)) << "the tutorial match; on top: "
                                    << (Top() ? Top()->GetGameObject().Name() : "none") << " in " << Scene();
}

// The whole guide walked with a disturbance at each step, once per step: the
// back key (and again on any alert it opens), or a server that fails the next
// requests of any path. Whatever the player sees stays sound (a dark scrim
// only under a shown step, never a step that cannot be tapped on), the guide
// leads on to graduation, and a completion the server fails is kept and sent
// again at the next start.
struct Disturbance {
    const char* name;
    bool back;
    bool serverFails;
    friend void PrintTo(const Disturbance& d, std::ostream* os) { *os << d.name; }
};
struct GuideDisturbed : GuideFixture, ::testing::WithParamInterface<Disturbance> {};

TEST_P(GuideDisturbed, AtEachStepTheGuideStaysSoundAndGraduates) {
    const Disturbance d = GetParam();
    StartServerFor(true);
    LaunchApp();
    App::ClientHost::RegisterGameScene();
    ASSERT_TRUE(SignUpByPhone()) << Scene();
    const std::size_t stepCount = Guide()->Steps.size();
    std::set<int> disturbed;
    std::vector<std::string> walked;
    auto onTop = [&] { return (Top() ? Top()->GetGameObject().Name() : "none") + " in " + Scene(); };
    auto path = [&] {
        std::string out;
        for (const auto& w : walked) out += w + " ";
        return out + "; on top: " + onTop() + "; the guide " + GuideTrace();
    };
    // An alert (an error the server's failure brings) is read and closed, as a player does.
    auto closeAlerts = [&] {
        for (int i = 0; i < 3 && Dialog(); ++i) {
            host.RunFrames(30);
            if (auto* alert = Dialog()) {
                walked.push_back("(alert: " + alert->titleField->GetText() + ")");
                alert->DismissWithButton(0);
            }
            host.RunFor(1);
        }
    };
    for (int taps = 0; Guide(); ++taps) {
        ASSERT_LT(taps, 4 * static_cast<int>(stepCount)) << "the guide goes round in circles: " << path();
        ASSERT_TRUE(host.RunUntil(
            [&] {
                closeAlerts();
                return !Guide() || Guide()->IsShowingStep();
            },
            120))
            << "no step shows after " << path();
        auto* guide = Guide();
        if (!guide) break;
        const int index = guide->StepIndex();
        const std::string id = guide->Steps[static_cast<std::size_t>(index)].Id;
        walked.push_back(id);
        SCOPED_TRACE(id);
        host.RunFor(0.5);
        if (disturbed.insert(index).second) {
            if (d.back) {
                Engine::Application::NotifyBackKey();
                host.RunFor(2);
                if (Dialog()) {
                    walked.push_back("(alert, closed by the back key)");
                    Engine::Application::NotifyBackKey();
                }
            }
            if (d.serverFails) {
                // One failure of whatever is asked next, the completion's own at the last step.
                server->Faults().ClearFailures();
                if (static_cast<std::size_t>(index) + 1 == stepCount)
                    server->Faults().AddFailure({COMPLETE_PATH, 503, 10});  // every attempt of the pipeline
                server->Faults().AddFailure({LocalServer::FaultInjector::ANY_PATH, 503, 1});
            }
            host.RunFor(3);
            if (Guide() && Guide()->IsShowingStep() && d.back) Shot("after-back-" + id);
            // No dark scrim without a step to tap on it.
            if (auto* g = Guide(); g && !g->IsShowingStep()) {
                host.RunFor(0.5);
                if (!g->IsShowingStep())
                    EXPECT_LT(g->scrim->GetColor().a, 0.05f) << "a scrim is left over no step: " << path();
            }
            if (d.back) EXPECT_FALSE(Dialog()) << "the back key leaves an alert open: " << path();
            continue;
        }
        closeAlerts();
        if (!Guide() || !Guide()->IsShowingStep()) continue;
        ASSERT_TRUE(TapStep(*Guide())) << "the step shows nothing to tap: " << path();
        host.RunFrames(2);
    }
    host.RunFor(1);
    EXPECT_FALSE(Logged("Exception in game"));
    EXPECT_EQ(disturbed.size(), stepCount) << path();
    if (d.serverFails) {
        // The failed completion is kept and sent again at the next start.
        server->Faults().ClearFailures();
        const int attempts = Completions();
        EXPECT_GE(attempts, 1);
        EXPECT_EQ(Engine::Preferences::GetInt(FtueTemplates::FTUE_KEY),
                  static_cast<int>(FTUEStatus::COMPLETED));
        ASSERT_TRUE(MakeGuide(FtueTemplates::DefaultSteps()));
        ASSERT_TRUE(host.RunUntil([&] { return Guide() == nullptr; }, 20));
        host.RunFor(1);
        EXPECT_EQ(Completions(), attempts + 1);
    } else {
        EXPECT_EQ(Completions(), 1);
    }
    EXPECT_FALSE(Engine::Preferences::HasKey(FtueTemplates::FTUE_KEY));
    EXPECT_EQ(Scene(), "Shell");
}

INSTANTIATE_TEST_SUITE_P(Walk, GuideDisturbed,
                         ::testing::Values(Disturbance{"TheBackKey", true, false},
                                           Disturbance{"AFailingServer", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
