#include "src/Shell/ErrorPageContext.h"

#include <fmt/format.h>

#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/ErrCode.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/NetworkLocalization.h"
#include "src/Shared/QuorvelClientInfo.h"
#include "src/Shared/Utils/Extensions.h"

namespace Quorvel::Shell {
namespace {

using Common::ApplicationError;
using Common::Networking::ErrCode;
using Common::Networking::NetworkException;

std::string ErrCodeName(ErrCode code) {
    for (const auto& e : Common::Networking::EnumTraits<ErrCode>::Entries()) {
        if (e.value == code) return std::string(e.name);
    }
    return std::to_string(static_cast<int>(code));
}

}  // namespace

ErrorPageContext::Choice ErrorPageContext::ChooseText(ApplicationError error,
                                                      const std::exception_ptr& recorded) {
    switch (error) {
        case ApplicationError::NetworkConnectionUnavailable:
            return {NETWORK_UNAVAILABLE_TEXT, Action::Retry};
        case ApplicationError::ClientOutOfDate:
            return {CLIENT_OUT_OF_DATE_TEXT, Action::AppStore};
        case ApplicationError::ServerOutOfDate:
            return {SERVER_OUT_OF_DATE_TEXT, Action::None};
        case ApplicationError::GeoFencingViolation:
            return {GEO_FENCING_TEXT, Action::None};
        case ApplicationError::UserSuspended:
            return {USER_SUSPENDED_TEXT, Action::None};
        default:
            return {TextFromException(recorded), Action::None};
    }
}

std::string ErrorPageContext::TextFromException(const std::exception_ptr& recorded) {
    if (!recorded) return "An unexpected error has occured!\nPlease try again later.";
    try {
        std::rethrow_exception(recorded);
    } catch (const NetworkException& ne) {
        int code = static_cast<int>(ne.ErrCode());
        if (code >= 1) {
            return fmt::format(
                "An unexpected error has occured!\nServer code {} {}\nPlease try again later, we are "
                "working on it!",
                code, ErrCodeName(ne.ErrCode()));
        }
        if (ne.StatusCode() >= 1) {
            return fmt::format("A network error has occured!\nHTTP code {} {}\nPlease try again later.",
                               ne.StatusCode(),
                               Common::Networking::NetworkLocalization::StatusName(ne.StatusCode()));
        }
        return fmt::format("A network error has occured!\n\"{}\"\nCheck your connection and try again\u2026",
                           Common::Utils::Extensions::GetMessage(ne));
    } catch (const std::exception& e) {
        return fmt::format("An unexpected error has occured!\n\"{}\"\nPlease try again later.",
                           Common::Utils::Extensions::GetMessage(e));
    } catch (...) {
        return "An unexpected error has occured!\nPlease try again later.";
    }
}

ErrorPageContext::VersionTexts ErrorPageContext::Versions() {
    using Common::QuorvelClientInfo;
    VersionTexts v;
    v.serverVersion = QuorvelClientInfo::CurrentServerVersion
                          ? "Server Version: " + *QuorvelClientInfo::CurrentServerVersion
                          : "Server Version: no response from server yet";
    v.minClientVersion = QuorvelClientInfo::MinClientVersion
                             ? "Min Client Version: " + *QuorvelClientInfo::MinClientVersion
                             : "Min Client Version: no response from server yet";
    v.minServerVersion = "Min Server Version: " + QuorvelClientInfo::MinServerVersion;
    v.clientVersion = "Client Version: " + QuorvelClientInfo::CurrentClientVersion;
    return v;
}

}  // namespace Quorvel::Shell
