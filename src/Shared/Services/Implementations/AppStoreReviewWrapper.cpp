/*
 * Keeps the pending review request between two calls: PrepareReview fills `request`, and
 * StartReviewAsync polls it to completion, launches the flow with its review info and then empties
 * it, so a further review needs a new PrepareReview.
 */
#include "src/Shared/Services/Implementations/AppStoreReviewWrapper.h"

namespace Quorvel::Common::Services {

AppStoreReviewWrapper::AppStoreReviewWrapper(std::shared_ptr<Platform::IReviewSdk> reviews)
    : reviews(std::move(reviews)) {}

void AppStoreReviewWrapper::PrepareReview() {
    if (reviews) request = reviews->RequestReviewFlow();
}

void AppStoreReviewWrapper::StartReview() {
    Engine::Spawn(StartReviewAsync());
}

Engine::Task<void> AppStoreReviewWrapper::WaitDone(std::shared_ptr<Platform::ReviewOperation> operation) {
    while (!operation->isDone) co_await Engine::DelaySeconds(0.1);
}

Engine::Task<void> AppStoreReviewWrapper::StartReviewAsync() {
    if (!request) {
        logger.Error("Review was not preinitialized");
        co_return;
    }
    // The local copy keeps this operation alive across the waits, even if PrepareReview replaces
    // `request` in the meantime.
    auto pending = request;
    co_await WaitDone(pending);
    if (pending->error != 0) {
        logger.Error("Could not request review: {0}", pending->error);
        co_return;
    }
    auto launch = reviews->LaunchReviewFlow(pending->reviewInfo);
    if (launch) co_await WaitDone(launch);
    request.reset();
    if (launch && launch->error != 0) logger.Error("Could not launch review: {0}", launch->error);
}

}  // namespace Quorvel::Common::Services
