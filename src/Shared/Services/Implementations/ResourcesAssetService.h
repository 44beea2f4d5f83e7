#pragma once
// ResourcesAssetService: the IAssetService of the app. Templates come from
// the template registry, designer assets from the resource store, remote
// pictures from an IRemoteImageSource (the engine's web request by default).
//
// Remote pictures: one download per URL however many callers ask at once
// (later callers wait for the running one); the 30 most recently requested
// URLs stay loaded on the service's own account (one reference each, given
// back when a URL leaves the cache). So after the first request of a URL its
// count is 2: the caller's and the cache's.
//
// Cancelling a URL's transient request withdraws one caller's interest in
// its running fetch; the download stops only once every caller of it has
// withdrawn (they then get no sprite), so a cancel takes nothing from the
// other callers of the URL. A cancel is routine: it is logged at info level,
// never as an error. A later request of the URL starts a new fetch, and a
// fetch that still delivers after it was superseded adds its caller's
// reference to the held picture instead of replacing it, so the counts stay
// right.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Cancellation.h"
#include "engine/core/Event.h"
#include "src/Shared/Services/AssetId.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IRemoteImageSource.h"
#include "src/Shared/Utils/LRUHashMap.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class ResourcesAssetService : public IAssetService {
public:
    static constexpr int LRU_CACHE_SIZE = 30;

    ResourcesAssetService();
    explicit ResourcesAssetService(std::shared_ptr<IRemoteImageSource> imageSource);
    ~ResourcesAssetService() override;

    bool HasAsset(const std::string& key) override;
    void UnloadAsset(const std::string& key, const std::string& path) override;
    void UnloadAsset(const std::string& url) override;
    Engine::Task<RemoteAsset> GetRemoteSprite(std::string url, RemoteCallback callback = {}) override;
    void CancelTransientImageRequests() override;
    void CancelTransientImageRequest(const std::string& url) override;
    int ReferenceCount(const std::string& key, const std::string& path) const override;

    // Fetches not yet finished.
    std::size_t FetchesInProgress() const { return remoteFetchesInProgress.size(); }

protected:
    std::shared_ptr<void> GetAssetErased(const std::string& key, const std::string& path,
                                         std::type_index type) override;

private:
    struct Held {
        std::shared_ptr<void> object;
        std::type_index type;
    };
    // Callers waiting on one fetch and how many of them withdrew.
    struct Demand {
        int callers = 1;
        int withdrawn = 0;
    };
    struct Fetch {
        std::uint64_t fetchId = 0;
        std::shared_ptr<Engine::CancellationTokenSource> cancel;
        std::shared_ptr<Demand> demand = std::make_shared<Demand>();
        Engine::TaskCompletionSource<std::shared_ptr<Engine::Sprite>> done;
    };

    static Held LoadFromStore(const std::string& key, const std::string& path, std::type_index type);
    Engine::Task<RemoteAsset> GetRemoteSpritePlain(std::string url);
    Engine::Task<std::shared_ptr<Engine::Sprite>> HandleRemoteFetch(AssetId id, std::string url);
    Engine::Task<std::shared_ptr<Engine::Sprite>> AwaitFetchImageAndProcessAsync(AssetId id, std::string url,
                                                                                 Fetch fetch);
    std::shared_ptr<Engine::Sprite> HeldSprite(const AssetId& id) const;
    void AddReference(const AssetId& id) { ++refCounts[id]; }
    void TouchCache(const std::string& url, const AssetId& id);

    Utils::Logger logger = Utils::Logger::GetLogger<ResourcesAssetService>();
    std::map<AssetId, Held> loadedAssets;
    std::map<AssetId, int> refCounts;
    std::map<AssetId, Fetch> remoteFetchesInProgress;
    std::shared_ptr<IRemoteImageSource> imageSource;
    Utils::LRUHashMap<std::string, std::string> lruSpriteCache{LRU_CACHE_SIZE};
    Engine::Subscription evictionSubscription;
    std::uint64_t nextFetchId = 0;
    // Ends the coroutines of this service that still wait when it goes away.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Quorvel::Common::Services
