#pragma once
// AppStoreReviewService: The in-app review prompt (filled by its own issue); made ready at binding.

namespace Quorvel::Common::Services {

class AppStoreReviewService {
public:
    AppStoreReviewService() = default;
};

}  // namespace Quorvel::Common::Services
