#pragma once
// DesktopReviewSdk: a desktop has no store review card. A request logs that a
// review was asked for and finishes at once without error; a launch logs and
// finishes the same way.

#include "platform/review/IReviewSdk.h"

namespace Platform {

class DesktopReviewSdk final : public IReviewSdk {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::string& reviewInfo) override;
};

}  // namespace Platform
