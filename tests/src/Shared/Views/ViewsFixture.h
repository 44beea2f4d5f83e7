/*
 * Gives each test its own running view environment and removes it afterwards. The constructor
 * works in dependency order: log capture and renderer first, then the service bindings, then the
 * templates, and last the canvas with its screen and dialog stacks, whose templates come from the
 * asset service. The locator, the template registry, the event system and two static hooks outlive
 * a single test, so the destructor resets them. Tests drive the views by tapping, raycasting and
 * advancing the host's clock, then look at the stacks or the captured log lines.
 */
#pragma once
// A headless screen (540 x 960 pixels, a 1080 x 1920 canvas), the virtual
// clock at 60 frames per second, the services the views use, the default
// view templates plus test screens, and the two stacks under the canvas.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BackButtonService.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/Implementations/ResourcesAssetService.h"
#include "src/Shared/Services/ScopedExecutionService.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shared/Views/ViewTemplates.h"

namespace ViewsTest {

using namespace Quorvel::Common;
using namespace Quorvel::Common::Views;

// A screen whose state is a text.
class TextScreen : public ScreenView<std::string> {};

// Recipe for one test screen. RegisterScreen copies these values onto every instance its template
// makes, so changing an entry after registration has no effect.
struct ScreenEntry {
    std::string key;
    ViewTransition effect = ViewTransition::Fade;
    float duration = 0.5f;
    std::string group;
    Engine::Color color = Engine::Color::FromRgba32(40, 80, 160);
    bool typed = false;
    bool backDismiss = false;
};

class ViewsFixture : public ::testing::Test {
protected:
    // Declared first, so it exists before the constructor body runs and is destroyed after the
    // other members.
    Engine::TestHost host;
    Engine::GameObject* canvasObject = nullptr;
    ScreenManager* screens = nullptr;
    DialogManager* dialogs = nullptr;
    std::shared_ptr<Services::ResourcesAssetService> assets;
    std::shared_ptr<Services::BackButtonService> backButton;
    // Simulated back key. Setting it to true gives a single press, because the poll bound in the
    // constructor clears it on reading.
    bool backKeyDown = false;
    std::vector<std::pair<Engine::LogLevel, std::string>> lines;
    // Declared after lines, so it is destroyed before the vector its callback appends to.
    Engine::LogListenerHandle listener;

    ViewsFixture() {
        // Messages that tests provoke stay out of the console but are still collected in lines.
        Engine::Log::SetEchoToStderr(false);
        listener = Engine::Log::AddListener(
            [this](const Engine::LogEntry& e) { lines.emplace_back(e.level, std::string(e.text)); });
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        Engine::EventSystem::Reset();
        using Services::ServiceLocator;
        // Bindings are static, so whatever ran earlier in the process could otherwise mix with the
        // ones made below.
        ServiceLocator::Clear();
        ServiceLocator::Bind<Services::IScopedExecutionService, Services::ScopedExecutionService>(
            Services::Lifecycle::Singleton);
        backButton = std::make_shared<Services::BackButtonService>([this] {
            bool down = backKeyDown;
            backKeyDown = false;
            return down;
        });
        ServiceLocator::Bind<Services::BackButtonService>(backButton);
        // The fixture keeps the same object it binds, so Template() and code that goes through the
        // locator share one asset service.
        assets = MakeAssetService();
        ServiceLocator::Bind<Services::IAssetService>(assets);
        ServiceLocator::Bind<Services::BottomBarService>(std::make_shared<Services::BottomBarService>());
        ServiceLocator::Bind<Services::IEventDispatchService, Services::EventDispatchService>(
            Services::Lifecycle::Singleton);

        // Registration has to come before the GetTemplate calls below, which look templates up by
        // key.
        ViewTemplates::RegisterDefaults();
        for (const auto& entry : DefaultScreens()) RegisterScreen(entry);

        canvasObject = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::CanvasScaler>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        Engine::Canvas::ForceUpdateCanvases();
        screens = Stretched("ScreenManager")->AddComponent<ScreenManager>();
        screens->LoadingScreenTemplate = assets->GetTemplate<LoadingScreen>(ViewTemplates::LOADING_SCREEN);
        // Created after the screen stack, so as the later sibling it lies over the screens.
        dialogs = Stretched("DialogManager")->AddComponent<DialogManager>();
        dialogs->SimpleDialogTemplate = assets->GetTemplate<SimpleDialog>(ViewTemplates::SIMPLE_DIALOG);
    }

    // The views go first, while the services and templates they were built on still exist. The
    // global registries are emptied only after that.
    ~ViewsFixture() override {
        if (canvasObject && canvasObject->IsAlive()) Engine::GameObject::DestroyImmediate(canvasObject);
        ScreenManager::ClearBottomBarRoutes();
        LoadingScreen::IsMatchRunning = nullptr;
        assets.reset();
        backButton.reset();
        Services::ServiceLocator::Clear();
        Engine::EventSystem::Reset();
        Engine::Templates::Clear();
        Engine::Log::SetEchoToStderr(true);
    }

    virtual std::shared_ptr<Services::ResourcesAssetService> MakeAssetService() {
        return std::make_shared<Services::ResourcesAssetService>();
    }

    // Sets the three values that vary most; duration, colour and the two flags keep their defaults
    // until the caller changes them.
    static ScreenEntry Entry(std::string key, ViewTransition effect = ViewTransition::Fade,
                             std::string group = {}) {
        ScreenEntry entry;
        entry.key = std::move(key);
        entry.effect = effect;
        entry.group = std::move(group);
        return entry;
    }
    static std::vector<ScreenEntry> DefaultScreens() {
        std::vector<ScreenEntry> all{
            Entry("FadeScreen", ViewTransition::Fade),
            Entry("ScaleScreen", ViewTransition::Scale),
            Entry("TopScreen", ViewTransition::FromTop),
            Entry("BottomScreen", ViewTransition::FromBottom),
            Entry("RightScreen", ViewTransition::FromRight),
            Entry("LeftScreen", ViewTransition::FromLeft),
            Entry("NoneScreen", ViewTransition::None),
            Entry("TextScreen"),
            Entry("GameSummaryScreen"),
            Entry("Wizard1", ViewTransition::Fade, "wizard"),
            Entry("Wizard2", ViewTransition::Fade, "wizard"),
            Entry("Plain1"),
            Entry("Plain2"),
            Entry("BackScreen"),
        };
        // These indexes are positions in the list above: 7 is TextScreen and 13 is BackScreen.
        // Inserting or moving an entry before them means adjusting the numbers.
        all[7].typed = true;
        all[13].backDismiss = true;
        return all;
    }

    static void RegisterScreen(const ScreenEntry& entry) {
        // The entry is captured by value because the factory runs long after the constructor's
        // temporary list is gone.
        Engine::Templates::Register(entry.key, [entry](Engine::GameObject* parent) {
            auto* root = Engine::GameObject::Create<Engine::RectTransform>(entry.key, parent);
            root->GetTransformAs<Engine::RectTransform>()->Stretch();
            root->AddComponent<Engine::Image>()->SetColor(entry.color);
            // Both branches are brought to ScreenView<>*, so the shared settings below are written
            // once for typed and untyped screens.
            ScreenView<>* screen = entry.typed ? static_cast<ScreenView<>*>(root->AddComponent<TextScreen>())
                                               : root->AddComponent<ScreenView<>>();
            screen->TransitionEffect = entry.effect;
            screen->TransitionDuration = entry.duration;
            screen->Group = entry.group;
            screen->AllowBackButtonDismissal = entry.backDismiss;
            return root;
        });
    }

    // Needs canvasObject, so it can be called only once the canvas has been created.
    Engine::GameObject* Stretched(const std::string& name) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, canvasObject);
        go->GetTransformAs<Engine::RectTransform>()->Stretch();
        return go;
    }

    template <typename T = ScreenView<>>
    T* Template(const std::string& key) {
        return assets->GetTemplate<T>(key);
    }

    // A press and release at the centre of the object on screen.
    void Tap(Engine::GameObject& target) {
        // Layout is brought up to date first; a stale world rectangle would send the click to the
        // wrong place.
        Engine::Canvas::ForceUpdateCanvases();
        auto* rect = target.GetTransformAs<Engine::RectTransform>();
        Engine::EventSystem::Click(rect->WorldRect().Center());
    }
    // What a touch at the centre of the screen reaches.
    Engine::GameObject* TouchedAtCentre() {
        Engine::Canvas::ForceUpdateCanvases();
        // Half of the 540 x 960 screen, in screen pixels rather than canvas units.
        return Engine::EventSystem::RaycastTop({270, 480});
    }

    // Matches by substring and counts a line once however often the text occurs in it. Lines
    // logged during fixture setup count too.
    int CountLines(Engine::LogLevel level, const std::string& needle) const {
        int n = 0;
        for (const auto& [l, text] : lines)
            n += (l == level && text.find(needle) != std::string::npos) ? 1 : 0;
        return n;
    }
    int CountLines(const std::string& needle) const {
        int n = 0;
        for (const auto& [l, text] : lines) n += text.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }

    void Frames(int n) { host.RunFrames(n); }
    // Runs on the virtual clock: the default transition of 0.5 seconds takes 30 frames.
    void Seconds(double s) { host.RunFor(s); }
};

}  // namespace ViewsTest
