#pragma once
// AppStoreReviewService: The in-app review prompt (not built yet: it does nothing); made ready at binding.

namespace Quorvel::Common::Services {

class AppStoreReviewService {
public:
    AppStoreReviewService() = default;
};

}  // namespace Quorvel::Common::Services
