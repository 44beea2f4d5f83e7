#pragma once
// SharedValueService: server values that several screens show, each kept as a
// CachedValue with its own lifetime, so that screens opened one after
// another share one fetch. Leaderboards (top 40 rows) and the winnings feed
// live 15 minutes, the surge leaderboard 10 s, the active-player count 30 s.
//
//     auto board = co_await shared->Get<NWLeaderboard>(SharedValueKeys::LEADERBOARD_SURGE(), false);
//
// A value is fetched only when it is read after its lifetime; a failed fetch
// stays inside the cached value (the reader gets the last good value, or a
// reset record). Get fails, after logging, only for an unknown key or a type
// other than the stored one. Made once by the service container; main thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Task.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/LeaderboardType.h"
#include "src/Shared/Networking/Records/NWHomeSpecialEventsData.h"
#include "src/Shared/Networking/Records/NWSpecialEventsData.h"
#include "src/Shared/Services/CachedValue.h"
#include "src/Shared/Services/ICachedValue.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Services {

// The keys of the shared values.
class SharedValueKeys {
public:
    static const std::string& LEADERBOARD_HIGHEST_BALANCE();
    static const std::string& LEADERBOARD_CURRENT_BALANCE();
    static const std::string& LEADERBOARD_SURGE();
    static const std::string& LEADERBOARD_MOST_DONATED();
    static const std::string& LEADERBOARD_WINNINGS_TODAY();
    static const std::string& LEADERBOARD_WINNINGS_YESTERDAY();
    static const std::string& LEADERBOARD_WINNINGS_THISWEEK();
    static const std::string& LEADERBOARD_WINNINGS_LASTWEEK();
    static const std::string& LEADERBOARD_TOTAL_LOYALTY_POINTS();
    static const std::string& FEED_WINNINGS();
    static const std::string& LEADERBOARD_MOST_CASHED_OUT();
    static const std::string& ACTIVE_USERS();
    static const std::string& SPECIAL_EVENTS();
    static const std::string& HOME_SPECIAL_EVENTS();

    // "Leaderboard_<member name>"; null for a type that has no shared value.
    static std::optional<std::string> KeyFromLeaderboardType(Networking::LeaderboardType type);
    static std::string LeaderboardKey(Networking::LeaderboardType type);
};

class SharedValueService {
public:
    static constexpr Engine::TimeSpan LEADERBOARD_LIFETIME =
        Engine::TimeSpan::FromTicks(15 * Engine::TimeSpan::TicksPerMinute);
    static constexpr Engine::TimeSpan ACTIVE_USERS_LIFETIME =
        Engine::TimeSpan::FromTicks(30 * Engine::TimeSpan::TicksPerSecond);
    static constexpr int LEADERBOARD_LIMIT = 40;
    static constexpr const char* UNREADABLE_BOARD = "The leaderboard could not be read.";

    SharedValueService(std::shared_ptr<ITimeService> timeService,
                       std::shared_ptr<Networking::INetworkApi> networkApi,
                       std::shared_ptr<IEventDispatchService> eventDispatchService);

    // The value under `key`; with `force`, fetched again inside its lifetime.
    // With FailedRead::Throws a failed fetch reaches the caller.
    template <typename T>
    Engine::Task<T> Get(std::optional<std::string> key, bool force,
                        Utils::FailedRead failedRead = Utils::FailedRead::KeepsValue) {
        const std::string name = key.value_or("");
        std::exception_ptr failure;
        try {
            auto it = cachedValueMap.find(name);
            if (it == cachedValueMap.end()) throw std::out_of_range("no shared value under '" + name + "'");
            auto* cached = dynamic_cast<Utils::CachedValue<T>*>(it->second.get());
            if (!cached) throw std::bad_cast();
            co_return co_await cached->Get(force, failedRead);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            logger.Error("Could not fetch CachedValue data for key '" + name + "': ", e);
        } catch (...) {
            logger.Error("Could not fetch CachedValue data for key '" + name + "': ");
        }
        std::rethrow_exception(failure);
    }

    // The same read, but when the fetch it waited for failed, that failure is
    // raised (the value keeps its last content for later reads): a reader that
    // tells the player of the failure uses it.
    template <typename T>
    Engine::Task<T> GetOrThrow(std::optional<std::string> key, bool force) {
        auto it = cachedValueMap.find(key.value_or(""));
        auto* cached =
            it == cachedValueMap.end() ? nullptr : dynamic_cast<Utils::CachedValue<T>*>(it->second.get());
        const unsigned long failedBefore = cached ? cached->FailedCount() : 0;
        T result = co_await Get<T>(std::move(key), force);
        if (cached && cached->FailedCount() != failedBefore && cached->LastFailure())
            std::rethrow_exception(cached->LastFailure());
        co_return result;
    }

    // Registers one value; false (and a warning) when the key is taken. An
    // empty key is replaced by the type's name.
    template <typename T>
    bool Insert(std::function<Engine::Task<T>(bool)> updateFn, std::string key,
                std::optional<Engine::TimeSpan> ttl,
                typename Utils::CachedValue<T>::OnDataModified onDataModified = {}) {
        if (!updateFn) throw std::invalid_argument("SharedValueService.Insert: no update function");
        if (key.empty()) key = Utils::FullTypeName<T>();
        if (cachedValueMap.contains(key)) {
            logger.Warn("CachedValue " + key + " already exists");
            return false;
        }
        cachedValueMap.emplace(key, std::make_unique<Utils::CachedValue<T>>(
                                        std::move(updateFn), ttl, timeService, std::move(onDataModified)));
        return true;
    }

    void EventsDataModified(const Networking::NWSpecialEventsData& eventsData);
    void HomeEventsDataModified(const Networking::NWHomeSpecialEventsData& eventsData);

    bool Contains(const std::string& key) const { return cachedValueMap.contains(key); }

private:
    void InsertCachedValues();
    void InsertLeaderboard(Networking::LeaderboardType type, std::optional<Engine::TimeSpan> ttl);

    Utils::Logger logger = Utils::Logger::GetLogger<SharedValueService>();
    std::map<std::string, std::unique_ptr<Utils::ICachedValue>> cachedValueMap;
    std::shared_ptr<ITimeService> timeService;
    std::shared_ptr<Networking::INetworkApi> networkApi;
    std::shared_ptr<IEventDispatchService> eventDispatchService;
};

}  // namespace Quorvel::Common::Services
