/*
 * Hands out assets and remote pictures under a reference count kept per key and path; the object
 * is released when the count reaches zero. Store assets enter through GetAssetErased. A remote
 * picture is stored under its URL with an empty path: GetRemoteSpritePlain answers from
 * loadedAssets, or HandleRemoteFetch joins or starts a download. The service can be destroyed
 * while a coroutine waits, so one that touches members afterwards keeps its own copy of the alive
 * flag and checks it first.
 */
#include "src/Shared/Services/Implementations/ResourcesAssetService.h"

#include <stdexcept>

#include "engine/io/Resources.h"
#include "src/Shared/Networking/NetworkApi.h"
#include "src/Shared/Services/Implementations/MockDataImageSource.h"
#include "src/Shared/Services/Implementations/WebImageSource.h"

namespace Quorvel::Common::Services {

// A picture the loaded mock data holds (the tutorial's bot) is a built-in resource, not a download.
ResourcesAssetService::ResourcesAssetService()
    : ResourcesAssetService(std::make_shared<MockDataImageSource>(std::make_shared<WebImageSource>())) {}

ResourcesAssetService::ResourcesAssetService(std::shared_ptr<IRemoteImageSource> source)
    : imageSource(std::move(source)) {
    // A URL pushed out of the cache gives back the cache's reference.
    evictionSubscription =
        lruSpriteCache.OnKeyRemoved.Add([this](const std::string& url) { UnloadAsset(url); });
}

// The flag is cleared before the loop, so a fetch that Cancel resumes at once skips its clean-up
// instead of erasing entries from the map being walked.
ResourcesAssetService::~ResourcesAssetService() {
    *alive = false;
    for (auto& [id, fetch] : remoteFetchesInProgress) fetch.cancel->Cancel();
}

// Looks only under the empty path. An entry whose load gave nothing counts as present too, since
// GetAssetErased keeps null objects.
bool ResourcesAssetService::HasAsset(const std::string& key) {
    if (key.empty()) return false;
    return loadedAssets.count(AssetId{key, ""}) != 0;
}

int ResourcesAssetService::ReferenceCount(const std::string& key, const std::string& path) const {
    auto found = refCounts.find(AssetId{key, path});
    return found == refCounts.end() ? 0 : found->second;
}

ResourcesAssetService::Held ResourcesAssetService::LoadFromStore(const std::string& key,
                                                                 const std::string& path,
                                                                 std::type_index type) {
    if (type == typeid(TemplateAsset)) {
        // Templates live in the template registry; only its folder holds them.
        if (path != TEMPLATES_FOLDER) return {nullptr, type};
        return {TemplateAsset::Load(key), type};
    }
    // No separator is added, so the path has to end in its own: "Icons/" and "coin" give
    // "Icons/coin".
    const std::string storeKey = path + key;
    if (type == typeid(Engine::Sprite)) {
        auto bytes = Engine::Resources::LoadBytes(storeKey);
        return {bytes ? Engine::Sprite::FromBytes(*bytes, key) : nullptr, type};
    }
    if (type == typeid(std::string)) {
        auto text = Engine::Resources::LoadText(storeKey);
        return {text ? std::make_shared<std::string>(std::move(*text)) : nullptr, type};
    }
    return {nullptr, type};
}

std::shared_ptr<void> ResourcesAssetService::GetAssetErased(const std::string& key, const std::string& path,
                                                            std::type_index type) {
    AssetId id{key, path};
    auto found = loadedAssets.find(id);
    if (found != loadedAssets.end()) {
        AddReference(id);
    } else {
        // Held even when the store has nothing, so the caller's unload balances.
        found = loadedAssets.emplace(id, LoadFromStore(key, path, type)).first;
        refCounts[id] = 1;
    }
    // The first request fixes the stored type. Asking for the same id as another type gives null,
    // yet that reference was counted and still has to be given back.
    return found->second.type == type ? found->second.object : nullptr;
}

void ResourcesAssetService::UnloadAsset(const std::string& key, const std::string& path) {
    AssetId id{key, path};
    auto count = refCounts.find(id);
    if (count == refCounts.end()) return;
    if (--count->second > 0) return;
    // Dropping the last holder releases the object (a template's prototype
    // is destroyed with its TemplateAsset).
    loadedAssets.erase(id);
    refCounts.erase(count);
}

void ResourcesAssetService::UnloadAsset(const std::string& url) {
    if (url.empty()) return;
    UnloadAsset(url, std::string());
}

std::shared_ptr<Engine::Sprite> ResourcesAssetService::HeldSprite(const AssetId& id) const {
    auto found = loadedAssets.find(id);
    if (found == loadedAssets.end() || found->second.type != typeid(Engine::Sprite)) return nullptr;
    return std::static_pointer_cast<Engine::Sprite>(found->second.object);
}

void ResourcesAssetService::TouchCache(const std::string& url, const AssetId& id) {
    // A URL new to the cache takes the cache's own reference.
    if (lruSpriteCache.Add(url, std::string())) AddReference(id);
}

// The URL is taken by value because the coroutine can outlive its caller's argument. Failures
// arrive here as a null sprite, so the callback runs for them as well.
Engine::Task<RemoteAsset> ResourcesAssetService::GetRemoteSprite(std::string url, RemoteCallback callback) {
    RemoteAsset result = co_await GetRemoteSpritePlain(url);
    if (callback) callback(result);
    co_return result;
}

Engine::Task<RemoteAsset> ResourcesAssetService::GetRemoteSpritePlain(std::string url) {
    if (url.empty()) co_return RemoteAsset{url, nullptr};
    AssetId id{url, ""};
    auto stillAlive = alive;
    std::exception_ptr failure;
    try {
        if (loadedAssets.count(id)) {
            // If the cache still has the URL and the count is 2, only the next line adds one,
            // making 3. If the cache had dropped it, leaving 1, both lines add one, again making
            // 3.
            TouchCache(url, id);
            AddReference(id);
            co_return RemoteAsset{url, HeldSprite(id)};
        }
        auto sprite = co_await HandleRemoteFetch(id, url);
        if (!*stillAlive) co_return RemoteAsset{url, nullptr};
        TouchCache(url, id);
        co_return RemoteAsset{url, sprite};
    } catch (...) {
        failure = std::current_exception();
    }
    if (*stillAlive) {
        try {
            std::rethrow_exception(failure);
        } catch (const Engine::OperationCanceledException&) {
            // A row left the screen before its picture came: routine.
            logger.Info("Picture request cancelled: {0}", Networking::NetworkApi::SafeUrl(url));
        } catch (const std::exception& e) {
            logger.Error("Could not get sprite for url '" + Networking::NetworkApi::SafeUrl(url) + "': ", e);
        } catch (...) {
            logger.Error("Could not get sprite for url '" + Networking::NetworkApi::SafeUrl(url) +
                         "': unknown failure");
        }
    }
    // A failed or cancelled request has taken no reference, so its caller must not unload the URL:
    // that would give back someone else's.
    co_return RemoteAsset{url, nullptr};
}

Engine::Task<std::shared_ptr<Engine::Sprite>> ResourcesAssetService::HandleRemoteFetch(AssetId id,
                                                                                       std::string url) {
    auto running = remoteFetchesInProgress.find(id);
    if (running != remoteFetchesInProgress.end()) {
        // Another caller's download of this URL: wait for it, then take a
        // reference of our own.
        auto done = running->second.done;
        // Counting this caller keeps the download going until it withdraws too. The map entry is
        // not used after the wait, since the fetch may have erased it by then.
        ++running->second.demand->callers;
        auto stillAlive = alive;
        auto sprite = co_await done;
        if (!*stillAlive) co_return nullptr;
        if (loadedAssets.count(id)) {
            AddReference(id);
            co_return HeldSprite(id);
        }
        // Everyone else gave theirs back meanwhile: hold it again for us.
        loadedAssets.emplace(id, Held{sprite, typeid(Engine::Sprite)});
        refCounts[id] = 1;
        co_return sprite;
    }
    Fetch fetch;
    fetch.fetchId = ++nextFetchId;
    fetch.cancel = std::make_shared<Engine::CancellationTokenSource>();
    // Registered before the download starts, so that a request made meanwhile finds this entry and
    // joins it.
    remoteFetchesInProgress.emplace(id, fetch);
    co_return co_await AwaitFetchImageAndProcessAsync(std::move(id), std::move(url), std::move(fetch));
}

Engine::Task<std::shared_ptr<Engine::Sprite>> ResourcesAssetService::AwaitFetchImageAndProcessAsync(
    AssetId id, std::string url, Fetch fetch) {
    auto stillAlive = alive;
    std::exception_ptr failure;
    std::shared_ptr<Engine::Sprite> sprite;
    try {
        auto bytes = co_await imageSource->Download(url, fetch.cancel->Token());
        // A download that completes despite the cancel is dropped here and ends as cancelled.
        if (fetch.cancel->IsCancellationRequested()) throw Engine::OperationCanceledException();
        sprite = Engine::Sprite::FromBytes(bytes, url);
        if (!sprite) throw std::runtime_error("the downloaded data is not a picture");
    } catch (...) {
        failure = std::current_exception();
    }
    if (*stillAlive) {
        auto entry = remoteFetchesInProgress.find(id);
        // After a cancel the URL may already have a newer fetch. If fetch 1 ends while fetch 2 is
        // registered, the ids differ and the entry stays, so fetch 2 can still be joined and
        // cancelled.
        if (entry != remoteFetchesInProgress.end() && entry->second.fetchId == fetch.fetchId) {
            remoteFetchesInProgress.erase(entry);
        }
        if (!failure) {
            if (loadedAssets.count(id)) {
                // A newer fetch of the URL stored it first: count our caller on it.
                AddReference(id);
                sprite = HeldSprite(id);
            } else {
                loadedAssets.emplace(id, Held{sprite, typeid(Engine::Sprite)});
                refCounts[id] = 1;
            }
        }
    }
    if (failure) {
        fetch.done.TrySetException(failure);
        std::rethrow_exception(failure);
    }
    // Completed last: a waiter resumed here looks in loadedAssets and must find the picture
    // already stored.
    fetch.done.TrySetResult(sprite);
    co_return sprite;
}

void ResourcesAssetService::CancelTransientImageRequest(const std::string& url) {
    if (url.empty()) return;
    auto entry = remoteFetchesInProgress.find(AssetId{url, ""});
    if (entry == remoteFetchesInProgress.end()) return;
    // Others still wait for this download: it goes on for them.
    auto& demand = *entry->second.demand;
    // With three callers, two cancels bring withdrawn to 1 and 2 and return; the third stops the
    // download. Calls are counted, not callers, so each caller may cancel only once. One that
    // withdrew while others stay still receives the picture and a reference to give back.
    if (++demand.withdrawn < demand.callers) return;
    // The token source is copied out because erasing destroys the entry. Erasing first frees the
    // URL, so a request made during Cancel starts a new fetch.
    auto cancel = entry->second.cancel;
    remoteFetchesInProgress.erase(entry);
    cancel->Cancel();
}

void ResourcesAssetService::CancelTransientImageRequests() {
    // Stops the fetches whatever their withdrawn counts. They are moved to a local map first, so a
    // fetch that ends during the loop cannot disturb it.
    auto fetches = std::move(remoteFetchesInProgress);
    remoteFetchesInProgress.clear();
    for (auto& [id, fetch] : fetches) fetch.cancel->Cancel();
}

}  // namespace Quorvel::Common::Services
