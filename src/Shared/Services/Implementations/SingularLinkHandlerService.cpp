/*
 * Takes links resolved by the attribution SDK, copies two values from their JSON pass-through into
 * the preferences and then announces it. Init installs the handler, so no link arrives through the
 * SDK before it is called, and the destructor removes it.
 */
#include "src/Shared/Services/Implementations/SingularLinkHandlerService.h"

#include <boost/json.hpp>

#include "engine/io/Preferences.h"
#include "src/Shared/Services/Events.h"

namespace Quorvel::Common::Services {

SingularLinkHandlerService::SingularLinkHandlerService(ServiceReference<IEventDispatchService> eventDispatch,
                                                       std::shared_ptr<Platform::IAttributionSdk> attribution)
    : eventDispatch(std::move(eventDispatch)), attribution(std::move(attribution)) {}

// The handler captures this object, so it is replaced by an empty one before the object goes away.
SingularLinkHandlerService::~SingularLinkHandlerService() {
    if (attribution) attribution->SetLinkHandler({});
}

void SingularLinkHandlerService::Init() {
    logger.Warn("DEBUG -- OnSingular Init");
    if (attribution) {
        attribution->SetLinkHandler(
            [this](const Platform::ResolvedLink& link) { OnSingularLinkResolved(link); });
    }
}

void SingularLinkHandlerService::OnSingularLinkResolved(const Platform::ResolvedLink& linkParams) {
    // The link can carry an invite's access code: only its presence is logged.
    logger.Warn("Attribution link resolved (deep link {0}, deferred {1})",
                linkParams.deeplink.empty() ? "absent" : "present", linkParams.isDeferred);
    if (linkParams.passthrough.size() > MAX_PASSTHROUGH_BYTES) {
        logger.Warn("The attribution link's pass-through is longer than {0} bytes: nothing is kept",
                    MAX_PASSTHROUGH_BYTES);
        return;
    }
    boost::system::error_code ec;
    // With an error code, parse reports malformed text without throwing. An empty pass-through is
    // also a parse error and ends here.
    boost::json::value passthrough = boost::json::parse(linkParams.passthrough, ec);
    if (ec || !passthrough.is_object()) return;
    const auto& o = passthrough.as_object();
    for (const char* key : {REFERRER_USERNAME, ACCESS_CODE}) {
        const auto* value = o.if_contains(key);
        // A missing key leaves the stored preference as it was, whereas null overwrites it with an
        // empty text. A number such as 42 is stored as "42".
        if (!value) continue;
        std::string text;
        if (value->is_string()) {
            text = value->as_string();
        } else if (!value->is_null()) {
            text = boost::json::serialize(*value);
        }
        // Measured after conversion: 256 bytes are kept, 257 are not, and the earlier preference
        // then stays.
        if (text.size() > MAX_VALUE_BYTES) {
            logger.Warn("The attribution link's {0} is longer than {1} bytes and is not kept", key,
                        MAX_VALUE_BYTES);
            continue;
        }
        Engine::Preferences::SetString(key, text);
    }
    // The event carries no values, so it follows the writes; listeners can then read the new
    // preferences. It is sent even when neither key was stored.
    if (auto bus = eventDispatch.Service()) bus->Dispatch(Events::SingularLinkResolved{});
}

}  // namespace Quorvel::Common::Services
