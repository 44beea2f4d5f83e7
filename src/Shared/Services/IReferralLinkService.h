#pragma once
// IReferralLinkService: Attribution and invite links.

namespace Quorvel::Common::Services {

class IReferralLinkService {
public:
    virtual ~IReferralLinkService() = default;
    virtual void Init() = 0;
};

}  // namespace Quorvel::Common::Services
