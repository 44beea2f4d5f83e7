// The server text screen against the local server (in this process, over
// real HTTP on 127.0.0.1): the game rules shown as plain text, the download
// cancelled when the screen goes or a newer state comes, and bounded.

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "engine/ui/RichText.h"
#include "src/Shared/ApplicationConfigData.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Networking/QuorvelApi.h"
#include "src/Shared/Views/Screens/ServerAssetScreen.h"
#include "tests/src/Shared/Views/ViewsFixture.h"
#include "tools/localserver/LocalServer.h"

namespace ViewsTest {
namespace {

// The client's pipeline, keeping each call it runs and whether its run ended.
struct WatchedApi : Networking::INetworkApi {
    // Has to be set before the first call; StartServer does so before it binds this wrapper in the
    // locator.
    std::shared_ptr<Networking::INetworkApi> inner;
    struct Run {
        std::shared_ptr<Networking::IPipelineCall> call;
        bool ended = false;
    };
    std::vector<std::shared_ptr<Run>> runs;

    Engine::Task<void> ExecuteCall(std::shared_ptr<Networking::IPipelineCall> call, CallSite site) override {
        auto run = std::make_shared<Run>();
        run->call = call;
        // Recorded before the inner pipeline is entered, so a call that fails straight away still
        // has its entry.
        runs.push_back(run);
        return Watch(inner->ExecuteCall(call, site), run);
    }
    // A static coroutine with its arguments taken by value: the task and the run record live in
    // the coroutine's frame and need nothing from the WatchedApi object.
    static Engine::Task<void> Watch(Engine::Task<void> task, std::shared_ptr<Run> run) {
        // The destructor sets the flag on every way out of the coroutine, whether the awaited task
        // returns or throws. A plain assignment after the co_await would be skipped by an
        // exception, and the failure and cancel tests would wait in vain.
        struct Mark {
            std::shared_ptr<Run> run;
            ~Mark() { run->ended = true; }
        } mark{run};
        co_await std::move(task);
    }
};

class ServerAssetScreenTest : public ViewsFixture {
protected:
    std::unique_ptr<Quorvel::LocalServer::LocalServer> server;
    std::thread listener;
    int port = 0;
    std::shared_ptr<WatchedApi> api = std::make_shared<WatchedApi>();

    // Returns void because the ASSERT macros leave the function with a plain return. The arguments
    // are parsed as server options, which is how a test asks for a failing or delayed path.
    void StartServer(std::vector<std::string> args = {}) {
        std::string error;
        auto options = Quorvel::LocalServer::ServerOptions::Parse(args, error);
        ASSERT_TRUE(options) << error;
        server = std::make_unique<Quorvel::LocalServer::LocalServer>(
            *options, Quorvel::LocalServer::WorldState::Load(options->dataDir));
        // The port is known only after binding, and Origin builds every address from it, so this
        // comes before the configuration and before a test asks for a URL.
        port = server->Bind();
        ASSERT_GT(port, 0);
        // Listen blocks, so it gets its own thread. The wait that follows keeps a test from
        // sending a request before the server accepts one.
        listener = std::thread([this] { server->Listen(); });
        while (!server->IsListening()) std::this_thread::yield();

        ApplicationConfigData config;
        config.ServerHostUrl = Origin();
        config.ApiVersion = "/v1";
        config.MinServerVersion = "0.1.0";
        // The real client goes inside the watcher, and the watcher is what gets bound, so a
        // screen's request passes through the recorded runs on its way to the server.
        api->inner = std::make_shared<Networking::QuorvelApi>(config, nullptr, nullptr);
        Services::ServiceLocator::Bind<Networking::INetworkApi>(
            std::static_pointer_cast<Networking::INetworkApi>(api));
    }
    ~ServerAssetScreenTest() override {
        // A test that never started the server has no thread to join. Otherwise the server is
        // stopped first, as the join waits for Listen to return, and destroying a thread that is
        // still joinable would end the process.
        if (server) {
            server->Stop();
            listener.join();
        }
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::string RulesUrl() const { return Origin() + "/v1/docs/rules"; }

    ServerAssetScreen* Open(const std::string& url) {
        auto* screen =
            screens->Show<ServerAssetScreen>(Template<ServerAssetScreen>(ServerAssetScreen::TEMPLATE_KEY));
        // The state holds the title and the address, in that order; setting it is what starts the
        // download.
        screen->SetState({"Game Rules", url});
        return screen;
    }
};

TEST_F(ServerAssetScreenTest, TheRulesFromTheServerAreShownAsPlainText) {
    StartServer();
    // A separate client fetches the same document, giving the expected text without going through
    // the screen under test.
    httplib::Client direct(Origin());
    auto reply = direct.Get("/v1/docs/rules");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    const std::string document = reply->body;
    // Without markup in the document, the checks below could not tell plain text from interpreted
    // text.
    ASSERT_NE(document.find("<b>"), std::string::npos) << "the document carries markup characters";

    auto* screen = Open(RulesUrl());
    const auto* label = screen->TextField.Get();
    ASSERT_TRUE(host.RunUntil([&] { return !label->GetText().empty(); }, 30));
    std::string shown;
    // The label holds rich text, so it is parsed back into what a reader sees, with line breaks
    // restored as newlines. Only if the document's markup characters survive as ordinary
    // characters does the result equal the raw body.
    for (const auto& run : Engine::RichText::Parse(label->GetText()))
        shown += run.lineBreak ? "\n" : run.text;
    EXPECT_EQ(shown, document);
    for (const auto& run : Engine::RichText::Parse(label->GetText())) {
        EXPECT_FALSE(run.bold) << run.text;
        EXPECT_FALSE(run.isSprite);
    }
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "Could not load"), 0);

    Seconds(0.6);
    Engine::Canvas::ForceUpdateCanvases();
    const auto path = (std::filesystem::temp_directory_path() / "quorvel_dialog_server_text.png").string();
    ASSERT_TRUE(Engine::Renderer::SavePng(path));
    std::cout << "server text frame: " << path << "\n";
}

TEST_F(ServerAssetScreenTest, AFailedDownloadKeepsTheLabelAndWarnsOnce) {
    StartServer({"--fail", "/v1/docs/rules=500"});
    auto* screen = Open(RulesUrl());
    // The size is tested first so that the index is valid. The two frames afterwards give the
    // screen time to react to the ended call before the label and the log are read.
    ASSERT_TRUE(host.RunUntil([&] { return api->runs.size() == 1 && api->runs[0]->ended; }, 30));
    Frames(2);
    EXPECT_EQ(screen->TextField->GetText(), "");
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "Could not load the document"), 1);
}

TEST_F(ServerAssetScreenTest, TheDownloadIsCancelledWhenTheScreenGoes) {
    StartServer({"--delay", "/v1/docs/rules=20000"});
    auto* screen = Open(RulesUrl());
    Frames(3);
    ASSERT_EQ(api->runs.size(), 1u);
    // Shows that the request is really in flight; otherwise the cancel below would prove nothing.
    EXPECT_FALSE(api->runs[0]->ended);
    screen->Dismiss();
    // The server holds its reply far longer than this: only a cancelled
    // transfer ends the run now.
    EXPECT_TRUE(host.RunUntil([&] { return api->runs[0]->ended; }, 5));
    // Tells a cancelled transfer from one that ended for another reason. Leaving the screen is no
    // failure, so no warning is expected either.
    EXPECT_TRUE(api->runs[0]->call->Request().IsCancelled());
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "Could not load"), 0);
}

TEST_F(ServerAssetScreenTest, ADownloadWithoutAReplyInTimeIsCancelledAndWarned) {
    StartServer({"--delay", "/v1/docs/rules=20000"});
    auto* screen =
        screens->Show<ServerAssetScreen>(Template<ServerAssetScreen>(ServerAssetScreen::TEMPLATE_KEY));
    // Set before SetState, which starts the download. The server's delay is far longer than this
    // limit, so the limit is what ends the run.
    screen->DownloadTimeLimitSeconds = 2;
    screen->SetState({"Game Rules", RulesUrl()});
    ASSERT_TRUE(host.RunUntil([&] { return !api->runs.empty() && api->runs[0]->ended; }, 10));
    EXPECT_TRUE(api->runs[0]->call->Request().IsCancelled());
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "no reply within 2 s"), 1);
    EXPECT_EQ(screen->TextField->GetText(), "");
}

TEST_F(ServerAssetScreenTest, ANewStateRetitlesAndOnlyItsDocumentIsShown) {
    StartServer({"--delay", "/v1/docs/rules=20000"});
    // A second host whose document comes at once.
    struct QuickHost {
        // The server is declared before the thread that uses it, and the destructor stops it and
        // joins before either member goes. The thread captures this, so the object has to stay
        // where it was built.
        httplib::Server http;
        std::thread thread;
        int port = 0;
        QuickHost() {
            http.Get("/privacy", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("Privacy & you", "text/plain");
            });
            port = http.bind_to_any_port("127.0.0.1");
            thread = std::thread([this] { http.listen_after_bind(); });
            while (!http.is_running()) std::this_thread::yield();
        }
        ~QuickHost() {
            http.stop();
            thread.join();
        }
    } quick;
    const int quickPort = quick.port;

    auto* screen = Open(RulesUrl());
    Frames(2);
    // The title shows in the screen's navigation bar and follows the state.
    auto* bar = dynamic_cast<Quorvel::Common::Components::NavigationBar*>(screen->NavigationBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->titleTextBox, nullptr);
    EXPECT_EQ(bar->titleTextBox->GetText(), "Game Rules");
    ASSERT_NE(bar->actionRoot, nullptr);
    EXPECT_FALSE(bar->actionRoot->ActiveSelf()) << "no action on a document screen";
    // The first download is still held by the delayed server here, so the second state arrives
    // while the first is pending.
    screen->SetState({"Privacy", "http://127.0.0.1:" + std::to_string(quickPort) + "/privacy"});
    EXPECT_EQ(screen->State.Title, "Privacy");
    EXPECT_EQ(bar->titleTextBox->GetText(), "Privacy");
    // Both runs have to end: the first by cancellation, since its reply is held back, and the
    // second with its document. The size check keeps the two indexes valid.
    ASSERT_TRUE(host.RunUntil(
        [&] { return api->runs.size() == 2 && api->runs[0]->ended && api->runs[1]->ended; }, 10));
    EXPECT_TRUE(api->runs[0]->call->Request().IsCancelled());
    Frames(2);
    // The ampersand is stored in escaped form, so the label is compared with the escaped text and
    // not with the raw reply.
    EXPECT_EQ(screen->TextField->GetText(), Engine::RichText::Escape("Privacy & you"));
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "Could not load"), 0);
}

}  // namespace
}  // namespace ViewsTest
