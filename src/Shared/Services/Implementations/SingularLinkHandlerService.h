#pragma once
// SingularLinkHandlerService: receives the attribution and invite links the
// attribution SDK resolves. From a link's pass-through JSON object it keeps
// "referrerUsername" and "accessCode" in the preferences of the same names (a
// string without its quotes, null as an empty text, other values as their
// JSON text), then publishes SingularLinkResolved. A pass-through that is
// absent or not a JSON object stores nothing and publishes nothing. The link
// itself, the referrer and the access code are never written to the log.
// Sizes are bounded (MAX_PASSTHROUGH_BYTES, MAX_VALUE_BYTES): every stored
// preference rewrites the preferences file.

#include <cstddef>
#include <memory>

#include "platform/attribution/IAttributionSdk.h"
#include "src/Shared/ServiceReference.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/IReferralLinkService.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class SingularLinkHandlerService final : public IReferralLinkService {
public:
    static constexpr const char* REFERRER_USERNAME = "referrerUsername";
    static constexpr const char* ACCESS_CODE = "accessCode";
    // Longest pass-through read, and longest value kept, in bytes. A longer
    // pass-through stores nothing; a longer value is refused (the other
    // value of the link is still kept).
    static constexpr std::size_t MAX_PASSTHROUGH_BYTES = 4096;
    static constexpr std::size_t MAX_VALUE_BYTES = 256;

    SingularLinkHandlerService(ServiceReference<IEventDispatchService> eventDispatch,
                               std::shared_ptr<Platform::IAttributionSdk> attribution);
    ~SingularLinkHandlerService() override;

    void Init() override;
    void OnSingularLinkResolved(const Platform::ResolvedLink& linkParams);

private:
    ServiceReference<IEventDispatchService> eventDispatch;
    std::shared_ptr<Platform::IAttributionSdk> attribution;
    Utils::Logger logger = Utils::Logger::GetLogger<SingularLinkHandlerService>();
};

}  // namespace Quorvel::Common::Services
