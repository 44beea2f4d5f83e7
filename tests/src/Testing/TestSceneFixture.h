/*
 * Runs the whole client against a live local server inside one test process, so tests can check
 * both the screen and the stored account. StartServer puts the server on its own thread and writes
 * the settings and environment that point the app at it, so it comes before StartApp. The app
 * advances only while the test thread runs frames through the host, which is why the helpers wait
 * by condition. They mostly report failure by false, null or placeholder text, leaving the
 * assertion to the test. The destructor undoes the process-wide changes.
 */
#pragma once
// The app started as the executable does on a stack (LOCAL unless told),
// with the real sign-in service against the identity double of the local
// server, run in this process on a copy of its data as the LOCAL stack (its
// developer routes answer). Helpers reach the test scene from the landing
// page, press its controls and read what the server holds.
// With QUORVEL_TESTSCENE_SHOTS set to a folder, Shot saves the screen there.

#include <gtest/gtest.h>
#include <httplib.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "app/ClientHost.h"
#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/protectedstorage/ProtectedStorage.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shell/AppSetupContext.h"
#include "src/Shell/SignIn/SignInControllers.h"
#include "src/Testing/TestGamesManager.h"
#include "support/AppState.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/ServerOptions.h"
#include "tools/localserver/WorldState.h"
#include "support/MemoryStorage.h"
#include "support/UniqueTempDir.h"

namespace TestSceneTests {

namespace fs = std::filesystem;
namespace json = boost::json;
using namespace Quorvel;
using Quorvel::Testing::TestGamesManager;

// Given to the server as its accepted code and typed by SignIn, so both sides agree by sharing
// this constant.
inline constexpr const char* SMS_CODE = "424242";
inline constexpr const char* PHONE = "+15555550100";  // the identity double's seeded player

using ::TestSupport::MemoryStorage;

// A missing or empty file leaves no text, and the parse then throws, as does a top-level value
// that is not an object.
inline json::object ReadObject(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str()).as_object();
}

// GoogleTest builds a new fixture for each test, so the folder, server and captured log lines are
// not shared between tests. The environment and the engine's static state are process-wide, which
// is why the destructor has to restore them.
struct TestSceneFixture : ::testing::Test {
    TestSupport::AppStateGuard appState;
    Engine::TestHost host;
    fs::path root;
    std::unique_ptr<LocalServer::LocalServer> server;
    std::thread listener;
    // Stays 0 until StartServer has bound the server; Origin and Client are useful only after
    // that.
    int port = 0;
    std::vector<std::string> lines;
    Engine::LogListenerHandle sub;
    std::string error, previousAssets;

    TestSceneFixture() {
        root = ::TestSupport::UniqueTempDir("quorvel-testscene");
        fs::create_directories(root);
        Engine::Log::SetEchoToStderr(std::getenv("QUORVEL_TEST_ECHO") != nullptr);
        sub = Engine::Log::AddListener([this](const Engine::LogEntry& e) { lines.emplace_back(e.text); });
        Platform::ProtectedStorage::Override(std::make_unique<MemoryStorage>());
        // Kept before StartServer redirects the variable to its copy; it is both the source of
        // that copy and the value put back at the end.
        const char* assets = std::getenv("QUORVEL_ASSETS");
        previousAssets = assets ? assets : "";
    }
    // The app's scenes and services go first, while the server still runs and the renderer still
    // exists.
    ~TestSceneFixture() override {
        Common::Config::ApplicationConfig::ResetForTests();
        Engine::SceneManager::Reset();
        Common::Services::ServiceLocator::Clear();
        Engine::EventSystem::Reset();
        if (server) {
            // Stop has to come before join, as the thread stays inside Listen until then.
            // Destroying a thread that is still joinable would end the process.
            server->Stop();
            listener.join();
        }
        Platform::ProtectedStorage::Override(nullptr);
        ::unsetenv("QUORVEL_SERVER_HOST_URL");
        ::setenv("QUORVEL_ASSETS", previousAssets.c_str(), 1);
        Engine::Renderer::Shutdown();
        Engine::Log::SetEchoToStderr(true);
        // With an error code, a failed removal does not throw out of the destructor, which would
        // terminate the test run.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The local server (as the LOCAL stack, with short live rounds so an
    // unanswered match ends soon) and the app's settings: the real sign-in
    // service against the double.
    void StartServer(std::vector<std::string> args = {}) {
        const fs::path data = root / "world";
        fs::copy(LocalServer::ServerOptions::Parse({}, error)->dataDir, data, fs::copy_options::recursive);
        // The test's own arguments stay in front, such as a "--fail" pair, and the fixed ones
        // follow.
        args.insert(args.end(), {"--sms-code", SMS_CODE, "--data", data.string(), "--stack", "LOCAL",
                                 "--round-timer", "400,300"});
        auto options = LocalServer::ServerOptions::Parse(args, error);
        // Fatal assertions need a function returning void, so a failure here ends StartServer but
        // not the test that called it.
        ASSERT_TRUE(options) << error;
        server = std::make_unique<LocalServer::LocalServer>(*options, LocalServer::WorldState::Load(options->dataDir));
        port = server->Bind();
        ASSERT_GT(port, 0);
        // The port is bound before the thread starts, so Origin is already valid; the loop below
        // then holds the test back until requests can be accepted.
        listener = std::thread([this] { server->Listen(); });
        while (!server->IsListening()) std::this_thread::yield();
        // The settings are edited in a copy, so the shared assets stay unchanged for other tests.
        fs::copy(previousAssets, root / "assets", fs::copy_options::recursive);
        const fs::path config = root / "assets" / "AppConfig" / "local" / "ConfigData-local.json";
        json::object c = ReadObject(config);
        c["FakeServer"] = false;
        c["IdentityProviderUrl"] = Origin() + "/idp/{region}/";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the app starts.
        std::ofstream(config, std::ios::trunc) << json::serialize(c);
        ::setenv("QUORVEL_ASSETS", (root / "assets").c_str(), 1);
        ::setenv("QUORVEL_SERVER_HOST_URL", Origin().c_str(), 1);
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }

    // Starts the app on `stack` and runs until the landing page.
    bool StartApp(Common::Config::ServerConfig stack = Common::Config::ServerConfig::LOCAL) {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        TestSupport::ResetAppState();
        Common::Config::ApplicationConfig::SetStackOverride(stack);
        std::mt19937 seeded(7);
        // The generator is captured by copy because the function outlives this call, and mutable
        // lets it advance. Each start repeats the same sequence. Results run from 0 to max - 1, so
        // max must be at least 1; a max of 1 gives 0.
        Shell::AppSetupContext::RandomJitter = [seeded](int max) mutable {
            return std::uniform_int_distribution<int>(0, max - 1)(seeded);
        };
        App::ClientHost::RegisterScenes();
        App::ClientHost::RegisterGameScene();
        Common::Config::ApplicationConfig::Init();
        Shell::AppSetupContext::RuntimeInitialization();
        Engine::SceneManager::LoadSceneAsync("AppEntry");
        return WaitForScene("LandingPage");
    }

    static std::string Scene() {
        auto* s = Engine::SceneManager::ActiveScene();
        // Without an active scene the name is empty, so a wait simply continues through a scene
        // change.
        return s ? s->Name() : std::string();
    }
    bool WaitForScene(const std::string& name, double limit = 60) {
        return host.RunUntil([&] { return Scene() == name; }, limit);
    }
    static Shell::SignIn::LandingContext* Landing() {
        return Engine::GameObject::FindObjectOfType<Shell::SignIn::LandingContext>();
    }
    static TestGamesManager* Manager() { return Engine::GameObject::FindObjectOfType<TestGamesManager>(); }
    static std::string Status() {
        auto* m = Manager();
        // The placeholder lets polling go on while the scene is absent and shows up readably in a
        // failed assertion.
        return m && m->statusField ? m->statusField->GetText() : std::string("(no test scene)");
    }
    bool WaitForStatus(const std::string& status, double limit = 60) {
        return host.RunUntil([&] { return Status() == status; }, limit);
    }

    // From the landing page into the test scene, by its button.
    TestGamesManager* OpenTestScene() {
        auto* landing = Landing();
        if (!landing || !landing->testSceneButton) return nullptr;
        host.RunFrames(5);
        // On the production stack this button is inactive, so Tap refuses it and the caller gets
        // null.
        if (!Tap(landing->testSceneButton)) return nullptr;
        if (!WaitForScene("TestGameScene")) return nullptr;
        host.RunFrames(5);
        return Manager();
    }

    // A press of a control the developer can see and press.
    static bool Tap(Engine::Button* button) {
        // The click handler is invoked directly, past the event system, so these checks are all
        // that stops a press on a hidden or disabled button. Whether something covers the button
        // is not checked.
        if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->IsInteractable()) return false;
        button->OnClick().Invoke();
        return true;
    }
    static bool Tap(Common::Components::ColorButtonBase* button) {
        if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->Interactive()) return false;
        button->OnClick().Invoke();
        return true;
    }
    static bool Type(Engine::InputField* field, const std::string& text) {
        if (!field || !field->IsInteractable()) return false;
        field->SetText(text);
        return true;
    }
    static bool Choose(Engine::Dropdown* dropdown, const std::string& option) {
        if (!dropdown || !dropdown->IsInteractable()) return false;
        for (std::size_t i = 0; i < dropdown->Options().size(); ++i) {
            // Only the exact text matches, and its index becomes the value: among the test scene's
            // games "OmbritGame" is third, so it sets 2. An unknown option leaves the choice
            // unchanged.
            if (dropdown->Options()[i].text != option) continue;
            dropdown->SetValue(static_cast<int>(i));
            return true;
        }
        return false;
    }
    static Common::Views::SimpleDialog* Dialog() {
        return Engine::GameObject::FindObjectOfType<Common::Views::SimpleDialog>();
    }
    std::pair<std::string, std::string> CloseAlert(int index) {
        if (!host.RunUntil([&] { return Dialog() != nullptr; }, 30)) return {"(no alert)", ""};
        host.RunFrames(30);
        // Both texts are read before the dismissal, after which the dialog may no longer exist. In
        // the sign-out question, index 0 goes on and index 1 cancels.
        auto texts = std::make_pair(Dialog()->titleField->GetText(), Dialog()->bodyField->GetText());
        Dialog()->DismissWithButton(index);
        host.RunFrames(30);
        return texts;
    }
    bool Logged(const std::string& text) const {
        // Searches everything logged since the fixture was built, so a match may come from an
        // earlier step.
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    void Shot(const std::string& name) {
        // The extra frames run only when shots are enabled, so a test must not rely on an exact
        // frame count across this call.
        if (const char* dir = std::getenv("QUORVEL_TESTSCENE_SHOTS")) {
            host.RunFrames(10);
            Engine::Screenshot::Save((fs::path(dir) / (name + ".png")).string());
        }
    }

    // Sign-in: the number, "LOG IN", the SMS code typed.
    bool SignIn(TestGamesManager* m) {
        // For use while signed out: otherwise the press raises the sign-out question, which
        // nothing here answers, and the wait below fails.
        if (!Type(m->phoneNumberInputField, PHONE) || !Tap(m->beginLoginButton)) return false;
        if (!WaitForStatus("OTP code sent")) return false;
        // The code is only typed here; it is checked once the test presses requestLevelButton.
        return Type(m->otpCodeInputField, SMS_CODE);
    }

    // ---- the server's side, over HTTP with the seeded player's token
    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", port);
        const auto world = ReadObject(root / "world" / "world.json");
        c.set_default_headers({{"Authorization", "Bearer " + std::string(world.at("accessToken").as_string())}});
        return c;
    }
    json::object User() {
        auto reply = Client().Get("/v1/users?projection=all");
        // A failed request yields an empty object, so a caller's at() throws instead of reading
        // stale values.
        if (!reply || reply->status != 200) return {};
        return json::parse(reply->body).as_object().at("data").as_object();
    }
};

}  // namespace TestSceneTests
