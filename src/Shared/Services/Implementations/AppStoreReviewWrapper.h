#pragma once
// AppStoreReviewWrapper: the store's review flow (Platform::IReviewSdk).
// PrepareReview starts the request for the flow; StartReview (not awaited by
// its caller) waits for that request, launches the flow with its review info
// and logs every failure itself.

#include <memory>

#include "engine/core/Task.h"
#include "platform/review/IReviewSdk.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class AppStoreReviewWrapper {
public:
    explicit AppStoreReviewWrapper(std::shared_ptr<Platform::IReviewSdk> reviews);

    void PrepareReview();
    void StartReview();
    Engine::Task<void> StartReviewAsync();
    bool HasPreparedRequest() const { return static_cast<bool>(request); }

private:
    static Engine::Task<void> WaitDone(std::shared_ptr<Platform::ReviewOperation> operation);
    std::shared_ptr<Platform::IReviewSdk> reviews;
    std::shared_ptr<Platform::ReviewOperation> request;
    Utils::Logger logger = Utils::Logger::GetLogger<AppStoreReviewWrapper>();
};

}  // namespace Quorvel::Common::Services
