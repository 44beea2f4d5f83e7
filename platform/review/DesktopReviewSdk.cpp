/*
 * Answers both steps of the review flow with operations that are already done and carry error 0,
 * so a caller that polls isDone goes on at its first look.
 */
#include "platform/review/DesktopReviewSdk.h"

#include "engine/core/Log.h"

namespace Platform {

std::shared_ptr<ReviewOperation> DesktopReviewSdk::RequestReviewFlow() {
    Engine::Log::Info("Store review requested (the desktop has no store review card)");
    return std::make_shared<ReviewOperation>(ReviewOperation{true, 0, "desktop-review"});
}

std::shared_ptr<ReviewOperation> DesktopReviewSdk::LaunchReviewFlow(const std::string&) {
    Engine::Log::Info("Store review flow launched and completed");
    return std::make_shared<ReviewOperation>(ReviewOperation{true, 0, {}});
}

}  // namespace Platform
