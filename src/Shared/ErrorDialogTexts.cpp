/*
 * Turns an exception into the title and body of an error dialog. The overloads taking a reference
 * make the decision; those taking an exception_ptr rethrow it to recover the object and then
 * delegate to them. ChooseForDialog adds a log entry for the one case in which the chosen texts
 * hide the exception's message, then returns what Choose returns.
 */
#include "src/Shared/ErrorDialogTexts.h"

#include "src/Shared/INetworkFailureInfo.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Utils {

ErrorDialogText ErrorDialogTexts::Choose(const std::exception& exception,
                                         const std::optional<std::string>& callerContext) {
    // The interface does not derive from std::exception, so the cast goes sideways through the
    // object's dynamic type. The error code outranks the status: code 12 with status 500 gives the
    // code's texts, code 0 with status 503 the status's, and code 0 with status 0 the fixed pair.
    if (const auto* network = dynamic_cast<const INetworkFailureInfo*>(&exception)) {
        if (network->ErrorCodeValue() >= 1) return network->ErrorCodeTexts();
        if (network->StatusCodeValue() < 1) return {NETWORK_ERROR_TITLE, NETWORK_UNAVAILABLE_BODY};
        return network->StatusTexts();
    }
    std::string title =
        callerContext ? Format("Error occurred while {0}", *callerContext) : "An error occurred";
    return {title, Extensions::GetMessage(exception)};
}

ErrorDialogText ErrorDialogTexts::ChooseForDialog(const std::exception& exception,
                                                  const std::optional<std::string>& callerContext) {
    const auto* network = dynamic_cast<const INetworkFailureInfo*>(&exception);
    if (network && network->ErrorCodeValue() < 1 && network->StatusCodeValue() < 1) {
        // The message is for developers ("Error executing request X: Failed to
        // connect to ..."); the player is told what it means for them.
        static const Logger logger = Logger::GetLogger<ErrorDialogTexts>();
        logger.Warn("Showing \"{0}\" for: {1}", NETWORK_ERROR_TITLE, Extensions::GetMessage(exception));
    }
    return Choose(exception, callerContext);
}

ErrorDialogText ErrorDialogTexts::ChooseForDialog(const std::exception_ptr& exception,
                                                  const std::optional<std::string>& callerContext) {
    try {
        if (exception) std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return ChooseForDialog(e, callerContext);
    } catch (...) {
    }
    // Reached for a null pointer or a thrown object that is not a std::exception; Choose then ends
    // on its "Unknown error" text.
    return Choose(exception, callerContext);
}

ErrorDialogText ErrorDialogTexts::Choose(const std::exception_ptr& exception,
                                         const std::optional<std::string>& callerContext) {
    try {
        if (exception) std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return Choose(e, callerContext);
    } catch (...) {
    }
    return Choose(QuorvelException("Unknown error"), callerContext);
}

}  // namespace Quorvel::Common::Utils
