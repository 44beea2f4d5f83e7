#pragma once
// SingularLinkHandlerService: Attribution links; the desktop has no attribution SDK, so no link ever
// resolves.

#include "src/Shared/Services/IReferralLinkService.h"

namespace Quorvel::Common::Services {

class SingularLinkHandlerService final : public IReferralLinkService {
public:
    void Init() override {}
};

}  // namespace Quorvel::Common::Services
