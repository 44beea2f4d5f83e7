#pragma once
// The choice of the error dialog's texts for an exception:
//   a network failure with an error code of 1 or more: the code's texts;
//   a network failure without an answer (status below 1, an unreadable reply
//     among them): "Network Error" and the network error's text ("Network
//     unavailable. ..."); the exception's message, which names the request
//     and the transport's failure, is not shown: ChooseForDialog, which a
//     dialog that shows the texts uses, writes it to the log (one warning);
//   any other network failure: the HTTP status's texts;
//   any other exception: "An error occurred" ("Error occurred while {0}" with
//     a caller context) and the exception's message.

#include <exception>
#include <optional>
#include <string>

#include "src/Shared/ErrorDialogText.h"

namespace Quorvel::Common::Utils {

class ErrorDialogTexts {
public:
    static constexpr const char* NETWORK_ERROR_TITLE = "Network Error";
    static constexpr const char* NETWORK_UNAVAILABLE_BODY =
        "Network unavailable.\nCheck your connection and try again\u2026";

    static ErrorDialogText Choose(const std::exception& exception,
                                  const std::optional<std::string>& callerContext = std::nullopt);
    static ErrorDialogText Choose(const std::exception_ptr& exception,
                                  const std::optional<std::string>& callerContext = std::nullopt);
    // Choose, with the message a network failure's texts leave out written to the log.
    static ErrorDialogText ChooseForDialog(const std::exception& exception,
                                           const std::optional<std::string>& callerContext = std::nullopt);
    static ErrorDialogText ChooseForDialog(const std::exception_ptr& exception,
                                           const std::optional<std::string>& callerContext = std::nullopt);
};

}  // namespace Quorvel::Common::Utils
