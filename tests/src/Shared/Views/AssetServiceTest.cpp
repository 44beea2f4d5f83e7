/*
 * Drives the asset service against a real local HTTP server and checks its reference counts after
 * loads, shared loads, releases, evictions and cancellations. The server's request counter tells a
 * download from a cache hit, and the counts tell who still holds a picture. A fetched remote
 * picture has one reference for the cache and one for each caller, so a test must unload its own
 * before it can see what the cache alone keeps. Fetches are coroutines, which the fixture's host
 * runs until they complete.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/render/AssetLocator.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

using Services::RemoteAsset;

std::string PngBytes() {
    std::ifstream in(Engine::AssetLocator::Resolve("Testing/TestSprite.png"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A local picture server on 127.0.0.1: /img/N.png answers a picture,
// /slow/N.png the same after 300 ms, anything else 404.
class PictureServer {
public:
    PictureServer() : png(PngBytes()) {
        server.Get(R"(/img/(\d+)\.png)", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the reply is sent, so the number is already right once the client has
            // its picture. Paths that match no handler are not counted.
            ++requests;
            res.set_content(png, "image/png");
        });
        server.Get(R"(/slow/(\d+)\.png)", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content(png, "image/png");
        });
        // Binding comes before the thread starts, so the port is known to Url() as soon as the
        // constructor returns. The loop below waits until the server runs, so no test sends a
        // request too early.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PictureServer() {
        // Stopping makes the listen call return, which lets the join finish. The join must come
        // before the members go, because the handlers use them and destroying a joinable
        // std::thread ends the program.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Atomic because the server's threads raise it while the test thread reads it.
    std::atomic<int> requests{0};

private:
    std::string png;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

class AssetServiceTest : public ViewsFixture {
protected:
    // A new server for each test, so request counts start at zero.
    PictureServer server;

    RemoteAsset Get(const std::string& url) { return host.Run(assets->GetRemoteSprite(url), 10); }
    // Remote pictures are counted under an empty folder, templates and designer assets under their
    // own.
    int Count(const std::string& url) const { return assets->ReferenceCount(url, ""); }
};

TEST_F(AssetServiceTest, TemplatesAndDesignerAssetsAreCountedAcrossLoadShareAndRelease) {
    auto* first = assets->GetTemplate<ScreenView<>>("Plain1");
    auto* second = assets->GetTemplate<ScreenView<>>("Plain1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second) << "loaded once, shared";
    EXPECT_EQ(assets->ReferenceCount("Plain1", "Templates/"), 2);
    EXPECT_FALSE(first->GetGameObject().ActiveInHierarchy()) << "a prototype never wakes";
    EXPECT_FALSE(assets->HasAsset("Plain1")) << "HasAsset asks for remote pictures";
    // The Ref turns false once its object is destroyed, so the test can watch the prototype go
    // without touching a dangling pointer.
    Engine::Ref<ScreenView<>> prototype(first);
    assets->UnloadTemplate("Plain1");
    Frames(1);
    EXPECT_TRUE(prototype);
    assets->UnloadTemplate("Plain1");
    Frames(1);
    EXPECT_FALSE(prototype) << "released with its last reference";
    // One unload too many leaves the count at 0 rather than below it.
    assets->UnloadTemplate("Plain1");
    EXPECT_EQ(assets->ReferenceCount("Plain1", "Templates/"), 0);

    // Making an instance takes a reference on the template, and the instance is active where the
    // prototype is not.
    auto* made = assets->MakeInstance<ScreenView<>>("Plain2", canvasObject);
    EXPECT_TRUE(made->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(assets->ReferenceCount("Plain2", "Templates/"), 1);

    auto sprite = assets->GetAsset<Engine::Sprite>("TestSprite", "Testing/");
    EXPECT_NE(sprite, nullptr);
    EXPECT_EQ(assets->GetAsset<std::string>("TestSprite", "Testing/"), nullptr) << "another type: none";
    EXPECT_EQ(assets->ReferenceCount("TestSprite", "Testing/"), 2) << "counted either way";
    EXPECT_EQ(assets->GetAsset<Engine::Sprite>("Missing", "Testing/"), nullptr);
    EXPECT_EQ(assets->ReferenceCount("Missing", "Testing/"), 1) << "a missing asset is held and counted";
    // Keys and folders are separate texts: no two pairs share an entry.
    EXPECT_EQ(assets->ReferenceCount("Sprite", "Testing/Test"), 0);
}

TEST_F(AssetServiceTest, RemotePicturesAreFetchedOnceAndCountedForCallerAndCache) {
    EXPECT_EQ(Get("").Sprite, nullptr);
    EXPECT_EQ(server.requests, 0);

    const auto url = server.Url("/img/1.png");
    RemoteAsset first = Get(url);
    ASSERT_NE(first.Sprite, nullptr);
    EXPECT_EQ(first.Url, url);
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(Count(url), 2) << "the caller and the cache";
    EXPECT_TRUE(assets->HasAsset(url));

    RemoteAsset again = Get(url);
    EXPECT_EQ(again.Sprite, first.Sprite);
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(Count(url), 3);
    // Two callers and the cache make 3; both callers let go here.
    assets->UnloadAsset(url);
    assets->UnloadAsset(url);
    EXPECT_EQ(Count(url), 1) << "the cache keeps it loaded";

    // Two requests before the first completes share one download.
    const auto fresh = server.Url("/slow/2.png");
    auto a = Engine::Start(assets->GetRemoteSprite(fresh));
    auto b = Engine::Start(assets->GetRemoteSprite(fresh));
    ASSERT_TRUE(host.RunUntil([&] { return a.IsCompleted() && b.IsCompleted(); }, 10));
    // One request was for the first picture and one is shared by both new fetches. The count of 3
    // below is two callers plus the cache.
    EXPECT_EQ(server.requests, 2);
    EXPECT_NE(a.Result().Sprite, nullptr);
    EXPECT_EQ(a.Result().Sprite, b.Result().Sprite);
    EXPECT_EQ(Count(fresh), 3);

    // A failed fetch: no sprite, an error line, no reference.
    const auto missing = server.Url("/nothing.png");
    EXPECT_EQ(Get(missing).Sprite, nullptr);
    EXPECT_EQ(Count(missing), 0);
    EXPECT_EQ(CountLines("Could not get sprite for url '" + missing + "': "), 1);

    // The line holds the URL in its safe form: no query values, no access code.
    const auto secret = server.Url("/special_events/invite_only/CODE9/x.png?sig=abc");
    EXPECT_EQ(Get(secret).Sprite, nullptr);
    EXPECT_EQ(CountLines("Could not get sprite for url '" +
                         server.Url("/special_events/invite_only/***/x.png?sig=***") + "': "),
              1);
    EXPECT_EQ(CountLines("CODE9"), 0);
}

TEST_F(AssetServiceTest, TheCacheKeepsTheThirtyMostRecentUrls) {
    std::vector<std::string> urls;
    // One URL more than the cache holds, so that the last fetch forces an eviction.
    for (int i = 0; i < 31; ++i) urls.push_back(server.Url("/img/" + std::to_string(100 + i) + ".png"));
    for (int i = 0; i < 30; ++i) {
        ASSERT_NE(Get(urls[i]).Sprite, nullptr);
        assets->UnloadAsset(urls[i]);  // only the cache holds it now
    }
    // Using the oldest again moves it to the recent end (only the caller's
    // reference is added).
    ASSERT_NE(Get(urls[0]).Sprite, nullptr);
    EXPECT_EQ(Count(urls[0]), 2);
    // Taken after the re-use above, so the differences below count just the downloads that follow.
    const int before = server.requests;
    // The oldest entry is now urls[1], since urls[0] was refreshed. Its caller's reference went in
    // the loop, so losing the cache's brings it to 0.
    ASSERT_NE(Get(urls[30]).Sprite, nullptr);
    EXPECT_EQ(server.requests, before + 1);
    EXPECT_EQ(Count(urls[1]), 0) << "the least recently used left the cache and was unloaded";
    EXPECT_FALSE(assets->HasAsset(urls[1]));
    EXPECT_EQ(Count(urls[0]), 2) << "the re-used one stayed";
    Get(urls[1]);
    EXPECT_EQ(server.requests, before + 2) << "an unloaded picture is downloaded again";
}

TEST_F(AssetServiceTest, AFetchCancelledAndRestartedKeepsCorrectCounts) {
    const auto url = server.Url("/slow/7.png");
    auto cancelled = Engine::Start(assets->GetRemoteSprite(url));
    // The slow path takes 300 ms to answer, so after these frames the fetch is still in progress
    // when it is cancelled.
    Frames(2);
    assets->CancelTransientImageRequest(url);
    auto restarted = Engine::Start(assets->GetRemoteSprite(url));
    ASSERT_TRUE(host.RunUntil([&] { return cancelled.IsCompleted() && restarted.IsCompleted(); }, 10));
    // A cancelled fetch still completes, with a null sprite, and adds nothing to the counts.
    EXPECT_EQ(cancelled.Result().Sprite, nullptr);
    ASSERT_NE(restarted.Result().Sprite, nullptr);
    EXPECT_EQ(Count(url), 2) << "the restarted caller and the cache";
    assets->UnloadAsset(url);
    EXPECT_EQ(Count(url), 1);

    assets->CancelTransientImageRequests();  // nothing in progress: nothing happens
    EXPECT_EQ(assets->FetchesInProgress(), 0u);
    int called = 0;
    // The URL is still cached here. The counter rises only for a result with a sprite, so 1 means
    // a single successful callback.
    host.Run(assets->GetRemoteSprite(url, [&](const RemoteAsset& r) { called += r.Sprite ? 1 : 0; }), 10);
    EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace ViewsTest
