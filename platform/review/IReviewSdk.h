#pragma once
// The store's in-app review flow as the review prompt uses it: first a
// request for the flow (which yields the review info), then the launch of
// the flow with that info. Both are operations that finish later: a done
// flag, an error code (0 for none) and, for the request, the review info.

#include <memory>
#include <string>

namespace Platform {

struct ReviewOperation {
    bool isDone = false;
    int error = 0;
    // The review info of a finished request; unused by a launch.
    std::string reviewInfo;
};

class IReviewSdk {
public:
    virtual ~IReviewSdk() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::string& reviewInfo) = 0;
};

}  // namespace Platform
